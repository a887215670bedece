// The shipped settings with the local backend's keys and address put in: the page reads
// them from settings.json on the origin that serves it and the game's API.
//
//   node scripts/lib/local-settings.js SHIPPED OUT ORIGIN ACCESS_KEY_FILE API_KEY_FILE
//
// The keys come from files so that they never stand on a command line.
'use strict';
const fs = require('fs');

const ACCESS_PLACEHOLDER = '00000000-0000-0000-0000-000000000000';
const API_PLACEHOLDER = 'apikey=00000000000000000000000000000000';
const SHIPPED_ORIGIN = 'http://127.0.0.1:18480';

function localSettings(shippedText, { origin, accessKey, apiKey }) {
  if (!/^https?:\/\/[^/?#\s]+$/.test(origin)) throw new Error('not an origin: ' + origin);
  if (!/^[0-9a-f-]{36}$/.test(accessKey)) throw new Error('the access key is not a UUID');
  if (!/^[A-Za-z0-9]{32}$/.test(apiKey)) throw new Error('the API key is not 32 letters and digits');
  const settings = JSON.parse(shippedText);
  const swap = (text) => text.split(SHIPPED_ORIGIN).join(origin).split(API_PLACEHOLDER).join('apikey=' + apiKey);
  if (settings.accessKey === ACCESS_PLACEHOLDER) settings.accessKey = accessKey;
  if (typeof settings.remoteApiHost === 'string') settings.remoteApiHost = swap(settings.remoteApiHost);
  for (const id of Object.keys(settings.loggingEndpoints || {})) {
    if (typeof settings.loggingEndpoints[id] === 'string') {
      settings.loggingEndpoints[id] = swap(settings.loggingEndpoints[id]);
    }
  }
  return JSON.stringify(settings, null, 2) + '\n';
}

if (require.main === module) {
  const [shipped, out, origin, accessKeyFile, apiKeyFile] = process.argv.slice(2);
  if (!apiKeyFile) {
    console.error('usage: local-settings.js SHIPPED OUT ORIGIN ACCESS_KEY_FILE API_KEY_FILE');
    process.exit(2);
  }
  try {
    const text = localSettings(fs.readFileSync(shipped, 'utf8'), {
      origin,
      accessKey: fs.readFileSync(accessKeyFile, 'utf8').trim(),
      apiKey: fs.readFileSync(apiKeyFile, 'utf8').trim(),
    });
    fs.writeFileSync(out, text, { mode: 0o600 });
  } catch (error) {
    console.error('local settings: ' + error.message);
    process.exit(1);
  }
}

module.exports = { localSettings };
