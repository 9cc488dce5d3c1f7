// Velora's service worker: after one visit the game starts and plays with
// the network off, and a new build on the server replaces the old one whole.
//
// The page asks for every file it loads by its content hash
// (velora.wasm?v=HASH, stamped into index.html by the build). A file is kept
// under that address only once its bytes are checked against the hash, so an
// address always gives the same bytes and a page gets the very files it was
// built with, from the cache or from the network: never one build's
// JavaScript with another's WebAssembly.
//
// The page itself comes from the network while there is one, so a new build
// starts on the next visit; with none, or none that answers within a few
// seconds, from the cache: the last build whose every file is kept. A page of
// a build asks for it to be kept once it plays ({keep: its build list, bytes:
// the files it downloaded itself, so that a first visit downloads them once}):
// the files not kept yet are checked and kept, fetched if need be, its
// index.html becomes the page for playing offline, and the files of other
// builds go. The answer goes back to the page ({kept: id} or {notKept: id,
// why}).
"use strict";
importScripts("digest.js");

var FILES = "velora-files"; // the page's files, by address with their hashes
var PAGE = "velora-page";   // index.html of the build kept, under the scope's address
var NETWORK_WAIT = 4000; // ms for the page from the network, when one is kept
var pages = {};   // each build's index.html as the network gave it here, by build id
var keeping = {}; // the checks under way, by address

self.addEventListener("install", function () { self.skipWaiting(); });
self.addEventListener("activate", function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  var hash = new URL(request.url).searchParams.get("v");
  if (hash) event.respondWith(hashed(event, hash));
});

self.addEventListener("message", function (event) {
  var build = event.data && event.data.keep;
  if (!build) return;
  var client = event.source;
  event.waitUntil(keepBuild(build, event.data.bytes || {}).then(function () {
    client.postMessage({ kept: build.id });
  }, function (e) {
    client.postMessage({ notKept: build.id, why: String(e && e.message || e) });
  }));
});

// The build list index.html holds (stamp_page.cmake).
function buildOf(html) {
  var m = /<script type="application\/json" id="build">([^<]*)<\/script>/.exec(html);
  return m ? JSON.parse(m[1]) : null;
}

function page(request) {
  var kept = caches.open(PAGE).then(function (cache) { return cache.match(self.registration.scope); });
  var network = fetch(request, { cache: "no-store" }).then(function (response) {
    if (!response.ok) return response;
    return response.text().then(function (html) {
      var build = buildOf(html);
      if (build) pages[build.id] = html;
      return new Response(html, { headers: { "Content-Type": "text/html; charset=utf-8" } });
    });
  });
  var late = new Promise(function (done) { setTimeout(done, NETWORK_WAIT); }).then(function () {
    return kept.then(function (page) { return page || network; });
  });
  return Promise.race([network, late]).catch(function (offline) {
    return kept.then(function (page) {
      if (page) return page;
      throw offline;
    });
  });
}

function hashed(event, hash) {
  var address = event.request.url;
  return caches.open(FILES).then(function (cache) {
    return cache.match(address).then(function (kept) {
      if (kept) return kept;
      return fetch(address, { cache: "no-store" }).then(function (response) {
        if (response.ok) event.waitUntil(keep(cache, address, hash, response.clone()));
        return response;
      });
    });
  });
}

// Keeps a response under its address if its bytes are the hash's; false if
// they are not (the server has another build).
function keep(cache, address, hash, response) {
  if (!keeping[address]) {
    keeping[address] = response.arrayBuffer().then(function (bytes) {
      return veloraDigest(bytes).then(function (sum) {
        if (sum !== hash) return false;
        var kind = response.headers.get("Content-Type") || "application/octet-stream";
        return cache.put(address, new Response(bytes, { headers: { "Content-Type": kind } })).then(function () {
          return true;
        });
      });
    }).finally(function () {
      delete keeping[address];
    });
  }
  return keeping[address];
}

// The type a file the page downloaded itself is served with.
function type(name) {
  return /\.js$/.test(name) ? "text/javascript" : /\.wasm$/.test(name) ? "application/wasm" : "application/octet-stream";
}

function keepBuild(build, bytes) {
  var scope = self.registration.scope;
  var addresses = Object.keys(build.files).map(function (name) {
    return new URL(name + "?v=" + build.files[name].hash, scope).href;
  });
  return caches.open(FILES).then(function (cache) {
    return Promise.all(addresses.map(function (address) {
      var hash = new URL(address).searchParams.get("v");
      var name = new URL(address).pathname.split("/").pop();
      return Promise.resolve(keeping[address]).then(function () {
        return cache.match(address);
      }).then(function (kept) {
        if (kept) return true;
        if (bytes[name]) return keep(cache, address, hash, new Response(bytes[name], { headers: { "Content-Type": type(name) } }));
        return fetch(address, { cache: "no-store" }).then(function (response) {
          if (!response.ok) throw new Error(address + ": the server answered " + response.status);
          return keep(cache, address, hash, response);
        });
      }).then(function (ok) {
        if (!ok) throw new Error(address + " is another build's on the server");
      });
    })).then(function () {
      if (pages[build.id]) return pages[build.id];
      return fetch(scope, { cache: "no-store" }).then(function (response) { return response.text(); });
    }).then(function (html) {
      var served = buildOf(html);
      if (!served || served.id !== build.id) throw new Error("the server has another build");
      return caches.open(PAGE).then(function (pageCache) {
        return pageCache.put(scope, new Response(html, { headers: { "Content-Type": "text/html; charset=utf-8" } }));
      });
    }).then(function () {
      return cache.keys();
    }).then(function (requests) {
      return Promise.all(requests.filter(function (r) { return addresses.indexOf(r.url) < 0; })
        .map(function (r) { return cache.delete(r); }));
    });
  });
}
