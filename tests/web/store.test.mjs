// The browser game's store under real faults in headless chromium: two tabs
// on one profile, transactions that abort after they began (IndexedDB's own
// abort(), called on the game's save transactions), the site's data cleared
// through the browser's own API (DevTools' Storage.clearDataForOrigin) while
// the game runs, and a reload in the very frame of a purchase. Each starts with a wallet on storage and buys jet 1 (10,000) in
// the hangar; storage must end with the purchase whole, or without it whole.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { click, frames, goto, pref, probe, setUp, shots, store, storedRecords } from "./driver.mjs";

const at = setUp();

const hangar = "?scene=hangar&mute=1";
const origin = () => new URL(at.base).origin;
// The first frame of the page a reload brought (the old one is watched).
const reloaded = (page) =>
  page.waitForFunction(() => !window.veloraWatching && window.veloraFirstFrameAt !== undefined, null, { timeout: 0 });

// A new profile with a wallet of `coins` on storage, and a tab on the hangar.
async function hangarWith(coins) {
  const context = await at.browser.newContext({ viewport: { width: 960, height: 540 } });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.base = at.base;
  await page.goto(at.base + "store.js"); // a page of the origin that is not the game
  await store(page, { coinsA: coins });
  await goto(page, hangar);
  return page;
}

// Shows jet 1 and presses BUY.
async function buyJet1(page) {
  await click(page, "next");
  assert.equal((await probe(page, "field:selectplayer1.playernummain")).field, 1);
  await click(page, "shop");
}

const committed = (page, key) => page.evaluate((k) => JSON.parse(veloraStore.stored(k)), key);

test("a second tab says the game is open in another tab; taking over saves the first and starts with its data", async () => {
  const first = await hangarWith(20000);
  await buyJet1(first);
  assert.equal(await pref(first, "coinsA"), 10000);

  const second = await first.context().newPage();
  second.base = at.base;
  second.errors = [];
  second.on("pageerror", (e) => second.errors.push(e.message));
  await second.goto(at.base + hangar);
  await second.waitForSelector("#take-over");
  assert.equal(await second.textContent("#status"), "Velora is open in another tab.");
  assert.equal(await second.evaluate(() => window.veloraFirstFrameAt), undefined, "the second tab does not play");
  await second.screenshot({ path: join(shots, "store-second-tab.png") });
  await frames(first, 3); // the first plays on

  await second.click("#take-over");
  await second.waitForFunction(() => window.veloraFirstFrameAt !== undefined, null, { timeout: 0 });
  assert.match(await first.textContent("#status"), /playing in another tab/);
  const stoppedAt = (await probe(first)).frames;
  assert.equal(await pref(second, "coinsA"), 10000, "the wallet as the first tab left it");
  assert.equal(await pref(second, "plain1"), 1, "the jet the first tab bought");

  // The second tab cannot spend the coins the first already spent.
  await click(second, "next"); // from jet 1, the last bought
  assert.equal((await probe(second, "field:selectplayer1.playernummain")).field, 2);
  await click(second, "shop");
  assert.equal(await pref(second, "plain2"), 0, "jet 2 costs 20,000");
  await frames(second, 5);
  assert.equal((await probe(first)).frames, stoppedAt, "the first tab stopped");
  const stored = await storedRecords(second);
  assert.equal(stored.coinsA, 10000);
  assert.equal(stored.plain1, 1);
  assert.notEqual(stored.plain2, 1);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await first.context().close();
});

test("a save whose transaction aborts after it began is written again", async () => {
  const page = await hangarWith(20000);
  // The next save transactions abort after their records are put: at the
  // commit the game asks for, or at the end of the task that made them.
  await page.evaluate(() => {
    window.veloraAborts = 0;
    const begin = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const tx = begin.apply(this, args);
      if (args[1] === "readwrite" && window.veloraAbortNext > 0) {
        --window.veloraAbortNext;
        tx.addEventListener("abort", () => ++window.veloraAborts);
        tx.commit = () => tx.abort();
        queueMicrotask(() => {
          try {
            tx.abort();
          } catch {}
        });
      }
      return tx;
    };
    window.veloraAbortNext = 3;
  });
  await buyJet1(page);
  assert.equal(await pref(page, "plain1"), 1);
  await page.waitForFunction(() => window.veloraAborts === 3, null, { timeout: 0 });
  await page.waitForFunction(() => veloraStore.stored("plain1") === "1", null, { timeout: 0 });
  await goto(page, hangar);
  assert.equal(await pref(page, "plain1"), 1, "owned after a reload");
  assert.equal(await pref(page, "coinsA"), 10000);
  await page.context().close();
});

test("the site's data cleared while the game runs: the next save writes everything the game holds", async () => {
  const page = await hangarWith(20000);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Storage.clearDataForOrigin", { origin: origin(), storageTypes: "indexeddb" });
  await frames(page, 5);
  await buyJet1(page);
  await page.waitForFunction(() => veloraStore.stored("plain1") === "1", null, { timeout: 0 });
  await goto(page, hangar);
  assert.equal(await pref(page, "plain1"), 1, "the purchase after the clearing was saved");
  assert.equal(await pref(page, "coinsA"), 10000, "and the wallet with it");
  await page.context().close();
});

test("a reload in the very frame of a purchase keeps it whole", async () => {
  const tries = 10;
  let kept = 0;
  const page = await hangarWith(20000);
  for (let i = 0; i < tries; ++i) {
    await store(page, { coinsA: 20000, plain1: 0, plainum: 0, playernum: 0, jet: 0 });
    await page.goto(at.base + hangar);
    await reloaded(page);
    await click(page, "next");
    const { object } = await probe(page, "shop");
    // Reloads right after the game's frame that made the purchase, in the
    // same task (the game's frames run in animation frames), and runs no
    // frame after it.
    await page.evaluate(() => {
      window.veloraWatching = true;
      const raf = window.requestAnimationFrame.bind(window);
      let reloading = false;
      window.requestAnimationFrame = (frame) => raf((t) => {
        if (reloading) return;
        frame(t);
        if (Module.ccall("velora_pref", "number", ["string"], ["plain1"]) !== 1) return;
        reloading = true;
        location.reload();
      });
    });
    await page.mouse.move(object.page[0], object.page[1]);
    await page.mouse.down();
    await reloaded(page);
    await page.mouse.up();
    const [jet, coins] = [await pref(page, "plain1"), await pref(page, "coinsA")];
    assert.ok((jet === 1 && coins === 10000) || (jet === 0 && coins === 20000), `half a purchase: ${jet}, ${coins}`);
    kept += jet;
  }
  console.log(`figure: ${kept} of ${tries} purchases kept across a reload in their own frame`);
  assert.equal(kept, tries);
  await page.context().close();
});
