// The planner's page: the form, the map (land, tracks and swaths, coverage cells), the passes
// table and the downloads, all driven by the query kept in the page's URL. This module wires
// them together and runs the queries; each part lives in its own module:
//   map.js       the map's geometry, layers, land and coastlines, pan and zoom
//   tracks.js    the passes' tracks and swaths, the point and its circle
//   coverage.js  the coverage cells, the region and its dragging
//   legend.js    the legend
//   table.js     the passes table
//   form.js      the form, its ranges and its errors
//   url.js       the query kept in the URL
//   api.js       the server's answers and what /api/health says (model, limits)
//   format.js    coordinates in the hemisphere form
//   query.js     the query's checks and URLs; model.js the ground-track model
import { serverSettings, getJson } from './api.js';
import { clearCoverage, drawCoverage, drawCoverageLegend, drawRegion, dragRegions } from './coverage.js';
import { lonText, pointText, regionText } from './format.js';
import { clearErrors, readForm, showError, showErrors, showLimits, showPoint, showServerError, writeForm } from './form.js';
import { drawLegend } from './legend.js';
import { centreOn, drawBase, eventLonLat, fold, loadLand, onRecentre, round, svg, zoomToPoint, zoomToRegion } from './map.js';
import { checkQuery, coverageUrl, isRunnable, passesUrl } from './query.js';
import { $, state } from './state.js';
import { clearTable, drawTable, sortOnHeadings } from './table.js';
import { clearPasses, drawPasses, drawSearch } from './tracks.js';
import { keepInUrl, queryOfUrl } from './url.js';

const form = $('query');

onRecentre(() => {
  if (state.passQuery) drawPasses();
  else drawSearch(readForm());
  drawCoverage();
  drawRegion(readForm().region);
});

function applyMode(mode) {
  document.body.dataset.mode = mode;
  state.query.mode = mode;
  $('run').textContent = mode === 'coverage' ? 'Map coverage' : 'Find passes';
  $('map-help').textContent =
    mode === 'coverage'
      ? 'Drag a rectangle to choose the region; Shift + drag pans, scroll or + and − zoom.'
      : 'Click to set the point; drag to pan, scroll or + and − zoom; hover over a track for its pass.';
  if (mode === 'coverage') drawCoverageLegend();
  else drawLegend('passes');
  showDownloads(mode);
}

// The downloads of the mode's answer, when there is one.
function showDownloads(mode) {
  $('downloads').hidden = !(mode === 'coverage' ? state.coverage : state.result);
}

function setDownloads(q) {
  if (q.mode === 'coverage') {
    $('download-coverage-csv').href = coverageUrl(q, 'csv');
    $('download-coverage-geojson').href = coverageUrl(q, 'geojson');
  } else {
    $('download-csv').href = passesUrl(q, 'csv');
    $('download-ics').href = passesUrl(q, 'ics');
    $('download-kml').href = passesUrl(q, 'kml');
    $('download-svg').href = passesUrl(q, 'json').replace('api/passes', 'api/map.svg');
  }
  showDownloads(q.mode);
}

// A refused or failed query leaves no answer of its mode on the page: not the previous one's
// table, tracks or cells beside its error.
function clearAnswer(q) {
  if (q.mode === 'coverage') {
    clearCoverage();
  } else {
    state.passes = [];
    state.result = null;
    state.passQuery = null;
    clearTable();
    clearPasses();
    drawSearch(q);
  }
  $('status').textContent = '';
  showDownloads(q.mode);
}

async function run(q, { fromDrag = false } = {}) {
  clearErrors();
  const errors = checkQuery(q, state.limits);
  keepInUrl(q);
  if (Object.keys(errors).length) {
    if (state.controller) state.controller.abort();
    clearAnswer(q);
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
      const region = regionText(q.region.split(',').map(Number));
      $('status').textContent = `${cells} cell${cells === 1 ? '' : 's'} of ${q.cell}° over ${region}, ${q.start} to ${q.stop}, radius ${q.radius} km.`;
    } else {
      const answer = await getJson(passesUrl(q, 'json'), controller.signal);
      if (!answer || !Array.isArray(answer.passes)) throw new Error('The answer holds no passes.');
      state.result = answer;
      state.passes = answer.passes;
      state.passQuery = { ...q };
      drawTable();
      drawPasses();
      zoomToPoint(answer.search === 'band' ? 30.5 : answer.latitude, answer.longitude, answer.radius_km);
      setDownloads(q);
      const n = answer.passes.length;
      const where = answer.search === 'band'
        ? `the band 24°N–37°N within 5° of ${lonText(answer.longitude)}`
        : pointText(answer.latitude, answer.longitude);
      $('status').textContent = `${n} pass${n === 1 ? '' : 'es'} within ${answer.radius_km} km of ${where}, ${answer.start} to ${answer.stop} (orbits ${answer.first_orbit}–${answer.last_orbit}).`;
    }
    document.body.dataset.ran = q.mode;
  } catch (error) {
    if (error.name === 'AbortError') return;
    clearAnswer(q);
    if (error.server) showServerError(error.message);
    else showError(null, error.message);
  } finally {
    if (state.controller === controller) {
      state.controller = null;
      document.body.classList.remove('busy');
    }
  }
}

// ---- Events ----------------------------------------------------------------------------------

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
for (const id of ['lat', 'lon']) $(id).addEventListener('input', showPoint);
$('band').addEventListener('change', () => drawSearch(readForm()));
$('region').addEventListener('change', () => drawRegion(readForm().region));
$('figure').addEventListener('change', () => {
  state.query.figure = $('figure').value;
  keepInUrl(readForm());
  drawCoverage();
});

// Clicking the point, in passes mode (a drag that panned is no click).
svg.on('click', (event) => {
  if (state.query.mode !== 'passes' || event.defaultPrevented) return;
  const [lon, lat] = eventLonLat(event);
  if (lat < -90 || lat > 90) return;
  $('lat').value = round(lat, 2);
  $('lon').value = round(fold(lon), 2);
  showPoint();
  drawSearch(readForm());
});

// A dragged region runs at once when the rest of the query is there.
dragRegions(() => {
  const q = readForm();
  if (q.start && q.stop && q.radius && q.cell) run(q, { fromDrag: true });
  else keepInUrl(q);
});

sortOnHeadings();

// ---- Start -----------------------------------------------------------------------------------

async function start() {
  const q = queryOfUrl();
  state.query = q;
  writeForm(q);
  applyMode(q.mode);
  drawSearch(q);
  drawRegion(q.region);
  drawBase();
  if (q.mode === 'coverage') zoomToRegion(q.region);
  else if (q.lon !== '') centreOn(Number(q.lon));
  loadLand('data/land-110m.json');
  const settings = await serverSettings();
  state.model = settings.model;
  state.limits = settings.limits;
  showLimits(state.limits);
  if (settings.version) $('about').textContent += ` Server version ${settings.version}.`;
  if (isRunnable(q)) run(q);
}

start();
