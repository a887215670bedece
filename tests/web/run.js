// The browser build played in Debian's chromium, headless, served with the local backend
// on loopback: the bot over a reload, the backend's records, a real touch stroke, the level
// screen in English and Arabic, and the budgets.
//
//   node tests/web/run.js --web-dir build-web --backend build/rubout-backend [--shots DIR]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { openBrowser, waitForLine, waitFor } = require('./lib/browser');
const { startLocalBackend } = require('./lib/local-backend');
const { decodePng } = require('./lib/png');
const { classify, changedShare, largestPatch } = require('./lib/pixels');
const { budgetTable } = require('./lib/budgets');

const repo = path.resolve(__dirname, '..', '..');

function options(argv) {
  const o = { webDir: 'build-web', backend: 'build/rubout-backend', shots: null };
  for (let i = 0; i < argv.length; ++i) {
    const value = argv[i + 1];
    if (argv[i] === '--web-dir') o.webDir = value;
    else if (argv[i] === '--backend') o.backend = value;
    else if (argv[i] === '--shots') o.shots = value;
    else throw new Error('unknown argument ' + argv[i]);
    ++i;
  }
  o.webDir = path.resolve(o.webDir);
  o.backend = path.resolve(o.backend);
  o.shots = path.resolve(o.shots || path.join(o.webDir, 'shots'));
  return o;
}

const log = (text) => console.log('web-test: ' + text);
const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    const detail = await body();
    results.push({ name, ok: true, detail: detail || '' });
    log('ok    ' + name + (detail ? ' (' + detail + ')' : '') + ' ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  } catch (error) {
    results.push({ name, ok: false, detail: error.message });
    log('FAIL  ' + name + ': ' + error.message);
  }
}

// Milliseconds after navigation when the page had its first level on screen.
async function firstLevelDrawn(session, what) {
  await waitFor(session.page, 'window.Module && typeof Module.ruboutFirstLevelDrawnMs === "number"', { seconds: 30, what });
  return session.page.evaluate(() => Module.ruboutFirstLevelDrawnMs);
}

// What the browser fetched up to a moment, each file gzip-compressed as a web server would.
async function bytesBefore(session, siteDir, moment) {
  const entries = await session.page.evaluate((until) => performance.getEntriesByType('navigation')
    .concat(performance.getEntriesByType('resource'))
    .filter((e) => e.responseEnd > 0 && e.responseEnd <= until)
    .map((e) => ({ url: e.name, size: e.encodedBodySize })), moment);
  let total = 0;
  const counted = new Set();
  for (const entry of entries) {
    const name = new URL(entry.url).pathname.slice(1) || 'index.html';
    // A file asked for again comes from the browser's cache, not the wire.
    if (counted.has(entry.url)) continue;
    counted.add(entry.url);
    const file = path.join(siteDir, name);
    total += fs.existsSync(file) && !name.includes('/') ? zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length : entry.size;
  }
  return { total, count: counted.size };
}

async function screenshot(session, file) {
  const bytes = await session.page.screenshot({ type: 'png' });
  fs.writeFileSync(file, bytes);
  return decodePng(Buffer.from(bytes));
}

function passRecords(lines) {
  return lines.filter((l) => /"status":"pass"/.test(l)).length;
}

// A real finger: touch events through the DevTools protocol, at a touchscreen's pace.
async function touchSession(page) {
  const cdp = await page.createCDPSession();
  const point = (x, y) => [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  return {
    start: (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x, y) }),
    move: async (x, y) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
      await pause(8);
    },
    end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    async tap(x, y) {
      await this.start(x, y);
      await pause(60);
      await this.end();
    },
    detach: () => cdp.detach(),
  };
}

// One stroke over the picture in rows. The main-thread figure covers the rubbing frames from
// the second row on: not the page's first touch, which wakes the audio once, nor the lift.
async function rubPicture(page, finger) {
  const view = page.viewport();
  const side = Math.min(view.width, view.height) * 0.8;
  const left = (view.width - side) / 2;
  const top = (view.height - side) / 2;
  await finger.start(left, top);
  for (let row = 0, y = top; y <= top + side; ++row, y += 20) {
    for (let step = 0; step <= 16; ++step) await finger.move(left + (row % 2 === 0 ? step : 16 - step) * side / 16, y);
    if (row === 0) {
      await page.evaluate(() => {
        Module.ruboutFrameMsMax = 0;
        // Each frame's figure too, for the spread beside the longest.
        window.rubbingFrames = [];
        const keep = () => {
          if (!window.rubbingFrames) return;
          if (typeof Module.ruboutFrameMs === 'number') window.rubbingFrames.push(Module.ruboutFrameMs);
          requestAnimationFrame(keep);
        };
        requestAnimationFrame(keep);
      });
    }
  }
  const frames = await page.evaluate(() => {
    const all = window.rubbingFrames || [];
    window.rubbingFrames = null;
    return { longest: typeof Module.ruboutFrameMsMax === 'number' ? Module.ruboutFrameMsMax : null, all };
  });
  await finger.end();
  const sorted = frames.all.slice().sort((a, b) => a - b);
  const at = (share) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : NaN);
  // The 99th percentile: on a shared machine the few longest frames are the scheduler's.
  return { area: { left, top, side }, frameMs: sorted.length ? at(0.99) : null,
    spread: sorted.length + ' frames, median ' + at(0.5).toFixed(1) + ' ms, longest ' +
      (frames.longest === null ? '?' : frames.longest.toFixed(1)) + ' ms' };
}

// The next-level button: the largest patch of its green on the screen.
const isButtonGreen = (r, g, b) => g > 150 && g > r + 60 && g > b + 30;

async function findNextButton(session, file, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await screenshot(session, file);
    const patch = largestPatch(shot, isButtonGreen);
    const scale = session.page.viewport().deviceScaleFactor;
    // Wider than tall and in the lower half: the button, not the tick over the picture.
    if (patch && patch.width > 2 * patch.height && patch.y > shot.height / 2 && patch.width > shot.width / 4) {
      return { shot, x: (patch.x + patch.width / 2) / scale, y: (patch.y + patch.height / 2) / scale };
    }
    if (Date.now() > until) throw new Error('no next-level button appeared within ' + seconds + ' s of the lift');
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function main() {
  const o = options(process.argv.slice(2));
  const started = Date.now();
  fs.mkdirSync(o.shots, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rubout-web-test-'));
  const backend = await startLocalBackend({ repo, backend: o.backend, webDir: o.webDir, workDir: work });
  log('serving ' + backend.origin + ' (records: ' + o.backend + ' dump --db ' + backend.db + ')');
  const budget = { bytes: null, firstDraw: null, frame: null };
  const sessions = [];
  const open = async (name, language) => {
    const session = await openBrowser({ profileDir: path.join(work, 'profile-' + name), language });
    sessions.push(session);
    return session;
  };
  let english = null;
  try {
    const bot = await open('bot');
    await check('?autoplay=6 solves six levels', async () => {
      await bot.page.goto(backend.origin + '/index.html?autoplay=6');
      const drawnAt = await firstLevelDrawn(bot, 'the first level');
      budget.firstDraw = drawnAt;
      const sent = await bytesBefore(bot, backend.siteDir, drawnAt);
      budget.bytes = sent.total;
      const image = await screenshot(bot, path.join(o.shots, 'level.png'));
      const seen = classify(image);
      if (seen !== 'drawn') throw new Error('the screenshot after load shows ' + seen + ', not the level screen');
      await waitForLine(bot, /^autoplay: 6 levels solved$/, { seconds: 300, what: 'autoplay 6' });
      // Level art decodes beside the frames: none may be drawn before it is ready, nor drawn wrong.
      const early = bot.lines.find((l) => /simpler SVG renderer|has not decoded it yet/.test(l.text));
      if (early) throw new Error('a picture was drawn without the browser\'s decoding: ' + early.text);
      return 'first level drawn at ' + Math.round(drawnAt) + ' ms, ' + sent.count + ' files before it';
    });
    await check('a reload with ?autoplay=1 solves level 7', async () => {
      const from = bot.lines.length;
      await bot.page.goto(backend.origin + '/index.html?autoplay=1');
      await waitForLine(bot, /^autoplay: level 7\b.* solved after/, { from, seconds: 120, what: 'level 7' });
      await waitForLine(bot, /^autoplay: 1 levels solved$/, { from, seconds: 60, what: 'autoplay 1' });
    });
    await bot.browser.close();

    await check('the backend received the user notice with the access key and the level records', async () => {
      const lines = backend.dump();
      if (!lines.some((l) => / POST \/api\/user\.jsp 200 access-key:yes /.test(l))) {
        throw new Error('no accepted user notice among ' + lines.length + ' records');
      }
      const passes = passRecords(lines);
      if (passes < 7) throw new Error('only ' + passes + ' level records with "status":"pass" (want 7)');
      return lines.length + ' records, ' + passes + ' level passes';
    });

    const finger = await open('touch');
    await check('a stroke of touch events solves level 1 on a fresh profile', async () => {
      const passesBefore = passRecords(backend.dump());
      await finger.page.goto(backend.origin + '/index.html');
      await firstLevelDrawn(finger, 'the first level');
      await new Promise((resolve) => setTimeout(resolve, 1500));
      english = await screenshot(finger, path.join(o.shots, 'touch-before.png'));
      const touch = await touchSession(finger.page);
      const rubbed = await rubPicture(finger.page, touch);
      budget.frame = rubbed.frameMs;
      budget.frameSpread = rubbed.spread;
      const next = await findNextButton(finger, path.join(o.shots, 'touch-after.png'), 10);
      const scale = finger.page.viewport().deviceScaleFactor;
      const { left, top, side } = rubbed.area;
      const region = { x: Math.round(left * scale), y: Math.round(top * scale),
        width: Math.round(side * scale), height: Math.round(side * scale) };
      const changed = changedShare(english, next.shot, region);
      if (changed < 0.02) throw new Error('the picture looks the same after the stroke');
      // The game sends the level's record when the player moves on.
      await touch.tap(next.x, next.y);
      await touch.detach();
      const until = Date.now() + 15000;
      while (passRecords(backend.dump()) <= passesBefore) {
        if (Date.now() > until) throw new Error('no level pass reached the backend within 15 s of the tap on next');
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
      return 'picture changed on ' + Math.round(100 * changed) + '% of the rubbed area; next tapped at ' +
        Math.round(next.x) + ',' + Math.round(next.y);
    });
    await finger.browser.close();

    const arabic = await open('arabic', 'ar');
    await check('the level screen in Arabic shows its title', async () => {
      await arabic.page.goto(backend.origin + '/index.html');
      await firstLevelDrawn(arabic, 'the first level in Arabic');
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const image = await screenshot(arabic, path.join(o.shots, 'arabic.png'));
      const seen = classify(image);
      if (seen !== 'drawn') throw new Error('the Arabic screenshot shows ' + seen);
      if (!english) throw new Error('no English level screen to compare with');
      // The title sits above the picture; only the language differs between the two runs.
      const band = { x: 0, y: 0, width: image.width, height: Math.round(image.height * 0.2) };
      const differs = changedShare(english, image, band);
      if (differs < 0.003) throw new Error('the title band is the same as in English');
      return 'title band differs from English on ' + (100 * differs).toFixed(1) + '% of its pixels';
    });
  } finally {
    for (const s of sessions) await s.browser.close().catch(() => {});
    await backend.stop();
  }

  const table = budgetTable([
    { name: 'bytes before the first level is drawn', measured: budget.bytes, limit: 6e6, unit: 'MB',
      what: 'gzip-compressed, as a web server sends them' },
    { name: 'first level drawn after navigation', measured: budget.firstDraw, limit: 3000, unit: 's',
      what: 'loopback, headless chromium' },
    { name: 'frame with a finger rubbing', measured: budget.frame, limit: 4, unit: 'ms',
      what: '99% of main-thread frames of a touch stroke after its first row, in the page' +
        (budget.frameSpread ? ' (' + budget.frameSpread + ')' : '') },
  ]);
  process.stdout.write(table.text);
  const failed = results.filter((r) => !r.ok).length;
  if (failed) log('the server\'s last lines:\n' + backend.output.slice(-20).map((l) => '    ' + l).join('\n'));
  log((failed ? failed + ' of ' + results.length + ' checks failed' : 'all ' + results.length + ' checks passed') +
    ' in ' + ((Date.now() - started) / 1000).toFixed(0) + ' s; screenshots in ' + o.shots);
  // Like make bench, a budget over its limit is reported in the table; the checks decide the status.
  if (failed) process.exitCode = 1;
  else fs.rmSync(work, { recursive: true, force: true });
}

main().catch((error) => {
  console.error('web-test: ' + (error.stack || error.message));
  process.exitCode = 1;
});
