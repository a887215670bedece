// Starts the page and the game's API on one loopback origin the way make run-web does
// (scripts/run-web, with fresh keys in a folder of the test's own), and reads back what
// the backend received.
'use strict';
const path = require('path');
const { spawn, spawnSync } = require('child_process');

async function startLocalBackend({ repo, backend, webDir, workDir }) {
  const dataDir = path.join(workDir, 'data');
  const localDir = path.join(dataDir, 'local-backend');
  const db = path.join(localDir, 'requests.sqlite3');
  const child = spawn(path.join(repo, 'scripts', 'run-web'),
    [webDir, path.dirname(backend), '--data-dir', dataDir, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const output = [];
  const origin = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('run-web printed no address within 15 s:\n' + output.join('\n'))), 15000);
    const keep = (chunk) => {
      for (const line of chunk.toString().split('\n').filter(Boolean)) {
        output.push(line);
        const address = /^make run-web: open (http:\/\/127\.0\.0\.1:[0-9]+)\//.exec(line);
        if (address) {
          clearTimeout(timer);
          resolve(address[1]);
        }
      }
    };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error('run-web stopped at start (exit ' + code + '):\n' + output.join('\n')));
    });
  });

  return {
    origin,
    siteDir: path.join(localDir, 'web'),
    output,
    dump() {
      const run = spawnSync(backend, ['dump', '--db', db], { encoding: 'utf8' });
      if (run.status !== 0) throw new Error('backend dump failed: ' + (run.stderr || '').trim());
      return run.stdout.split('\n').filter(Boolean);
    },
    async stop() {
      if (child.exitCode === null) {
        const stopped = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await stopped;
      }
    },
    db,
  };
}

module.exports = { startLocalBackend };
