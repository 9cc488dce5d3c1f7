// The browser game in Debian's chromium, headless, from a server on 127.0.0.1:
// it loads and draws the course at the screen's size and pixel ratio, takes
// taps, keys, a game controller and the motion sensors, pauses when the page is
// hidden or a full-screen ad covers it, lays its menu out on a phone held
// upright, and keeps a purchase and the player's options across a reload.
// The figures are figures.test.mjs's.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { decodePng } from "./png.mjs";
import { assertCourseShows, click, frames, goto, pref, probe, setUp, shots, store } from "./driver.mjs";

const at = setUp();

const open = at.open;

// A vector of the x-y plane turned by `degrees` counter-clockwise.
function turn([x, y], degrees) {
  const a = (degrees * Math.PI) / 180;
  return [x * Math.cos(a) - y * Math.sin(a), x * Math.sin(a) + y * Math.cos(a)];
}

// Quaternions as [x, y, z, w].
function multiply([ax, ay, az, aw], [bx, by, bz, bw]) {
  return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
    aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz];
}

test("the play scene draws the course", async () => {
  const page = await open("?scene=Game&seed=1&mute=1");
  await frames(page, 30);
  assert.equal((await probe(page)).scene, "Game");
  await assertCourseShows(page, "game.png");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("the canvas takes the screen's size at its pixel ratio, in portrait and landscape", async () => {
  for (const [width, height, ratio] of [[390, 844, 3], [844, 390, 2], [960, 540, 1]]) {
    const page = await open("?scene=Game&mute=1", { viewport: { width, height }, deviceScaleFactor: ratio });
    await frames(page, 3);
    const want = Math.min(ratio, 2.5);
    assert.deepEqual((await probe(page)).screen, [Math.round(width * want), Math.round(height * want)]);
    await page.screenshot({ path: join(shots, `game-${width}x${height}.png`) });
    await page.context().close();
  }
});

test("a tap starts the run and asks for full screen; devicemotion reaches the accelerometer", async () => {
  const page = await open("?scene=Game&seed=2&mute=1", { hasTouch: true, isMobile: true });
  await frames(page, 5);
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, false);
  const gate = (await probe(page, "startgate")).object.page;
  await page.touchscreen.tap(gate[0], gate[1]);
  await frames(page, 5);
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "the tap opened the start gate");
  assert.equal(await page.evaluate(() => document.fullscreenElement !== null), true, "full screen on the first tap");

  // The screen's right edge tipped down by 30 degrees: gravity pulls along the
  // screen's +x by sin 30 = 0.5 g. The browser reports in the device's own
  // axes, which the screen's orientation (landscape here) turns.
  const angle = await page.evaluate(() => screen.orientation.angle);
  const [x, y] = turn([-0.5 * 9.80665, 0], -angle);
  await page.evaluate(([x, y]) => {
    window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
      accelerationIncludingGravity: { x, y, z: 9.80665 * Math.cos(Math.PI / 6) }, interval: 16,
    }));
  }, [x, y]);
  await frames(page, 2);
  const accel = (await probe(page)).accel;
  [0.5, 0, -Math.cos(Math.PI / 6)].forEach((v, i) => assert.ok(Math.abs(accel[i] - v) < 1e-5, `${accel}`));
  await page.screenshot({ path: join(shots, "game-tilted.png") });
  await page.context().close();
});

test("a synthetic devicemotion event rolls the course", async (t) => {
  const page = await open("?scene=Game&seed=2&mute=1", { hasTouch: true });
  const roller = (await probe(page, "component:rollonpress")).object;
  if (!roller) {
    t.skip("the play scene has no roll steering (rollonpress) in this build");
    await page.context().close();
    return;
  }
  const gate = (await probe(page, "startgate")).object.page;
  await page.touchscreen.tap(gate[0], gate[1]);
  await frames(page, 5);
  const tilt = (x) => page.evaluate((x) => window.dispatchEvent(new DeviceMotionEvent("devicemotion",
    { accelerationIncludingGravity: { x, y: 0, z: 9.5 }, interval: 16 })), x);
  await tilt(0);
  await frames(page, 10);
  const level = (await probe(page, "component:rollonpress")).object.euler[2];
  await tilt(-6);
  await frames(page, 30);
  const rolled = (await probe(page, "component:rollonpress")).object.euler[2];
  const turn = Math.abs(((rolled - level + 540) % 360) - 180);
  assert.ok(turn > 1, `tilting rolled ${roller.name} (${level} to ${rolled} degrees)`);
  await page.screenshot({ path: join(shots, "game-rolled.png") });
  await page.context().close();
});

test("the headset scene follows deviceorientation's attitude, drawn for two eyes", async () => {
  const page = await open("?scene=vr&mute=1", { hasTouch: true, isMobile: true });
  await frames(page, 3);
  // Upright, facing the horizon: the device turned 90 degrees about its x axis.
  await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent("deviceorientation",
    { alpha: 0, beta: 90, gamma: 0, absolute: false })));
  await frames(page, 2);
  const gyro = (await probe(page)).gyro;
  // In the screen's frame: the device's attitude, then the screen's turn undone.
  const h = Math.SQRT1_2, angle = (await page.evaluate(() => screen.orientation.angle)) * (Math.PI / 180);
  const want = multiply([h, 0, 0, h], [0, 0, Math.sin(-angle / 2), Math.cos(-angle / 2)]);
  want.forEach((v, i) => assert.ok(Math.abs(gyro[i] - v) < 1e-5, `attitude ${gyro}, not ${want}`));
  // The two eyes' pictures: the left and right halves alike, each a whole view.
  const { width, height, rgba } = decodePng(await page.screenshot({ path: join(shots, "vr.png") }));
  let differ = 0;
  for (let y = 0; y < height; y += 4)
    for (let x = 0; x < width / 2; x += 4) {
      const a = (y * width + x) * 4, b = (y * width + x + Math.floor(width / 2)) * 4;
      if (Math.abs(rgba[a] - rgba[b]) + Math.abs(rgba[a + 1] - rgba[b + 1]) + Math.abs(rgba[a + 2] - rgba[b + 2]) > 90)
        ++differ;
    }
  assert.ok(differ / ((width / 8) * (height / 4)) < 0.2, `the halves show the same view (${differ} differ)`);
  await page.context().close();
});

test("keyboard and game controller: Space and pad A play from the menu", async () => {
  // A stand-in controller whose A button the test holds (the Gamepad API's
  // standard mapping); chromium headless has no controller of its own.
  const options = {};
  for (const via of ["keyboard", "gamepad"]) {
    const context = await at.browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
    await context.addInitScript(() => {
      window.padA = false;
      const button = (pressed) => ({ pressed, touched: pressed, value: pressed ? 1 : 0 });
      navigator.getGamepads = () => [{
        id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, (_, i) => button(i === 0 && window.padA)),
      }];
    });
    const page = await context.newPage();
    page.base = at.base;
    await goto(page, "?scene=menu&mute=1");
    await frames(page, 5);
    assert.equal((await probe(page)).scene, "menu");
    if (via === "keyboard") {
      await page.keyboard.down("Space");
      await frames(page, 3);
      await page.keyboard.up("Space");
    } else {
      await page.evaluate(() => (window.padA = true));
      await frames(page, 3);
      await page.evaluate(() => (window.padA = false));
    }
    await frames(page, 5);
    assert.equal((await probe(page)).scene, "Game", `${via} played`);
    await context.close();
  }
});

test("arrows and the D-pad move the highlight over the buttons; Enter and pad A press it", async () => {
  for (const via of ["keyboard", "gamepad"]) {
    const context = await at.browser.newContext({ viewport: { width: 960, height: 540 } });
    await context.addInitScript(() => {
      window.padHeld = new Set();
      const button = (pressed) => ({ pressed, touched: pressed, value: pressed ? 1 : 0 });
      navigator.getGamepads = () => [{
        id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, (_, i) => button(window.padHeld.has(i))),
      }];
    });
    const page = await context.newPage();
    page.base = at.base;
    await goto(page, "?scene=menu&mute=1");
    await frames(page, 5);
    // Down twice: the first shows the highlight on PLAY, the second moves it to HANGAR.
    const press = async (key, padButton) => {
      if (via === "keyboard") {
        await page.keyboard.down(key);
        await frames(page, 3);
        await page.keyboard.up(key);
      } else {
        await page.evaluate((b) => window.padHeld.add(b), padButton);
        await frames(page, 3);
        await page.evaluate((b) => window.padHeld.delete(b), padButton);
      }
      await frames(page, 3);
    };
    await press("ArrowDown", 13);
    await press("ArrowDown", 13);
    await press("Enter", 0);
    await frames(page, 3);
    assert.equal((await probe(page)).scene, "hangar", `${via} pressed the highlighted button`);
    await context.close();
  }
});

test("the page hidden is the application pause: a run pauses", async () => {
  const page = await open("?scene=Game&seed=3&mute=1");
  await click(page, "startgate");
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, true);
  assert.equal((await probe(page)).time_scale, 1);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await frames(page, 3);
  assert.equal((await probe(page)).time_scale, 0, "the pause overlay stopped the run");
  await page.screenshot({ path: join(shots, "game-paused.png") });
  await page.context().close();
});

// Share of the screenshot's pixels near a colour.
function share(png, [r, g, b]) {
  const { width, height, rgba } = decodePng(png);
  let n = 0;
  for (let i = 0; i < rgba.length; i += 4)
    if (Math.abs(rgba[i] - r) + Math.abs(rgba[i + 1] - g) + Math.abs(rgba[i + 2] - b) < 40) ++n;
  return n / (width * height);
}

test("a full-screen ad stops the game until it is closed, and the player comes back to where they were", async () => {
  const page = await open("?scene=hangar&mute=1");
  // The rewarded video loads in a second and a half of the page's time.
  await page.waitForTimeout(2500);
  const wallet = await pref(page, "coinsA");
  // The press shows the video, and the game's frames stop at once: held, as
  // a click is, for the page's time rather than for frames of the game.
  const { object } = await probe(page, "rewardvideo");
  await page.mouse.move(object.page[0], object.page[1]);
  await page.mouse.down();
  await page.waitForTimeout(300);
  await page.mouse.up();
  const under = (await probe(page)).frames;
  await page.waitForTimeout(1500);
  const shot = await page.screenshot({ path: join(shots, "ad-rewarded.png") });
  assert.ok(share(shot, [38, 89, 153]) > 0.2, "the simulated ad covers the page");
  assert.equal((await probe(page)).frames, under, "no frame of the game runs under the ad");
  // Watched to its end (six seconds), then closed.
  await page.waitForTimeout(5500);
  assert.equal((await probe(page)).frames, under);
  await page.keyboard.press("Escape");
  await frames(page, 10);
  assert.equal((await probe(page)).scene, "hangar", "back in the hangar");
  assert.equal(await pref(page, "coinsA"), wallet + 100, "paid for the video watched");
  await page.screenshot({ path: join(shots, "ad-after.png") });
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("on a phone held upright every menu button is on the page", async () => {
  const page = await open("?scene=menu&mute=1", { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2 });
  await frames(page, 3);
  for (const name of ["playbutton", "headsetbutton", "hangarbutton", "controlsbutton", "phonemode", "tvmode",
    "remotetilt", "remotepointer", "soundbutton", "camerabutton", "dailybutton", "quitbutton"]) {
    const { object } = await probe(page, name);
    assert.ok(object.page[0] > 0 && object.page[0] < 412 && object.page[1] > 0 && object.page[1] < 915,
      `${name} at ${object.page}`);
  }
  await page.screenshot({ path: join(shots, "menu-412x915.png") });
  await page.context().close();
});

test("a purchase in the hangar survives a reload", async () => {
  const page = await open("?scene=hangar&mute=1");
  // A wallet, as an earlier session of the game would have stored it.
  await store(page, { coinsA: 20000 });
  await goto(page, "?scene=hangar&mute=1");
  await frames(page, 3);
  assert.equal(await pref(page, "coinsA"), 20000);
  assert.equal(await pref(page, "plain1"), 0);

  await click(page, "next");
  assert.equal((await probe(page, "field:selectplayer1.playernummain")).field, 1);
  await click(page, "shop");
  assert.equal(await pref(page, "plain1"), 1, "jet 1 bought");
  const wallet = await pref(page, "coinsA");
  assert.ok(wallet < 20000, `the jet was paid for (${wallet} left)`);
  await page.screenshot({ path: join(shots, "hangar-bought.png") });
  // The save's transaction commits on its own; reload once the browser has it.
  await page.waitForFunction(() => veloraStore.stored("plain1") === "1", null, { timeout: 0 });

  await goto(page, "?scene=hangar&mute=1");
  await frames(page, 3);
  assert.equal(await pref(page, "plain1"), 1, "still owned after the reload");
  assert.equal(await pref(page, "coinsA"), wallet, "the wallet as the purchase left it");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("the options screen by mouse and keyboard; its options survive a reload", async () => {
  const page = await open("?scene=options&mute=1");
  await frames(page, 3);
  const option = async (name) => (await probe(page, `option:${name}`)).option;
  // Full screen is the browser's own here: its row is not offered.
  assert.equal((await probe(page, "fullscreenrow")).object.active, false);
  await click(page, "musicdown");
  await click(page, "reducemotionbutton");
  await click(page, "keyleftbutton");
  await page.keyboard.press("KeyJ");
  await frames(page, 3);
  assert.equal(await option("music_volume"), "90");
  assert.equal(await option("reduce_motion"), "true");
  assert.equal(await option("key_left"), "J");
  await page.screenshot({ path: join(shots, "options.png") });
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem("velora.options"))).key_left, "J");

  await goto(page, "?scene=Game&mute=1");
  await frames(page, 3);
  assert.equal(await option("music_volume"), "90", "kept across the reload");
  assert.equal(await option("reduce_motion"), "true");
  assert.equal(await option("key_left"), "J");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
