// Debian's chromium, headless, driven through puppeteer-core: one browser per profile,
// with every console line of the page kept with the time it came.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

function findChromium() {
  const named = process.env.CHROMIUM;
  if (named) {
    if (!fs.existsSync(named)) throw new Error('CHROMIUM names ' + named + ', which does not exist');
    return named;
  }
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (run scripts/install-deps, or set CHROMIUM)');
}

function chromiumFlags(profileDir) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
    '--user-data-dir=' + profileDir];
  // Chromium's sandbox refuses to start as root; a player's browser keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// A phone-sized view at twice the pixel density, with touch.
const PHONE = { width: 412, height: 824, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function openBrowser({ profileDir, language }) {
  fs.mkdirSync(profileDir, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: false,  // --headless is among the flags, as chromium takes it
    args: chromiumFlags(profileDir),
    defaultViewport: PHONE,
    protocolTimeout: 120000,
  });
  const [page] = await browser.pages();
  const lines = [];
  const errors = [];
  page.on('console', (message) => lines.push({ at: Date.now(), type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => errors.push(error.message));
  if (language) {
    await page.evaluateOnNewDocument((code) => {
      Object.defineProperty(navigator, 'language', { get: () => code });
      Object.defineProperty(navigator, 'languages', { get: () => [code] });
    }, language);
  }
  return { browser, page, lines, errors };
}

// Resolves with the first console line since `from` that matches, or fails naming the wait.
async function waitForLine(session, pattern, { from = 0, seconds, what }) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const hit = session.lines.slice(from).find((l) => pattern.test(l.text));
    if (hit) return hit;
    if (session.errors.length) throw new Error(what + ': the page failed: ' + session.errors.join('; '));
    if (Date.now() > until) {
      const tail = session.lines.slice(-25).map((l) => '    ' + l.text).join('\n');
      throw new Error(what + ': no console line matching ' + pattern + ' within ' + seconds + ' s; the last lines:\n' + tail);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function waitFor(page, expression, { seconds, what }) {
  try {
    return await page.waitForFunction(expression, { timeout: seconds * 1000, polling: 50 });
  } catch (error) {
    throw new Error(what + ': ' + expression + ' did not hold within ' + seconds + ' s');
  }
}

module.exports = { openBrowser, waitForLine, waitFor, chromiumFlags, findChromium };
