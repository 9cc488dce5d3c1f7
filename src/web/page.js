// Velora's page: once this tab holds the game (tab_lock.js), reads the
// player's stored preferences (store.js), then starts the game (velora.js,
// which fetches velora.wasm and velora.data). The first tap or key asks for
// full screen and for the motion sensors (phones ask the player), and lets
// sound start. The game saves when the page is hidden or goes away.
"use strict";
(function () {
  var status = document.getElementById("status");
  var Module = (window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    veloraMessage: function (text) {
      status.textContent = text;
      status.hidden = false;
    },
    veloraFirstFrame: function () {
      window.veloraFirstFrameAt = performance.now();
      status.hidden = true;
      veloraTab.onHandOver(handOver);
    },
  });

  // Another tab plays: say so, and offer to play here. Gives what takes the
  // offer away once this tab plays.
  function offer(takeOver) {
    Module.veloraMessage("Velora is open in another tab.");
    var button = document.createElement("button");
    button.id = "take-over";
    button.textContent = "Play here";
    button.onclick = function () {
      button.remove();
      Module.veloraMessage("Velora is saving in the other tab...");
      takeOver();
    };
    document.body.appendChild(button);
    return function () {
      button.remove();
      Module.veloraMessage("Loading Velora...");
    };
  }

  // Another tab takes over: save and stop, and let go once storage has
  // confirmed the last save (a save that failed is tried again, twice).
  function handOver(release) {
    var tries = 3;
    (function flush() {
      if (Module._velora_hand_over() === 0 || --tries === 0) {
        Module.veloraMessage("Velora is playing in another tab now. Reload this page to play here.");
        return release();
      }
      veloraStore.whenIdle(flush);
    })();
  }

  function start() {
    var script = document.createElement("script");
    script.src = "velora.js";
    script.onerror = function () { Module.veloraMessage("Velora could not be loaded."); };
    document.body.appendChild(script);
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
      if (page.requestFullscreen) page.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
      else if (page.webkitRequestFullscreen) page.webkitRequestFullscreen();
    }
    if (asked) return;
    asked = true;
    [window.DeviceMotionEvent, window.DeviceOrientationEvent].forEach(function (E) {
      if (E && typeof E.requestPermission === "function") E.requestPermission().catch(function () {});
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  }
  // The events browsers count as the player's own gesture.
  ["touchend", "mouseup", "keydown"].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });

  // A reload or a closed tab may not wait for the frame after a purchase.
  window.addEventListener("pagehide", function () { if (Module._velora_save) Module._velora_save(); });

  veloraTab.take(function () { veloraStore.open(start); }, offer);
})();
