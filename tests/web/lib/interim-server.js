// Serves the page's files and hands every other request to the local backend, so the
// browser sees one origin. Only for a backend that cannot serve the page itself.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// backendPort() is asked at each request: the backend starts after this server, to learn its address.
function startInterimServer({ siteDir, files, backendPort }) {
  const served = new Set(files);
  const server = http.createServer((request, answer) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? 'index.html' : url.pathname.slice(1);
    if ((request.method === 'GET' || request.method === 'HEAD') && served.has(name)) {
      const file = path.join(siteDir, name);
      fs.stat(file, (error, stat) => {
        if (error) {
          answer.writeHead(404).end();
          return;
        }
        answer.writeHead(200, {
          'content-type': TYPES[path.extname(name)] || 'application/octet-stream',
          'content-length': stat.size, 'cache-control': 'no-cache',
        });
        if (request.method === 'HEAD') answer.end();
        else fs.createReadStream(file).pipe(answer);
      });
      return;
    }
    const forward = http.request({
      host: '127.0.0.1', port: backendPort(), method: request.method, path: request.url,
      headers: { ...request.headers, host: '127.0.0.1:' + backendPort() },
    }, (backendAnswer) => {
      answer.writeHead(backendAnswer.statusCode, backendAnswer.headers);
      backendAnswer.pipe(answer);
    });
    forward.on('error', () => answer.writeHead(502).end());
    request.pipe(forward);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({ server, port: server.address().port }));
  });
}

module.exports = { startInterimServer };
