// The page around the game: checks the browser can run it, keeps progress in localStorage,
// sizes the canvas to the screen, runs a play script when the address names one (?script=NAME),
// and offers to start again once the game has quit.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  const storagePrefix = 'quillmoor:';
  const dataDir = '/data';

  function show(text, onTap) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    if (onTap) message.addEventListener('pointerup', onTap, { once: true });
  }

  function webglMissing() {
    try {
      const probe = document.createElement('canvas');
      return !(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return true;
    }
  }
  if (typeof WebAssembly !== 'object') {
    show('Quillmoor needs WebAssembly, which this browser does not offer. Try a current Chrome, Firefox or Safari.');
    return;
  }
  if (webglMissing()) {
    show('Quillmoor needs WebGL, which this browser has turned off or does not offer. Turn on hardware acceleration, or try another browser.');
    return;
  }

  // No long-press menu, no text selection, no page zoom or scroll from the canvas.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // The canvas fills the window; the game letterboxes its portrait picture inside, as on the
  // desktop. Set before SDL's own resize handler reads the canvas's size.
  function fit() {
    canvas.style.width = window.innerWidth + 'px';
    canvas.style.height = window.innerHeight + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // Progress is written (settings.json renamed into place) and mirrored into localStorage in the
  // same call, so it is stored before the game goes on to load the next scene.
  function storageKey(path) { return storagePrefix + path; }
  function mirrored(path) { return path.startsWith(dataDir + '/') && !path.startsWith(dataDir + '/cache/') && path.endsWith('.json'); }
  function restore(FS) {
    FS.mkdir(dataDir);
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(storagePrefix)) continue;
      const path = key.slice(storagePrefix.length);
      if (mirrored(path) && path.indexOf('/', dataDir.length + 1) < 0) FS.writeFile(path, localStorage.getItem(key));
    }
    FS.trackingDelegate.onMovePath = (from, to) => {
      if (!mirrored(to)) return;
      try {
        localStorage.setItem(storageKey(to), FS.readFile(to, { encoding: 'utf8' }));
      } catch (e) {
        console.error('quillmoor: progress not kept in this browser: ' + e);
      }
    };
    FS.trackingDelegate.onDeletePath = (path) => { if (mirrored(path)) localStorage.removeItem(storageKey(path)); };
  }

  // The picture of the share button: the browser's share sheet where there is one, else a download.
  function sharePicture(path) {
    const bytes = Module.FS.readFile(path);
    const file = new File([bytes], 'quillmoor.png', { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Quillmoor' }).catch(() => {});
      return 1;
    }
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = 'quillmoor.png';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    return 1;
  }

  // Starting again is the moment to take a new version, if one has been fetched: nothing of the
  // old one is running any more.
  async function startAgain() {
    const reg = 'serviceWorker' in navigator ? await navigator.serviceWorker.getRegistration() : null;
    if (reg && reg.waiting) {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
      reg.waiting.postMessage('activate-now');
      return;
    }
    location.reload();
  }

  const output = [];
  window.quillmoor = { output, firstFrame: null, script: null, quit: false };

  function firstFrameShown() {
    if (window.quillmoor.firstFrame !== null) return;
    // From the start of the navigation, as the browser counts it.
    window.quillmoor.firstFrame = performance.now();
    loading.hidden = true;
  }

  // WebGL is the browser's to place on the GPU or in software: the game's own look for a render
  // device (it has none here) would otherwise draw in software, at CSS pixels.
  const args = ['--data-dir', dataDir, '--renderer', 'accelerated'];
  window.Module = {
    canvas,
    arguments: [],
    print: (line) => { output.push(line); console.log(line); },
    printErr: (line) => { output.push(line); console.warn(line); },
    preRun: [() => restore(Module.FS)],
    sharePicture,
    onGameQuit: () => {
      window.quillmoor.quit = true;
      show('Tap to start again', startAgain);
    },
    onScriptEnd: (status) => {
      window.quillmoor.script = { status, output: output.slice() };
      show('Play script ' + scriptName + ': ' + (status === 0 ? 'passed' : 'failed'));
    },
    onRuntimeInitialized: () => {
      // In device pixels: SDL makes that the canvas's backing store and shows it at the CSS size,
      // so the art is drawn crisp on a screen of any pixel ratio.
      const dpr = window.devicePixelRatio || 1;
      const size = Math.round(window.innerWidth * dpr) + 'x' + Math.round(window.innerHeight * dpr);
      let run = args.concat(['--size', size]);
      if (scriptName !== null) run = ['--headless', '--script', '/play/' + scriptName + '.play'];
      requestAnimationFrame(() => requestAnimationFrame(firstFrameShown));
      try {
        Module.callMain(run);
      } catch (e) {
        if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
      }
    },
  };

  function load() {
    const s = document.createElement('script');
    s.src = 'quillmoor.js';
    s.onerror = () => show('Quillmoor could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(s);
  }
  if (scriptName !== null) {
    if (!/^[A-Za-z0-9_-]+$/.test(scriptName)) {
      show('No such play script: ' + scriptName);
      return;
    }
    fetch('play/' + scriptName + '.play').then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => {
      Module.preRun.push(() => {
        Module.FS.mkdir('/play');
        Module.FS.writeFile('/play/' + scriptName + '.play', text);
      });
      load();
    }).catch((e) => show('Play script ' + scriptName + ' could not be fetched: ' + e.message));
  } else {
    load();
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('quillmoor: no offline play: ' + e));
})();
