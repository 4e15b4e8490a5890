// The page's query: reading it from the form and the URL, the checks that mirror the command
// line's ranges (with the limits the server names in /api/health), the API's URLs, and which
// field a server message concerns.

export const FIGURES = ['passes', 'day_passes', 'max_gap_h', 'mean_gap_h'];

// The conditions on the passes, by the names of the API's parameters (the command line's
// options): the segment, windows of local mean solar time and of UT, bounds on the sun.
export const CONDITIONS = ['segment', 'lmst', 'ut', 'sun-above', 'sun-below'];
export const SEGMENTS = ['ascending', 'descending'];

// Fields of the form, by the name they have in the URL and the API.
export const FIELDS = ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell', 'polygon', ...CONDITIONS, 'within', 'observations'];
// The fields a message may name without their dashes ("region holds ..."); the conditions
// only with them, their names being common words.
const PLAIN_FIELDS = ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell'];

export const MODES = ['passes', 'coverage', 'area', 'matchups'];

const MISSION_START = '1997-12-07';

// The command line's ranges, used when /api/health does not name them; max_days and
// max_cells (the server's own bounds on one query) are then not checked here.
export const DEFAULT_LIMITS = Object.freeze({
  radius: Object.freeze([0, 800]),
  latitude: Object.freeze([-90, 90]),
  longitude: Object.freeze([-360, 360]),
  cell: Object.freeze([0.01, 90]),
  first_date: '1997-01-01',
  max_days: null,
  max_cells: null,
});

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

const isRange = (v) => Array.isArray(v) && v.length === 2 && v.every(Number.isFinite) && v[0] < v[1];
const isCount = (v) => Number.isInteger(v) && v > 0;

// A range as /api/health gives it: {"min": lo, "max": hi}, or [lo, hi].
const asRange = (v) =>
  v && typeof v === 'object' && !Array.isArray(v) && 'min' in v && 'max' in v ? [v.min, v.max] : v;

// The limits of a /api/health answer ("limits": {"radius_km": {"min": 0, "max": 800},
// "latitude": {"min": -90, "max": 90}, "longitude": {...}, "cell": {...}, "first_date":
// "1997-01-01", "max_days", "max_cells"}; a range may also be [lo, hi], and the radius be
// named "radius"), member by member: each one that is absent or malformed keeps its default.
export function limitsFromHealth(health) {
  const given = health && typeof health === 'object' ? health.limits : null;
  if (!given || typeof given !== 'object') return DEFAULT_LIMITS;
  const limits = { ...DEFAULT_LIMITS };
  const names = { radius: ['radius_km', 'radius'], latitude: ['latitude'], longitude: ['longitude'], cell: ['cell'] };
  for (const [key, keys] of Object.entries(names)) {
    for (const name of keys) {
      const range = asRange(given[name]);
      if (isRange(range)) {
        limits[key] = Object.freeze([range[0], range[1]]);
        break;
      }
    }
  }
  if (typeof given.first_date === 'string' && DATE.test(given.first_date)) limits.first_date = given.first_date;
  for (const key of ['max_days', 'max_cells']) if (isCount(given[key])) limits[key] = given[key];
  return Object.freeze(limits);
}

function checkNumber(errors, name, text, [lo, hi], what) {
  if (text === '') {
    errors[name] = `${what} is needed`;
    return;
  }
  if (!NUMBER.test(text)) {
    errors[name] = `'${text}' is not a number`;
    return;
  }
  const v = Number(text);
  if (v < lo || v > hi) errors[name] = `${text} is outside ${lo} .. ${hi}`;
}

function checkDate(errors, name, text, what, firstDate) {
  if (text === '') {
    errors[name] = `${what} is needed`;
    return;
  }
  const m = DATE.exec(text);
  if (!m) {
    errors[name] = `'${text}' is not a date YYYY-MM-DD (such as 2011-11-15)`;
    return;
  }
  if (text < firstDate) {
    // The command line's own words for its own first date.
    errors[name] = firstDate === DEFAULT_LIMITS.first_date
      ? `${text} lies before 1997 (the mission began on ${MISSION_START})`
      : `${text} lies before ${firstDate}, the first date the server answers`;
  }
}

// Days from start to stop, both included (dates of the right shape).
function daySpan(start, stop) {
  const day = (t) => Date.UTC(Number(t.slice(0, 4)), Number(t.slice(5, 7)) - 1, Number(t.slice(8, 10)));
  return Math.round((day(stop) - day(start)) / 86400000) + 1;
}

// Rows or columns of a region's grid: the span over the cell, rounded up, where a quotient
// within a billionth of a whole number counts as that number (as the server counts them).
function cellsAcross(span, cell) {
  const q = span / cell;
  const whole = Math.round(q);
  return Math.abs(q - whole) <= 1e-9 * Math.max(1, whole) ? whole : Math.ceil(q);
}

const CLOCK_WINDOW = /^([01]\d|2[0-3]):([0-5]\d)-([01]\d|2[0-3]):([0-5]\d)$/;

// The conditions' shapes: a clock window HH:MM-HH:MM whose ends differ, a sun bound in
// degrees within -90 .. 90, the lower bound below the upper one.
function checkConditions(errors, q) {
  for (const name of ['lmst', 'ut']) {
    const text = q[name] ?? '';
    if (text === '') continue;
    const m = CLOCK_WINDOW.exec(text);
    if (!m) errors[name] = `'${text}' is not a window HH:MM-HH:MM (such as 18:00-06:00)`;
    else if (m[1] === m[3] && m[2] === m[4]) errors[name] = `'${text}' starts where it ends: the window is empty`;
  }
  for (const name of ['sun-above', 'sun-below']) {
    const text = q[name] ?? '';
    if (text !== '') checkNumber(errors, name, text, [-90, 90], 'a bound');
  }
  const above = q['sun-above'] ?? '';
  const below = q['sun-below'] ?? '';
  if (above !== '' && below !== '' && !errors['sun-above'] && !errors['sun-below'] && Number(above) >= Number(below)) {
    errors['sun-below'] = `the sun cannot be above ${above}° and below ${below}° at once`;
  }
}

// A polygon of the URL ("lon,lat lon,lat ..."): its vertices [[lon, lat], ...], or null when
// it is not one.
export function polygonOfText(text) {
  if (typeof text !== 'string' || text.trim() === '') return null;
  const vertices = text.trim().split(/\s+/).map((pair) => pair.split(',').map((v) => (NUMBER.test(v) ? Number(v) : NaN)));
  if (!vertices.every((v) => v.length === 2 && v.every(Number.isFinite))) return null;
  return vertices;
}

export function polygonText(vertices) {
  const round = (v) => String(Math.round(v * 1000) / 1000);
  return vertices.map(([lon, lat]) => `${round(lon)},${round(lat)}`).join(' ');
}

// The GeoJSON Polygon of drawn vertices, its ring closed.
export function polygonGeoJson(vertices) {
  const ring = vertices.map(([lon, lat]) => [lon, lat]);
  ring.push([...ring[0]]);
  return { type: 'Polygon', coordinates: [ring] };
}

// Checks on the shape of the values and on the limits; the server checks everything (real
// calendar dates, for one) and its message wins. Returns {field: message}.
export function checkQuery(q, limits = DEFAULT_LIMITS) {
  const errors = {};
  if (q.mode === 'matchups') return checkMatchups(q, limits);
  checkDate(errors, 'start', q.start, 'a start date', limits.first_date);
  checkDate(errors, 'stop', q.stop, 'a stop date', limits.first_date);
  if (!errors.start && !errors.stop) {
    if (q.start > q.stop) errors.stop = 'the start date follows the stop date';
    else if (limits.max_days !== null && daySpan(q.start, q.stop) > limits.max_days) {
      errors.stop = `the dates ${q.start} .. ${q.stop} span ${daySpan(q.start, q.stop)} days; ` +
        `this server answers at most ${limits.max_days} days in one query`;
    }
  }
  checkNumber(errors, 'radius', q.radius, limits.radius, 'a radius');
  checkConditions(errors, q);
  if (q.mode === 'area') {
    checkNumber(errors, 'cell', q.cell, limits.cell, 'a cell size');
    if (!q.areaText) {
      const vertices = polygonOfText(q.polygon ?? '');
      if (!vertices) errors.polygon = 'draw the area on the map (click its corners, then close it) or upload a GeoJSON file';
      else if (vertices.length < 3) errors.polygon = `the area has ${vertices.length} corner${vertices.length === 1 ? '' : 's'}; it needs at least 3`;
    }
  } else if (q.mode === 'coverage') {
    const [latLo, latHi] = limits.latitude;
    const [lonLo, lonHi] = limits.longitude;
    const parts = q.region.split(',');
    if (q.region === '') errors.region = 'drag a rectangle on the map or type the region';
    else if (parts.length !== 4 || !parts.every((p) => NUMBER.test(p.trim()))) {
      errors.region = `'${q.region}' is not SOUTH,WEST,NORTH,EAST in degrees`;
    } else {
      const [s, w, n, e] = parts.map(Number);
      if (s < latLo || n > latHi || s >= n) errors.region = `south and north must lie within ${latLo} .. ${latHi}, south below north`;
      else if (w < lonLo || e > lonHi || w >= e) errors.region = `west and east must lie within ${lonLo} .. ${lonHi}, west before east`;
    }
    checkNumber(errors, 'cell', q.cell, limits.cell, 'a cell size');
    if (!errors.region && !errors.cell && limits.max_cells !== null) {
      const [s, w, n, e] = parts.map(Number);
      const cell = Number(q.cell);
      const cells = cellsAcross(n - s, cell) * cellsAcross(e - w, cell);
      if (cells > limits.max_cells) {
        errors.region = `the region with --cell ${q.cell} makes ${cells} cells; this server answers at most ${limits.max_cells} in one query`;
      }
    }
  } else {
    checkNumber(errors, 'lat', q.lat, limits.latitude, 'a latitude');
    checkNumber(errors, 'lon', q.lon, limits.longitude, 'a longitude');
  }
  return errors;
}

// The matchups' window of +-MINUTES (0 .. 43200, 30 days, as the command line takes it).
export const WITHIN_RANGE = Object.freeze([0, 43200]);

// Matchups: the records (a file or pasted rows), the window, and a radius when one is given
// (the records' own radius_km needs none); no dates, the records' times say them.
function checkMatchups(q, limits) {
  const errors = {};
  if (!q.observationsText) errors.observations = 'upload an observations CSV (lat, lon, time; name and radius_km optional) or paste its rows';
  checkNumber(errors, 'within', q.within ?? '', WITHIN_RANGE, 'a window in minutes');
  if ((q.radius ?? '') !== '') checkNumber(errors, 'radius', q.radius, limits.radius, 'a radius');
  return errors;
}

// The field a server message concerns: the command-line option it names ("--lat: ...",
// "option '--radius' needs a value", "missing --start, --stop"), or a parameter named
// plainly; the order of the fields is the order of precedence. Messages naming no field
// (a data failure, say) go to the form as a whole: null.
export function fieldOfMessage(message) {
  const text = String(message);
  let best = null;
  let bestAt = Infinity;
  for (const name of FIELDS) {
    const at = text.search(new RegExp(`--${name}\\b`));
    if (at >= 0 && at < bestAt) {
      best = name;
      bestAt = at;
    }
  }
  if (best) return best;
  if (/start date follows the stop date/.test(text)) return 'stop';
  if (/^--area\b/.test(text)) return 'polygon';
  for (const name of PLAIN_FIELDS) {
    if (new RegExp(`(^|[^\\w-])${name}\\b`).test(text)) return name;
  }
  return null;
}

// Every field a message names ("missing --start, --lat" concerns both).
export function fieldsOfMessage(message) {
  const text = String(message);
  const names = FIELDS.filter((name) => new RegExp(`--${name}\\b`).test(text));
  if (names.length) return names;
  const one = fieldOfMessage(text);
  return one ? [one] : [];
}

// The query as URL parameters: the passes query, then band/mode/region/cell/figure (or the
// area's cell and drawn polygon) and the conditions when set.
export function queryParams(q) {
  const p = new URLSearchParams();
  for (const name of ['start', 'stop']) if (q[name] !== '') p.set(name, q[name]);
  if (q.mode !== 'coverage' || q.lat !== '' || q.lon !== '') {
    if (q.lat !== '') p.set('lat', q.lat);
    if (q.lon !== '') p.set('lon', q.lon);
  }
  if (q.radius !== '') p.set('radius', q.radius);
  if (q.band) p.set('band', '1');
  if (q.mode === 'coverage') {
    p.set('mode', 'coverage');
    if (q.region !== '') p.set('region', q.region);
    if (q.cell !== '') p.set('cell', q.cell);
    if (q.figure && q.figure !== FIGURES[0]) p.set('figure', q.figure);
  }
  if (q.mode === 'area') {
    p.set('mode', 'area');
    if (q.cell !== '') p.set('cell', q.cell);
    if (q.polygon) p.set('polygon', q.polygon);
  }
  // Matchups: the window and --all; the records' file stays on the user's machine.
  if (q.mode === 'matchups') {
    p.set('mode', 'matchups');
    if (q.within) p.set('within', q.within);
    if (q.all) p.set('all', '1');
  }
  setConditions(p, q);
  return p;
}

// The conditions set on a query, as parameters of the URL and of the API.
function setConditions(p, q) {
  for (const name of CONDITIONS) if (q[name]) p.set(name, q[name]);
}

const TRUE_WORDS = new Set(['1', 'true', 'yes', 'on', '']);

// The query of a page URL's search part; missing values are empty.
export function queryFromSearch(search) {
  const p = new URLSearchParams(search);
  const text = (name) => (p.get(name) ?? '').trim();
  const band = p.has('band') && TRUE_WORDS.has(text('band').toLowerCase());
  const figure = FIGURES.includes(text('figure')) ? text('figure') : FIGURES[0];
  const q = {
    start: text('start'),
    stop: text('stop'),
    lat: text('lat'),
    lon: text('lon'),
    radius: text('radius'),
    band,
    mode: MODES.includes(text('mode')) ? text('mode') : 'passes',
    region: text('region'),
    cell: text('cell'),
    figure,
    polygon: text('polygon'),
    within: text('within'),
    all: p.has('all') && TRUE_WORDS.has(text('all').toLowerCase()),
  };
  for (const name of CONDITIONS) q[name] = text(name);
  if (q.segment !== '' && !SEGMENTS.includes(q.segment)) q.segment = '';
  return q;
}

// Whether a URL's query is complete enough to be run on opening.
export function isRunnable(q) {
  const base = q.start !== '' && q.stop !== '' && q.radius !== '';
  if (q.mode === 'coverage') return base && q.region !== '' && q.cell !== '';
  if (q.mode === 'area') return base && q.cell !== '' && (polygonOfText(q.polygon)?.length ?? 0) >= 3;
  if (q.mode === 'matchups') return false; // the records are uploaded, not in the link
  return base && q.lat !== '' && q.lon !== '';
}

export function passesUrl(q, format) {
  const p = new URLSearchParams();
  for (const name of ['start', 'stop', 'lat', 'lon', 'radius']) p.set(name, q[name]);
  if (q.band) p.set('band', '1');
  setConditions(p, q);
  if (format && format !== 'json') p.set('format', format);
  return `api/passes?${p}`;
}

export function coverageUrl(q, format) {
  const p = new URLSearchParams();
  for (const name of ['region', 'cell', 'start', 'stop', 'radius']) p.set(name, q[name]);
  setConditions(p, q);
  if (format && format !== 'json') p.set('format', format);
  return `api/coverage?${p}`;
}

// POST the area (GeoJSON) to this URL.
export function areaUrl(q) {
  const p = new URLSearchParams();
  for (const name of ['start', 'stop', 'radius', 'cell']) p.set(name, q[name]);
  setConditions(p, q);
  return `api/area?${p}`;
}

// POST the observations CSV to this URL; `all` asks for the records without a pass too.
export function matchupsUrl(q, format, all = q.all) {
  const p = new URLSearchParams();
  p.set('within', q.within);
  if (q.radius !== '') p.set('radius', q.radius);
  if (all) p.set('all', '1');
  if (format && format !== 'json') p.set('format', format);
  return `api/matchups?${p}`;
}
