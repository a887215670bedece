'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

// The page's pre-run file, read in a context of its own: its queue, without a module to run.
function loadQueueFactory() {
  const source = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'src', 'app', 'web_prerun.js'), 'utf8');
  const context = { Module: {} };
  vm.runInNewContext(source, context);
  return context.ruboutSvgQueue;
}

// A decoder whose decodings finish only when the test says so.
function heldDecoder() {
  const held = [];
  const decodeOne = (file) => new Promise((resolve, reject) => held.push({ file, resolve, reject }));
  return { held, decodeOne };
}
const settleTurn = () => new Promise((resolve) => setImmediate(resolve));

test('files asked for start in their order, at most the limit at once, the rest as each settles', async () => {
  const { held, decodeOne } = heldDecoder();
  let drained = 0;
  const queue = loadQueueFactory()(decodeOne, 2, () => ++drained);
  for (const f of ['a', 'b', 'c', 'd']) queue.know(f);
  assert.strictEqual(queue.prepare(['c', 'a', 'd', 'b']), true);
  assert.deepStrictEqual(held.map((h) => h.file), ['c', 'a']);
  assert.deepStrictEqual([...queue.queued()], ['d', 'b']);
  held[0].resolve();
  held[1].reject(new Error('undecodable'));
  await settleTurn();
  assert.deepStrictEqual(held.map((h) => h.file), ['c', 'a', 'd', 'b']);
  assert.strictEqual(drained, 0);
  held[2].resolve();
  held[3].resolve();
  await settleTurn();
  assert.strictEqual(drained, 1);
  // A failed decoding settles too: nothing waits for it for ever.
  for (const f of ['a', 'b', 'c', 'd']) assert.strictEqual(queue.ready(f), true, f);
});

test('a later request goes before what was queued, and a file on its way is not decoded twice', async () => {
  const { held, decodeOne } = heldDecoder();
  const queue = loadQueueFactory()(decodeOne, 1, () => {});
  for (const f of ['l1a', 'l1b', 'l2a', 'l2b', 'l3a']) queue.know(f);
  queue.prepare(['l1a', 'l1b', 'l2a', 'l2b', 'l3a']);
  assert.deepStrictEqual([...queue.queued()], ['l1b', 'l2a', 'l2b', 'l3a']);
  assert.strictEqual(queue.prepare(['l3a', 'l1a', 'l3a', 'l2b']), true);
  assert.deepStrictEqual([...queue.queued()], ['l3a', 'l2b', 'l1b', 'l2a']);
  assert.deepStrictEqual(held.map((h) => h.file), ['l1a']);
  held[0].resolve();
  await settleTurn();
  assert.strictEqual(queue.prepare(['l1a']), false, 'a settled file is not asked for again');
  assert.deepStrictEqual(held.map((h) => h.file), ['l1a', 'l3a']);
});

test('readiness by state: known files wait until settled, unknown ones never wait', async () => {
  const { held, decodeOne } = heldDecoder();
  const queue = loadQueueFactory()(decodeOne, 4, () => {});
  queue.know('level.svg');
  const cases = [
    ['not a shipped picture', 'other.svg', true],
    ['known, not asked for', 'level.svg', false],
  ];
  for (const [what, file, ready] of cases) assert.strictEqual(queue.ready(file), ready, what);
  queue.prepare(['level.svg', 'other.svg']);
  assert.strictEqual(queue.ready('level.svg'), false, 'decoding');
  assert.deepStrictEqual(held.map((h) => h.file), ['level.svg'], 'an unknown file is not decoded');
  held[0].resolve();
  await settleTurn();
  assert.strictEqual(queue.ready('level.svg'), true, 'settled');
});

test('the first screens decode all at once, past the limit, before the frames start', async () => {
  const { held, decodeOne } = heldDecoder();
  const queue = loadQueueFactory()(decodeOne, 1, () => {});
  const all = queue.decodeAll(['ui1', 'ui2', 'ui3']);
  assert.deepStrictEqual(held.map((h) => h.file), ['ui1', 'ui2', 'ui3']);
  assert.strictEqual(queue.ready('ui2'), false);
  held.forEach((h) => h.resolve());
  await all;
  for (const f of ['ui1', 'ui2', 'ui3']) assert.strictEqual(queue.ready(f), true, f);
});
