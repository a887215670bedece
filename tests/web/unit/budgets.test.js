'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { budgetTable, figure } = require('../lib/budgets');

test('each budget is marked by its figure against its limit', () => {
  const cases = [
    // measured, limit, mark, over
    [5.99e6, 6e6, 'ok', 0],
    [6e6, 6e6, 'ok', 0],
    [6.01e6, 6e6, 'OVER', 1],
    [null, 6e6, '--', 1],
    [NaN, 6e6, '--', 1],
  ];
  for (const [measured, limit, mark, over] of cases) {
    const table = budgetTable([{ name: 'bytes', measured, limit, unit: 'MB', what: 'w' }]);
    assert.strictEqual(table.over, over, String(measured));
    const row = table.text.split('\n').find((l) => l.includes('bytes'));
    assert.strictEqual(row.split(/\s+/)[0], mark, String(measured));
  }
});

test('the table ends saying whether every budget is met', () => {
  const met = budgetTable([{ name: 'a', measured: 1, limit: 4, unit: 'ms', what: '' }]);
  assert.match(met.text, /every budget is met\n$/);
  const missed = budgetTable([{ name: 'a', measured: 1, limit: 4, unit: 'ms', what: '' },
    { name: 'b', measured: 5, limit: 4, unit: 'ms', what: '' }]);
  assert.match(missed.text, /1 over budget or not measured\n$/);
});

test('figures are written in the budget\'s unit', () => {
  const cases = [[2345678, 'MB', '2.35 MB'], [1234, 's', '1.23 s'], [3.456, 'ms', '3.46 ms'], [512, 'B', '512 B']];
  for (const [value, unit, text] of cases) assert.strictEqual(figure(value, unit), text);
  assert.throws(() => figure(1, 'parsecs'), /unknown budget unit/);
});
