// What every browser test of the page shares: Debian's chromium, headless,
// and a server on 127.0.0.1 for the page's folder (or a copy of it that a
// test changes); opening the page and asking the running game what it shows
// (Module.ccall("velora_probe", ...)); waiting for frames; pressing buttons;
// judging a screenshot. Screenshots go to build-web/test-shots/.
import assert from "node:assert/strict";
import { after, before } from "node:test";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";
import { serve } from "./serve.mjs";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.VELORA_PAGE ?? join(root, "build-web/velora");
export const shots = join(root, "build-web/test-shots");

// The chromium on PATH (or $CHROMIUM); never a browser of the test tool's own.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/install-deps.sh --web installs Debian's)");
}

export async function launch(extraArgs = []) {
  mkdirSync(shots, { recursive: true });
  return chromium.launch({
    executablePath: findChromium(),
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
      ...extraArgs],
  });
}

// A server for `dir` and its address.
export async function serveAt(dir = pageDir) {
  const server = await serve(dir);
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// For a test file: chromium (with `extraArgs`) and a server of the page,
// from before its first test to after its last. at.open(query, options) opens
// the page in a new context.
export function setUp(extraArgs = []) {
  const at = {};
  before(async () => {
    Object.assign(at, await serveAt());
    at.browser = await launch(extraArgs);
  });
  after(async () => {
    await at.browser?.close();
    at.server?.close();
  });
  at.open = (query, options) => open(at.browser, at.base, query, options);
  return at;
}

// A new context's page, at `base + query`, once the game's first frame is on
// screen. page.errors collects the page's uncaught errors.
export async function open(browser, base, query, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  page.base = base;
  await goto(page, query);
  return page;
}

export async function goto(page, query) {
  await page.goto(page.base + query);
  await firstFrame(page);
}

export const firstFrame = (page) =>
  page.waitForFunction(() => window.veloraFirstFrameAt !== undefined, null, { timeout: 0 });

export const probe = (page, what = "") =>
  page.evaluate((w) => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [w])), what);
export const pref = (page, key) =>
  page.evaluate((k) => Module.ccall("velora_pref", "number", ["string"], [k]), key);

// Waits until the game has run `n` more frames. No frame runs while the
// page's WebGL context is lost or a full-screen ad covers the game: either
// ends the wait too, and fails (the browser took the context back, or a run
// ended in an ad, unlooked for).
export async function frames(page, n) {
  const from = (await probe(page)).frames;
  const stopped = await page.waitForFunction(([from, n]) => {
    const now = JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""]));
    if (now.context_lost) return "the browser took the WebGL context back";
    if (now.ad_covers) return "a full-screen ad covers the game";
    return now.frames >= from + n ? "ran" : false;
  }, [from, n], { timeout: 0, polling: 16 });
  assert.equal(await stopped.jsonValue(), "ran", `waiting for ${n} frames`);
}

// Waits for a full-screen ad to cover the game, then closes it as a phone's
// back button does (Escape), and waits until the game is back.
export async function closeAd(page) {
  const adCovers = (covers) => page.waitForFunction((covers) =>
    JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).ad_covers === covers,
  covers, { timeout: 0, polling: 16 });
  await adCovers(true);
  await page.keyboard.press("Escape");
  await adCovers(false);
}

// Presses an object's 3D button with the mouse, held for a few frames.
export async function click(page, name) {
  const { object } = await probe(page, name);
  assert.ok(object.exists && object.active, `${name} is there to press`);
  await page.mouse.move(object.page[0], object.page[1]);
  await page.mouse.down();
  await frames(page, 3);
  await page.mouse.up();
  await frames(page, 3);
}

// Puts preference records into the game's IndexedDB store from any page of
// the origin, through a connection of its own, as an earlier session of the
// game would have left them; they count from the next load.
export const store = (page, records) =>
  page.evaluate((records) => new Promise((done, fail) => {
    const request = indexedDB.open("velora", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("prefs");
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction("prefs", "readwrite");
      for (const [key, value] of Object.entries(records)) tx.objectStore("prefs").put(value, key);
      tx.oncomplete = () => {
        request.result.close();
        done();
      };
      tx.onabort = () => fail(tx.error);
    };
  }), records);

// Every record of the game's IndexedDB store, read through a connection of
// its own.
export const storedRecords = (page) =>
  page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.open("velora", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("prefs");
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const records = {};
      const cursor = request.result.transaction("prefs").objectStore("prefs").openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) {
          request.result.close();
          return done(records);
        }
        records[cursor.result.key] = cursor.result.value;
        cursor.result.continue();
      };
      cursor.onerror = () => fail(cursor.error);
    };
  }));

// What the screenshot shows: the share of its bottom third that is not the
// sky's colour (the floor of the course), and how many colours it has.
export function look(png) {
  const { width, height, rgba } = decodePng(png);
  const sky = [61, 26, 92];
  let ground = 0;
  const colours = new Set();
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      colours.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
      if (y >= (2 * height) / 3) {
        const d = Math.abs(rgba[i] - sky[0]) + Math.abs(rgba[i + 1] - sky[1]) + Math.abs(rgba[i + 2] - sky[2]);
        if (d > 60) ++ground;
      }
    }
  return { ground: ground / (width * Math.ceil(height / 3)), colours: colours.size };
}

// The course drawn whole: its floor fills the bottom of the screen, lit and
// textured rather than a flat fill.
export async function assertCourseShows(page, shot) {
  const seen = look(await page.screenshot({ path: join(shots, shot) }));
  assert.ok(seen.ground > 0.5, `the course's floor fills the bottom of the screen (${seen.ground}) in ${shot}`);
  assert.ok(seen.colours > 200, `a lit, textured scene, not a flat fill (${seen.colours} colours) in ${shot}`);
}
