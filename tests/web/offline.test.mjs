// The installable web app: the browser finds it installable (its manifest
// and icons); after one visit the game starts and plays with the network
// switched off; a new build on the server is taken whole on the next visit;
// a file of another build met on the way is never used with this one's.
// Each test serves a copy of the page of its own, which it may change and
// stamp again as the build does.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { decodePng } from "./png.mjs";
import { assertCourseShows, click, firstFrame, frames, launch, pageDir, probe, root, serveAt } from "./driver.mjs";

let browser;
const copies = [], servers = [];

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const server of servers) server.close();
  for (const dir of copies) rmSync(dir, { recursive: true, force: true });
});

// A copy of the built page, served; stop() is the network switched off for it.
async function servedCopy() {
  const dir = mkdtempSync(join(tmpdir(), "velora-page-"));
  copies.push(dir);
  cpSync(pageDir, dir, { recursive: true });
  const { server, base } = await serveAt(dir);
  servers.push(server);
  // How many times each file was asked for; with `copy.silent` set, the page
  // is asked for and never answered, as on a network that is there but lets
  // nothing through.
  const copy = { dir, base, asked: {}, silent: false };
  const [answer] = server.listeners("request");
  server.removeAllListeners("request");
  server.on("request", (req, res) => {
    const name = new URL(req.url, base).pathname.slice(1) || "index.html";
    copy.asked[name] = (copy.asked[name] ?? 0) + 1;
    if (!(copy.silent && name === "index.html")) answer(req, res);
  });
  copy.stop = () => {
    server.closeAllConnections();
    server.close();
  };
  return copy;
}

// The page's files changed as a new build would change them, and stamped.
function rebuild(dir, mark) {
  appendFileSync(join(dir, "page.js"), `\nwindow.veloraPageMark = "${mark}";\n`);
  appendFileSync(join(dir, "velora.js"), `\n;window.veloraGameMark = "${mark}";\n`);
  // A custom section: WebAssembly that runs as before, with other bytes.
  const name = Buffer.from("velora-test"), payload = Buffer.from(mark);
  appendFileSync(join(dir, "velora.wasm"),
    Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
  execFileSync("cmake", [`-DPAGE=${dir}`, `-DTEMPLATES=${join(root, "src/web")}`, "-P",
    join(root, "src/web/stamp_page.cmake")]);
  return JSON.parse(/id="build">([^<]*)</.exec(readFileSync(join(dir, "index.html"), "utf8"))[1]);
}

async function visit(context, base) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.goto(base + "?scene=Game&seed=8&mute=1");
  await firstFrame(page);
  return page;
}

// Waits until the service worker says it keeps the page's build.
const kept = (page) =>
  page.waitForFunction(() => window.veloraOffline !== undefined && window.veloraOffline === window.veloraBuild,
    null, { timeout: 0 });

// What the game runs: its build, and the hash of the WebAssembly it runs.
const running = (page) => page.evaluate(async () => ({
  build: window.veloraBuild, page: window.veloraPageMark, game: window.veloraGameMark,
  wasm: await veloraDigest(Module.wasmBinary),
}));

test("the browser finds the page installable: name, full screen, colours, icons", async () => {
  const { base } = await servedCopy();
  const context = await browser.newContext();
  const page = await visit(context, base);
  await kept(page);
  const cdp = await context.newCDPSession(page);
  // Every context of the test browser is a private window, where nothing installs.
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
  const manifest = JSON.parse((await cdp.send("Page.getAppManifest")).data);
  assert.equal(manifest.name, "Velora");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.background_color, "#3d1a5c");
  const sizes = [];
  for (const icon of manifest.icons) {
    const png = decodePng(Buffer.from(await (await page.request.get(new URL(icon.src, base).href)).body()));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    sizes.push(`${icon.sizes} ${icon.purpose}`);
  }
  assert.deepEqual(sizes, ["192x192 any", "512x512 any", "512x512 maskable"]);
  await context.close();
});

test("after one visit the game starts and plays with the network off", async () => {
  const { base, stop, asked } = await servedCopy();
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const first = await visit(context, base);
  await kept(first);
  await first.close();
  for (const name of ["velora.js", "velora.wasm", "velora.data"])
    assert.equal(asked[name], 1, `${name} downloaded once, kept from the page's download`);
  stop();
  await context.setOffline(true);

  const page = await visit(context, base);
  await click(page, "startgate");
  await frames(page, 30);
  assert.equal((await probe(page, "field:gameonn.gamerun")).field, true, "a run flies");
  await assertCourseShows(page, "game-offline.png");
  await page.reload();
  await firstFrame(page);
  assert.equal((await probe(page)).scene, "Game", "and a reload plays");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a network that never answers the page: the kept build starts", async () => {
  const copy = await servedCopy();
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const first = await visit(context, copy.base);
  await kept(first);
  const old = await running(first);
  await first.close();
  copy.silent = true;

  const page = await visit(context, copy.base);
  assert.deepEqual(await running(page), old);
  assert.ok(copy.asked["index.html"] >= 2, "the page was asked for");
  assert.deepEqual(page.errors, []);
  await context.close();
  copy.stop();
});

test("a new build on the server is taken whole on the next visit, and then kept alone", async () => {
  const { dir, base, stop } = await servedCopy();
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const first = await visit(context, base);
  await kept(first);
  const old = await running(first);
  await first.close();

  const built = rebuild(dir, "B");
  const page = await visit(context, base);
  const now = await running(page);
  assert.notEqual(now.build, old.build);
  assert.deepEqual(now, { build: built.id, page: "B", game: "B", wasm: built.files["velora.wasm"].hash },
    "the new page, JavaScript and WebAssembly together");
  await kept(page);
  const addresses = await page.evaluate(async () =>
    (await (await caches.open("velora-files")).keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search));
  assert.deepEqual(addresses.sort(),
    Object.entries(built.files).map(([name, f]) => `/${name}?v=${f.hash}`).sort(), "only the new build is kept");

  stop();
  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  assert.deepEqual(await running(page), now, "offline, the new build plays");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a file of another build met while loading is not used: the page loads again, one build whole", async () => {
  const { dir, base } = await servedCopy();
  const page = await (await browser.newContext()).newPage();
  const build = JSON.parse(/id="build">([^<]*)</.exec(readFileSync(join(dir, "index.html"), "utf8"))[1]);
  // The server's WebAssembly changes under the page once, as a new build
  // being put in place would.
  const other = Buffer.concat([readFileSync(join(dir, "velora.wasm")), Buffer.from([0, 2, 1, 120, 121])]);
  let asked = 0, loads = 0;
  await page.route(/\/velora\.wasm\?v=/, (route) =>
    asked++ ? route.continue() : route.fulfill({ body: other, contentType: "application/wasm" }));
  page.on("request", (r) => r.resourceType() === "document" && ++loads);
  await page.goto(base + "?scene=menu&mute=1");
  await firstFrame(page);
  assert.equal(asked, 2, "the WebAssembly was asked for again");
  assert.equal(loads, 2, "by loading the page again");
  assert.equal(await page.evaluate(() => veloraDigest(Module.wasmBinary)), build.files["velora.wasm"].hash);
  await page.context().close();
});
