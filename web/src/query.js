// The page's query: reading it from the form and the URL, the checks that mirror the command
// line's ranges (with the limits the server names in /api/health), the API's URLs, and which
// field a server message concerns.

export const FIGURES = ['passes', 'day_passes', 'max_gap_h', 'mean_gap_h'];

// Fields of the form, by the name they have in the URL and the API.
export const FIELDS = ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell'];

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

// Checks on the shape of the values and on the limits; the server checks everything (real
// calendar dates, for one) and its message wins. Returns {field: message}.
export function checkQuery(q, limits = DEFAULT_LIMITS) {
  const errors = {};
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
  if (q.mode === 'coverage') {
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
  for (const name of FIELDS) {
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

// The query as URL parameters: the passes query, then band/mode/region/cell/figure when set.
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
  return p;
}

const TRUE_WORDS = new Set(['1', 'true', 'yes', 'on', '']);

// The query of a page URL's search part; missing values are empty.
export function queryFromSearch(search) {
  const p = new URLSearchParams(search);
  const text = (name) => (p.get(name) ?? '').trim();
  const band = p.has('band') && TRUE_WORDS.has(text('band').toLowerCase());
  const figure = FIGURES.includes(text('figure')) ? text('figure') : FIGURES[0];
  return {
    start: text('start'),
    stop: text('stop'),
    lat: text('lat'),
    lon: text('lon'),
    radius: text('radius'),
    band,
    mode: text('mode') === 'coverage' ? 'coverage' : 'passes',
    region: text('region'),
    cell: text('cell'),
    figure,
  };
}

// Whether a URL's query is complete enough to be run on opening.
export function isRunnable(q) {
  const base = q.start !== '' && q.stop !== '' && q.radius !== '';
  if (q.mode === 'coverage') return base && q.region !== '' && q.cell !== '';
  return base && q.lat !== '' && q.lon !== '';
}

export function passesUrl(q, format) {
  const p = new URLSearchParams();
  for (const name of ['start', 'stop', 'lat', 'lon', 'radius']) p.set(name, q[name]);
  if (q.band) p.set('band', '1');
  if (format && format !== 'json') p.set('format', format);
  return `api/passes?${p}`;
}

export function coverageUrl(q, format) {
  const p = new URLSearchParams();
  for (const name of ['region', 'cell', 'start', 'stop', 'radius']) p.set(name, q[name]);
  if (format && format !== 'json') p.set('format', format);
  return `api/coverage?${p}`;
}
