// Coverage mode: the region's cells coloured by the chosen figure, the region's box, and the
// rectangle dragged on the map to choose it.
import { interpolateViridis } from 'd3-scale-chromatic';

import { pointText } from './format.js';
import { drawLegend } from './legend.js';
import { eventLonLat, fold, layers, mapCentre, rectangles, round, svg } from './map.js';
import { FIGURES } from './query.js';
import { $, state } from './state.js';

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

// The legend of the figure on the form, with the range of the answer shown (in coverage
// mode; the passes' legend stays otherwise).
export function drawCoverageLegend() {
  if (state.query.mode !== 'coverage') return;
  const figure = $('figure').value;
  drawLegend('coverage', figure, state.coverage ? figureRange(figure) : null);
}

export function drawCoverage() {
  layers.cells.selectAll('*').remove();
  if (!state.coverage) {
    drawCoverageLegend();
    return;
  }
  const figure = $('figure').value;
  const range = figureRange(figure);
  for (const f of state.coverage.features) {
    const ring = f.geometry && f.geometry.coordinates && f.geometry.coordinates[0];
    if (!Array.isArray(ring) || ring.length < 4) continue;
    const lons = ring.map((p) => p[0]);
    const lats = ring.map((p) => p[1]);
    const properties = f.properties || {};
    const fill = colourOf(properties[figure], range);
    const figures = FIGURES.map((k) => `${k} ${properties[k] ?? '–'}`).join(', ');
    rectangles(layers.cells, Math.min(...lons), Math.min(...lats), Math.max(...lons), Math.max(...lats))
      .attr('class', fill ? 'cell' : 'cell empty')
      .attr('fill', fill)
      .append('title')
      .text(`${pointText(properties.lat, properties.lon)}: ${figures}`);
  }
  drawCoverageLegend();
}

// Forgets the last coverage answer and removes its cells.
export function clearCoverage() {
  state.coverage = null;
  state.coverageQuery = null;
  drawCoverage();
}

export function drawRegion(region) {
  layers.region.selectAll('*').remove();
  const parts = region.split(',').map(Number);
  if (parts.length !== 4 || parts.some((v) => !Number.isFinite(v))) return;
  const [s, w, n, e] = parts;
  if (!(s < n && w < e)) return;
  rectangles(layers.region, w, s, e, n).attr('class', 'box');
}

// The region between two dragged corners [lon, lat] as the form's text S,W,N,E.
function draggedRegion(a, b) {
  const centreLon = mapCentre();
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

// Dragging the region, in coverage mode: the form's region follows the pointer, and
// onRegion() is called when a rectangle has been drawn.
export function dragRegions(onRegion) {
  let dragFrom = null;
  svg.on('pointerdown.region', (event) => {
    if (state.query.mode !== 'coverage' || event.button !== 0 || event.shiftKey) return;
    dragFrom = eventLonLat(event);
    svg.node().setPointerCapture(event.pointerId);
    event.preventDefault();
  });
  svg.on('pointermove.region', (event) => {
    if (!dragFrom) return;
    $('region').value = draggedRegion(dragFrom, eventLonLat(event));
    drawRegion($('region').value);
  });
  svg.on('pointerup.region', (event) => {
    if (!dragFrom) return;
    const from = dragFrom;
    dragFrom = null;
    const to = eventLonLat(event);
    if (Math.abs(to[0] - from[0]) < 0.05 || Math.abs(to[1] - from[1]) < 0.05) return;
    $('region').value = draggedRegion(from, to);
    drawRegion($('region').value);
    onRegion();
  });
}
