// The page's ground-track model against the planner's: for real queries run by the built
// overflights, every pass's hover text (which holds the track's distance from the point) must
// be the SVG map's title, and the track must cross the point's meridian where the SVG map
// puts its dot. KOVA_OVERFLIGHTS names the binary and KOVA_DATA its data directory
// (defaults: ../build/default).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { SHIPPED_MODEL, describePass, groundTrack, meridianCrossing, modelFromHealth, passTrack } from '../src/model.js';

const here = dirname(fileURLToPath(import.meta.url));
const binary = process.env.KOVA_OVERFLIGHTS || join(here, '..', '..', 'build', 'default', 'planner', 'overflights');
const data = process.env.KOVA_DATA || join(here, '..', '..', 'build', 'default', 'data');
const haveBinary = existsSync(binary) && existsSync(join(data, 'long.dat'));

// The SVG map's frame (planner/svgMap.cpp): a 640 px square whose centre is at y = 384.
const FRAME = 640;
const CENTRE_Y = 64 + FRAME / 2;

function runQuery(q) {
  const dir = mkdtempSync(join(tmpdir(), 'kova-model-'));
  try {
    const svgFile = join(dir, 'map.svg');
    const json = execFileSync(binary, [
      `--start=${q.start}`, `--stop=${q.stop}`, `--lat=${q.lat}`, `--lon=${q.lon}`, `--radius=${q.radius}`,
      `--data=${data}`, '--format=json', `--map=${svgFile}`,
    ], { encoding: 'utf8', env: { ...process.env, NDCFILES: data } });
    return { answer: JSON.parse(json), svg: readFileSync(svgFile, 'utf8') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const unescape = (t) => t.replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

// Per pass group of the SVG: orbit, title, and the crossing dot's y.
function svgPasses(svg) {
  const groups = [...svg.matchAll(/<g class="pass (ascending|descending)" data-orbit="(\d+)">([\s\S]*?)<\/g>/g)];
  return groups.map((g) => {
    const dot = /<circle class="crossing" cx="[-\d.]+" cy="([-\d.]+)"/.exec(g[3]);
    return { orbit: Number(g[2]), title: unescape(/<title>([^<]*)<\/title>/.exec(g[3])[1]), dotY: dot ? Number(dot[1]) : null };
  });
}

const QUERIES = [
  { start: '2011-11-14', stop: '2011-11-30', lat: '30.5', lon: '-80.5', radius: '300' },
  { start: '2011-11-15', stop: '2011-12-10', lat: '-12.25', lon: '101', radius: '500' },
  // across the antimeridian, beyond the table (the fit), and a longitude past 180
  { start: '2012-03-01', stop: '2012-03-12', lat: '20', lon: '179.5', radius: '400' },
  { start: '2011-11-20', stop: '2011-11-30', lat: '-33.9', lon: '200', radius: '250' },
];

test('hover texts and meridian crossings agree with the planner\'s SVG map', { skip: haveBinary ? false : `no overflights at ${binary}` }, () => {
  for (const q of QUERIES) {
    const { answer, svg } = runQuery(q);
    const drawn = svgPasses(svg);
    assert.ok(answer.passes.length > 3, `${JSON.stringify(q)} finds passes`);
    assert.equal(drawn.length, answer.passes.length);
    const radius = answer.radius_km;
    const halfLat = Math.max(1.5 * radius, radius + 250) / SHIPPED_MODEL.km_per_deg;
    const pxPerDegLat = FRAME / (2 * halfLat);
    answer.passes.forEach((pass, k) => {
      assert.equal(drawn[k].orbit, pass.orbit);
      assert.equal(describePass(SHIPPED_MODEL, pass, answer.search, Number(q.lat), Number(q.lon)), drawn[k].title);
      const at = meridianCrossing(passTrack(SHIPPED_MODEL, pass, 0.05), Number(q.lon));
      if (drawn[k].dotY === null) return;
      assert.ok(at, `orbit ${pass.orbit} crosses the meridian`);
      const svgLat = Number(q.lat) - (drawn[k].dotY - CENTRE_Y) / pxPerDegLat;
      // 0.05 px of the SVG's rounding, and its coarser sampling.
      assert.ok(Math.abs(at[1] - svgLat) < 0.01, `orbit ${pass.orbit}: crossing at ${at[1]}, the SVG map's at ${svgLat}`);
    });
  }
});

test('the track and its edges', () => {
  const samples = groundTrack(SHIPPED_MODEL, -55.1243, 200, -180, 180, 1);
  const top = samples.find((s) => s.u === 0);
  // The maximum-latitude point: at lon_max_lat, at the inclination made geodetic.
  const f = 1 - Math.fround(SHIPPED_MODEL.flattening);
  const geodetic = (Math.atan(Math.tan(Math.fround(SHIPPED_MODEL.inclination) * Math.PI / 180) / (f * f)) * 180) / Math.PI;
  assert.ok(Math.abs(top.centre[0] - Math.fround(-55.1243)) < 1e-9);
  assert.ok(Math.abs(top.centre[1] - geodetic) < 1e-9);
  // The edges there lie 200 km north and south of the track (geocentric degrees of arc).
  assert.ok(top.north[1] > top.centre[1] && top.south[1] < top.centre[1]);
  // The Earth turns east under the orbit: after the top the track has moved west by the
  // rotation less the precession over a quarter orbit, beyond the arc's own eastward reach.
  const end = samples[samples.length - 1];
  const shift = (180 / 360) * Math.fround(SHIPPED_MODEL.period) *
    (Math.fround(SHIPPED_MODEL.precession) / Math.fround(SHIPPED_MODEL.period) - Math.fround(SHIPPED_MODEL.earth_rate));
  assert.ok(Math.abs(end.centre[0] - (top.centre[0] + 180 + shift)) < 1e-6, `${end.centre[0]}`);
  // Longitudes run on without a jump.
  for (let k = 1; k < samples.length; ++k) assert.ok(Math.abs(samples[k].centre[0] - samples[k - 1].centre[0]) < 5);
});

test('the model of /api/health, or the shipped one', () => {
  const full = { inclination: 34.9, km_per_deg: 111, flattening: 0.0034, period: 5480, precession: -0.43, earth_rate: 0.00418 };
  const cases = [
    [{ status: 'ok', model: full }, full],
    [{ status: 'ok' }, SHIPPED_MODEL],
    [null, SHIPPED_MODEL],
    [{ status: 'ok', model: { ...full, period: '5480' } }, SHIPPED_MODEL],
    [{ status: 'ok', model: { ...full, earth_rate: undefined } }, SHIPPED_MODEL],
    [{ status: 'ok', model: { ...full, period: 0 } }, SHIPPED_MODEL],
    [{ status: 'ok', model: { ...full, km_per_deg: Number.NaN } }, SHIPPED_MODEL],
  ];
  for (const [health, expected] of cases) assert.deepEqual({ ...modelFromHealth(health) }, { ...expected }, JSON.stringify(health));
});
