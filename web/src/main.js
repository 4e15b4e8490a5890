// The planner's page: the form, the map (land, tracks and swaths, coverage cells), the passes
// table and the downloads, all driven by the query kept in the page's URL. This module wires
// them together and runs the queries; each part lives in its own module:
//   map.js       the map's geometry, layers, land and coastlines, pan and zoom
//   tracks.js    the passes' tracks and swaths, the point and its circle
//   coverage.js  the coverage cells, the region and its dragging
//   area.js      the area drawn or uploaded, its passes table and its curve
//   matchups.js  the ground records' pairs with passes: their table, records and tracks
//   csv.js       the server's CSV read into rows, the matchups table read into records
//   legend.js    the legend
//   table.js     the passes table
//   form.js      the form, its ranges and its errors
//   url.js       the query kept in the URL
//   api.js       the server's answers and what /api/health says (model, limits)
//   format.js    coordinates in the hemisphere form
//   query.js     the query's checks and URLs; model.js the ground-track model
import { areaBox, addCorner, clearArea, clearAreaAnswer, drawArea, drawAreaTable, drawCurve, ringsOfGeoJson } from './area.js';
import { fetchAnswer, serverSettings } from './api.js';
import { matchupsOfCsv } from './csv.js';
import { clearMatchups, downloadMatchups, drawMatchupTable, drawMatchups, matchupsStatus, zoomToRecords } from './matchups.js';
import { clearCoverage, drawCoverage, drawCoverageLegend, drawRegion, dragRegions } from './coverage.js';
import { lonText, pointText, regionText } from './format.js';
import { clearErrors, readForm, showError, showErrors, showLimits, showPoint, showServerError, writeForm } from './form.js';
import { drawLegend } from './legend.js';
import { PX_PER_DEG, centreOn, drawBase, eventLonLat, fold, loadLand, onRecentre, round, svg, zoomToPoint, zoomToRegion } from './map.js';
import { areaUrl, checkQuery, coverageUrl, isRunnable, matchupsUrl, passesUrl, polygonGeoJson, polygonOfText } from './query.js';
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
  drawArea();
  drawMatchups();
});

const RUN_LABELS = { passes: 'Find passes', coverage: 'Map coverage', area: 'Find passes over the area', matchups: 'Find matchups' };
const MAP_HELP = {
  passes: 'Click to set the point; drag to pan, scroll or + and − zoom; hover over a track for its pass.',
  coverage: 'Drag a rectangle to choose the region; Shift + drag pans, scroll or + and − zoom.',
  area: 'Click to add the area\'s corners, and on its first corner (or "Close the polygon") to close it; drag to pan, scroll or + and − zoom.',
  matchups: 'Drag to pan, scroll or + and − zoom; hover over a record or a track for its pair.',
};

function applyMode(mode) {
  document.body.dataset.mode = mode;
  state.query.mode = mode;
  $('run').textContent = RUN_LABELS[mode];
  $('map-help').textContent = MAP_HELP[mode];
  if (mode === 'coverage') drawCoverageLegend();
  else if (mode === 'area') drawLegend('area');
  else if (mode === 'matchups') drawLegend('matchups');
  else drawLegend('passes');
  showDownloads(mode);
}

// The downloads of the mode's answer, when there is one.
function showDownloads(mode) {
  const answers = { coverage: state.coverage, area: null, matchups: state.matchups };
  $('downloads').hidden = !(mode in answers ? answers[mode] : state.result);
  $('area-results').hidden = !(mode === 'area' && state.area);
  $('matchup-results').hidden = !(mode === 'matchups' && state.matchups);
}

// What the server says beside its answer: the conditions it applied and its warnings.
function showNotes({ conditions = '', warnings = '' } = {}) {
  $('conditions-note').textContent = conditions ? `Conditions applied: ${conditions}.` : '';
  $('conditions-note').hidden = !conditions;
  $('warnings').textContent = warnings ? `Warning: ${warnings}` : '';
  $('warnings').hidden = !warnings;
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
  showNotes();
  if (q.mode === 'coverage') {
    clearCoverage();
  } else if (q.mode === 'area') {
    clearAreaAnswer();
  } else if (q.mode === 'matchups') {
    clearMatchups();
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
    if (q.mode === 'matchups') {
      // Asked with --all whatever the form says, so that the map shows every record; the
      // table leaves out the records without a pass when --all is off.
      const body = q.observationsText;
      const reply = await fetchAnswer(matchupsUrl(q, 'csv', true), { signal: controller.signal, body, type: 'text/csv', text: true });
      state.matchups = matchupsOfCsv(reply.body);
      state.matchupsQuery = { q: { ...q }, body };
      showNotes(reply);
      drawMatchupTable(q.all);
      zoomToRecords();
      drawMatchups(); // after the zoom: the labels are laid out at its scale
      showDownloads(q.mode);
      $('status').textContent = matchupsStatus(q);
    } else if (q.mode === 'area') {
      const body = q.areaText || JSON.stringify(polygonGeoJson(polygonOfText(q.polygon)));
      const reply = await fetchAnswer(areaUrl(q), { signal: controller.signal, body });
      const answer = reply.body;
      if (!answer || !Array.isArray(answer.passes) || !Array.isArray(answer.curve)) throw new Error('The area answer holds no passes.');
      state.area = answer;
      state.areaQuery = { ...q };
      showNotes(reply);
      if (!q.areaText) state.areaClosed = true; // the corners searched are the area's
      drawArea();
      if (areaBox()) zoomToRegion(areaBox());
      drawAreaTable(answer);
      drawCurve(answer, q);
      showDownloads(q.mode);
      const n = answer.passes.length;
      const f = answer.figures || {};
      const full = typeof f.time_to_full_h === 'number'
        ? `all of it seen ${f.time_to_full_h.toFixed(1)} h after the start`
        : 'not all of it seen within the dates';
      $('status').textContent = `${n} pass${n === 1 ? '' : 'es'} over the area (${answer.cells} cell${answer.cells === 1 ? '' : 's'} of ${q.cell}°), ${q.start} to ${q.stop}, radius ${q.radius} km: ${(answer.fraction_seen * 100).toFixed(1)}% of it seen, ${full}.`;
    } else if (q.mode === 'coverage') {
      const reply = await fetchAnswer(coverageUrl(q, 'geojson'), { signal: controller.signal });
      const answer = reply.body;
      showNotes(reply);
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
      const reply = await fetchAnswer(passesUrl(q, 'json'), { signal: controller.signal });
      const answer = reply.body;
      if (!answer || !Array.isArray(answer.passes)) throw new Error('The answer holds no passes.');
      showNotes(reply);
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
    if (form.elements.mode.value === 'area') {
      const box = areaBox();
      if (box) zoomToRegion(box);
    } else if (form.elements.mode.value === 'matchups') {
      zoomToRecords();
    }
  });
}

// ---- The matchups ----------------------------------------------------------------------------

// An uploaded observations file stands for the records until rows are pasted; it runs at
// once when the window is given.
$('observations-file').addEventListener('change', async () => {
  const file = $('observations-file').files[0];
  if (!file) return;
  clearErrors();
  state.observations = { name: file.name, text: await file.text() };
  $('observations').value = '';
  $('observations-file-name').textContent = `The records of ${file.name}.`;
  const q = readForm();
  state.query = q;
  if (q.within !== '') run(q);
  else keepInUrl(q);
});

$('observations').addEventListener('input', () => {
  if ($('observations').value.trim() === '' || !state.observations) return;
  state.observations = null;
  $('observations-file').value = '';
  $('observations-file-name').textContent = '';
});

// --all shows or hides the records without a pass; the answer holds them already.
$('all').addEventListener('change', () => {
  const q = readForm();
  keepInUrl(q);
  if (state.matchups && state.matchupsQuery) {
    state.matchupsQuery.q.all = q.all;
    drawMatchupTable(q.all);
  }
});

for (const format of ['csv', 'json']) {
  $(`download-matchups-${format}`).addEventListener('click', async (event) => {
    event.preventDefault();
    try {
      await downloadMatchups(format);
    } catch (error) {
      if (error.server) showServerError(error.message);
      else showError(null, error.message);
    }
  });
}

// ---- The area --------------------------------------------------------------------------------

// Runs the area's query when the rest of it is there; else keeps it in the URL.
function runArea() {
  const q = readForm();
  state.query = q;
  if (q.start && q.stop && q.radius && q.cell) run(q);
  else keepInUrl(q);
}

$('area-close').addEventListener('click', () => {
  const corners = polygonOfText($('polygon').value);
  clearErrors();
  if (!corners || corners.length < 3) {
    showError('polygon', 'click at least 3 corners on the map before closing the polygon');
    return;
  }
  state.areaClosed = true;
  drawArea();
  runArea();
});

$('area-clear').addEventListener('click', () => {
  clearArea();
  clearErrors();
  clearAnswer(readForm());
  keepInUrl(readForm());
});

$('polygon').addEventListener('change', () => {
  state.upload = null;
  state.areaClosed = (polygonOfText($('polygon').value)?.length ?? 0) >= 3;
  drawArea();
});

$('area-file').addEventListener('change', async () => {
  const file = $('area-file').files[0];
  if (!file) return;
  clearErrors();
  const text = await file.text();
  let rings = null;
  try {
    rings = ringsOfGeoJson(JSON.parse(text));
  } catch {
    rings = null; // the server says what is wrong with it
  }
  $('polygon').value = '';
  state.areaClosed = false;
  state.upload = { name: file.name, text, rings };
  $('area-file-name').textContent = `The area of ${file.name}.`;
  drawArea();
  const box = areaBox();
  if (box) zoomToRegion(box);
  runArea();
});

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
  if (event.defaultPrevented) return;
  const mode = form.elements.mode.value;
  if (mode === 'area') {
    const [lon, lat] = eventLonLat(event);
    if (lat < -90 || lat > 90) return;
    const closed = addCorner(lon, lat, PX_PER_DEG * state.k * (svg.node().getBoundingClientRect().width / 960));
    if (closed) runArea();
    else keepInUrl(readForm());
    return;
  }
  if (state.query.mode !== 'passes') return;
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
  state.areaClosed = (polygonOfText(q.polygon)?.length ?? 0) >= 3;
  drawArea();
  if (q.mode === 'coverage') zoomToRegion(q.region);
  else if (q.mode === 'area' && areaBox()) zoomToRegion(areaBox());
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
