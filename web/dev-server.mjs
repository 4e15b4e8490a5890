// Development server for the page: NOT the product's server (that is `overflights serve`).
// It serves the built page and answers the page's API well enough to work on it:
//   /api/passes    runs the built overflights binary with the query's options
//   /api/map.svg   the same, with --map
//   /api/health    {"status": "ok", "version", "model", "limits"} (the model read from the
//                  data dir; the limits the command line's ranges and this server's own)
//   /api/coverage  a SYNTHETIC revisit grid in the agreed json/geojson/csv shapes (its
//                  figures are made up from the latitude; only the shape is real)
//   POST /api/area the posted GeoJSON area run by the built binary (--area, --stats and
//                  --curve), its passes, figures and curve in the server's one document
//   POST /api/matchups  the posted observations CSV run by the built binary's `matchups`
//                  (within, radius, all, format: json by default, or csv)
// The conditions (segment, lmst, ut, sun-above, sun-below) go to the binary as its options;
// what it says of them and its warnings on standard error come back as the server's
// X-Kova-Conditions and X-Kova-Warning headers.
// Binds to 127.0.0.1 only.
//
// Usage: node dev-server.mjs [--port N] [--www DIR] [--overflights PATH] [--data DIR]
//   defaults: port 8080 (0 picks a free one), www ./dist, the binary and data of
//   ../build/default. Prints "listening on http://127.0.0.1:PORT/" once it listens.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const options = {
  port: 8080,
  www: join(here, 'dist'),
  overflights: join(here, '..', 'build', 'default', 'planner', 'overflights'),
  data: join(here, '..', 'build', 'default', 'data'),
};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; ++i) {
  const m = /^--(port|www|overflights|data)(?:=(.*))?$/.exec(argv[i]);
  if (!m) {
    console.error(`dev-server: unexpected argument '${argv[i]}'`);
    process.exit(2);
  }
  const value = m[2] ?? argv[++i];
  if (value === undefined) {
    console.error(`dev-server: --${m[1]} needs a value`);
    process.exit(2);
  }
  options[m[1]] = m[1] === 'port' ? Number(value) : resolve(value);
}
if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
  console.error('dev-server: --port must be 0 .. 65535');
  process.exit(2);
}

const MAX_DAYS = 3660; // a query over more days is refused (422)
const MAX_CELLS = 20000;
// What /api/health says of the limits: the command line's ranges, and this server's bounds.
const LIMITS = {
  max_days: MAX_DAYS,
  max_cells: MAX_CELLS,
  radius: [0, 800],
  latitude: [-90, 90],
  longitude: [-360, 360],
  cell: [0.01, 90],
  first_date: '1997-01-01',
};
const RUN_TIMEOUT_MS = 30000;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const FORMATS = {
  json: ['application/json; charset=utf-8', null],
  csv: ['text/csv; charset=utf-8', 'overflights.csv'],
  ics: ['text/calendar; charset=utf-8', 'overflights.ics'],
  kml: ['application/vnd.google-earth.kml+xml; charset=utf-8', 'overflights.kml'],
};

function send(res, status, type, body, extra = {}) {
  res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store', ...extra });
  res.end(body);
}
const sendError = (res, status, message) =>
  send(res, status, 'application/json; charset=utf-8', `${JSON.stringify({ error: message })}\n`);

// Runs overflights; resolves {code, stdout, stderr}.
function runOverflights(args) {
  return new Promise((resolveRun) => {
    execFile(
      options.overflights,
      args,
      { cwd: options.data, timeout: RUN_TIMEOUT_MS, maxBuffer: 64 * 1024 * 1024, env: { ...process.env, NDCFILES: options.data } },
      (error, stdout, stderr) => {
        const code = error ? (typeof error.code === 'number' ? error.code : 1) : 0;
        resolveRun({ code, stdout, stderr });
      },
    );
  });
}

// The command line's message: standard error without the program's name and the pointer to
// --help, its lines joined.
const messageOf = (stderr) => stderr.split('\n').map((l) => l.trim()).filter((l) => l !== '' && !l.startsWith("Try 'overflights --help'"))
  .join(' ').replace(/^overflights: /, '') || 'the search failed';

function daysBetween(start, stop) {
  const a = Date.parse(`${start}T00:00:00Z`);
  const b = Date.parse(`${stop}T00:00:00Z`);
  return Number.isFinite(a) && Number.isFinite(b) ? (b - a) / 86400000 + 1 : 0;
}

const CONDITIONS = ['segment', 'lmst', 'ut', 'sun-above', 'sun-below'];
const MAX_BODY = 1024 * 1024; // bytes of a posted area (413 above), as the server's default

// The conditions of a query, as the binary's options.
const conditionArgs = (params) => CONDITIONS.filter((name) => params.has(name)).map((name) => `--${name}=${params.get(name)}`);

// The binary's words on standard error as the server's headers: its warnings and the
// conditions it applied.
function noteHeaders(stderr) {
  const warnings = [];
  let conditions = '';
  for (const line of stderr.split('\n')) {
    const warning = /^overflights: warning: (.*)$/.exec(line);
    const applied = /^overflights: conditions: (.*)$/.exec(line);
    if (warning) warnings.push(warning[1]);
    if (applied) conditions = applied[1];
  }
  const headers = {};
  if (warnings.length) headers['X-Kova-Warning'] = warnings;
  if (conditions) headers['X-Kova-Conditions'] = conditions;
  return headers;
}

function passArgs(params) {
  const args = [];
  for (const name of ['start', 'stop', 'lat', 'lon', 'radius']) {
    if (params.has(name)) args.push(`--${name}=${params.get(name)}`);
  }
  args.push(...conditionArgs(params));
  const band = params.get('band');
  if (band !== null && band !== '' && band !== '0' && band !== 'false') args.push('--band');
  args.push(`--data=${options.data}`);
  return args;
}

async function apiPasses(params, res) {
  const format = params.get('format') ?? 'json';
  if (!FORMATS[format]) return sendError(res, 400, `--format: '${format}' is not one of json, csv, ics, kml`);
  const days = daysBetween(params.get('start'), params.get('stop'));
  if (days > MAX_DAYS) {
    return sendError(res, 422, `the dates ${params.get('start')} .. ${params.get('stop')} span ${days} days; this server answers at most ${MAX_DAYS} days in one query`);
  }
  const run = await runOverflights([...passArgs(params), `--format=${format}`]);
  if (run.code !== 0) return sendError(res, run.code === 2 ? 400 : 500, messageOf(run.stderr));
  const [type, file] = FORMATS[format];
  send(res, 200, type, run.stdout, { ...noteHeaders(run.stderr), ...(file ? { 'Content-Disposition': `attachment; filename="${file}"` } : {}) });
}

// The request's body, at most MAX_BODY bytes; null past it.
function readBody(req) {
  return new Promise((resolveBody, rejectBody) => {
    const chunks = [];
    let size = 0;
    let over = false;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY) over = true;
      else chunks.push(chunk);
    });
    req.on('end', () => resolveBody(over ? null : Buffer.concat(chunks)));
    req.on('error', rejectBody);
  });
}

// The curve's CSV rows as the server's objects.
function curveRows(csv) {
  const [header, ...lines] = csv.split('\n').filter((l) => l !== '');
  const names = header.split(',');
  return lines.map((line) => {
    const fields = line.split(',');
    return Object.fromEntries(names.map((n, k) => [n, ['time_utc', 'segment'].includes(n) ? fields[k] : Number(fields[k])]));
  });
}

async function apiArea(req, params, res) {
  const body = await readBody(req);
  if (body === null) return sendError(res, 413, `the request body is larger than ${MAX_BODY / 1024} KiB, this server's limit`);
  for (const name of params.keys()) {
    if (!['start', 'stop', 'radius', 'cell', ...CONDITIONS].includes(name)) {
      return sendError(res, 400, `unknown parameter '${name}' (known: start, stop, radius, cell, ${CONDITIONS.join(', ')})`);
    }
  }
  const days = daysBetween(params.get('start'), params.get('stop'));
  if (days > MAX_DAYS) {
    return sendError(res, 422, `the dates ${params.get('start')} .. ${params.get('stop')} span ${days} days; this server answers at most ${MAX_DAYS} days in one query`);
  }
  const dir = await mkdtemp(join(tmpdir(), 'kova-dev-'));
  try {
    const areaFile = join(dir, 'area.json');
    const curveFile = join(dir, 'curve.csv');
    await writeFile(areaFile, body);
    const args = [`--area=${areaFile}`, `--data=${options.data}`, '--format=json', ...conditionArgs(params)];
    for (const name of ['start', 'stop', 'radius', 'cell']) if (params.has(name)) args.push(`--${name}=${params.get(name)}`);
    const passes = await runOverflights([...args, `--curve=${curveFile}`]);
    const fix = (message) => message.replace(`--area ${areaFile}`, '--area (the request body)');
    if (passes.code !== 0) return sendError(res, passes.code === 2 ? 400 : 500, fix(messageOf(passes.stderr)));
    const stats = await runOverflights([...args, '--stats']);
    if (stats.code !== 0) return sendError(res, 500, fix(messageOf(stats.stderr)));
    const list = JSON.parse(passes.stdout);
    const conditions = Object.fromEntries(CONDITIONS.filter((n) => params.has(n)).map((n) => {
      const key = { 'sun-above': 'sun_above_deg', 'sun-below': 'sun_below_deg' }[n] ?? n;
      return [key, n.startsWith('sun') ? Number(params.get(n)) : params.get(n)];
    }));
    const answer = { ...list, figures: JSON.parse(stats.stdout), curve: curveRows(await readFile(curveFile, 'utf8')), conditions };
    send(res, 200, 'application/json', `${JSON.stringify(answer)}\n`, noteHeaders(passes.stderr));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

const MATCHUP_FORMATS = {
  json: ['application/json; charset=utf-8', null],
  csv: ['text/csv; charset=utf-8', 'kova-matchups.csv'],
};

async function apiMatchups(req, params, res) {
  const body = await readBody(req);
  if (body === null) return sendError(res, 413, `the request body is larger than ${MAX_BODY / 1024} KiB, this server's limit`);
  for (const name of params.keys()) {
    if (!['within', 'radius', 'all', 'format'].includes(name)) {
      return sendError(res, 400, `unknown parameter '${name}' (known: within, radius, all, format)`);
    }
  }
  const format = params.get('format') ?? 'json';
  if (!MATCHUP_FORMATS[format]) return sendError(res, 400, `--format: '${format}' is not one of csv, json`);
  const dir = await mkdtemp(join(tmpdir(), 'kova-dev-'));
  try {
    const file = join(dir, 'observations.csv');
    await writeFile(file, body);
    const args = ['matchups', `--observations=${file}`, `--data=${options.data}`, `--format=${format}`];
    for (const name of ['within', 'radius']) if (params.has(name)) args.push(`--${name}=${params.get(name)}`);
    const all = params.get('all');
    if (all !== null && !['0', 'false', 'no', 'off'].includes(all)) args.push('--all');
    const run = await runOverflights(args);
    if (run.code !== 0) {
      const message = messageOf(run.stderr).replace(`--observations ${file}`, '--observations (the request body)');
      return sendError(res, run.code === 2 ? 400 : 500, message);
    }
    const [type, name] = MATCHUP_FORMATS[format];
    send(res, 200, type, run.stdout, { ...noteHeaders(run.stderr), ...(name ? { 'Content-Disposition': `attachment; filename="${name}"` } : {}) });
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

async function apiMap(params, res) {
  const dir = await mkdtemp(join(tmpdir(), 'kova-dev-'));
  try {
    const svgFile = join(dir, 'map.svg');
    const run = await runOverflights([...passArgs(params), '--format=csv', `--map=${svgFile}`]);
    if (run.code !== 0) return sendError(res, run.code === 2 ? 400 : 500, messageOf(run.stderr));
    send(res, 200, 'image/svg+xml', await readFile(svgFile));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

async function apiHealth(res) {
  const version = (await runOverflights(['--version'])).stdout.trim();
  const model = {};
  try {
    const keys = ['inclination', 'km_per_deg', 'flattening', 'period', 'precession', 'earth_rate'];
    const lines = (await readFile(join(options.data, 'spa_model_params.dat'), 'latin1')).split(/\r?\n/).slice(6, 12);
    lines.forEach((line, k) => {
      model[keys[k]] = Number(line.slice(55));
    });
  } catch {
    // no model: the page falls back to the shipped one
  }
  send(res, 200, 'application/json; charset=utf-8', `${JSON.stringify({ status: 'ok', version, model, limits: LIMITS })}\n`);
}

const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// A synthetic revisit grid: the shape of the region outputs, figures made up.
function apiCoverage(params, res) {
  const format = params.get('format') ?? 'json';
  if (!['json', 'geojson', 'csv'].includes(format)) {
    return sendError(res, 400, `--format: '${format}' is not one of json, geojson, csv`);
  }
  for (const name of ['start', 'stop']) {
    const v = params.get(name);
    if (v === null) return sendError(res, 400, `missing --${name}`);
    if (!/^\d{4}-\d{2}-\d{2}$/.test(v) || !Number.isFinite(Date.parse(`${v}T00:00:00Z`))) {
      return sendError(res, 400, `--${name}: '${v}' is not a date YYYY-MM-DD (such as 2011-11-15)`);
    }
  }
  const radiusText = params.get('radius') ?? '';
  if (!NUMBER.test(radiusText)) return sendError(res, 400, `--radius: '${radiusText}' is not a number`);
  const regionText = params.get('region') ?? '';
  const region = regionText.split(',');
  if (region.length !== 4 || !region.every((v) => NUMBER.test(v))) {
    return sendError(res, 400, `--region: '${regionText}' is not SOUTH,WEST,NORTH,EAST`);
  }
  const [s, w, n, e] = region.map(Number);
  if (!(s >= -90 && n <= 90 && s < n && w >= -360 && e <= 360 && w < e)) {
    return sendError(res, 400, `--region: ${regionText} is not a region SOUTH < NORTH, WEST < EAST`);
  }
  const cellText = params.get('cell') ?? '';
  const cell = Number(cellText);
  if (!NUMBER.test(cellText) || !(cell > 0)) return sendError(res, 400, `--cell: '${cellText}' is not a positive number`);
  const rows = Math.ceil((n - s) / cell - 1e-9);
  const cols = Math.ceil((e - w) / cell - 1e-9);
  if (rows * cols > MAX_CELLS) {
    return sendError(res, 422, `the region with --cell ${cellText} makes ${rows * cols} cells; this server answers at most ${MAX_CELLS} in one query`);
  }
  const days = daysBetween(params.get('start'), params.get('stop'));
  if (days < 1) return sendError(res, 400, 'the start date follows the stop date');
  const radius = Number(radiusText);
  const cells = [];
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < cols; ++c) {
      const south = s + r * cell;
      const west = w + c * cell;
      const lat = south + cell / 2;
      const lon = west + cell / 2;
      // More passes toward the latitude of the orbit's turn, none beyond its reach.
      const reach = Math.max(0, 1 - Math.abs(Math.abs(lat) - 35) / 45) * (Math.abs(lat) <= 42 ? 1 : 0.15);
      const passes = Math.round(days * (radius / 400) * (0.3 + 1.4 * reach) * (1 + 0.15 * Math.sin(lon / 7)));
      const dayPasses = Math.floor(passes / 2);
      const gap = passes >= 2 ? (days * 24) / passes : null;
      cells.push({
        south, west, north: south + cell, east: west + cell, lat, lon,
        figures: {
          passes,
          ascending: Math.ceil(passes / 2),
          descending: Math.floor(passes / 2),
          day_passes: dayPasses,
          first_utc: passes ? `${params.get('start')}T01:00:00Z` : null,
          last_utc: passes ? `${params.get('stop')}T23:00:00Z` : null,
          max_gap_h: gap === null ? null : Math.round(gap * 2.6 * 1000) / 1000,
          mean_gap_h: gap === null ? null : Math.round(gap * 1000) / 1000,
          median_gap_h: gap === null ? null : Math.round(gap * 0.8 * 1000) / 1000,
        },
      });
    }
  }
  const headers = { 'X-Synthetic-Coverage': 'made up by the dev server' };
  if (format === 'csv') {
    const keys = ['passes', 'ascending', 'descending', 'day_passes', 'first_utc', 'last_utc', 'max_gap_h', 'mean_gap_h', 'median_gap_h'];
    const lines = [`lat,lon,${keys.join(',')}`].concat(cells.map((x) => [x.lat, x.lon, ...keys.map((k) => x.figures[k] ?? '')].join(',')));
    return send(res, 200, 'text/csv; charset=utf-8', `${lines.join('\r\n')}\r\n`, { ...headers, 'Content-Disposition': 'attachment; filename="coverage.csv"' });
  }
  if (format === 'geojson') {
    const body = {
      type: 'FeatureCollection',
      features: cells.map((x) => ({
        type: 'Feature',
        geometry: { type: 'Polygon', coordinates: [[[x.west, x.south], [x.east, x.south], [x.east, x.north], [x.west, x.north], [x.west, x.south]]] },
        properties: { lat: x.lat, lon: x.lon, ...x.figures },
      })),
    };
    return send(res, 200, 'application/geo+json; charset=utf-8', `${JSON.stringify(body)}\n`, headers);
  }
  const body = {
    search: 'region', start: params.get('start'), stop: params.get('stop'), radius_km: radius,
    region: [s, w, n, e], cell_deg: cell, cells: cells.map((x) => ({ lat: x.lat, lon: x.lon, ...x.figures })),
  };
  return send(res, 200, 'application/json; charset=utf-8', `${JSON.stringify(body)}\n`, headers);
}

// The page's own files, nothing outside the www directory.
async function serveFile(pathname, res) {
  let rel;
  try {
    rel = decodeURIComponent(pathname);
  } catch {
    return send(res, 400, 'text/plain; charset=utf-8', 'bad path\n');
  }
  if (rel.includes('\0')) return send(res, 400, 'text/plain; charset=utf-8', 'bad path\n');
  if (rel.endsWith('/')) rel += 'index.html';
  const root = resolve(options.www);
  const file = normalize(join(root, rel));
  if (file !== root && !file.startsWith(root + sep)) return send(res, 404, 'text/plain; charset=utf-8', 'not found\n');
  try {
    if (!(await stat(file)).isFile()) throw new Error('not a file');
    send(res, 200, TYPES[extname(file)] ?? 'application/octet-stream', await readFile(file));
  } catch {
    send(res, 404, 'text/plain; charset=utf-8', 'not found\n');
  }
}

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/api/area') {
      if (req.method !== 'POST') return sendError(res, 405, 'POST the area as GeoJSON, the request\'s body, to /api/area');
      return await apiArea(req, url.searchParams, res);
    }
    if (url.pathname === '/api/matchups') {
      if (req.method !== 'POST') return sendError(res, 405, 'POST the observations CSV as the request\'s body to /api/matchups');
      return await apiMatchups(req, url.searchParams, res);
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') return sendError(res, 405, 'only GET is served here');
    switch (url.pathname) {
      case '/api/passes': return await apiPasses(url.searchParams, res);
      case '/api/map.svg': return await apiMap(url.searchParams, res);
      case '/api/health': return await apiHealth(res);
      case '/api/coverage': return apiCoverage(url.searchParams, res);
      default:
        if (url.pathname.startsWith('/api/')) return sendError(res, 404, `no such path ${url.pathname}`);
        return await serveFile(url.pathname, res);
    }
  } catch (error) {
    if (!res.headersSent) sendError(res, 500, String(error && error.message));
    else res.end();
  }
});
server.listen(options.port, '127.0.0.1', () => {
  console.log(`listening on http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
