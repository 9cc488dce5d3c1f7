// The page through what goes wrong on a phone: the loading screen counts the
// bytes; a download that fails (blocked, or refused by the server) says which
// and tries again on the button; a lost WebGL context (WEBGL_lose_context)
// comes back and the run goes on where it was; the game's debug log stays off
// the console unless the page is opened with &debug=1.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { assertCourseShows, click, firstFrame, frames, goto, probe, setUp, shots } from "./driver.mjs";

const at = setUp();

const open = at.open;

// A page whose loading screen's texts are all kept (window.statusSeen).
async function loadingPage() {
  const context = await at.browser.newContext({ viewport: { width: 960, height: 540 } });
  await context.addInitScript(() => {
    window.statusSeen = [];
    new MutationObserver(() => {
      const status = document.getElementById("status");
      if (status && window.statusSeen.at(-1) !== status.textContent) window.statusSeen.push(status.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  return page;
}

const gameBytes = (page) => page.evaluate(() => {
  const files = JSON.parse(document.getElementById("build").textContent).files;
  return ["velora.js", "velora.wasm", "velora.data"].reduce((n, name) => n + files[name].bytes, 0);
});

test("the loading screen counts the bytes of the game as they come", async () => {
  const page = await loadingPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
    { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
  await page.goto(at.base + "?scene=menu&mute=1");
  await firstFrame(page);
  const total = Math.round((await gameBytes(page)) / 1000);
  const counts = (await page.evaluate(() => window.statusSeen))
    .map((text) => /^Loading Velora\.\.\. ([\d,]+) of ([\d,]+) kB$/.exec(text))
    .filter(Boolean)
    .map((m) => [Number(m[1].replace(/,/g, "")), Number(m[2].replace(/,/g, ""))]);
  assert.ok(counts.length >= 3, `the count went up as the bytes came (${JSON.stringify(counts)})`);
  counts.forEach(([, of]) => assert.equal(of, total, "out of the game's size"));
  counts.slice(1).forEach(([n], i) => assert.ok(n >= counts[i][0], "it never goes down"));
  assert.equal(counts.at(-1)[0], total, "all of it came before the game started");
  assert.equal(await page.evaluate(() => document.getElementById("status").hidden), true, "the game took the screen");
  await page.context().close();
});

test("a download that fails says which and why, and the button tries again", async () => {
  const cases = [
    { file: "velora.wasm", fail: (route) => route.abort("internetdisconnected"), why: "no network" },
    { file: "velora.data", fail: (route) => route.fulfill({ status: 503, body: "busy" }), why: "the server answered 503" },
    { file: "velora.js", fail: (route) => route.abort("connectionreset"), why: "no network" },
  ];
  for (const c of cases) {
    const page = await loadingPage();
    const blocked = new RegExp(`/${c.file.replace(".", "\\.")}\\?v=`);
    await page.route(blocked, c.fail);
    await page.goto(at.base + "?scene=menu&mute=1");
    await page.waitForSelector("#retry", { state: "visible", timeout: 0 });
    const said = await page.textContent("#status");
    assert.equal(said, `Velora could not download ${c.file}: ${c.why}.`);
    await page.screenshot({ path: join(shots, `download-failed-${c.file}.png`) });

    await page.unroute(blocked);
    await page.click("#retry");
    await firstFrame(page);
    await frames(page, 3);
    assert.equal((await probe(page)).scene, "menu", `the game started once ${c.file} came`);
    assert.equal(await page.isVisible("#retry"), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

// Waits for `n` of the browser's display frames, whether the game draws or not.
const displayFrames = (page, n) => page.evaluate((n) => new Promise((done) => {
  const next = () => (--n <= 0 ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

test("a lost WebGL context comes back whole and the run goes on where it was", async () => {
  const page = await open("?scene=Game&seed=6&mute=1");
  await click(page, "startgate");
  await frames(page, 20);
  const distance = async () => (await probe(page, "field:score.distance")).field;
  await page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await displayFrames(page, 5);
  const lost = { frames: (await probe(page)).frames, distance: await distance() };
  await displayFrames(page, 30);
  assert.equal((await probe(page)).frames, lost.frames, "no frame runs while nothing can be drawn");
  assert.equal(await distance(), lost.distance, "the run waits");

  await page.evaluate(() => window.loseContext.restoreContext());
  await frames(page, 30);
  assert.equal((await probe(page)).scene, "Game");
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "still the same run");
  const now = await distance();
  assert.ok(now > lost.distance && now < lost.distance + 20, `it goes on from ${lost.distance} (now ${now})`);
  await assertCourseShows(page, "game-context-restored.png");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("the debug log reaches the console only with &debug=1", async () => {
  for (const [query, want] of [["", false], ["&debug=1", true]]) {
    const page = await (await at.browser.newContext({ viewport: { width: 960, height: 540 } })).newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    page.base = at.base;
    await goto(page, `?scene=Game&seed=7&mute=1${query}`);
    await click(page, "startgate");
    await frames(page, 60);
    const logged = lines.filter((line) => line.startsWith("log: "));
    assert.equal(logged.length > 0, want, `${logged.length} lines of the debug log on the console with "${query}"`);
    if (!want) assert.deepEqual(lines, [], "nothing else either, from the start");
    await page.context().close();
  }
});
