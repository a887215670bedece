// Tells what a screenshot shows from its pixels alone: nothing (one flat colour), the
// page's own loading bar (its background with the bar's colours only), or a drawn screen.
'use strict';

const LOADING_COLOURS = [[0x5a, 0xa0, 0xf5], [0xff, 0xd5, 0x4a], [0xff, 0xff, 0xff], [0xbd, 0xd9, 0xfb]];

function near(r, g, b, colour, tolerance) {
  return Math.abs(r - colour[0]) <= tolerance && Math.abs(g - colour[1]) <= tolerance &&
    Math.abs(b - colour[2]) <= tolerance;
}

// Counts on a grid of samples: distinct colours (quantised) and the share off the loading page's colours.
function describe(image, step = 4) {
  const colours = new Set();
  let samples = 0;
  let offLoading = 0;
  for (let y = 0; y < image.height; y += step) {
    for (let x = 0; x < image.width; x += step) {
      const o = (y * image.width + x) * 4;
      const r = image.rgba[o], g = image.rgba[o + 1], b = image.rgba[o + 2];
      colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      ++samples;
      if (!LOADING_COLOURS.some((c) => near(r, g, b, c, 40))) ++offLoading;
    }
  }
  return { colours: colours.size, offLoadingShare: samples ? offLoading / samples : 0 };
}

// 'blank', 'loading' or 'drawn'.
function classify(image) {
  const { colours, offLoadingShare } = describe(image);
  if (colours <= 2) return 'blank';
  if (offLoadingShare < 0.2) return 'loading';
  return 'drawn';
}

// The share of sampled pixels that differ clearly between two images of one size, in a region.
function changedShare(a, b, region = { x: 0, y: 0, width: a.width, height: a.height }, step = 3) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('images of different sizes');
  let samples = 0;
  let changed = 0;
  for (let y = region.y; y < region.y + region.height; y += step) {
    for (let x = region.x; x < region.x + region.width; x += step) {
      const o = (y * a.width + x) * 4;
      ++samples;
      const d = Math.abs(a.rgba[o] - b.rgba[o]) + Math.abs(a.rgba[o + 1] - b.rgba[o + 1]) +
        Math.abs(a.rgba[o + 2] - b.rgba[o + 2]);
      if (d > 48) ++changed;
    }
  }
  return samples ? changed / samples : 0;
}


// The largest connected patch of sampled pixels that `matches(r, g, b)`, as a box in image pixels.
function largestPatch(image, matches, step = 4) {
  const columns = Math.ceil(image.width / step);
  const rows = Math.ceil(image.height / step);
  const hit = new Uint8Array(columns * rows);
  for (let row = 0; row < rows; ++row) {
    for (let column = 0; column < columns; ++column) {
      const o = (row * step * image.width + column * step) * 4;
      hit[row * columns + column] = matches(image.rgba[o], image.rgba[o + 1], image.rgba[o + 2]) ? 1 : 0;
    }
  }
  let best = null;
  const seen = new Uint8Array(hit.length);
  for (let start = 0; start < hit.length; ++start) {
    if (!hit[start] || seen[start]) continue;
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity, count: 0 };
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const cell = stack.pop();
      const column = cell % columns;
      const row = (cell - column) / columns;
      box.left = Math.min(box.left, column);
      box.right = Math.max(box.right, column);
      box.top = Math.min(box.top, row);
      box.bottom = Math.max(box.bottom, row);
      ++box.count;
      for (const [dc, dr] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const c = column + dc;
        const r = row + dr;
        const next = r * columns + c;
        if (c >= 0 && c < columns && r >= 0 && r < rows && hit[next] && !seen[next]) {
          seen[next] = 1;
          stack.push(next);
        }
      }
    }
    if (!best || box.count > best.count) best = box;
  }
  if (!best) return null;
  return {
    x: best.left * step, y: best.top * step, count: best.count,
    width: (best.right - best.left + 1) * step, height: (best.bottom - best.top + 1) * step,
  };
}

module.exports = { classify, describe, changedShare, largestPatch };
