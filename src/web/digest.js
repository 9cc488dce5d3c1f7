// The content hash the page's files are asked for by (velora.wasm?v=HASH):
// the first 16 hex digits of their SHA-256, as the build stamps them into
// index.html (stamp_page.cmake). The page and its service worker check what
// they download against it. Gives null where the browser offers no hashing
// (crypto.subtle is for secure pages only).
"use strict";
self.veloraDigest = function (bytes) {
  if (!self.crypto || !crypto.subtle) return Promise.resolve(null);
  return crypto.subtle.digest("SHA-256", bytes).then(function (sum) {
    return Array.from(new Uint8Array(sum, 0, 8), function (b) {
      return (b < 16 ? "0" : "") + b.toString(16);
    }).join("");
  });
};
