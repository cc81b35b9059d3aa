// The web figures of tools/bench-web.sh, as JSON on stdout: what the page downloads (gzip), the
// time from navigation to the first title frame, frame intervals of the title fade and of an item
// drag under SwiftShader, and the tab's memory. Not a test: figures, never pass or fail.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { dist, drag, launch, openPhone, serve, sleep, start, tap, waitScene, where } from './harness.js';

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? (e.name === 'play' ? [] : files(path.join(dir, e.name))) : [path.join(dir, e.name)]);
}
const gzip = (f) => zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length;
const sizes = {};
for (const f of files(dist)) sizes[path.relative(dist, f)] = { bytes: fs.statSync(f).size, gzip: gzip(f) };

// Frame intervals from requestAnimationFrame over a stretch of play, in ms.
async function intervals(page, during) {
  await page.evaluate(() => {
    window.qmFrames = [];
    let last = performance.now();
    const tick = (t) => { window.qmFrames.push(t - last); last = t; if (window.qmFrames.length < 100000) window.qmRaf = requestAnimationFrame(tick); };
    window.qmRaf = requestAnimationFrame(tick);
  });
  await during();
  const f = await page.evaluate(() => { cancelAnimationFrame(window.qmRaf); return window.qmFrames.slice(1); });
  f.sort((a, b) => a - b);
  const mean = f.reduce((a, b) => a + b, 0) / Math.max(1, f.length);
  return { frames: f.length, meanMs: +mean.toFixed(2), p95Ms: +(f[Math.floor(f.length * 0.95)] ?? 0).toFixed(2), hz: +(1000 / mean).toFixed(1) };
}

const server = await serve();
const browser = await launch();
const out = { sizes, firstFrameMs: [], titleFade: null, itemDrag: null, memory: null };
try {
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await openPhone(context);
    // The title fade runs from the first frame on: measured on the first load of each round.
    let fade = null;
    await start(page, server.url);
    out.firstFrameMs.push(+(await page.evaluate(() => window.quillmoor.firstFrame)).toFixed(1));
    if (i === 0) {
      fade = await intervals(page, () => sleep(1100));
      out.titleFade = fade;
      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      await tap(page, 'StageSelect.Level[0]');
      await waitScene(page, 'Level1');
      // The plant, dragged back and forth across the room for two seconds.
      const r = await where(page, 'path:/MainCanvas/Room/Plant');
      const a = { x: r.x + r.w / 2, y: r.y + r.h / 2 };
      out.itemDrag = await intervals(page, async () => {
        await page.touchscreen.touchStart(a.x, a.y);
        for (let s = 0; s < 120; ++s) {
          await page.touchscreen.touchMove(a.x + 80 * Math.sin(s / 10), a.y + 20 * Math.cos(s / 10));
          await sleep(16);
        }
        await page.touchscreen.touchEnd();
      });
      const m = await page.metrics();
      const wasm = await page.evaluate(() => Module.HEAP8.length);
      out.memory = { wasmHeapBytes: wasm, jsHeapUsedBytes: m.JSHeapUsedSize, jsHeapTotalBytes: m.JSHeapTotalSize };
    }
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
process.stdout.write(JSON.stringify(out) + '\n');
