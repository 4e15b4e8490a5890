// convert-land.mjs: writes the planner's land files from the Natural Earth land outlines that
// the npm package world-atlas ships as TopoJSON (land-110m.json, land-50m.json).
//
// Run once, by hand, when the source changes (the results are committed in data/):
//     cd tools/land && npm ci && node convert-land.mjs ../../data
// Writes OUTDIR/land-110m.rings and OUTDIR/land-50m.rings, text in this form:
//     kova-land-rings 1
//     # comment lines (source, licence, resolution)
//     scale S            coordinates are integers in units of 1/S degree
//     ring N             then N lines "lon lat" (integers), the ring closed implicitly
//     ...
// Rings are the polygons' outer rings and holes, ready to fill on a plate carree map: the
// source's rings are spherical (a ring may step across the antimeridian, and Antarctica's
// winds once round the pole), so each ring is unwrapped into continuous longitudes (a ring
// across the antimeridian runs on past 180 degrees, its first point within -180 .. 180), and
// a ring round a pole is closed along the pole's parallel (+-90 degrees), so that it spans
// exactly 360 degrees of longitude and copies of it 360 degrees apart join seamlessly.
// Holes are kept as rings: a map fills the rings with the even-odd rule.
// Coordinates are quantised to what the resolution warrants (110m: 0.01 degree, about 1 km;
// 50m: 0.002 degree, about 200 m) and repeated points after quantisation are dropped.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { feature } from "topojson-client";

const require = createRequire(import.meta.url);
const outDir = process.argv[2];
if (!outDir) {
  console.error("usage: node convert-land.mjs OUTDIR");
  process.exit(2);
}
const atlasVersion = require("world-atlas/package.json").version;

// Continuous longitudes along the ring; a ring round a pole is closed along the pole.
function unwrap(ring) {
  const points = ring.slice();
  const first = points[0];
  const last = points[points.length - 1];
  if (first[0] === last[0] && first[1] === last[1]) points.pop();
  const wrap = (d) => d - 360 * Math.round(d / 360);
  const out = [[points[0][0], points[0][1]]];
  for (let i = 1; i < points.length; i += 1) {
    const prev = out[i - 1];
    out.push([prev[0] + wrap(points[i][0] - points[i - 1][0]), points[i][1]]);
  }
  const end = out[out.length - 1];
  const turn = end[0] + wrap(out[0][0] - points[points.length - 1][0]) - out[0][0];
  if (Math.abs(turn) > 180) {
    const meanLat = out.reduce((s, p) => s + p[1], 0) / out.length;
    const pole = meanLat < 0 ? -90 : 90;
    out.push([out[0][0] + turn, out[0][1]], [out[0][0] + turn, pole], [out[0][0], pole]);
  }
  return out;
}

for (const [name, scale] of [["land-110m", 100], ["land-50m", 500]]) {
  const topology = JSON.parse(readFileSync(require.resolve(`world-atlas/${name}.json`), "utf8"));
  const land = feature(topology, topology.objects.land);
  const polygons = [];
  for (const f of land.type === "FeatureCollection" ? land.features : [land]) {
    const g = f.geometry;
    if (g.type === "Polygon") polygons.push(g.coordinates);
    else if (g.type === "MultiPolygon") polygons.push(...g.coordinates);
  }
  const lines = [
    "kova-land-rings 1",
    `# Natural Earth land, ${name.slice(5)} (public domain), from the npm package world-atlas ${atlasVersion}`,
    "# converted by tools/land/convert-land.mjs",
    `scale ${scale}`,
  ];
  let rings = 0;
  let points = 0;
  for (const polygon of polygons) {
    for (const source of polygon) {
      const ring = unwrap(source);
      const q = [];
      for (const [lon, lat] of ring) {
        const x = Math.round(lon * scale);
        const y = Math.round(lat * scale);
        const last = q[q.length - 1];
        if (!last || last[0] !== x || last[1] !== y) q.push([x, y]);
      }
      // The source repeats the first point at the end; the format closes rings itself.
      if (q.length > 1 && q[0][0] === q[q.length - 1][0] && q[0][1] === q[q.length - 1][1]) q.pop();
      if (q.length < 3) continue;
      lines.push(`ring ${q.length}`);
      for (const [x, y] of q) lines.push(`${x} ${y}`);
      rings += 1;
      points += q.length;
    }
  }
  writeFileSync(join(outDir, `${name}.rings`), lines.join("\n") + "\n");
  console.log(`${name}.rings: ${rings} rings, ${points} points`);
}
