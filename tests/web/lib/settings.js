// The shipped settings with the local backend's keys and address put in: the page reads
// them from settings.json on the origin that serves it and the game's API.
'use strict';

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

module.exports = { localSettings };
