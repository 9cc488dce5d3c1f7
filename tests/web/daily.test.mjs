// The daily run in the browser game against a real board (scripts/board.sh
// --test gives its address in VELORA_BOARD_URL; without one the test is
// skipped): the page flies the day's run from a tap and the arrow keys, its
// recording carries the fair start, SUBMIT sends it signed with the page's own
// key (WebCrypto), and the board verifies it, ranks it and shows it in the
// game. Screenshots go to build-web/test-shots/.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageDir = process.env.VELORA_PAGE ?? join(root, "build-web/velora");
const shots = join(root, "build-web/test-shots");
const board = process.env.VELORA_BOARD_URL;
let server, browser, base;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

before(async () => {
  if (!board) return;
  mkdirSync(shots, { recursive: true });
  server = await serve(pageDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const probe = (page, what = "") =>
  page.evaluate((w) => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [w])), what);
const daily = (page) => page.evaluate(() => JSON.parse(Module.ccall("velora_daily", "string", [], [])));
const until = (page, predicate, arg) => page.waitForFunction(predicate, arg, { timeout: 0, polling: 100 });

async function frames(page, n) {
  const from = (await probe(page)).frames;
  await until(page, ([from, n]) =>
    JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).frames >= from + n, [from, n]);
}

async function press(page, name) {
  const { object } = await probe(page, name);
  assert.ok(object.exists && object.active, `${name} is there to press`);
  await page.mouse.move(object.page[0], object.page[1]);
  await page.mouse.down();
  await frames(page, 3);
  await page.mouse.up();
  await frames(page, 3);
}

test("a daily run flown in the browser is submitted from its screen, verified and ranked", { skip: !board && "no board (scripts/board.sh --test gives one)" }, async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(`${base}?daily=1&mute=1&name=browser-game&board=${encodeURIComponent(board)}`);
  await until(page, () => window.veloraFirstFrameAt !== undefined);
  await until(page, () => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).scene === "Game");

  // A tap opens the start gate; the arrow keys roll the course now and then.
  await press(page, "startgate");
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
  await until(page, () => JSON.parse(Module.ccall("velora_probe", "string", ["string"], ["submitbutton"])).object.active);
  await press(page, "submitbutton");
  await until(page, () => /^(VERIFIED|REJECTED)/.test(
    JSON.parse(Module.ccall("velora_probe", "string", ["string"], ["dailystatus"])).object.text));
  const status = (await probe(page, "dailystatus")).object.text;
  assert.match(status, /^VERIFIED: RANK \d+$/);
  // The board in the game, asked again once the run is verified, lists it.
  await until(page, () => Array.from({ length: 10 }, (_, i) =>
    JSON.parse(Module.ccall("velora_probe", "string", ["string"], [`boardname${i + 1}`])).object.text)
    .includes("browser-game"));
  const listed = await (await fetch(`${board}/v1/boards/daily/${flight.date}?limit=100`)).json();
  const mine = listed.runs.find((r) => r.name === "browser-game");
  assert.ok(mine, "the board lists the browser's run");
  assert.equal(mine.score, Math.ceil(flight.score));
  assert.equal(mine.coins, flight.coins);
  await page.screenshot({ path: join(shots, "daily-board.png") });
  assert.deepEqual(errors, []);
  await context.close();
});
