// Velora's page. Once this tab holds the game (tab_lock.js), it downloads
// the game (velora.js, velora.wasm and velora.data, each asked for by the
// content hash index.html gives it, and checked against it), showing the
// bytes received, and meanwhile reads the player's stored preferences
// (store.js); then it starts the game. A download that fails says which and
// why, with a button to try again. A file that is not the one this page was
// built with means the server has a newer build: the page loads again, once,
// to take it whole. Once the game is on screen, the service worker (sw.js) is
// asked to keep this build for playing offline.
//
// Taps and keys ask for full screen while the page is not (the first one
// also for the motion sensors, where phones ask the player) and let sound
// start. The game saves when the page is hidden or goes away. Its debug log
// reaches the console only with &debug=1.
"use strict";
(function () {
  var build = JSON.parse(document.getElementById("build").textContent);
  var status = document.getElementById("status");
  var retry = document.getElementById("retry");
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
      keepOffline();
      veloraTab.onHandOver(handOver);
    },
  });
  window.veloraBuild = build.id;

  var game = ["velora.js", "velora.wasm", "velora.data"];
  var total = game.reduce(function (n, name) { return n + build.files[name].bytes; }, 0);
  var downloaded = {}; // each file's bytes, once checked
  var received = {};   // each file's bytes so far
  var storeRead = false, started = false;

  function kB(bytes) { return Math.round(bytes / 1000).toLocaleString("en"); }

  function showProgress() {
    var n = 0;
    for (var name in received) n += received[name];
    Module.veloraMessage("Loading Velora... " + kB(n) + " of " + kB(total) + " kB");
  }

  function Failure(name, why, stale) {
    this.name = name;
    this.why = why;
    this.stale = stale;
  }

  // One file, read as it comes; its bytes once they are the build's.
  function download(name) {
    var file = build.files[name];
    received[name] = 0;
    return fetch(name + "?v=" + file.hash).then(function (response) {
      if (!response.ok) throw new Failure(name, "the server answered " + response.status);
      if (!response.body) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      var reader = response.body.getReader(), parts = [], length = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return join(parts, length);
          parts.push(part.value);
          length += part.value.length;
          received[name] = length;
          showProgress();
          return next();
        });
      }
      return next();
    }, function () {
      throw new Failure(name, "no network");
    }).then(function (bytes) {
      return veloraDigest(bytes).then(function (hash) {
        if (hash !== null && hash !== file.hash) throw new Failure(name, "it is another build's", true);
        received[name] = bytes.length;
        downloaded[name] = bytes;
      });
    }).catch(function (e) {
      received[name] = 0;
      throw e instanceof Failure ? e : new Failure(name, "the download broke off");
    });
  }

  function join(parts, length) {
    var bytes = new Uint8Array(length), at = 0;
    parts.forEach(function (part) {
      bytes.set(part, at);
      at += part.length;
    });
    return bytes;
  }

  // Downloads what is not there yet; each failure waits for the others.
  function load() {
    retry.hidden = true;
    showProgress();
    var missing = game.filter(function (name) { return !downloaded[name]; });
    Promise.allSettled(missing.map(download)).then(function (results) {
      var failures = results.filter(function (r) { return r.status === "rejected"; });
      if (failures.length) failed(failures[0].reason);
      else start();
    });
  }

  // Another build's file: the page loads again for the server's build, once
  // in a row (the button then loads it again).
  var reloaded = "velora-reloaded-for";
  var staleSeen = false;
  function session(write) {
    try {
      return write();
    } catch (e) {
      return null; // storage off: no reloading on our own
    }
  }
  function failed(failure) {
    staleSeen = failure.stale;
    if (failure.stale && session(function () {
      if (sessionStorage.getItem(reloaded) === build.id) return false;
      sessionStorage.setItem(reloaded, build.id);
      return true;
    })) {
      location.reload();
      return;
    }
    Module.veloraMessage("Velora could not download " + failure.name + ": " + failure.why + ".");
    retry.hidden = false;
    retry.focus();
  }
  retry.addEventListener("click", function () {
    if (staleSeen) location.reload();
    else load();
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

  // The game starts once it is downloaded and the store is read.
  function start() {
    if (started || !storeRead || game.some(function (name) { return !downloaded[name]; })) return;
    started = true;
    session(function () { sessionStorage.removeItem(reloaded); });
    Module.wasmBinary = downloaded["velora.wasm"];
    Module.getPreloadedPackage = function () { return downloaded["velora.data"].buffer; };
    var script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([downloaded["velora.js"]], { type: "text/javascript" }));
    script.onload = function () { URL.revokeObjectURL(script.src); };
    script.onerror = function () { Module.veloraMessage("Velora could not be started."); };
    document.body.appendChild(script);
  }

  // The service worker keeps this build once it is playing, with the files
  // downloaded here (a first visit downloads them once); it answers with what
  // it did (window.veloraOffline: the build kept).
  function keepOffline() {
    if (!navigator.serviceWorker || !window.isSecureContext) return;
    navigator.serviceWorker.addEventListener("message", function (e) {
      if (e.data && e.data.kept === build.id) window.veloraOffline = build.id;
      if (e.data && e.data.notKept === build.id) console.warn("velora: not kept for playing offline: " + e.data.why);
    });
    navigator.serviceWorker.register("sw.js").then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (registration) {
      registration.active.postMessage({ keep: build, bytes: downloaded });
    }).catch(function (e) {
      console.warn("velora: no playing offline: " + e);
    });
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

  veloraTab.take(function () {
    load();
    veloraStore.open(function () {
      storeRead = true;
      start();
    });
  }, offer);
})();
