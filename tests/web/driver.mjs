// Drives the browser game in Debian's chromium, headless, from a server on
// 127.0.0.1, for the browser tests: the page's own probes (web/probe.h) and
// the player's mouse.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.VELORA_PAGE ?? join(root, "build-web/velora");
export const shots = join(root, "build-web/test-shots");
let server;
export let browser, base;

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

export async function launch() {
  mkdirSync(shots, { recursive: true });
  server = await serve(pageDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

export async function stop() {
  await browser?.close();
  server?.close();
}

export async function open(query, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await goto(page, query);
  return page;
}

export async function goto(page, query) {
  await page.goto(base + query);
  await page.waitForFunction(() => window.veloraFirstFrameAt !== undefined, null, { timeout: 0 });
}

export const probe = (page, what = "") =>
  page.evaluate((w) => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [w])), what);
export const pref = (page, key) => page.evaluate((k) => Module.ccall("velora_pref", "number", ["string"], [k]), key);

// Waits until the game has run `n` more frames.
export async function frames(page, n) {
  const from = (await probe(page)).frames;
  await page.waitForFunction(
    ([from, n]) => JSON.parse(Module.ccall("velora_probe", "string", ["string"], [""])).frames >= from + n,
    [from, n], { timeout: 0, polling: 16 });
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

// Puts records in the game's IndexedDB store from the page, as an earlier
// session of the game would have left them.
export const putRecords = (page, records) =>
  page.evaluate((records) => new Promise((done, fail) => {
    const request = indexedDB.open("velora", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("prefs");
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction("prefs", "readwrite");
      for (const [key, value] of Object.entries(records)) tx.objectStore("prefs").put(value, key);
      tx.oncomplete = () => { request.result.close(); done(); };
      tx.onabort = () => fail(tx.error);
    };
  }), records);

// Every record of the game's IndexedDB store, read by another connection.
export const readRecords = (page) =>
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
