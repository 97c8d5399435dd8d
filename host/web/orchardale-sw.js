// The browser edition's service worker: keeps the files of one build (the page, the program, both
// packages, the loading art, the manifest and its icons) so the game opens with no network. The
// names in double braces are filled in when the page is packed; every build is a new worker.
"use strict";
var VERSION = "{{version}}";
var CACHE = "orchardale-" + VERSION;
var FILES = {{files}};

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

// A new build's worker drops the files of the builds before it.
self.addEventListener("activate", function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf("orchardale-") === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (e) {
  var req = e.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  var path = new URL(req.url).pathname;
  if (req.mode === "navigate") {
    // The game's page from the network when there is one (a new build names new files), else
    // the copy; other pages beside it (the level editor) are not kept.
    if (!/\/(index\.html)?$/.test(path)) return;
    e.respondWith(fetch(req).catch(function () {
      return caches.open(CACHE).then(function (c) { return c.match("./"); });
    }));
    return;
  }
  // Hashed names never change their content: the copy first.
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(req, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(req);
    });
  }));
});
