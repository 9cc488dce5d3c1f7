// Velora's page: reads the player's stored preferences from IndexedDB, then
// starts the game (velora.js, which fetches velora.wasm and velora.data). The
// first tap or key asks for full screen and for the motion sensors (phones
// ask the player), and lets sound start.
"use strict";
(function() {
var status = document.getElementById("status");
var Module = (window.Module = {
  canvas : document.getElementById("canvas"),
  print : function(text) { console.log(text); },
  printErr : function(text) { console.error(text); },
  veloraMessage : function(text) {
    status.textContent = text;
    status.hidden = false;
  },
  veloraFirstFrame : function() {
    window.veloraFirstFrameAt = performance.now();
    status.hidden = true;
  },
});

function start() {
  var script = document.createElement("script");
  script.src = "velora.js";
  script.onerror = function() { Module.veloraMessage("Velora could not be loaded."); };
  document.body.appendChild(script);
}

// Database "velora", object store "prefs": one number per preference key.
// Without IndexedDB the game runs with nothing stored and says so on saving.
function openStore(done) {
  Module.veloraStored = {};
  Module.veloraDb = null;
  var request;
  try {
    request = indexedDB.open("velora", 1);
  } catch (e) {
    return done();
  }
  request.onupgradeneeded = function() { request.result.createObjectStore("prefs"); };
  request.onerror = request.onblocked = function() {
    console.error("velora: IndexedDB cannot be opened: " + request.error);
    done();
  };
  request.onsuccess = function() {
    var db = request.result;
    var records = {};
    var cursor = db.transaction("prefs", "readonly").objectStore("prefs").openCursor();
    cursor.onsuccess = function() {
      var c = cursor.result;
      if (c) {
        records[c.key] = c.value;
        c.continue();
        return;
      }
      Module.veloraStored = records;
      Module.veloraDb = db;
      done();
    };
    cursor.onerror = function() {
      console.error("velora: IndexedDB cannot be read: " + cursor.error);
      done();
    };
  };
}

// Full screen on every tap or key while the page is not (the player may
// have left it), but for Escape, the key that leaves it; the sensors'
// permission once.
var asked = false;
function gesture(e) {
  if (Module.veloraResumeAudio) Module.veloraResumeAudio();
  var page = document.documentElement;
  var full = document.fullscreenElement || document.webkitFullscreenElement;
  if (!full && !(e.type === "keydown" && e.code === "Escape")) {
    if (page.requestFullscreen)
      page.requestFullscreen({navigationUI : "hide"}).catch(function() {});
    else if (page.webkitRequestFullscreen)
      page.webkitRequestFullscreen();
  }
  if (asked) return;
  asked = true;
  [window.DeviceMotionEvent, window.DeviceOrientationEvent].forEach(function(E) {
    if (E && typeof E.requestPermission === "function") E.requestPermission().catch(function() {});
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
}
// The events browsers count as the player's own gesture.
["touchend", "mouseup", "keydown"].forEach(function(
    type) { window.addEventListener(type, gesture, {capture : true, passive : true}); });

openStore(start);
})();
