// Plays the web build in the system's headless Chromium, as a tablet would: 1280x800 with touch.
//   node tests/web/browser_test.mjs [build-web]     (PENNY_WEB_SHOTS=DIR keeps the screenshots)
// Checks that the intro draws, a touch on its play button opens the menu, the robot child
// completes a glyph on the letter page, a settings change outlives a reload, the canvas follows a
// rotation at the device's pixel ratio, and the page opens again with the network gone. Prints
// the time to the intro's first frame, the letter page's frame times and the download size.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import puppeteer from 'puppeteer-core';

import { serve } from './serve.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const root = resolve(process.argv[2] ?? join(repo, 'build-web'));
const chromium = process.env.PENNY_CHROMIUM ?? '/usr/bin/chromium';
const shots = process.env.PENNY_WEB_SHOTS;
const viewport = { width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
// Software WebGL on a busy two-core machine: loads and robots get this long before a check fails.
const patience = 120_000;

for (const file of ['index.html', 'pennypen.js', 'pennypen.wasm', 'sw.js']) {
  if (!existsSync(join(root, file))) {
    console.error(`browser test: ${root}/${file} is missing; run make web first`);
    process.exit(2);
  }
}

// Where things are at 1280x800, in CSS pixels from the top-left (the pages fit their camera to the
// screen's shape, so these hold for this viewport only): the intro's play button, and the two
// subtraction-style cards of the settings page.
const points = {
  play: { x: 640, y: 525 },
  styleOne: { x: 488, y: 562 },
  styleZero: { x: 792, y: 562 },
  // A stroke across the drawing page's canvas, in its pen's first colour (red).
  strokeFrom: { x: 450, y: 390 },
  strokeTo: { x: 880, y: 390 },
  strokeMiddle: { x: 665, y: 390 },
};

const log = (line) => console.log(`browser test: ${line}`);
const failures = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures.push(name);
    log(`FAIL ${name}: ${e.message}`);
  }
}

const { server, port } = await serve(root);
const origin = `http://127.0.0.1:${port}/`;
const profile = mkdtempSync(join(tmpdir(), 'pennypen-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: [
    '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--mute-audio',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    `--window-size=${viewport.width},${viewport.height}`,
  ],
});
const consoleLines = [];
async function preparePage(p) {
  await p.setViewport(viewport);
  p.on('console', (m) => consoleLines.push(m.text()));
  p.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
}
let page = await browser.newPage();
await preparePage(page);

const report = () => page.evaluate(() => (window.pennyReport ? window.pennyReport() : null));
async function until(what, test, timeout = patience) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}
const inScene = (scene, framesPast = 0) =>
  until(`scene ${scene}`, async () => {
    const r = await report();
    return r && r.scene === scene && r.frames >= framesPast ? r : null;
  });
async function open(query = '') {
  await page.goto(origin + query, { waitUntil: 'load' });
  await until('the first drawn frame', () => page.evaluate(() => window.pennyFirstFrame != null));
}
async function tap(point) {
  await page.touchscreen.tap(point.x, point.y);
}
// Distinct colours of a screenshot, counted in the page itself (no image library needed here).
async function screenshotColours(name) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (shots) {
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, `${name}.png`), Buffer.from(png, 'base64'));
  }
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${data}`;
    await picture.decode();
    const c = new OffscreenCanvas(picture.width, picture.height);
    const g = c.getContext('2d');
    g.drawImage(picture, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
}
// The colour at a point of the page as shown (a screenshot of one pixel).
async function pixelAt({ x, y }) {
  const png = await page.screenshot({ encoding: 'base64', clip: { x, y, width: 1, height: 1 } });
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${data}`;
    await picture.decode();
    const c = new OffscreenCanvas(1, 1);
    const g = c.getContext('2d');
    g.drawImage(picture, 0, 0);
    return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}
// The paths the app's data folder holds in IndexedDB (emscripten's IDBFS: one database named
// after the mount point, one record a file).
function storedFiles() {
  return new Promise((done, fail) => {
    const opened = indexedDB.open('/data');
    opened.onerror = () => fail(opened.error);
    opened.onsuccess = () => {
      const db = opened.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        done([]);
        return;
      }
      const keys = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        done(keys.result.map(String));
      };
      keys.onerror = () => fail(keys.error);
    };
  });
}
// A picture of one flat colour (a blank or a cleared canvas) has a handful at most.
const assertDrawn = (colours, what) => assert.ok(colours > 200, `${what} looks blank: ${colours} colours`);

const figures = {};

await check('the intro appears', async () => {
  await open();
  figures.firstFrameMs = await page.evaluate(() => window.pennyFirstFrame);
  await inScene('IntroScene', 30);
  assertDrawn(await screenshotColours('intro'), 'the intro');
});

await check('a touch on the play button opens the menu', async () => {
  await tap(points.play);
  await inScene('MenuScene', 30);
  assertDrawn(await screenshotColours('menu'), 'the menu');
});

await check('the robot child completes a glyph on the letter page', async () => {
  await open('?scene=TraceLetters&autoplay=1&seed=3');
  const r = await until('a completed glyph', async () => {
    const now = await report();
    return now?.autoplay?.completed >= 1 ? now : null;
  });
  assert.equal(r.autoplay.page, 'TraceLetters');
  // The app's frames over three seconds of the page (it paces itself below the browser's), and
  // the time each took from its events to its present.
  const first = await report();
  const startedAt = Date.now();
  await new Promise((r) => setTimeout(r, 3000));
  const last = await report();
  figures.letterInterval = (Date.now() - startedAt) / Math.max(1, last.frames - first.frames);
  const work = await page.evaluate(() => (window.pennyFrameWork || []).slice(-90));
  const sorted = [...work].sort((x, y) => x - y);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  figures.letterWork = { median: at(0.5), p95: at(0.95), n: sorted.length };
  assertDrawn(await screenshotColours('trace_letters'), 'the letter page');
});

await check('a settings change survives a reload', async () => {
  await open('?scene=Settings');
  const before = (await inScene('Settings', 30)).settings;
  // The card of the subtraction style not chosen yet.
  await tap(before.SubstractionsStyle === 1 ? points.styleZero : points.styleOne);
  const changed = await until('a changed setting', async () => {
    const now = (await report()).settings;
    return now.SubstractionsStyle !== before.SubstractionsStyle ? now : null;
  }, 20_000);
  await until('the settings in IndexedDB', async () => {
    const idle = await page.evaluate(() => window.pennyStoring === false);
    return idle && (await page.evaluate(storedFiles)).includes('/data/settings.json');
  }, 20_000);
  await page.reload({ waitUntil: 'load' });
  const after = (await inScene('Settings', 5)).settings;
  assert.deepEqual(after, changed);
  assertDrawn(await screenshotColours('settings'), 'the settings page');
});

await check('a tab closed mid-save keeps the old settings or the new, whole', async () => {
  const { settings: before } = await inScene('Settings', 5);
  const lines = consoleLines.length;
  // Toggle and close at once: the copy to the database may be cut short anywhere.
  await tap(before.SubstractionsStyle === 1 ? points.styleZero : points.styleOne);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.close({ runBeforeUnload: false });
  page = await browser.newPage();
  await preparePage(page);
  await open('?scene=Settings');
  const { settings: after } = await inScene('Settings', 5);
  assert.ok([0, 1].includes(after.SubstractionsStyle), JSON.stringify(after));
  assert.deepEqual({ ...after, SubstractionsStyle: before.SubstractionsStyle }, before);
  const complaints = consoleLines.slice(lines).filter((l) => /Settings file|could not be read/.test(l));
  assert.deepEqual(complaints, []);
});

await check('a drawing survives a reload, kept in IndexedDB', async () => {
  await open('?scene=Drawing');
  await inScene('Drawing', 30);
  const { strokeFrom: from, strokeTo: to, strokeMiddle: middle } = points;
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 10; ++i) await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 10, from.y);
  await page.touchscreen.touchEnd();
  const red = async () => {
    const [r, g, b] = await pixelAt(middle);
    return r > 180 && g < 100 && b < 100;
  };
  await until('the stroke on the canvas', red, 10_000);
  // The page saves a couple of seconds after the last change; then the copy to the database.
  await until('the drawing in IndexedDB', async () => {
    const keys = await page.evaluate(storedFiles);
    const idle = await page.evaluate(() => window.pennyStoring === false);
    return idle && keys.some((k) => k.startsWith('/data/') && k.endsWith('.png')) ? keys : null;
  }, 20_000);
  await page.reload({ waitUntil: 'load' });
  await inScene('Drawing', 30);
  assert.ok(await red(), 'the stroke is gone after the reload');
  assertDrawn(await screenshotColours('drawing'), 'the drawing page');
});

for (const scene of ['Math_Add_level1']) {
  await check(`the ${scene} page draws`, async () => {
    await open(`?scene=${scene}`);
    await inScene(scene, 30);
    assertDrawn(await screenshotColours(scene.toLowerCase()), `the ${scene} page`);
  });
}

await check('the canvas follows a rotation at the pixel ratio', async () => {
  await page.setViewport({ ...viewport, width: 800, height: 1280, deviceScaleFactor: 2 });
  const size = await until('the canvas to follow', () =>
    page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width === 1600 && c.height === 2560 ? [c.width, c.height] : null;
    }), 10_000);
  assert.deepEqual(size, [1600, 2560]);
  await page.setViewport(viewport);
});

await check('the page opens again with the network gone', async () => {
  await open();
  await until('the offline copy', () =>
    page.evaluate(async () => {
      const ready = await navigator.serviceWorker.ready;
      return ready.active?.state === 'activated' && navigator.serviceWorker.controller !== null;
    }));
  await new Promise((done) => server.close(done));
  server.closeAllConnections?.();
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await until('the first drawn frame offline', () => page.evaluate(() => window.pennyFirstFrame != null));
  await inScene('IntroScene', 30);
  assertDrawn(await screenshotColours('intro_offline'), 'the intro offline');
});

// What a first visit downloads: everything the offline copy keeps.
const worker = readFileSync(join(root, 'sw.js'), 'utf8');
const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);
let raw = 0;
let gzip = 0;
for (const file of kept) {
  const bytes = readFileSync(join(root, file === './' ? 'index.html' : file));
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 9 }).length;
}
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
log(`download (everything kept offline): ${mb(raw)} raw, ${mb(gzip)} gzip`);
if (figures.firstFrameMs != null) log(`page load to the intro's first drawn frame: ${Math.round(figures.firstFrameMs)} ms`);
if (figures.letterWork)
  log(`letter page: a frame every ${figures.letterInterval.toFixed(1)} ms; each frame's work (events to ` +
      `present) median ${figures.letterWork.median.toFixed(1)} ms, p95 ${figures.letterWork.p95.toFixed(1)} ms ` +
      `(last ${figures.letterWork.n} frames)`);

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
if (failures.length) {
  log(`the page said:\n  ${consoleLines.slice(-40).join('\n  ')}`);
  log(`${failures.join('; ')}: failed`);
  process.exit(1);
}
log('all checks passed');
