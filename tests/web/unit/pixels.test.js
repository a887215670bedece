'use strict';
const test = require('node:test');
const assert = require('node:assert');
const zlib = require('zlib');
const { decodePng } = require('../lib/png');
const { classify, changedShare, largestPatch } = require('../lib/pixels');

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit PNG whose line y uses filter type y % 5, so every filter is decoded.
function encodePng(width, height, channels, pixel) {
  const stride = width * channels;
  const lines = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const line = Buffer.alloc(stride);
    for (let x = 0; x < width; ++x) pixel(x, y).slice(0, channels).forEach((v, i) => { line[x * channels + i] = v; });
    const filter = y % 5;
    const out = Buffer.alloc(stride + 1);
    out[0] = filter;
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      out[i + 1] = (line[i] - predictor) & 0xff;
    }
    lines.push(out);
    previous = line;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = channels === 4 ? 6 : 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(lines))), chunk('IEND', Buffer.alloc(0))]);
}

const noisy = (x, y) => [(x * 37 + y * 11) & 0xff, (x * 5 + y * 91) & 0xff, (x * y) & 0xff, (x + y) & 0xff];

test('every line filter decodes back to the pixels, with and without alpha', () => {
  for (const channels of [3, 4]) {
    const image = decodePng(encodePng(23, 17, channels, noisy));
    assert.strictEqual(image.width, 23);
    assert.strictEqual(image.height, 17);
    for (let y = 0; y < 17; ++y) {
      for (let x = 0; x < 23; ++x) {
        const o = (y * 23 + x) * 4;
        const want = noisy(x, y);
        assert.deepStrictEqual([...image.rgba.subarray(o, o + 4)],
          [want[0], want[1], want[2], channels === 4 ? want[3] : 255], `${channels} channels at ${x},${y}`);
      }
    }
  }
});

test('files that are not a plain 8-bit PNG are refused with a reason', () => {
  const good = encodePng(4, 4, 4, noisy);
  const sixteenBit = Buffer.from(good);
  sixteenBit[8 + 8 + 8] = 16;
  const cases = [
    [Buffer.from('GIF89a not a png'), /not a PNG/],
    [good.subarray(0, 40), /cut short/],
    [good.subarray(0, good.length - 20), /runs past the end|cut short/],
    [sixteenBit, /not handled/],
  ];
  for (const [bytes, error] of cases) assert.throws(() => decodePng(bytes), error);
});

function image(width, height, pixel) {
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) Buffer.from(pixel(x, y)).copy(rgba, (y * width + x) * 4);
  }
  return { width, height, rgba };
}

test('a screenshot is told apart as blank, the loading bar or a drawn screen', () => {
  const blue = [0x5a, 0xa0, 0xf5, 255];
  const cases = [
    ['black', image(64, 64, () => [0, 0, 0, 255]), 'blank'],
    ['the loading page\'s blue', image(64, 64, () => blue), 'blank'],
    ['the loading bar', image(64, 64, (x, y) => (y > 30 && y < 34 && x < 40 ? [0xff, 0xd5, 0x4a, 255] :
      y > 30 && y < 34 ? [0xbd, 0xd9, 0xfb, 255] : y > 40 && x > 20 && x < 44 ? [255, 255, 255, 255] : blue)), 'loading'],
    ['a picture', image(64, 64, (x, y) => [(x * 4) & 0xff, (y * 4) & 0xff, 80, 255]), 'drawn'],
  ];
  for (const [name, shot, want] of cases) assert.strictEqual(classify(shot), want, name);
});

test('the changed share counts only clear differences inside the region', () => {
  const a = image(30, 30, () => [100, 100, 100, 255]);
  const b = image(30, 30, (x) => (x < 15 ? [100, 100, 100, 255] : [200, 100, 100, 255]));
  const faint = image(30, 30, () => [110, 110, 110, 255]);
  assert.strictEqual(changedShare(a, a), 0);
  assert.strictEqual(changedShare(a, faint), 0);
  assert.strictEqual(changedShare(a, b, { x: 15, y: 0, width: 15, height: 30 }), 1);
  assert.strictEqual(changedShare(a, b, { x: 0, y: 0, width: 15, height: 30 }), 0);
  assert.throws(() => changedShare(a, image(10, 10, () => [0, 0, 0, 255])), /different sizes/);
});

test('the largest patch of a colour is found and boxed, smaller ones and other colours left out', () => {
  const green = [70, 200, 130, 255];
  const shot = image(80, 60, (x, y) => {
    if (x >= 10 && x < 50 && y >= 30 && y < 46) return green;  // the big button
    if (x >= 60 && x < 72 && y >= 4 && y < 16) return green;   // a small one
    if (x >= 60 && x < 76 && y >= 30 && y < 50) return [200, 70, 70, 255];
    return [250, 240, 230, 255];
  });
  const isGreen = (r, g, b) => g > r + 60 && g > b + 30;
  const cases = [
    [1, { x: 10, y: 30, width: 40, height: 16 }],
    [2, { x: 10, y: 30, width: 40, height: 16 }],
  ];
  for (const [step, box] of cases) {
    const found = largestPatch(shot, isGreen, step);
    assert.deepStrictEqual({ x: found.x, y: found.y, width: found.width, height: found.height }, box, 'step ' + step);
  }
  assert.strictEqual(largestPatch(shot, (r, g, b) => b > 250), null);
});
