// The planner's page: the form, the map (land, tracks and swaths, coverage cells), the passes
// table and the downloads, all driven by the query kept in the page's URL.
import { geoArea, geoCircle, geoEquirectangular, geoGraticule10, geoPath } from 'd3-geo';
import { interpolateViridis } from 'd3-scale-chromatic';
import { pointer, select } from 'd3-selection';
import { zoom as d3zoom, zoomIdentity } from 'd3-zoom';
import { feature } from 'topojson-client';

import { SHIPPED_MODEL, describePass, meridianCrossing, modelFromHealth, passTrack } from './model.js';
import {
  FIELDS,
  FIGURES,
  checkQuery,
  coverageUrl,
  fieldsOfMessage,
  isRunnable,
  passesUrl,
  queryFromSearch,
  queryParams,
} from './query.js';

// ---- Map geometry: plate carree over a 960 x 480 view, centred on a longitude ---------------
// The map is centred on the searched point's longitude (or the region's centre), as the
// planner's SVG map is, so that nothing of interest falls on the map's edge.

const WIDTH = 960;
const HEIGHT = 480;
const PX_PER_DEG = WIDTH / 360;
const projection = geoEquirectangular()
  .scale(WIDTH / (2 * Math.PI))
  .translate([WIDTH / 2, HEIGHT / 2])
  .precision(0.2);
const path = geoPath(projection);
let centreLon = 0;
const X = (lon) => WIDTH / 2 + (lon - centreLon) * PX_PER_DEG;
const Y = (lat) => HEIGHT / 2 - lat * PX_PER_DEG;
const lonOf = (x) => centreLon + (x - WIDTH / 2) / PX_PER_DEG;
const latOf = (y) => (HEIGHT / 2 - y) / PX_PER_DEG;
const fold = (lon) => ((((lon + 180) % 360) + 360) % 360) - 180;
const round = (v, digits) => String(Number(v.toFixed(digits)));

const state = {
  model: SHIPPED_MODEL,
  query: queryFromSearch(''),
  passes: [],
  result: null, // the last passes answer
  coverage: null, // the last coverage answer (GeoJSON)
  sort: { key: null, ascending: true },
  k: 1,
  controller: null,
  hiLand: false,
};

const $ = (id) => document.getElementById(id);
const form = $('query');
const svg = select('#map')
  .attr('data-centre-lon', 0)
  .attr('viewBox', `0 0 ${WIDTH} ${HEIGHT}`)
  .attr('preserveAspectRatio', 'xMidYMid meet');
const view = svg.append('g').attr('class', 'view');
const sphereLayer = view.append('path').attr('class', 'sphere');
const graticuleLayer = view.append('path').attr('class', 'graticule');
const landLayer = view.append('path').attr('class', 'land');
const cellLayer = view.append('g').attr('class', 'cells');
const swathLayer = view.append('g').attr('class', 'swaths');
const trackLayer = view.append('g').attr('class', 'tracks');
const searchLayer = view.append('g').attr('class', 'search');
const regionLayer = view.append('g').attr('class', 'region');
const tooltip = $('tooltip');

// ---- Pan and zoom ----------------------------------------------------------------------------

function onZoom(event) {
  state.k = event.transform.k;
  view.attr('transform', event.transform);
  // Markers keep their size on the screen.
  view.selectAll('circle.crossing').attr('r', 3 / state.k);
  view.selectAll('circle.point').attr('r', 5 / state.k);
  if (state.k >= 4 && !state.hiLand) {
    state.hiLand = true;
    loadLand('data/land-50m.json');
  }
}

const zoom = d3zoom()
  .scaleExtent([1, 64])
  .translateExtent([
    [0, 0],
    [WIDTH, HEIGHT],
  ])
  // In coverage mode a plain drag draws the region; Shift + drag pans.
  .filter((event) => {
    if (event.type === 'wheel' || event.type === 'dblclick') return !event.ctrlKey || event.type === 'wheel';
    if (event.button) return false;
    if (state.query.mode === 'coverage' && event.type !== 'touchstart') return event.shiftKey;
    return true;
  })
  .on('zoom', onZoom);
svg.call(zoom).on('dblclick.zoom', null);

svg.on('keydown', (event) => {
  const step = 40;
  const keys = {
    ArrowLeft: () => zoom.translateBy(svg, step / state.k, 0),
    ArrowRight: () => zoom.translateBy(svg, -step / state.k, 0),
    ArrowUp: () => zoom.translateBy(svg, 0, step / state.k),
    ArrowDown: () => zoom.translateBy(svg, 0, -step / state.k),
    '+': () => zoom.scaleBy(svg, 1.5),
    '=': () => zoom.scaleBy(svg, 1.5),
    '-': () => zoom.scaleBy(svg, 1 / 1.5),
    0: () => zoom.transform(svg, zoomIdentity),
  };
  if (keys[event.key]) {
    keys[event.key]();
    event.preventDefault();
  }
});

// The geographic point under a pointer event, [lon, lat].
function eventLonLat(event) {
  const [px, py] = pointer(event, view.node());
  return [lonOf(px), latOf(py)];
}

async function loadLand(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const topo = await response.json();
    if (state.land && !url.includes('50m')) return; // the finer outlines came first
    state.land = feature(topo, topo.objects.land);
    landLayer.attr('d', path(state.land));
  } catch (error) {
    $('status').textContent = `The land outlines could not be loaded (${error.message}).`;
  }
}

function drawBase() {
  sphereLayer.attr('d', path({ type: 'Sphere' }));
  graticuleLayer.attr('d', path(geoGraticule10()));
  if (state.land) landLayer.attr('d', path(state.land));
}

// Centres the map on a longitude, redrawing what is on it.
function centreOn(lon) {
  const c = Number.isFinite(lon) ? Math.round(fold(lon) * 100) / 100 : 0;
  if (c === centreLon) return;
  centreLon = c;
  svg.attr('data-centre-lon', c);
  projection.rotate([-c, 0]);
  drawBase();
  if (state.passQuery) drawPasses();
  else drawSearch(readForm());
  drawCoverage();
  drawRegion(readForm().region);
}

// ---- The form and the URL --------------------------------------------------------------------

function readForm() {
  const value = (id) => $(id).value.trim();
  return {
    start: value('start'),
    stop: value('stop'),
    lat: value('lat'),
    lon: value('lon'),
    radius: value('radius'),
    band: $('band').checked,
    mode: form.elements.mode.value === 'coverage' ? 'coverage' : 'passes',
    region: value('region').replace(/\s+/g, ''),
    cell: value('cell'),
    figure: $('figure').value,
  };
}

function writeForm(q) {
  for (const id of ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell']) $(id).value = q[id];
  $('band').checked = q.band;
  $('figure').value = q.figure;
  form.elements.mode.value = q.mode;
  applyMode(q.mode);
}

function applyMode(mode) {
  document.body.dataset.mode = mode;
  state.query.mode = mode;
  $('run').textContent = mode === 'coverage' ? 'Map coverage' : 'Find passes';
  $('map-help').textContent =
    mode === 'coverage'
      ? 'Drag a rectangle to choose the region; Shift + drag pans, scroll or + and − zoom.'
      : 'Click to set the point; drag to pan, scroll or + and − zoom; hover over a track for its pass.';
  drawLegend();
}

function keepInUrl(q) {
  const params = queryParams(q).toString();
  history.replaceState(null, '', params ? `?${params}` : location.pathname);
}

function clearErrors() {
  for (const el of document.querySelectorAll('.error')) el.textContent = '';
  for (const name of FIELDS) $(name).removeAttribute('aria-invalid');
}

function showError(field, message) {
  if (field && $(`${field}-error`)) {
    $(`${field}-error`).textContent = message;
    $(field).setAttribute('aria-invalid', 'true');
  } else {
    $('form-error').textContent = message;
  }
}

function showErrors(errors) {
  for (const [field, message] of Object.entries(errors)) showError(field, message);
  const first = FIELDS.find((name) => errors[name]);
  if (first) $(first).focus();
}

// The server's message, next to every field it names (else under the button).
function showServerError(message) {
  const fields = fieldsOfMessage(message).filter((f) => !$(f).closest('[hidden]') && isShown(f));
  if (fields.length === 0) showError(null, message);
  for (const f of fields) showError(f, message);
}

function isShown(id) {
  return $(id).offsetParent !== null;
}

// ---- Requests --------------------------------------------------------------------------------

async function getJson(url, signal) {
  let response;
  try {
    response = await fetch(url, { signal, headers: { Accept: 'application/json' } });
  } catch (error) {
    if (error.name === 'AbortError') throw error;
    throw Object.assign(new Error(`The server did not answer (${error.message}).`), { field: null });
  }
  const text = await response.text();
  let body = null;
  try {
    body = JSON.parse(text);
  } catch {
    body = null;
  }
  if (!response.ok) {
    const message =
      body && typeof body.error === 'string'
        ? body.error
        : `The server answered ${response.status} ${response.statusText}`.trim();
    throw Object.assign(new Error(message), { server: true });
  }
  if (body === null) throw new Error('The server\'s answer is not JSON.');
  return body;
}

async function run(q, { fromDrag = false } = {}) {
  clearErrors();
  const errors = checkQuery(q);
  keepInUrl(q);
  if (Object.keys(errors).length) {
    showErrors(errors);
    return;
  }
  if (state.controller) state.controller.abort();
  const controller = new AbortController();
  state.controller = controller;
  $('status').textContent = 'Searching…';
  document.body.classList.add('busy');
  try {
    if (q.mode === 'coverage') {
      const answer = await getJson(coverageUrl(q, 'geojson'), controller.signal);
      if (!answer || !Array.isArray(answer.features)) throw new Error('The coverage answer holds no features.');
      state.coverage = answer;
      state.coverageQuery = { ...q };
      drawCoverage();
      if (!fromDrag) zoomToRegion(q.region);
      setDownloads(q);
      const cells = answer.features.length;
      $('status').textContent = `${cells} cell${cells === 1 ? '' : 's'} of ${q.cell}° over ${q.region}, ${q.start} to ${q.stop}, radius ${q.radius} km.`;
    } else {
      const answer = await getJson(passesUrl(q, 'json'), controller.signal);
      if (!answer || !Array.isArray(answer.passes)) throw new Error('The answer holds no passes.');
      state.result = answer;
      state.passes = answer.passes;
      state.passQuery = { ...q };
      drawTable();
      drawPasses();
      zoomToPoint(answer);
      setDownloads(q);
      const n = answer.passes.length;
      const where = answer.search === 'band'
        ? `the band 24°–37°N within 5° of ${answer.longitude}°E`
        : `${answer.latitude}°N ${answer.longitude}°E`;
      $('status').textContent = `${n} pass${n === 1 ? '' : 'es'} within ${answer.radius_km} km of ${where}, ${answer.start} to ${answer.stop} (orbits ${answer.first_orbit}–${answer.last_orbit}).`;
    }
    document.body.dataset.ran = q.mode;
  } catch (error) {
    if (error.name === 'AbortError') return;
    $('status').textContent = '';
    if (error.server) showServerError(error.message);
    else showError(null, error.message);
  } finally {
    if (state.controller === controller) {
      state.controller = null;
      document.body.classList.remove('busy');
    }
  }
}

function setDownloads(q) {
  $('downloads').hidden = false;
  if (q.mode === 'coverage') {
    $('download-coverage-csv').href = coverageUrl(q, 'csv');
    $('download-coverage-geojson').href = coverageUrl(q, 'geojson');
  } else {
    $('download-csv').href = passesUrl(q, 'csv');
    $('download-ics').href = passesUrl(q, 'ics');
    $('download-kml').href = passesUrl(q, 'kml');
    $('download-svg').href = passesUrl(q, 'json').replace('api/passes', 'api/map.svg');
  }
}

// ---- The table -------------------------------------------------------------------------------

const COLUMNS = ['orbit', 'range_km', 'segment', 'direction', 'crossing_utc', 'lmst'];

function sortedPasses() {
  const { key, ascending } = state.sort;
  const rows = state.passes.map((pass, index) => ({ pass, index }));
  if (!key) return rows;
  const numeric = key === 'orbit' || key === 'range_km';
  rows.sort((a, b) => {
    const x = a.pass[key] ?? '';
    const y = b.pass[key] ?? '';
    const c = numeric ? x - y : String(x) < String(y) ? -1 : String(x) > String(y) ? 1 : 0;
    return (ascending ? c : -c) || a.index - b.index;
  });
  return rows;
}

function drawTable() {
  const table = $('passes');
  table.hidden = false;
  const tbody = table.tBodies[0];
  tbody.replaceChildren();
  for (const { pass, index } of sortedPasses()) {
    const tr = document.createElement('tr');
    tr.dataset.index = index;
    tr.dataset.orbit = pass.orbit;
    tr.className = pass.segment;
    tr.tabIndex = 0;
    for (const key of COLUMNS) {
      const td = document.createElement('td');
      td.textContent = pass[key] === null || pass[key] === undefined ? '' : String(pass[key]);
      td.dataset.key = key;
      tr.append(td);
    }
    tr.addEventListener('mouseenter', () => highlight(index, true));
    tr.addEventListener('mouseleave', () => highlight(index, false));
    tr.addEventListener('focus', () => highlight(index, true));
    tr.addEventListener('blur', () => highlight(index, false));
    tbody.append(tr);
  }
  // The body holds the passes only; "no passes" is said below it.
  table.tFoot.hidden = state.passes.length !== 0;
  for (const th of table.tHead.rows[0].cells) {
    const sorted = th.dataset.key === state.sort.key;
    th.setAttribute('aria-sort', sorted ? (state.sort.ascending ? 'ascending' : 'descending') : 'none');
  }
}

for (const th of $('passes').tHead.rows[0].cells) {
  th.querySelector('button').addEventListener('click', () => {
    const key = th.dataset.key;
    state.sort = { key, ascending: state.sort.key === key ? !state.sort.ascending : true };
    drawTable();
  });
}

// ---- Tracks on the map -----------------------------------------------------------------------

// A polygon as d3-geo wants it: the smaller of the two areas its ring bounds.
function swathPolygon(samples) {
  const ring = samples.map((s) => s.north).concat(samples.map((s) => s.south).reverse());
  ring.push(ring[0]);
  const polygon = { type: 'Polygon', coordinates: [ring] };
  if (geoArea(polygon) > 2 * Math.PI) ring.reverse();
  return polygon;
}

function passDetails(pass) {
  const q = state.passQuery;
  return describePass(state.model, pass, state.result && state.result.search, Number(q.lat), Number(q.lon));
}

function drawPasses() {
  swathLayer.selectAll('*').remove();
  trackLayer.selectAll('*').remove();
  const q = state.passQuery;
  const lon = Number(q.lon);
  state.passes.forEach((pass, index) => {
    const samples = passTrack(state.model, pass, 1);
    const line = (pick) => ({ type: 'LineString', coordinates: samples.map(pick) });
    swathLayer
      .append('path')
      .attr('class', `swath ${pass.segment}`)
      .attr('data-index', index)
      .attr('d', path(swathPolygon(samples)));
    const g = trackLayer
      .append('g')
      .attr('class', `pass ${pass.segment}`)
      .attr('data-index', index)
      .attr('data-orbit', pass.orbit);
    g.append('title').text(passDetails(pass));
    g.append('path').attr('class', 'edge').attr('d', path(line((s) => s.north)));
    g.append('path').attr('class', 'edge').attr('d', path(line((s) => s.south)));
    g.append('path').attr('class', 'track').attr('d', path(line((s) => s.centre)));
    g.append('path').attr('class', 'hit').attr('d', path(line((s) => s.centre)));
    const at = meridianCrossing(samples, lon);
    if (at) {
      const [x, y] = projection(at);
      g.append('circle').attr('class', 'crossing').attr('cx', x).attr('cy', y).attr('r', 3 / state.k);
    }
    g.on('mouseenter', (event) => {
      highlight(index, true);
      showTooltip(event, passDetails(pass));
    })
      .on('mousemove', (event) => moveTooltip(event))
      .on('mouseleave', () => {
        highlight(index, false);
        tooltip.hidden = true;
      });
  });
  drawSearch(q);
}

function highlight(index, on) {
  view.selectAll(`[data-index="${index}"]`).classed('highlight', on);
  const row = $('passes').querySelector(`tr[data-index="${index}"]`);
  if (row) row.classList.toggle('highlight', on);
}

function showTooltip(event, text) {
  tooltip.textContent = text;
  tooltip.hidden = false;
  moveTooltip(event);
}

function moveTooltip(event) {
  const box = $('map-wrap').getBoundingClientRect();
  const x = Math.min(event.clientX - box.left + 14, box.width - tooltip.offsetWidth - 4);
  tooltip.style.left = `${Math.max(4, x)}px`;
  tooltip.style.top = `${event.clientY - box.top + 14}px`;
}

// The point, and the search circle or the band's box.
function drawSearch(q) {
  searchLayer.selectAll('*').remove();
  const lat = Number(q.lat);
  const lon = Number(q.lon);
  if (q.lat === '' || q.lon === '' || !Number.isFinite(lat) || !Number.isFinite(lon)) return;
  const radius = Number(q.radius);
  if (q.band) {
    rectangles(searchLayer, lon - 5, 24, lon + 5, 37).attr('class', 'circle');
  } else if (Number.isFinite(radius) && radius > 0) {
    const circle = geoCircle()
      .center([lon, lat])
      .radius(radius / state.model.km_per_deg)
      .precision(2);
    searchLayer.append('path').attr('class', 'circle').attr('d', path(circle()));
  }
  const [x, y] = projection([lon, lat]);
  searchLayer.append('circle').attr('class', 'point').attr('cx', x).attr('cy', y).attr('r', 5 / state.k);
}

// Rectangles of longitude and latitude (west < east), folded onto the map and drawn once more
// where they run past 180 degrees.
function rectangles(layer, west, south, east, north) {
  const w = centreLon + fold(west - centreLon);
  const width = east - west;
  const shifts = w + width > centreLon + 180 ? [0, -360] : [0];
  return layer
    .selectAll(null)
    .data(shifts)
    .enter()
    .append('rect')
    .attr('x', (shift) => X(w + shift))
    .attr('y', Y(north))
    .attr('width', width * PX_PER_DEG)
    .attr('height', (north - south) * PX_PER_DEG);
}

// ---- Coverage --------------------------------------------------------------------------------

const FIGURE_WORDS = {
  passes: 'number of passes',
  day_passes: 'passes by day',
  max_gap_h: 'longest gap, hours',
  mean_gap_h: 'mean gap, hours',
};

function figureRange(figure) {
  let lo = Infinity;
  let hi = -Infinity;
  for (const f of state.coverage ? state.coverage.features : []) {
    const v = f.properties ? f.properties[figure] : null;
    if (typeof v === 'number' && Number.isFinite(v)) {
      lo = Math.min(lo, v);
      hi = Math.max(hi, v);
    }
  }
  return lo <= hi ? [lo, hi] : null;
}

function colourOf(v, range) {
  if (typeof v !== 'number' || !Number.isFinite(v) || !range) return null;
  const [lo, hi] = range;
  return interpolateViridis(hi > lo ? (v - lo) / (hi - lo) : 0.5);
}

function drawCoverage() {
  cellLayer.selectAll('*').remove();
  if (!state.coverage) return;
  const figure = $('figure').value;
  const range = figureRange(figure);
  for (const f of state.coverage.features) {
    const ring = f.geometry && f.geometry.coordinates && f.geometry.coordinates[0];
    if (!Array.isArray(ring) || ring.length < 4) continue;
    const lons = ring.map((p) => p[0]);
    const lats = ring.map((p) => p[1]);
    const v = f.properties ? f.properties[figure] : null;
    const fill = colourOf(v, range);
    const title = `${f.properties.lat}°N ${f.properties.lon}°E: ${FIGURES.map((k) => `${k} ${f.properties[k] ?? '–'}`).join(', ')}`;
    rectangles(cellLayer, Math.min(...lons), Math.min(...lats), Math.max(...lons), Math.max(...lats))
      .attr('class', fill ? 'cell' : 'cell empty')
      .attr('fill', fill)
      .append('title')
      .text(title);
  }
  drawLegend();
}

$('figure').addEventListener('change', () => {
  state.query.figure = $('figure').value;
  keepInUrl(readForm());
  drawCoverage();
});

function drawRegion(region) {
  regionLayer.selectAll('*').remove();
  const parts = region.split(',').map(Number);
  if (parts.length !== 4 || parts.some((v) => !Number.isFinite(v))) return;
  const [s, w, n, e] = parts;
  if (!(s < n && w < e)) return;
  rectangles(regionLayer, w, s, e, n).attr('class', 'box');
}

// Dragging the region, in coverage mode.
let dragFrom = null;
svg.on('pointerdown.region', (event) => {
  if (state.query.mode !== 'coverage' || event.button !== 0 || event.shiftKey) return;
  dragFrom = eventLonLat(event);
  svg.node().setPointerCapture(event.pointerId);
  event.preventDefault();
});
svg.on('pointermove.region', (event) => {
  if (!dragFrom) return;
  $('region').value = regionText(dragFrom, eventLonLat(event));
  drawRegion($('region').value);
});
svg.on('pointerup.region', (event) => {
  if (!dragFrom) return;
  const from = dragFrom;
  dragFrom = null;
  const to = eventLonLat(event);
  if (Math.abs(to[0] - from[0]) < 0.05 || Math.abs(to[1] - from[1]) < 0.05) return;
  $('region').value = regionText(from, to);
  drawRegion($('region').value);
  const q = readForm();
  if (q.start && q.stop && q.radius && q.cell) run(q, { fromDrag: true });
  else keepInUrl(q);
});

function regionText(a, b) {
  const clampLat = (v) => Math.max(-90, Math.min(90, v));
  const s = clampLat(Math.min(a[1], b[1]));
  const n = clampLat(Math.max(a[1], b[1]));
  // Longitudes as dragged (the map is centred on centreLon), the west side folded into
  // -180 .. 180 and the east side following it, at most a turn away and within 360.
  const left = Math.max(centreLon - 180, Math.min(a[0], b[0]));
  const right = Math.min(centreLon + 180, Math.max(a[0], b[0]));
  const w = fold(left);
  const e = Math.min(360, w + (right - left));
  return [s, w, n, e].map((v) => round(v, 1)).join(',');
}

// Clicking the point, in passes mode (a drag that panned is no click).
svg.on('click', (event) => {
  if (state.query.mode !== 'passes' || event.defaultPrevented) return;
  const [lon, lat] = eventLonLat(event);
  if (lat < -90 || lat > 90) return;
  $('lat').value = round(lat, 2);
  $('lon').value = round(fold(lon), 2);
  drawSearch(readForm());
});

// ---- The legend ------------------------------------------------------------------------------

function drawLegend() {
  const legend = $('legend');
  if (state.query.mode === 'coverage') {
    const figure = $('figure').value;
    const range = state.coverage ? figureRange(figure) : null;
    const stops = Array.from({ length: 11 }, (_, i) => `${interpolateViridis(i / 10)} ${i * 10}%`).join(', ');
    legend.innerHTML = `
      <h2>${figure}: ${FIGURE_WORDS[figure]}</h2>
      <div class="ramp-row">
        <span class="ramp-end" id="legend-min">${range ? fmt(range[0]) : '–'}</span>
        <span class="ramp" style="background: linear-gradient(to right, ${stops})" role="img" aria-label="viridis colour ramp from low (dark purple) to high (yellow)"></span>
        <span class="ramp-end" id="legend-max">${range ? fmt(range[1]) : '–'}</span>
        <span class="swatch empty-cell" aria-hidden="true"></span> no value (fewer than two passes)
      </div>`;
  } else {
    legend.innerHTML = `
      <h2>Legend</h2>
      <ul>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key ascending" x1="2" y1="6" x2="32" y2="6"/></svg> ascending pass (solid blue)</li>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key descending" x1="2" y1="6" x2="32" y2="6"/></svg> descending pass (dashed orange)</li>
        <li><svg width="34" height="12" aria-hidden="true"><rect class="key-swath" x="2" y="1" width="30" height="10"/></svg> swath to the reported range</li>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key-circle" x1="2" y1="6" x2="32" y2="6"/></svg> search radius (or the band's box)</li>
        <li><svg width="34" height="12" aria-hidden="true"><circle class="key-point" cx="17" cy="6" r="4.5"/></svg> the point</li>
        <li><svg width="34" height="12" aria-hidden="true"><circle class="key-crossing" cx="17" cy="6" r="3"/></svg> where a track crosses the point's meridian, at the listed time</li>
      </ul>`;
  }
}

function fmt(v) {
  return Number.isInteger(v) ? String(v) : v.toFixed(1);
}

// ---- Start -----------------------------------------------------------------------------------

form.addEventListener('submit', (event) => {
  event.preventDefault();
  const q = readForm();
  state.query = q;
  run(q);
});

for (const radio of form.elements.mode) {
  radio.addEventListener('change', () => {
    clearErrors();
    applyMode(form.elements.mode.value);
    keepInUrl(readForm());
  });
}

for (const id of ['lat', 'lon', 'radius']) {
  $(id).addEventListener('change', () => {
    if (state.query.mode === 'passes') drawSearch(readForm());
  });
}
$('band').addEventListener('change', () => drawSearch(readForm()));
$('region').addEventListener('change', () => drawRegion(readForm().region));

// Zooms the view onto the searched point (the band's centre), wide enough for the tracks'
// approach: at least 40 degrees of latitude, or eight radii.
function zoomToPoint(answer) {
  const lat = answer.search === 'band' ? 30.5 : answer.latitude;
  const span = Math.max(40, (8 * answer.radius_km) / state.model.km_per_deg);
  const k = Math.max(1, Math.min(64, 180 / span));
  centreOn(answer.longitude);
  zoom.transform(svg, zoomIdentity.translate(WIDTH / 2, HEIGHT / 2).scale(k).translate(-X(centreLon), -Y(lat)));
}

// Zooms the view onto a region (with a margin), as far as the zoom allows.
function zoomToRegion(region) {
  const [s, w, n, e] = region.split(',').map(Number);
  if (![s, w, n, e].every(Number.isFinite) || !(s < n && w < e)) return;
  centreOn(w + (e - w) / 2);
  const k = Math.max(1, Math.min(64, 0.7 * Math.min(360 / (e - w), 180 / (n - s))));
  const cx = X(centreLon);
  const cy = Y((s + n) / 2);
  zoom.transform(svg, zoomIdentity.translate(WIDTH / 2, HEIGHT / 2).scale(k).translate(-cx, -cy));
}

async function start() {
  const q = queryFromSearch(location.search);
  state.query = q;
  writeForm(q);
  drawSearch(q);
  drawRegion(q.region);
  drawBase();
  if (q.mode === 'coverage') zoomToRegion(q.region);
  else if (q.lon !== '') centreOn(Number(q.lon));
  loadLand('data/land-110m.json');
  try {
    const health = await getJson('api/health');
    state.model = modelFromHealth(health);
    if (health && health.version) $('about').textContent += ` Server version ${health.version}.`;
  } catch {
    state.model = SHIPPED_MODEL;
  }
  if (isRunnable(q)) run(q);
}

start();
