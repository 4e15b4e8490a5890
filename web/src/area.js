// Area mode: the area drawn by clicks on the map (or uploaded as GeoJSON), its passes as a
// table and the curve of the fraction of it seen at least once.
import { X, Y, fold, layers, mapCentre, round } from './map.js';
import { polygonOfText, polygonText } from './query.js';
import { $, state } from './state.js';

const SVG = 'http://www.w3.org/2000/svg';

// The rings of a GeoJSON area (a Polygon, a MultiPolygon, a Feature or a FeatureCollection of
// them), each [[lon, lat], ...], for drawing; null when it holds none. The server reads the
// file itself and says what is wrong with it.
export function ringsOfGeoJson(g) {
  const rings = [];
  const positions = (ring) => Array.isArray(ring) && ring.every((p) => Array.isArray(p) && p.length >= 2 && p.slice(0, 2).every(Number.isFinite));
  const visit = (o) => {
    if (!o || typeof o !== 'object') return;
    if (o.type === 'FeatureCollection' && Array.isArray(o.features)) o.features.forEach(visit);
    else if (o.type === 'Feature') visit(o.geometry);
    else if (o.type === 'Polygon' && Array.isArray(o.coordinates)) rings.push(...o.coordinates.filter(positions));
    else if (o.type === 'MultiPolygon' && Array.isArray(o.coordinates)) {
      for (const polygon of o.coordinates) if (Array.isArray(polygon)) rings.push(...polygon.filter(positions));
    }
  };
  visit(g);
  return rings.length ? rings.map((ring) => ring.map((p) => [p[0], p[1]])) : null;
}

// A ring's longitudes made contiguous and brought next to the map's centre, so that a ring
// across 180 degrees is drawn whole.
function unwrapped(ring) {
  let previous = mapCentre();
  return ring.map(([lon, lat]) => {
    const near = previous + fold(lon - previous);
    previous = near;
    return [near, lat];
  });
}

function ringPath(ring, close) {
  const points = unwrapped(ring).map(([lon, lat]) => `${X(lon).toFixed(2)},${Y(lat).toFixed(2)}`);
  return `M${points.join('L')}${close ? 'Z' : ''}`;
}

// The rings shown: the drawn corners, else the uploaded file's.
export function areaRings() {
  const corners = polygonOfText($('polygon').value);
  if (corners) return { rings: [corners], drawn: true };
  if (state.upload && state.upload.rings) return { rings: state.upload.rings, drawn: false };
  return { rings: [], drawn: true };
}

export function drawArea() {
  layers.area.selectAll('*').remove();
  const { rings, drawn } = areaRings();
  if (rings.length === 0) return;
  const g = layers.area.node();
  if (!drawn || state.areaClosed) {
    const shape = document.createElementNS(SVG, 'path');
    shape.setAttribute('class', 'shape');
    shape.setAttribute('fill-rule', 'evenodd');
    shape.setAttribute('d', rings.map((ring) => ringPath(ring, true)).join(''));
    g.append(shape);
  } else {
    const outline = document.createElementNS(SVG, 'path');
    outline.setAttribute('class', 'outline');
    outline.setAttribute('d', ringPath(rings[0], false));
    g.append(outline);
  }
  if (drawn) {
    for (const [lon, lat] of unwrapped(rings[0])) {
      const corner = document.createElementNS(SVG, 'circle');
      corner.setAttribute('class', 'corner');
      corner.setAttribute('cx', X(lon));
      corner.setAttribute('cy', Y(lat));
      corner.setAttribute('r', 4 / state.k);
      g.append(corner);
    }
  }
}

// A click on the map in area mode: a new corner, or the polygon closed when the click falls
// on its first corner. Returns true when the polygon is closed by it.
export function addCorner(lon, lat, pixelsPerDegree) {
  if (state.areaClosed) clearArea();
  state.upload = null;
  $('area-file-name').textContent = '';
  const corners = polygonOfText($('polygon').value) || [];
  if (corners.length >= 3) {
    const [lon0, lat0] = corners[0];
    const dx = fold(lon - lon0) * pixelsPerDegree;
    const dy = (lat - lat0) * pixelsPerDegree;
    if (Math.hypot(dx, dy) < 8) {
      state.areaClosed = true;
      drawArea();
      return true;
    }
  }
  // Contiguous with the previous corner: an area drawn across 180 degrees stays one.
  const previous = corners.length ? corners[corners.length - 1][0] : lon;
  corners.push([Number(round(previous + fold(lon - previous), 3)), Number(round(lat, 3))]);
  $('polygon').value = polygonText(corners);
  drawArea();
  return false;
}

export function clearArea() {
  $('polygon').value = '';
  state.areaClosed = false;
  state.upload = null;
  $('area-file').value = '';
  $('area-file-name').textContent = '';
  drawArea();
}

// The bounding box of the area shown, "S,W,N,E" (for zoomToRegion), or '' for none.
export function areaBox() {
  const { rings } = areaRings();
  const points = rings.flatMap(unwrapped);
  if (points.length === 0) return '';
  const lons = points.map((p) => p[0]);
  const lats = points.map((p) => p[1]);
  const pad = 2;
  const s = Math.max(-90, Math.min(...lats) - pad);
  const n = Math.min(90, Math.max(...lats) + pad);
  return `${s},${Math.min(...lons) - pad},${n},${Math.max(...lons) + pad}`;
}

// ---- The answer ------------------------------------------------------------------------------

// A share of the area: three decimals, or two significant digits below a thousandth (a
// sliver of the area's clipped edge cells), so that no pass reads as seeing nothing.
const fractionText = (v) => (v >= 0.001 ? v.toFixed(3) : v.toPrecision(2));

const COLUMNS = ['orbit', 'segment', 'area_fraction', 'cells_seen', 'first_crossing_utc', 'last_crossing_utc'];

export function drawAreaTable(answer) {
  const table = $('area-passes');
  const tbody = table.tBodies[0];
  tbody.replaceChildren();
  for (const pass of answer.passes) {
    const tr = document.createElement('tr');
    tr.dataset.orbit = pass.orbit;
    tr.className = pass.segment;
    for (const key of COLUMNS) {
      const td = document.createElement('td');
      td.dataset.key = key;
      const v = pass[key];
      td.textContent = key === 'area_fraction' && typeof v === 'number' ? fractionText(v) : v === null || v === undefined ? '' : String(v);
      if (key === 'area_fraction') td.title = String(v);
      tr.append(td);
    }
    tbody.append(tr);
  }
  table.tFoot.hidden = answer.passes.length !== 0;
}

// The curve: the fraction seen at least once as a step function of time over the window
// [start 00:00 UTC, stop + 1 day 00:00 UTC), a dot at each pass that adds to it.
export function drawCurve(answer, q) {
  const svg = $('area-curve');
  svg.replaceChildren();
  const width = 520;
  const height = 200;
  const left = 46;
  const right = 14;
  const top = 12;
  const bottom = 36;
  const t0 = Date.parse(`${q.start}T00:00:00Z`);
  const t1 = Date.parse(`${q.stop}T00:00:00Z`) + 86400000;
  const x = (t) => left + ((t - t0) / (t1 - t0)) * (width - left - right);
  const y = (f) => top + (1 - f) * (height - top - bottom);
  const add = (name, attributes, text) => {
    const el = document.createElementNS(SVG, name);
    for (const [k, v] of Object.entries(attributes)) el.setAttribute(k, v);
    if (text !== undefined) el.textContent = text;
    svg.append(el);
    return el;
  };
  add('title', {}, 'The fraction of the area seen at least once, against time');
  for (const f of [0, 0.25, 0.5, 0.75, 1]) {
    add('line', { class: 'grid', x1: left, x2: width - right, y1: y(f), y2: y(f) });
    add('text', { x: left - 6, y: y(f) + 4, 'text-anchor': 'end' }, `${Math.round(f * 100)}%`);
  }
  add('path', { class: 'axis', d: `M${left},${top}V${y(0)}H${width - right}` });
  const days = Math.round((t1 - t0) / 86400000);
  const step = Math.max(1, Math.ceil(days / 6));
  for (let d = 0; d <= days; d += step) {
    const t = t0 + d * 86400000;
    add('line', { class: 'axis', x1: x(t), x2: x(t), y1: y(0), y2: y(0) + 4 });
    add('text', { x: x(t), y: y(0) + 16, 'text-anchor': 'middle' }, new Date(t).toISOString().slice(5, 10));
  }
  add('text', { x: (left + width - right) / 2, y: height - 4, 'text-anchor': 'middle' }, `UTC, ${q.start} to ${q.stop}`);
  let d = `M${x(t0)},${y(0)}`;
  let seen = 0;
  const rows = answer.curve.map((row) => ({ ...row, t: Date.parse(row.time_utc) }));
  for (const row of rows) {
    d += `H${x(row.t).toFixed(2)}V${y(row.fraction_seen).toFixed(2)}`;
    seen = row.fraction_seen;
  }
  d += `H${x(t1)}`;
  add('path', { class: 'curve', d });
  // When all of the area has been seen, if it has within the window.
  const full = answer.figures && typeof answer.figures.time_to_full_h === 'number' ? t0 + answer.figures.time_to_full_h * 3600000 : null;
  if (full !== null && full <= t1) {
    add('line', { class: 'full', x1: x(full), x2: x(full), y1: y(0), y2: y(1) });
    const anchor = x(full) > (left + width - right) / 2 ? 'end' : 'start';
    add('text', { class: 'full-label', x: x(full) + (anchor === 'end' ? -4 : 4), y: y(0.5), 'text-anchor': anchor }, `all seen after ${answer.figures.time_to_full_h.toFixed(1)} h`);
  }
  for (const row of rows) {
    const dot = add('circle', { class: 'step', cx: x(row.t).toFixed(2), cy: y(row.fraction_seen).toFixed(2), r: 3, 'data-fraction': row.fraction_seen });
    const title = document.createElementNS(SVG, 'title');
    title.textContent = `${row.time_utc}: orbit ${row.orbit} (${row.segment}) — ${(row.fraction_seen * 100).toFixed(1)}% seen`;
    dot.append(title);
  }
  svg.dataset.fractionSeen = String(seen);
}

export function clearAreaAnswer() {
  state.area = null;
  state.areaQuery = null;
  $('area-passes').tBodies[0].replaceChildren();
  $('area-passes').tFoot.hidden = true;
  $('area-curve').replaceChildren();
  $('area-results').hidden = true;
}
