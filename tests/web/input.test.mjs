// Input as a phone player gives it: two thumbs on the two halves of the
// screen (touches sent as the touch screen sends them, Input.dispatchTouchEvent),
// a key pressed and let go between two frames, full screen asked again after
// the player left it, and the music silent while the page is hidden.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { frames, goto, probe, setUp, shots, store } from "./driver.mjs";

const at = setUp(["--autoplay-policy=no-user-gesture-required"]);

const open = at.open;

// The touch screen as CDP drives it: `points`, each {id, x, y}, are every
// finger down for a start or a move, and the fingers that lift for an end.
async function touch(page, type, points) {
  page.cdp ??= await page.context().newCDPSession(page);
  await page.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
}

const roll = async (page) => (await probe(page, "component:rollonpress")).object.euler[2];
// Degrees turned from `from` to `to`, counter-clockwise positive, in (-180, 180].
const turned = (from, to) => ((to - from + 540) % 360) - 180;

test("screen halves: a second thumb keeps steering when the first one lifts", async () => {
  const page = await open("?scene=Game&seed=4&mute=1", { hasTouch: true, isMobile: true });
  await store(page, { controls: 1 }); // screen-halves steering
  await goto(page, "?scene=Game&seed=4&mute=1");
  await frames(page, 3);
  const gate = (await probe(page, "startgate")).object.page;
  await page.touchscreen.tap(gate[0], gate[1]);
  await frames(page, 5);
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "the run started");

  const { width, height } = page.viewportSize();
  const right = { id: 1, x: width * 0.8, y: height * 0.6 }, left = { id: 2, x: width * 0.2, y: height * 0.6 };
  await touch(page, "touchStart", [right]);
  await touch(page, "touchStart", [right, left]);
  let from = await roll(page);
  await frames(page, 20);
  const whileBoth = turned(from, await roll(page));
  assert.ok(whileBoth < -5, `the first thumb, on the right, rolls right (${whileBoth} degrees)`);

  // The right thumb lifts; the left one still holds its half.
  await touch(page, "touchEnd", [right]);
  await frames(page, 2);
  from = await roll(page);
  await frames(page, 20);
  const leftOnly = turned(from, await roll(page));
  assert.ok(leftOnly > 5, `the thumb left on the left half rolls left (${leftOnly} degrees)`);

  await touch(page, "touchEnd", [left]);
  await frames(page, 2);
  from = await roll(page);
  await frames(page, 10);
  assert.equal(turned(from, await roll(page)), 0, "no thumb, no roll");
  await page.context().close();
});

// Both events in one task of the page: no frame can come between them.
const tapKey = (page, code) =>
  page.evaluate((code) => {
    for (const type of ["keydown", "keyup"])
      window.dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true }));
  }, code);

test("a key pressed and let go between two frames still presses", async () => {
  const cases = [
    { scene: "menu", key: "Space", want: "Space, the remote button, plays", check: async (page) => (await probe(page)).scene === "Game" },
    { scene: "menu", key: "Enter", want: "Enter without a highlight, the remote button, plays", check: async (page) => (await probe(page)).scene === "Game" },
    { scene: "Game", key: "Escape", run: true, want: "Escape pauses the run", check: async (page) => (await probe(page)).time_scale === 0 },
  ];
  for (const c of cases) {
    const page = await open(`?scene=${c.scene}&seed=5&mute=1`);
    await frames(page, 5);
    if (c.run) {
      await tapKey(page, "Space");
      await frames(page, 5);
      assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "a quick Space opened the start gate");
    }
    await tapKey(page, c.key);
    await frames(page, 10);
    assert.ok(await c.check(page), c.want);
    await page.context().close();
  }
});

test("a tap goes full screen again after the player left it", async () => {
  const page = await open("?scene=menu&mute=1", { hasTouch: true, isMobile: true });
  const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
  const { width, height } = page.viewportSize();
  await page.touchscreen.tap(width / 2, height - 4);
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 0 });
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 0 });
  await frames(page, 5);
  await page.touchscreen.tap(width / 2, height - 4);
  await frames(page, 5);
  assert.equal(await fullScreen(), true, "the second tap asked for full screen again");
  await page.context().close();
});

test("the menu's music is silent while the page is hidden, and plays again when it shows", async () => {
  // The music player comes with the splash screen, before the menu.
  const page = await open("");
  await page.waitForFunction(() => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).scene === "menu",
    null, { timeout: 0 });
  // What goes to the speakers: the loudest sample of the mixer's buffers
  // since the last look, and how many buffers the browser has asked for.
  await page.evaluate(() => {
    const mix = Module._velora_audio_mix;
    window.heard = { peak: 0, buffers: 0 };
    Module._velora_audio_mix = (n) => {
      const at = mix(n);
      const samples = Module.HEAPF32.subarray(at >> 2, (at >> 2) + 2 * n);
      for (const s of samples) window.heard.peak = Math.max(window.heard.peak, Math.abs(s));
      ++window.heard.buffers;
      return at;
    };
  });
  const listen = async () => {
    await page.evaluate(() => (window.heard = { peak: 0, buffers: 0 }));
    await page.waitForFunction(() => window.heard.buffers >= 8, null, { timeout: 0 });
    return page.evaluate(() => window.heard.peak);
  };
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

  await frames(page, 5);
  assert.ok((await listen()) > 0.01, "the menu's music plays");
  await hide(true);
  await frames(page, 2);
  assert.equal(await listen(), 0, "nothing sounds while the page is hidden");
  await hide(false);
  await frames(page, 2);
  assert.ok((await listen()) > 0.01, "the music plays again once the page shows");
  await page.screenshot({ path: join(shots, "menu-back.png") });
  await page.context().close();
});
