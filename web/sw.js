// The offline copy of the app. finish_build.mjs fills in the build's hash and its files: a new
// build is a new cache, and the old one goes once the new one is complete.
'use strict';
const VERSION = '@BUILD_HASH@';
const FILES = @FILES@;
const PREFIX = 'pennypen-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // Straight from the network: an HTTP cache could mix files of two builds in one copy.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own address carries ?scene= and the like: any query opens the same page.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
      .then((hit) => hit || fetch(request)));
});
