// One game per browser profile: two tabs would each save their own copy of
// the player's data over the other's. The tab that holds the Web Lock
// "velora" plays. Another tab says that the game is open in another tab and
// offers to play here; taking over asks the playing tab (BroadcastChannel
// "velora") to save and stop, and this tab starts once that one has let go of
// the lock, with what it saved. A tab that closes or crashes lets go at once.
// Without Web Locks (old browsers) every tab plays, as before.
"use strict";
var veloraTab = (function () {
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("velora") : null;
  var letGo = null;   // resolves the held lock
  var handOver = null; // the page's: saves and stops, then calls its argument
  // How long the lock may stay with the page a reload is leaving before the
  // tab offers to take the game over.
  var kReloadGrace = 1000;

  function hold(play) {
    return function () {
      play();
      return new Promise(function (resolve) { letGo = resolve; });
    };
  }

  if (channel) {
    channel.onmessage = function (e) {
      if (e.data !== "take over" || !letGo || !handOver) return;
      var release = letGo;
      letGo = null;
      handOver(release);
    };
  }

  return {
    // Calls play() once this tab holds the game. While another tab holds it
    // (not just a page of this tab going away on a reload), calls
    // offer(takeOver), which shows the offer and returns what takes it away;
    // takeOver() asks the other tab to hand the game over.
    take: function (play, offer) {
      if (!navigator.locks) return play();
      var ask = null, withdraw = null;
      var askOnce = function () { if (channel) channel.postMessage("take over"); };
      var takeOver = function () {
        ask = setInterval(askOnce, 500); // asked until it answers: it may still be starting
        askOnce();
      };
      var wait = setTimeout(function () { withdraw = offer(takeOver); }, kReloadGrace);
      navigator.locks.request("velora", function () {
        clearTimeout(wait);
        clearInterval(ask);
        if (withdraw) withdraw();
        return hold(play)();
      });
    },
    // `f(release)`: what this tab does when another takes over; it calls
    // release() once its last save is on storage.
    onHandOver: function (f) { handOver = f; },
  };
})();
