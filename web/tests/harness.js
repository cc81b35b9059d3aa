// What the browser tests share: a static server on 127.0.0.1 for the built page, Debian's
// chromium through puppeteer-core at a phone's size, and touch play by the game's own names.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export const dist = process.env.QM_WEB_DIST || path.resolve(import.meta.dirname, '../../build-web/dist');
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream', '.play': 'text/plain',
  '.txt': 'text/plain' };

// Serves dist (or what root() names at each request) on a free loopback port; stop() closes it
// and every open connection at once.
export function serve(rootOf = dist, port = 0) {
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const root = typeof rootOf === 'function' ? rootOf() : rootOf;
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    stop: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(() => done()); }),
  })));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
  }
}

export async function launch() {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'];
  // Chromium will not start as root inside its sandbox; a user's run keeps the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'quillmoor-chromium-')) });
}

export async function openPhone(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36' });
  if (url) await start(page, url);
  return page;
}

// Until the game has shown its first frame (after a load or a reload).
export async function firstFrame(page) {
  await page.waitForFunction('window.quillmoor && window.quillmoor.firstFrame !== null', { timeout: 60000 });
}

export async function start(page, url) {
  await page.goto(url);
  await firstFrame(page);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where a play script's REF is on the page, in CSS pixels, or throws with the game's reason.
export async function where(page, ref) {
  const answer = await page.evaluate((r) => JSON.parse(Module.ccall('qm_where', 'string', ['string', 'number', 'number'],
    [r, canvas.width, canvas.height])), ref);
  if (answer.error) throw new Error(`${ref}: ${answer.error}`);
  const k = await page.evaluate(() => canvas.width / canvas.getBoundingClientRect().width);
  return { x: answer.x / k, y: answer.y / k, w: answer.w / k, h: answer.h / k, active: answer.active, scene: answer.scene };
}

export async function scene(page) {
  return page.evaluate(() => Module.ccall('qm_scene', 'string', [], []));
}

export async function waitScene(page, name, ms = 10000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if ((await scene(page)) === name) return;
    await sleep(50);
  }
  throw new Error(`scene ${name} did not load (still ${await scene(page)})`);
}

async function centre(page, ref) {
  const r = await where(page, ref);
  if (!r.active) throw new Error(`${ref} is not active in ${r.scene}`);
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}

// A finger: down, a moment, up.
export async function tap(page, ref) {
  const p = typeof ref === 'string' ? await centre(page, ref) : ref;
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(40);
  await page.touchscreen.touchEnd();
  await sleep(60);
}

export async function drag(page, from, to, steps = 10) {
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(40);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await sleep(20);
  }
  await page.touchscreen.touchEnd();
  await sleep(60);
}

// Plays the input lines of a play script by touch, as a player's finger would: tap, drag and
// swipe by the script's own names, waits in real time; scene loads, settings and checks are the
// driver's and are left out (the test checks what it needs itself).
export async function playByTouch(page, script, { from = 0, until = null } = {}) {
  const lines = fs.readFileSync(path.join(dist, 'play', script + '.play'), 'utf8').split('\n');
  const k = await page.evaluate(() => canvas.width / canvas.getBoundingClientRect().width);
  const vp = await page.evaluate(() => [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height]);
  for (let n = from; n < lines.length; ++n) {
    const line = lines[n].replace(/#.*/, '').trim();
    if (until && line === until) return n;
    const w = line.split(/\s+/);
    switch (w[0]) {
      case 'tap':
        await tap(page, w.length === 3 ? { x: +w[1] / k, y: +w[2] / k } : w.slice(1).join(' '));
        break;
      case 'drag': {
        const a = await centre(page, w[1]);
        const b = w.length === 3 ? await centre(page, w[2]) : { x: a.x + +w[2] / k, y: a.y + +w[3] / k };
        await drag(page, a, b);
        break;
      }
      case 'swipe': {
        const a = w.length === 2 ? { x: vp[0] / 2, y: vp[1] / 2 } : { x: +w[1] / k, y: +w[2] / k };
        await drag(page, a, { x: a.x + +w[w.length - 1] / k, y: a.y });
        break;
      }
      case 'wait': await sleep(+w[1] * 1000 * 1.2 + 50); break;
      case 'frames': await sleep(+w[1] * 17 + 30); break;
      case 'key': await page.keyboard.press(w[1] === 'escape' ? 'Escape' : w[1]); break;
      default: break;
    }
  }
  return lines.length;
}
