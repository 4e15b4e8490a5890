// Coordinates in the hemisphere form, as the page shows them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { latText, lonText, pointText, regionText } from '../src/format.js';

test('latitudes and longitudes read in the hemisphere form', () => {
  const cases = [
    [latText, -17, '17°S'], [latText, '30.5', '30.5°N'], [latText, 0, '0°'], [latText, -0, '0°'],
    [latText, 90, '90°N'], [latText, -90, '90°S'], [latText, '-12.25', '12.25°S'],
    [lonText, -80.98, '80.98°W'], [lonText, '179.5', '179.5°E'], [lonText, 0, '0°'],
    [lonText, 180, '180°'], [lonText, -180, '180°'], [lonText, 190, '170°W'], [lonText, -190, '170°E'],
    [lonText, 360, '0°'], [lonText, -359.5, '0.5°E'], [lonText, 200.3, '159.7°W'],
    // Not a number: as it came (the form's own check names it).
    [latText, 'abc', 'abc'], [lonText, '', ''],
  ];
  for (const [fn, value, text] of cases) assert.equal(fn(value), text, `${fn.name}(${value})`);
  assert.equal(pointText(-17, -80.98), '17°S 80.98°W');
  assert.equal(regionText([-20, -100, 10, -60]), '20°S to 10°N, 100°W to 60°W');
  assert.equal(regionText([-10.5, 170, 10, 190]), '10.5°S to 10°N, 170°E to 170°W');
});
