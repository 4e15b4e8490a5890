// The swath model's orbit on the sphere, as the planner's SVG map draws it (the C++ side is
// planner/orbit_geometry.h with planner/groundTrack.cpp and planner/trackOffset.cpp): a
// circular orbit of the model's inclination, its maximum-latitude point at the pass's
// lon_max_lat, the Earth turning east under it at earth_rate degrees per second and the
// orbit plane turning by `precession` degrees per orbit of `period` seconds. u is the arc
// along the orbit from the maximum-latitude point, degrees: negative on the ascending half,
// positive on the descending half. Latitudes inside are geocentric and become geodetic
// through tan(geodetic) = tan(geocentric) / (1 - f)^2.
//
// The parameters and lon_max_lat are single precision on the C++ side; Math.fround gives the
// same values here, so that both sides draw the same curves.

// The shipped model, data/spa_model_params.dat (the swath library's built-in defaults too):
// used when /api/health does not name the model the server runs with.
export const SHIPPED_MODEL = Object.freeze({
  inclination: 34.968, // degrees
  km_per_deg: 111.2, // km per degree of great-circle arc
  flattening: 0.003353,
  period: 5478.8, // s
  precession: -0.431, // degrees per orbit
  earth_rate: 0.004178, // degrees per second
});

const MODEL_KEYS = Object.keys(SHIPPED_MODEL);

// The model of a /api/health answer when it holds every parameter as a finite number, else
// the shipped one.
export function modelFromHealth(health) {
  const m = health && typeof health === 'object' ? health.model : null;
  if (!m || typeof m !== 'object') return SHIPPED_MODEL;
  for (const key of MODEL_KEYS) {
    if (typeof m[key] !== 'number' || !Number.isFinite(m[key])) return SHIPPED_MODEL;
  }
  if (!(m.period > 0) || !(m.km_per_deg > 0)) return SHIPPED_MODEL;
  return Object.freeze(Object.fromEntries(MODEL_KEYS.map((k) => [k, m[k]])));
}

const RAD = Math.PI / 180;

const add = (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const scale = (a, s) => [a[0] * s, a[1] * s, a[2] * s];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// The orbit fixed to the stars at the instant of the maximum-latitude point, in Earth-fixed
// axes of that instant: n the ascending node, m the maximum-latitude point, p the pole.
export function makeFrame(model, lonMaxLat) {
  const i = Math.fround(model.inclination) * RAD;
  const L = Math.fround(lonMaxLat) * RAD;
  const period = Math.fround(model.period);
  const oneMinusF = 1 - Math.fround(model.flattening);
  return {
    n: [Math.sin(L), -Math.cos(L), 0],
    m: [Math.cos(i) * Math.cos(L), Math.cos(i) * Math.sin(L), Math.sin(i)],
    p: [-Math.sin(i) * Math.cos(L), -Math.sin(i) * Math.sin(L), Math.cos(i)],
    period,
    degreesPerSec: Math.fround(model.precession) / period - Math.fround(model.earth_rate),
    g: oneMinusF * oneMinusF,
    kmPerDeg: Math.fround(model.km_per_deg),
  };
}

function trackPoint(f, u) {
  const r = u * RAD;
  return add(scale(f.n, -Math.sin(r)), scale(f.m, Math.cos(r)));
}

function alongTrack(f, u) {
  const r = u * RAD;
  return add(scale(f.n, -Math.cos(r)), scale(f.m, -Math.sin(r)));
}

function longitudeShift(f, u) {
  return (u / 360) * f.period * f.degreesPerSec;
}

// A unit vector (stars' axes) at arc u as [longitude, geodetic latitude], degrees.
function onEarth(f, v, u) {
  const geocentric = Math.atan2(v[2], Math.hypot(v[0], v[1]));
  const geodetic = Math.atan2(Math.sin(geocentric), f.g * Math.cos(geocentric));
  const lon = Math.atan2(v[1], v[0]) / RAD + longitudeShift(f, u);
  return [lon, geodetic / RAD];
}

function fromEarth(f, latitude, longitude, u) {
  const geodetic = latitude * RAD;
  const geocentric = Math.atan2(f.g * Math.sin(geodetic), Math.cos(geodetic));
  const lon = (longitude - longitudeShift(f, u)) * RAD;
  return [
    Math.cos(geocentric) * Math.cos(lon),
    Math.cos(geocentric) * Math.sin(lon),
    Math.sin(geocentric),
  ];
}

// The longitude nearest to `previous` among lon + k * 360.
function continuous(lon, previous) {
  return lon - 360 * Math.round((lon - previous) / 360);
}

// Samples of the ground track and of the swath edges halfWidthKm either side, for u from
// uFrom to uTo (degrees) in even steps of at most uStep, both ends included. Each sample is
// {u, centre, north, south} with points as [lon, lat] degrees; longitudes run on
// continuously (no jump at +-180).
export function groundTrack(model, lonMaxLat, halfWidthKm, uFrom, uTo, uStep) {
  const f = makeFrame(model, lonMaxLat);
  const delta = (halfWidthKm / f.kmPerDeg) * RAD;
  const steps = Math.max(1, Math.ceil((uTo - uFrom) / uStep));
  const samples = [];
  for (let k = 0; k <= steps; ++k) {
    const u = uFrom + ((uTo - uFrom) * k) / steps;
    const c = trackPoint(f, u);
    const n = add(scale(c, Math.cos(delta)), scale(f.p, Math.sin(delta)));
    const s = add(scale(c, Math.cos(delta)), scale(f.p, -Math.sin(delta)));
    const sample = { u, centre: onEarth(f, c, u), north: onEarth(f, n, u), south: onEarth(f, s, u) };
    const before = samples.length ? samples[samples.length - 1] : null;
    sample.centre[0] = continuous(sample.centre[0], before ? before.centre[0] : Math.fround(lonMaxLat));
    sample.north[0] = continuous(sample.north[0], before ? before.north[0] : sample.centre[0]);
    sample.south[0] = continuous(sample.south[0], before ? before.south[0] : sample.centre[0]);
    samples.push(sample);
  }
  return samples;
}

// The pass's half of the orbit, as the SVG map draws it: u from -180 to 0 (ascending) or
// from 0 to 180 (descending).
export function passTrack(model, pass, uStep = 1) {
  const ascending = pass.segment === 'ascending';
  return groundTrack(model, pass.lon_max_lat, pass.range_km, ascending ? -180 : 0, ascending ? 0 : 180, uStep);
}

const SCAN_STEP = 0.5; // degrees of arc
const TOLERANCE = 1e-10; // degrees of arc

// Where a point lies from the track on one half of the orbit: {found, u, offsetKm}, the
// offset positive toward the orbit's pole; found is false when the half has no foot of the
// perpendicular from the point.
export function trackOffset(model, lonMaxLat, ascending, latitude, longitude) {
  const f = makeFrame(model, lonMaxLat);
  const along = (u) => dot(fromEarth(f, latitude, longitude, u), alongTrack(f, u));
  const from = ascending ? -180 : 0;
  const steps = Math.trunc(180 / SCAN_STEP);
  let best = { found: false, u: 0, offsetKm: 0 };
  let u0 = from;
  let f0 = along(u0);
  for (let k = 1; k <= steps; ++k) {
    const u1 = from + SCAN_STEP * k;
    const f1 = along(u1);
    if ((f0 <= 0 && f1 >= 0) || (f0 >= 0 && f1 <= 0)) {
      let lo = u0;
      let hi = u1;
      let flo = f0;
      while (hi - lo > TOLERANCE) {
        const mid = 0.5 * (lo + hi);
        const fmid = along(mid);
        if ((flo <= 0) === (fmid <= 0)) {
          lo = mid;
          flo = fmid;
        } else {
          hi = mid;
        }
      }
      const u = 0.5 * (lo + hi);
      const x = fromEarth(f, latitude, longitude, u);
      if (dot(x, trackPoint(f, u)) > 0) {
        const offsetKm = (Math.asin(dot(x, f.p)) / RAD) * f.kmPerDeg;
        if (!best.found || Math.abs(offsetKm) < Math.abs(best.offsetKm)) best = { found: true, u, offsetKm };
      }
    }
    u0 = u1;
    f0 = f1;
  }
  return best;
}

// Where the track crosses the meridian `longitude` (the place of the listed crossing time):
// [lon, lat] on the sample polyline, or null.
export function meridianCrossing(samples, longitude) {
  for (let k = 0; k + 1 < samples.length; ++k) {
    const a0 = samples[k].centre;
    const b0 = samples[k + 1].centre;
    const a = continuous(a0[0] - longitude, 0);
    const b = a + (b0[0] - a0[0]);
    if ((a <= 0 && b > 0) || (a >= 0 && b < 0)) {
      const w = a / (a - b);
      return [longitude, a0[1] + w * (b0[1] - a0[1])];
    }
  }
  return null;
}

// The hover text of a pass, the title the SVG map gives it: for a point search with the
// track's distance from the point.
export function describePass(model, pass, search, latitude, longitude) {
  let offset = '';
  if (search === 'point') {
    const t = trackOffset(model, pass.lon_max_lat, pass.segment === 'ascending', latitude, longitude);
    if (t.found) offset = ` (track ${Math.abs(t.offsetKm).toFixed(0)} km away)`;
  }
  const direction = pass.direction ? `, track to the ${pass.direction}` : '';
  return `Orbit ${pass.orbit}, ${pass.segment}, within ${pass.range_km} km${offset}${direction}, ` +
    `${pass.crossing_utc}, local mean solar time ${pass.lmst}`;
}
