// The browser build's budgets, printed as one table like make bench's: a figure over its
// limit, or one that could not be measured, is marked and counted at the end.
'use strict';

const UNITS = {
  B: { scale: 1, digits: 0 }, KB: { scale: 1e3, digits: 1 }, MB: { scale: 1e6, digits: 2 },
  ms: { scale: 1, digits: 2 }, s: { scale: 1e3, digits: 2 },
};

function figure(value, unit) {
  const u = UNITS[unit];
  if (!u) throw new Error('unknown budget unit ' + unit);
  return (value / u.scale).toFixed(u.digits) + ' ' + unit;
}

function pad(text, width) {
  return text.length >= width ? text + ' ' : text + ' '.repeat(width - text.length);
}

// budgets: [{ name, measured (in the base unit: bytes or ms; null if not measured), limit, unit, what }]
function budgetTable(budgets) {
  const lines = ['', 'Budgets (' + budgets.length + ')',
    pad('', 6) + pad('budget', 44) + pad('measured', 13) + pad('limit', 13) + 'what'];
  let over = 0;
  for (const b of budgets) {
    const measured = typeof b.measured === 'number' && Number.isFinite(b.measured);
    const within = measured && b.measured <= b.limit;
    const mark = !measured ? '--' : within ? 'ok' : 'OVER';
    if (!within) ++over;
    lines.push(pad(mark, 6) + pad(b.name, 44) + pad(measured ? figure(b.measured, b.unit) : 'not run', 13) +
      pad('< ' + figure(b.limit, b.unit), 13) + b.what);
  }
  lines.push(over === 0 ? 'every budget is met' : over + ' over budget or not measured');
  return { text: lines.join('\n') + '\n', over };
}

module.exports = { budgetTable, figure };
