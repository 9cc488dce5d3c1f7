// The browser's storage of Velora's preferences: IndexedDB database "velora",
// object store "prefs", one number per key. The page opens it and reads every
// record before the game starts (veloraStore.open); the game's store
// (idb_backend.cpp) then reads that copy, begins one transaction per save and
// collects the outcomes. Every answer to the game is JSON text.
//
// A transaction is committed as soon as its records are put, so that the
// browser has it even if the page goes away next. When the browser closes the
// database under the game (its site data cleared), it is opened again, and
// the next outcome is "lost": the game then reads it and writes every value.
"use strict";
var veloraStore = (function () {
  var db = null;      // the open connection, or null
  var records = {};   // what the database holds, as far as it has confirmed
  var problem = "IndexedDB has not been opened";
  var lost = false;   // the database was closed under the game since its last read
  var opening = false;
  var lastOpen = 0;
  var outcomes = [];  // settled batches the game has not collected
  var inFlight = 0;
  var idle = [];      // called when no transaction is in flight

  // A number as JSON, -0 included (JSON.stringify writes it as 0).
  function number(v) { return typeof v === "number" && Object.is(v, -0) ? "-0.0" : JSON.stringify(v); }
  function recordsText() {
    return "{" + Object.keys(records).map(function (k) { return JSON.stringify(k) + ":" + number(records[k]); })
      .join(",") + "}";
  }
  function settle(batch, outcome, why) {
    outcomes.push({ batch: batch, outcome: outcome, problem: why });
    if (--inFlight === 0) idle.splice(0).forEach(function (f) { f(); });
  }

  function open(done) {
    opening = true;
    lastOpen = Date.now();
    var finish = function (why) {
      opening = false;
      if (why) {
        problem = why;
        console.error("velora: " + why);
      }
      if (done) done();
    };
    var request;
    try {
      request = indexedDB.open("velora", 1);
    } catch (e) {
      return finish("IndexedDB is not available here: " + e);
    }
    request.onupgradeneeded = function () { request.result.createObjectStore("prefs"); };
    request.onerror = function () { finish("IndexedDB cannot be opened: " + request.error); };
    request.onblocked = function () { finish("IndexedDB is held by an older page of the game"); };
    request.onsuccess = function () {
      var d = request.result;
      var got = {};
      var cursor;
      try {
        cursor = d.transaction("prefs", "readonly").objectStore("prefs").openCursor();
      } catch (e) {
        d.close();
        return finish("IndexedDB cannot be read: " + e);
      }
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (c) {
          got[c.key] = c.value;
          c.continue();
          return;
        }
        // The browser closes the connection when the site's data is cleared;
        // another page deleting or upgrading the database asks for it.
        var gone = function () {
          if (db !== d) return;
          db = null;
          lost = true;
          problem = "the database was closed by the browser";
          setTimeout(open, 0);
        };
        d.onclose = gone;
        d.onversionchange = function () {
          d.close();
          gone();
        };
        db = d;
        records = got;
        finish();
      };
      cursor.onerror = function () {
        d.close();
        finish("IndexedDB cannot be read: " + cursor.error);
      };
    };
  }

  return {
    open: open,
    // {"ok": true, "records": {...}} or {"ok": false, "problem": ...}
    read: function () {
      if (db) {
        lost = false;
        return '{"ok":true,"records":' + recordsText() + "}";
      }
      // Try again now and then: storage may come back.
      if (!opening && Date.now() - lastOpen > 1000) open();
      return JSON.stringify({ ok: false, problem: problem });
    },
    // {"batch": N, "records": {...}} -> {"outcome": "pending" | "failed" | "lost", "problem": ...}
    write: function (text) {
      var request = JSON.parse(text);
      // Whatever the game read is gone: it must read again before writing.
      if (lost) return JSON.stringify({ outcome: "lost", problem: "the database was closed by the browser" });
      if (!db) {
        if (!opening && Date.now() - lastOpen > 1000) open();
        return JSON.stringify({ outcome: "failed", problem: problem });
      }
      var tx;
      try {
        tx = db.transaction("prefs", "readwrite", { durability: "strict" });
        var store = tx.objectStore("prefs");
        for (var key in request.records) store.put(request.records[key], key);
      } catch (e) {
        return JSON.stringify({ outcome: "failed", problem: "IndexedDB refused the save: " + e });
      }
      ++inFlight;
      tx.oncomplete = function () {
        for (var key in request.records) records[key] = request.records[key];
        settle(request.batch, "done", "");
      };
      tx.onabort = function () {
        settle(request.batch, "failed", "the transaction was aborted: " + (tx.error || "no reason given"));
      };
      if (tx.commit) tx.commit();
      return '{"outcome":"pending"}';
    },
    // The outcomes that came in since the last call, in order.
    settled: function () { return JSON.stringify(outcomes.splice(0)); },
    // What the database holds for a key, as JSON (null when nothing).
    stored: function (key) {
      return Object.prototype.hasOwnProperty.call(records, key) ? number(records[key]) : "null";
    },
    // Calls `f` once no transaction is in flight.
    whenIdle: function (f) {
      if (inFlight === 0) f();
      else idle.push(f);
    },
  };
})();
