'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { localSettings } = require('../../../scripts/lib/local-settings');

const shipped = JSON.stringify({
  remoteApiHost: 'http://127.0.0.1:18480',
  accessKey: '00000000-0000-0000-0000-000000000000',
  loggingEndpoints: { 'com.rubout.game': 'http://127.0.0.1:18480/?apikey=00000000000000000000000000000000' },
  appVersion: '0.1.0',
});
const keys = {
  origin: 'http://127.0.0.1:40123',
  accessKey: '3f1c2d4e-5a6b-4c7d-8e9f-0a1b2c3d4e5f',
  apiKey: 'abcdefghijklmnopqrstuvwxyz012345',
};

test('the local keys and origin replace the placeholders and nothing else', () => {
  const out = JSON.parse(localSettings(shipped, keys));
  assert.deepStrictEqual(out, {
    remoteApiHost: 'http://127.0.0.1:40123',
    accessKey: keys.accessKey,
    loggingEndpoints: { 'com.rubout.game': 'http://127.0.0.1:40123/?apikey=' + keys.apiKey },
    appVersion: '0.1.0',
  });
});

test('a host\'s own keys and servers are left as they are', () => {
  const own = JSON.stringify({
    remoteApiHost: 'https://api.example.test',
    accessKey: 'aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee',
    loggingEndpoints: { 'com.rubout.game': 'https://log.example.test/?apikey=HOSTKEY' },
  });
  assert.deepStrictEqual(JSON.parse(localSettings(own, keys)), JSON.parse(own));
});

test('bad origins and keys are refused', () => {
  const cases = [
    [{ origin: 'http://127.0.0.1:1/path' }, /not an origin/],
    [{ origin: 'javascript:alert(1)' }, /not an origin/],
    [{ origin: 'http://a b' }, /not an origin/],
    [{ accessKey: 'not-a-uuid' }, /access key/],
    [{ apiKey: 'short' }, /API key/],
    [{ apiKey: 'abcdefghijklmnopqrstuvwxyz01234$' }, /API key/],
  ];
  for (const [change, error] of cases) {
    assert.throws(() => localSettings(shipped, { ...keys, ...change }), error, JSON.stringify(change));
  }
});

test('a settings file that is not JSON is refused', () => {
  assert.throws(() => localSettings('{"remoteApiHost": ', keys), SyntaxError);
});
