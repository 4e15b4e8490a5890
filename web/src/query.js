// The page's query: reading it from the form and the URL, the checks that mirror the command
// line's ranges, the API's URLs, and which field a server message concerns.

export const FIGURES = ['passes', 'day_passes', 'max_gap_h', 'mean_gap_h'];

// Fields of the form, by the name they have in the URL and the API.
export const FIELDS = ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell'];

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

function checkNumber(errors, name, text, lo, hi, what) {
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

function checkDate(errors, name, text, what) {
  if (text === '') {
    errors[name] = `${what} is needed`;
    return;
  }
  const m = DATE.exec(text);
  if (!m) {
    errors[name] = `'${text}' is not a date YYYY-MM-DD (such as 2011-11-15)`;
    return;
  }
  if (Number(m[1]) < 1997) errors[name] = `${text} lies before 1997 (the mission began on 1997-12-07)`;
}

// Checks on the shape of the values only; the server checks everything (real calendar
// dates, for one) and its message wins. Returns {field: message}.
export function checkQuery(q) {
  const errors = {};
  checkDate(errors, 'start', q.start, 'a start date');
  checkDate(errors, 'stop', q.stop, 'a stop date');
  if (!errors.start && !errors.stop && q.start > q.stop) errors.stop = 'the start date follows the stop date';
  checkNumber(errors, 'radius', q.radius, 0, 800, 'a radius');
  if (q.mode === 'coverage') {
    const parts = q.region.split(',');
    if (q.region === '') errors.region = 'drag a rectangle on the map or type the region';
    else if (parts.length !== 4 || !parts.every((p) => NUMBER.test(p.trim()))) {
      errors.region = `'${q.region}' is not SOUTH,WEST,NORTH,EAST in degrees`;
    } else {
      const [s, w, n, e] = parts.map(Number);
      if (s < -90 || n > 90 || s >= n) errors.region = 'south and north must lie within -90 .. 90, south below north';
      else if (w < -360 || e > 360 || w >= e) errors.region = 'west and east must lie within -360 .. 360, west before east';
    }
    checkNumber(errors, 'cell', q.cell, 0.01, 90, 'a cell size');
  } else {
    checkNumber(errors, 'lat', q.lat, -90, 90, 'a latitude');
    checkNumber(errors, 'lon', q.lon, -360, 360, 'a longitude');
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
