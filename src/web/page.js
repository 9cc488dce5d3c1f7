// Velora's page: reads the player's stored preferences (store.js), then
// starts the game (velora.js, which fetches velora.wasm and velora.data). The
// first tap or key asks for full screen and for the motion sensors (phones
// ask the player), and lets sound start.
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
    },
  });

  function start() {
    var script = document.createElement("script");
    script.src = "velora.js";
    script.onerror = function () { Module.veloraMessage("Velora could not be loaded."); };
    document.body.appendChild(script);
  }

  var asked = false;
  function gesture() {
    if (Module.veloraResumeAudio) Module.veloraResumeAudio();
    if (asked) return;
    asked = true;
    var page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
    else if (page.webkitRequestFullscreen) page.webkitRequestFullscreen();
    [window.DeviceMotionEvent, window.DeviceOrientationEvent].forEach(function (E) {
      if (E && typeof E.requestPermission === "function") E.requestPermission().catch(function () {});
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  }
  // The events browsers count as the player's own gesture.
  ["touchend", "mouseup", "keydown"].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });

  veloraStore.open(start);
})();
