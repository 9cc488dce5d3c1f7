// Every screen of the page fits a phone held upright and on its side: the
// menu, the hangar, the controls screen, a run, the pause overlay and the final
// screen, as a phone player reaches them (taps, a key for the pause). What the
// running game says it shows (the probe's "layout": every button and label,
// as the renderer draws it) keeps inside the safe area, no two buttons
// overlap, no label covers a button it is not on and no two labels cover each
// other; with a notch, everything keeps clear of it. A screenshot of each is
// left in build-web/test-shots/ for a person to look at.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { closeAd, frames, probe, setUp, shots } from "./driver.mjs";

const at = setUp();

const phone = (width, height) => ({
  viewport: { width, height }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
});

// What is wrong with the page's screen now, a line each.
async function faults(page) {
  const { layout, safe } = await probe(page, "layout");
  const slack = 1.5;
  const inside = (a, b) => a[0] >= b[0] - slack && a[1] >= b[1] - slack && a[2] <= b[2] + slack && a[3] <= b[3] + slack;
  const overlap = (a, b) => a[0] < b[2] - slack && b[0] < a[2] - slack && a[1] < b[3] - slack && b[1] < a[3] - slack;
  const say = (o) => `${o.name} ${o.kind} ${o.rect.map((v) => v.toFixed(0)).join(" ")}`;
  const out = [];
  layout.forEach((a, i) => {
    if (!inside(a.rect, safe)) out.push(`off the screen: ${say(a)}`);
    for (const b of layout.slice(i + 1)) {
      if (a.name === b.name || !overlap(a.rect, b.rect)) continue;
      if (a.kind === b.kind) out.push(`${a.kind}s overlap: ${say(a)} / ${say(b)}`);
      else {
        const [button, label] = a.kind === "button" ? [a, b] : [b, a];
        if (!inside(label.rect, button.rect)) out.push(`label over a button it is not on: ${say(label)} / ${say(button)}`);
      }
    }
  });
  return { out, layout };
}

async function judge(page, what) {
  await frames(page, 5);
  const { out, layout } = await faults(page);
  await page.screenshot({ path: join(shots, `layout-${what}.png`) });
  assert.ok(layout.some((o) => o.kind === "button") || what.includes("run"), `${what} shows buttons`);
  assert.deepEqual(out, [], `${what}:\n${out.join("\n")}`);
}

// A tap where the page draws an object.
async function tap(page, name) {
  const { object } = await probe(page, name);
  assert.ok(object.exists && object.active, `${name} is there to tap`);
  await page.touchscreen.tap(object.page[0], object.page[1]);
  await frames(page, 3);
}

for (const [width, height] of [[412, 915], [915, 412]]) {
  const shape = `${width}x${height}`;

  test(`the menu, the hangar and the controls screen fit a ${shape} phone`, async () => {
    for (const scene of ["menu", "hangar", "controls"]) {
      const page = await at.open(`?scene=${scene}&seed=1&mute=1`, phone(width, height));
      await frames(page, 60);
      await judge(page, `${scene}-${shape}`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  });

  test(`a run, its pause overlay and its final screen fit a ${shape} phone`, async () => {
    const page = await at.open("?scene=Game&seed=1&mute=1", phone(width, height));
    await frames(page, 30);
    await judge(page, `start-${shape}`);
    await tap(page, "startgate");
    await frames(page, 60);
    assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "the tap started the run");
    await judge(page, `run-${shape}`);
    await page.keyboard.down("Escape");
    await frames(page, 2);
    await page.keyboard.up("Escape");
    assert.equal((await probe(page, "pauseoverlay")).object.active, true, "Escape paused the run");
    await judge(page, `pause-${shape}`);
    await tap(page, "resumebutton");
    await probe(page, "set:playlife.playlife=0");
    await closeAd(page); // the first run of a start ends in an interstitial
    await frames(page, 30);
    assert.equal((await probe(page, "finalscreen")).object.active, true, "the run ended");
    await judge(page, `final-${shape}`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test("with a notch the menu keeps clear of it, held either way", async () => {
  for (const [width, height, insets] of [[915, 412, { left: 44, right: 0, top: 0, bottom: 20 }],
    [412, 915, { left: 0, right: 0, top: 48, bottom: 34 }]]) {
    const context = await at.browser.newContext(phone(width, height));
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(e.message));
    await page.goto(at.base + "?scene=menu&seed=1&mute=1");
    await page.waitForFunction(() => window.veloraFirstFrameAt !== undefined, null, { timeout: 0 });
    await frames(page, 30);
    const { safe } = await probe(page, "layout");
    const near = (a, b) => Math.abs(a - b) < 1.5;
    assert.ok(near(safe[0], insets.left) && near(safe[1], insets.top) && near(safe[2], width - insets.right) &&
      near(safe[3], height - insets.bottom), `the game's safe area ${safe} is the page's insets ${JSON.stringify(insets)}`);
    await judge(page, `menu-notch-${width}x${height}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});
