// Starts the local backend on loopback with fresh random keys, serving a staged copy of
// the page and the game's API on one origin, and reads back what it received.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { localSettings } = require('./settings');
const { startInterimServer } = require('./interim-server');

function siteFiles(repo) {
  return fs.readFileSync(path.join(repo, 'web', 'site-files'), 'utf8').split('\n').map((l) => l.trim()).filter(Boolean);
}

// Copies only the files a browser needs, never the build folder's own.
function stageSite(webDir, siteDir, files) {
  fs.mkdirSync(siteDir, { recursive: true });
  for (const name of files) {
    const from = path.join(webDir, name);
    if (!fs.existsSync(from)) throw new Error(webDir + ' has no ' + name + ' (run make web)');
    fs.copyFileSync(from, path.join(siteDir, name));
  }
}

function randomApiKey() {
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  return Array.from(crypto.randomBytes(32), (b) => letters[b % letters.length]).join('');
}

function waitForFile(file, child, seconds) {
  const until = Date.now() + seconds * 1000;
  return new Promise((resolve, reject) => {
    const look = () => {
      const text = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').trim() : '';
      if (/^[0-9]+$/.test(text)) return resolve(Number(text));
      if (child.exitCode !== null) return reject(new Error('the backend stopped at start (exit ' + child.exitCode + ')'));
      if (Date.now() > until) return reject(new Error('the backend wrote no port within ' + seconds + ' s'));
      setTimeout(look, 50);
    };
    look();
  });
}

function servesPages(backend) {
  const help = spawnSync(backend, ['--help'], { encoding: 'utf8' });
  return /--web\b/.test((help.stdout || '') + (help.stderr || ''));
}

async function startLocalBackend({ repo, backend, webDir, workDir, log }) {
  if (!fs.existsSync(backend)) throw new Error('no backend at ' + backend + ' (run make build)');
  const siteDir = path.join(workDir, 'site');
  const files = siteFiles(repo);
  stageSite(webDir, siteDir, files);
  const accessKey = crypto.randomUUID();
  const apiKey = randomApiKey();
  const keyDir = path.join(workDir, 'keys');
  fs.mkdirSync(keyDir, { mode: 0o700, recursive: true });
  fs.writeFileSync(path.join(keyDir, 'access-key'), accessKey, { mode: 0o600 });
  fs.writeFileSync(path.join(keyDir, 'api-key'), apiKey, { mode: 0o600 });
  const db = path.join(workDir, 'requests.sqlite3');
  const portFile = path.join(workDir, 'port');
  const common = ['--host', '127.0.0.1', '--port', '0', '--port-file', portFile, '--db', db,
    '--config', path.join(repo, 'tools/backend/remote_config.json'),
    '--icon', path.join(repo, 'tools/backend/promo_icon.png'),
    '--access-key-file', path.join(keyDir, 'access-key'), '--api-key-file', path.join(keyDir, 'api-key')];

  let interim = null;
  let backendPort = 0;
  let args;
  if (servesPages(backend)) {
    args = ['serve', '--web', siteDir, ...common];
  } else {
    interim = await startInterimServer({ siteDir, files, backendPort: () => backendPort });
    args = [...common, '--base', 'http://127.0.0.1:' + interim.port];
    log('the backend cannot serve pages yet; a test server in front of it serves them');
  }
  const child = spawn(backend, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const output = [];
  const keep = (chunk) => output.push(...chunk.toString().split('\n').filter(Boolean));
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  backendPort = await waitForFile(portFile, child, 10);
  const port = interim ? interim.port : backendPort;
  const origin = 'http://127.0.0.1:' + port;
  const shipped = fs.readFileSync(path.join(repo, 'config', 'settings.json'), 'utf8');
  fs.writeFileSync(path.join(siteDir, 'settings.json'), localSettings(shipped, { origin, accessKey, apiKey }));

  return {
    origin,
    siteDir,
    backendOutput: output,
    dump() {
      const run = spawnSync(backend, ['dump', '--db', db], { encoding: 'utf8' });
      if (run.status !== 0) throw new Error('backend dump failed: ' + (run.stderr || '').trim());
      return run.stdout.split('\n').filter(Boolean);
    },
    async stop() {
      if (interim) interim.server.close();
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((resolve) => child.once('exit', resolve));
      }
    },
  };
}

module.exports = { startLocalBackend, stageSite, siteFiles };
