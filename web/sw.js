// Keeps the game for offline play. Each build has its own cache, named by a hash of every file
// it serves and filled whole at install. A new build's worker waits until no page of the old
// one is open (or the page, with its game quit, asks it to go ahead), so a page never mixes
// files of two versions.
'use strict';
const version = '__VERSION__';
const files = __FILES__;
const cacheName = 'quillmoor-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Past the browser's HTTP cache, so every file is this build's.
    await cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate-now') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('quillmoor-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page's address carries its query (?script=…); its file is the same.
    const hit = await cache.match(event.request, { ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('.html') });
    return hit || fetch(event.request);
  })());
});
