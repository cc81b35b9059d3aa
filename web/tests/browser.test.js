// The web build in a real browser: headless chromium at a phone's size, played by touch.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { dist, drag, firstFrame, launch, openPhone, playByTouch, scene, serve, sleep, start, tap, waitScene, where } from './harness.js';

const shots = process.env.QM_WEB_SHOTS || path.resolve(import.meta.dirname, '../../docs/screenshots/web');
let browser, server;

before(async () => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `no web build in ${dist} (make web)`);
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A phone in a browser context of its own (its own storage and service worker), opened on url
// if given, closed when body is done.
async function withPhone(url, body) {
  const context = await browser.createBrowserContext();
  try {
    await body(await openPhone(context, url));
  } finally {
    await context.close();
  }
}

// Until the service worker controls the page: the first visit may not be, the next load is.
async function controlled(page) {
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000, polling: 200 }).catch(async () => {
    await page.reload();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
  });
}

async function settings(page) {
  return page.evaluate(() => JSON.parse(Module.FS.readFile('/data/settings.json', { encoding: 'utf8' })));
}

async function active(page, ref) {
  return (await where(page, ref)).active;
}

async function until(page, ref, ms = 8000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    try {
      if (await active(page, ref)) return;
    } catch { /* not there yet */ }
    await sleep(50);
  }
  assert.fail(`${ref} never became active`);
}

async function shoot(page, name) {
  if (!process.env.QM_WEB_SHOTS && !process.env.QM_WEB_KEEP_SHOTS) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + '.png') });
}

// The same scripts that check the desktop, played by the game inside the page.
describe('play scripts inside the page', () => {
  const scripts = ['full_game', 'keyboard_three_rooms', 'keyboard_rooms_3_4_6_7', 'keyboard_rooms_8_10_11_13_14',
    'keyboard_rooms_15_16_17_19_20', 'keyboard_held_rooms', 'level12_win', 'level12_pages', 'level17_win',
    'level17_pages', 'level20_win', 'level15_win', 'music_off_restart', 'hint_level1'];
  for (const name of scripts) {
    test(name, async () => {
      const page = await openPhone(browser);
      try {
        await page.goto(server.url + '?script=' + name);
        await page.waitForFunction('window.quillmoor && window.quillmoor.script', { timeout: 600000 });
        const { status, output } = await page.evaluate(() => window.quillmoor.script);
        const summary = output.find((l) => /^\d+ passed, \d+ failed$/.test(l));
        assert.equal(status, 0, output.join('\n'));
        assert.match(summary ?? '', /^\d+ passed, 0 failed$/, output.join('\n'));
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('touch play on a phone', () => {
  test('rooms 1 and 2 by taps and drags, to their win panels; a reload keeps the progress', async () => {
    await withPhone(server.url, async (page) => {
      assert.equal(await scene(page), 'Title');
      // Portrait, no page scroll, the canvas in device pixels.
      const layout = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, sw: document.scrollingElement.scrollHeight, ih: innerHeight }));
      assert.deepEqual([layout.w, layout.h], [390 * 3, 844 * 3]);
      assert.ok(layout.sw <= layout.ih, 'the page scrolls');
      await sleep(1200);
      await shoot(page, 'title');
      // Browsers hold sound back until a gesture: by the first touch the music is playing.
      // (Headless chromium lets it start earlier, so only the state after the touch is checked.)
      await tap(page, 'bound:Main.ButtonStart');
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
      await waitScene(page, 'Menu');
      await shoot(page, 'stage-select');
      await tap(page, 'StageSelect.Level[0]');
      await waitScene(page, 'Level1');
      await playByTouch(page, 'level01_win', { until: 'tap bound:Win.ButtonNextOnClick' });
      await until(page, 'Level1.Win');
      await shoot(page, 'level1-win');
      await tap(page, 'bound:Win.ButtonNextOnClick');
      await waitScene(page, 'Level2');
      // Stored before the next room loaded, so a reload right now keeps it.
      assert.equal((await settings(page)).MaxLevel, 2);
      assert.match(await page.evaluate(() => localStorage.getItem('quillmoor:/data/settings.json')), /"MaxLevel": 2/);

      await page.reload();
      await firstFrame(page);
      assert.equal((await settings(page)).MaxLevel, 2);
      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      await tap(page, 'StageSelect.Level[1]');
      await waitScene(page, 'Level2');
      await playByTouch(page, 'level02_win', { until: 'tap bound:Win.ButtonNextOnClick' });
      await until(page, 'Level2.Win');
      await shoot(page, 'level2-win');
      assert.deepEqual(page.errors, []);
    });
  });

  test('room 12 by swipes between its screens, to its win panel', async () => {
    await withPhone(null, async (page) => {
      await page.evaluateOnNewDocument(() => localStorage.setItem('quillmoor:/data/settings.json', '{"MaxLevel": 12}\n'));
      await start(page, server.url);
      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      await tap(page, 'StageSelect.Level[11]');
      await waitScene(page, 'Level12');
      await shoot(page, 'level12');
      await playByTouch(page, 'level12_win', { until: 'tap bound:Win.ButtonNextOnClick' });
      await until(page, 'Level12.Win');
      await shoot(page, 'level12-win');
      assert.deepEqual(page.errors, []);
    });
  });

  test('the music setting survives a reload, and a hint is earned by watching the ad', async () => {
    await withPhone(server.url, async (page) => {
      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      await tap(page, 'StageSelect.Level[0]');
      await waitScene(page, 'Level1');
      await tap(page, 'bound:Menu.OpenMenu');
      await until(page, 'Menu.GameObjectSoundOn');
      await tap(page, 'Menu.GameObjectSoundOn');
      await until(page, 'Menu.GameObjectSoundOff');
      assert.equal((await settings(page)).BGSound, 0);
      await page.reload();
      await firstFrame(page);
      assert.equal((await settings(page)).BGSound, 0);

      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      await tap(page, 'StageSelect.Level[0]');
      await waitScene(page, 'Level1');
      await tap(page, 'bound:Hint.OpenHintMenu');
      await until(page, 'Hint.GameObjectButtonHint1');
      await tap(page, 'bound:Hint.UserChoseToWatchAd1');
      // The house ad: its countdown runs, then its close control ends it with the reward.
      await until(page, 'name:Close', 5000);
      await shoot(page, 'house-ad');
      await sleep(5600);
      await tap(page, 'name:Close');
      await until(page, 'Hint.GameObjectHint');
      await shoot(page, 'hint');
      assert.deepEqual(page.errors, []);
    });
  });

  test('offline: with the server stopped, a reload still plays', async () => {
    const own = await serve();
    await withPhone(own.url, async (page) => {
      await controlled(page);
      await own.stop();
      await page.reload();
      await firstFrame(page);
      await tap(page, 'bound:Main.ButtonStart');
      await waitScene(page, 'Menu');
      assert.deepEqual(page.errors, []);
    });
  });

  // The share button: the browser's share sheet with the PNG where there is one, a download
  // where not; nothing is ever sent by the page itself.
  for (const withSheet of [true, false]) {
    test(withSheet ? 'share hands the picture to the share sheet' : 'share without a share sheet downloads the picture', async () => {
      await withPhone(null, async (page) => {
        await page.evaluateOnNewDocument((sheet) => {
          window.qmShared = [];
          if (sheet) {
            navigator.canShare = (data) => !!(data && data.files);
            navigator.share = async (data) => {
              const f = data.files[0];
              window.qmShared.push({ how: 'sheet', name: f.name, type: f.type, size: f.size });
            };
          } else {
            delete Navigator.prototype.canShare;
            delete Navigator.prototype.share;
            HTMLAnchorElement.prototype.click = function () {
              window.qmShared.push({ how: 'download', name: this.download, type: 'image/png', size: this.href.startsWith('blob:') ? 1 : 0 });
            };
          }
        }, withSheet);
        await start(page, server.url);
        await tap(page, 'bound:Main.ButtonStart');
        await waitScene(page, 'Menu');
        await tap(page, 'StageSelect.Level[0]');
        await waitScene(page, 'Level1');
        await tap(page, 'bound:Menu.OpenMenu');
        await until(page, 'bound:Menu.ButtonShareClick');
        await tap(page, 'bound:Menu.ButtonShareClick');
        await until(page, 'name:Open');
        await shoot(page, 'share-sheet');
        await tap(page, 'name:Open');
        await page.waitForFunction(() => window.qmShared.length > 0, { timeout: 5000 });
        const [shared] = await page.evaluate(() => window.qmShared);
        assert.equal(shared.how, withSheet ? 'sheet' : 'download');
        assert.equal(shared.name, 'quillmoor.png');
        assert.equal(shared.type, 'image/png');
        assert.ok(shared.size > 0);
        assert.deepEqual(page.errors, []);
      });
    });
  }

  const missing = [
    ['WebAssembly', () => { delete window.WebAssembly; }],
    ['WebGL', () => { HTMLCanvasElement.prototype.getContext = () => null; }],
  ];
  for (const [what, remove] of missing) {
    test(`a browser without ${what} is told so`, async () => {
      const page = await openPhone(browser);
      try {
        await page.evaluateOnNewDocument(remove);
        await page.goto(server.url);
        const text = await page.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent);
        assert.match(text, new RegExp(`needs ${what}`));
      } finally {
        await page.close();
      }
    });
  }

  test('a new version is taken whole, when the game has quit', async () => {
    // Two builds that differ in one file (and so in the worker's version).
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmoor-versions-'));
    const [a, b] = [path.join(tmp, 'a'), path.join(tmp, 'b')];
    fs.cpSync(dist, a, { recursive: true });
    fs.cpSync(dist, b, { recursive: true });
    fs.appendFileSync(path.join(b, 'page.js'), '\n// version b\n');
    fs.writeFileSync(path.join(b, 'sw.js'), fs.readFileSync(path.join(b, 'sw.js'), 'utf8').replace(/const version = '[^']*'/, "const version = 'b'"));
    let root = a;
    const own = await serve(() => root);
    try {
      await withPhone(own.url, async (page) => {
        const pageVersion = () => page.evaluate(async () => ((await (await fetch('page.js')).text()).includes('version b') ? 'b' : 'a'));
        await controlled(page);
        root = b;
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting, { timeout: 30000, polling: 200 });
        // A reload while the new version waits still gets every file of the old one.
        await page.reload();
        await firstFrame(page);
        assert.equal(await pageVersion(), 'a');
        // Quit, then start again: the new version takes over, whole.
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => window.quillmoor.quit, { timeout: 5000 });
        await Promise.all([page.waitForNavigation({ timeout: 30000 }), tap(page, { x: 195, y: 422 })]);
        await firstFrame(page);
        assert.equal(await pageVersion(), 'b');
        assert.deepEqual(await page.evaluate(async () => (await caches.keys()).sort()), ['quillmoor-b']);
      });
    } finally {
      await own.stop();
      fs.rmSync(tmp, { recursive: true, force: true });
    }
  });

  test('keyboard play: Tab puts the ring on Play, Enter taps it', async () => {
    await withPhone(server.url, async (page) => {
      await sleep(1200);
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await waitScene(page, 'Menu');
    });
  });

  test('the back key on the title quits, and the page offers to start again', async () => {
    await withPhone(server.url, async (page) => {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.quillmoor.quit, { timeout: 5000 });
      const text = await page.evaluate(() => document.getElementById('message').textContent);
      assert.equal(text, 'Tap to start again');
      await shoot(page, 'quit');
    });
  });
});
