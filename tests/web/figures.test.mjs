// The page's figures, printed for src/web/README.md ("figure: ..."): the
// download a first visit makes (held to 1 MB of gzip, its size being no
// time), the first frame from a server on this machine and through a
// throttled slow-4G network, and the frames a second of a run with the CPU
// slowed 4 times. Times are measured, never held to a limit: the machines
// are shared.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { firstFrame, frames, pageDir, probe, setUp } from "./driver.mjs";

const at = setUp();

// Chrome DevTools' "Slow 4G": 1.6 Mbit/s down, 750 kbit/s up at 90%, 150 ms
// of latency times 3.75.
const slow4g = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };

const kiB = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

test("a first visit downloads at most 1 MB of gzip", () => {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const build = JSON.parse(/id="build">([^<]*)</.exec(html)[1]);
  // What the page itself loads, and its tab's icon; the manifest and the
  // icons of the web app come when the browser offers to install it.
  const loaded = ["index.html", "icon.svg", "digest.js", "tab_lock.js", "store.js", "page.js", "velora.js", "velora.wasm", "velora.data"];
  const installed = Object.keys(build.files).filter((name) => !loaded.includes(name));
  const sent = (name) => statSync(join(pageDir, name + ".gz"), { throwIfNoEntry: false })?.size ??
    statSync(join(pageDir, name)).size;
  const total = loaded.reduce((n, name) => n + sent(name), 0);
  console.log(`figure: download ${(total / 1e6).toFixed(2)} MB gzip (${loaded.map((name) =>
    `${name} ${kiB(statSync(join(pageDir, name)).size)}, ${kiB(sent(name))} sent`).join("; ")}); ` +
    `to install, ${kiB(installed.reduce((n, name) => n + sent(name), 0))} more`);
  assert.ok(total <= 1e6, `${total} bytes`);
});

test("the first frame, on this machine and through slow 4G", async () => {
  for (const [where, network] of [["from 127.0.0.1", null], ["through slow 4G", slow4g]]) {
    const context = await at.browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625,
      isMobile: true, hasTouch: true });
    const page = await context.newPage();
    if (network) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", network);
    }
    await page.goto(at.base + "?scene=menu&mute=1");
    await firstFrame(page);
    const shown = await page.evaluate(() => window.veloraFirstFrameAt);
    console.log(`figure: first frame ${(shown / 1000).toFixed(2)} s after the navigation ${where} (a fresh visit, 412x915 at 2.625)`);
    await context.close();
  }
});

// The page's own script per display frame: the time inside each
// requestAnimationFrame callback (the game's frame), in milliseconds.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.frameScript = [];
  window.requestAnimationFrame = (f) => raf((t) => {
    const from = performance.now();
    f(t);
    window.frameScript.push(performance.now() - from);
  });
}

// At a phone's pixel ratio, and at 1, where the software GPU's share of the
// frame is small.
test("frames a second in a run with the CPU slowed 4 times", async () => {
  for (const [rate, ratio] of [[1, 2.625], [4, 2.625], [4, 1]]) {
    const context = await at.browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: ratio,
      isMobile: true, hasTouch: true });
    await context.addInitScript(timeFrames);
    const page = await context.newPage();
    // The autopilot flies, so that no one need steer.
    await page.goto(at.base + "?scene=Game&seed=1&mute=1&autopilot=1");
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    // The autopilot's run may still end in a hit or two, and its ad would stop
    // the frames: the energy is topped up every 100 frames.
    const fly = async (n) => {
      for (let i = 0; i < n; i += 100) {
        await probe(page, "set:playlife.playlife=1");
        await frames(page, 100);
      }
    };
    // The render scale settles first (it steps down on a slow device).
    await fly(300);
    const mark = () => page.evaluate(() => {
      const script = window.frameScript;
      window.frameScript = [];
      return [performance.now(), JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).frames, script];
    });
    const [t0, f0] = await mark();
    await fly(300);
    const [t1, f1, script] = await mark();
    script.sort((a, b) => a - b);
    const share = (part) => script[Math.floor(part * (script.length - 1))].toFixed(1);
    const now = await probe(page, "field:gameonn.gamerun");
    assert.equal(now.field, true, "still in the run");
    console.log(`figure: CPU slowed ${rate}x: ${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)} frames a second in a run ` +
      `(the autopilot's), ` +
      `the page's script ${share(0.5)} ms a frame (${share(0.9)} at the 90th percentile); 915x412 at ${ratio} drawing ` +
      `${now.screen.join("x")} (render scale ${now.render_scale.toFixed(2)}, SwiftShader)`);
    await context.close();
  }
});
