// The server's CSV read back: quoting as RFC 4180 has it, and the matchups table read into
// its records and their passes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { csvRows, matchupsOfCsv } from '../src/csv.js';

test('CSV rows: quoted commas, doubled quotes and line breaks, CRLF or LF', () => {
  const cases = [
    ['a,b\r\n1,2\r\n', [['a', 'b'], ['1', '2']]],
    ['a,b\n1,2', [['a', 'b'], ['1', '2']]],
    ['"a, b",c\r\n', [['a, b', 'c']]],
    ['"say ""hi""",x\r\n', [['say "hi"', 'x']]],
    ['"two\r\nlines",x\r\ny,z\r\n', [['two\r\nlines', 'x'], ['y', 'z']]],
    ['a,,\r\n,,\r\n', [['a', '', ''], ['', '', '']]],
    ['"",x\r\n', [['', 'x']]],
    ['', []],
  ];
  for (const [text, rows] of cases) assert.deepEqual(csvRows(text), rows, JSON.stringify(text));
});

const HEADER = 'name,lat,lon,time,radius_km,orbit,range_km,segment,direction,crossing_utc,crossing_tai,lmst,lon_max_lat,sun_elevation_deg,offset_min';

test('the matchups table: one record per run of its rows, its passes, the records without one', () => {
  const text = [
    HEADER,
    'gauge-17,30.5,-80.5,2005-01-05T04:00:00Z,40,40699,40,ascending,SE,2005-01-05T04:30:50Z,379053054.82506716,23:08:50,-48.146,-75.1,30.830',
    'gauge-17,30.5,-80.5,2005-01-05T04:00:00Z,40,40700,20,descending,NW,2005-01-05T05:10:00Z,379055404.1,23:48:00,-70.5,-70.0,-10.000',
    '"radar ""KX"", north",30.6,-80.4,2005-01-06T03:15-05:00,100,,,,,,,,,,',
    // The same place at another time is another record.
    'gauge-17,30.5,-80.5,2005-01-08T00:00:00Z,40,,,,,,,,,,',
    '',
  ].join('\r\n');
  const answer = matchupsOfCsv(text);
  assert.deepEqual(answer.header, HEADER.split(','));
  assert.deepEqual(answer.rows.map((r) => [r.matched, r.record]), [[true, 0], [true, 0], [false, 1], [false, 2]]);
  assert.equal(answer.rows[2].fields[0], 'radar "KX", north');
  assert.deepEqual(answer.records.map((r) => [r.name, r.lat, r.lon, r.time, r.passes.map((p) => p.orbit)]), [
    ['gauge-17', 30.5, -80.5, '2005-01-05T04:00:00Z', [40699, 40700]],
    ['radar "KX", north', 30.6, -80.4, '2005-01-06T03:15-05:00', []],
    ['gauge-17', 30.5, -80.5, '2005-01-08T00:00:00Z', []],
  ]);
  assert.deepEqual(answer.records[0].passes[1], {
    orbit: 40700, segment: 'descending', range_km: 20, lon_max_lat: -70.5, crossing_utc: '2005-01-05T05:10:00Z', offset_min: -10,
  });

  // Not the table: a server's error text, a row short of fields.
  assert.throws(() => matchupsOfCsv('{"error": "x"}'), /not the table of pairs/);
  assert.throws(() => matchupsOfCsv(`${HEADER}\r\ngauge,1,2\r\n`), /a row of 3 fields under 15 columns/);
});
