// The daily run in the browser game against a real board (scripts/board.sh
// --test gives its address in VELORA_BOARD_URL; without one the test is
// skipped): the page flies the day's run from a tap and the arrow keys, its
// recording carries the fair start, SUBMIT sends it signed with the page's own
// key (WebCrypto), and the board verifies it, ranks it and shows it in the
// game. Screenshots go to build-web/test-shots/.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { click, firstFrame, frames, launch, probe, serveAt, shots } from "./driver.mjs";

const board = process.env.VELORA_BOARD_URL;
let server, browser, base;

before(async () => {
  if (!board) return;
  ({ server, base } = await serveAt());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const daily = (page) => page.evaluate(() => JSON.parse(Module.ccall("velora_daily", "string", [], [])));
const until = (page, predicate, arg) => page.waitForFunction(predicate, arg, { timeout: 0, polling: 100 });

test("a daily run flown in the browser is submitted from its screen, verified and ranked",
  { skip: !board && "no board (scripts/board.sh --test gives one)" }, async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    // A name of this run's own, so that a board with earlier runs tells it apart.
    const name = `browser-${Date.now() % 1e6}`;
    await page.goto(`${base}?daily=1&mute=1&name=${name}&board=${encodeURIComponent(board)}`);
    await firstFrame(page);
    await until(page, () => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).scene === "Game");

    // A tap opens the start gate; the arrow keys roll the course now and then.
    await click(page, "startgate");
    assert.equal((await probe(page, "field:gameonn.gamerun")).field, true);
    for (let i = 0; i < 6 && (await daily(page)).ending === "flying"; ++i) {
      const key = i % 2 ? "ArrowLeft" : "ArrowRight";
      await page.keyboard.down(key);
      await frames(page, 20);
      await page.keyboard.up(key);
      await frames(page, 40);
    }
    await until(page, () => JSON.parse(Module.ccall("velora_daily", "string", [], [])).ending === "flown");
    const flight = await daily(page);
    const recording = JSON.parse(flight.recording);
    assert.equal(recording.start, "Game");
    assert.equal(recording.daily.date, flight.date);
    assert.deepEqual(Object.keys(recording.prefs).sort(), ["cammode", "controls", "vol", "volumeintt"]);
    assert.equal(recording.physics_step, recording.frame_time);
    assert.ok(recording.steps.some((s) => s.key === "RightArrow"), "the keys held are in the recording");

    // The final screen offers SUBMIT; the board replays the run and ranks it.
    await until(page, () =>
      JSON.parse(Module.ccall("velora_probe", "string", ["string"], ["submitbutton"])).object.active);
    await click(page, "submitbutton");
    // What the screen says while it waits ends in "...".
    await until(page, () => {
      const status = JSON.parse(Module.ccall("velora_probe", "string", ["string"], ["dailystatus"])).object.text;
      return status !== "" && !status.endsWith("...");
    });
    assert.match((await probe(page, "dailystatus")).object.text, /^VERIFIED: RANK \d+$/);
    // The board in the game, asked again once the run is verified, lists it.
    await until(page, (name) => Array.from({ length: 10 }, (_, i) =>
      JSON.parse(Module.ccall("velora_probe", "string", ["string"], [`boardname${i + 1}`])).object.text)
      .includes(name), name);
    const listed = await (await fetch(`${board}/v1/boards/daily/${flight.date}?limit=100`)).json();
    const mine = listed.runs.find((r) => r.name === name);
    assert.ok(mine, "the board lists the browser's run");
    assert.equal(mine.score, Math.ceil(flight.score));
    assert.equal(mine.coins, flight.coins);
    await page.screenshot({ path: join(shots, "daily-board.png") });
    assert.deepEqual(errors, []);
    await context.close();
  });
