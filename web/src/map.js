// The map: plate carrée over a 960 x 480 view centred on a longitude, its layers, the land
// and the coastlines, pan and zoom.
//
// The map is centred on the searched point's longitude (or the region's centre), as the
// planner's SVG map is, so that nothing of interest falls on the map's edge.
import { geoEquirectangular, geoGraticule10, geoPath } from 'd3-geo';
import { pointer, select } from 'd3-selection';
import { zoom as d3zoom, zoomIdentity } from 'd3-zoom';
import { feature } from 'topojson-client';

import { $, state } from './state.js';

export const WIDTH = 960;
export const HEIGHT = 480;
export const PX_PER_DEG = WIDTH / 360;

export const projection = geoEquirectangular()
  .scale(WIDTH / (2 * Math.PI))
  .translate([WIDTH / 2, HEIGHT / 2])
  .precision(0.2);
export const path = geoPath(projection);

let centreLon = 0;
export const X = (lon) => WIDTH / 2 + (lon - centreLon) * PX_PER_DEG;
export const Y = (lat) => HEIGHT / 2 - lat * PX_PER_DEG;
const lonOf = (x) => centreLon + (x - WIDTH / 2) / PX_PER_DEG;
const latOf = (y) => (HEIGHT / 2 - y) / PX_PER_DEG;
export const fold = (lon) => ((((lon + 180) % 360) + 360) % 360) - 180;
export const round = (v, digits) => String(Number(v.toFixed(digits)));
export const mapCentre = () => centreLon;

export const svg = select('#map')
  .attr('data-centre-lon', 0)
  .attr('viewBox', `0 0 ${WIDTH} ${HEIGHT}`)
  .attr('preserveAspectRatio', 'xMidYMid meet');
export const view = svg.append('g').attr('class', 'view');

// The layers, bottom to top. The coastlines are drawn again above the coverage cells (a light
// halo under a dark line, legible over every colour of the scale); the land below them.
const sphereLayer = view.append('path').attr('class', 'sphere');
const graticuleLayer = view.append('path').attr('class', 'graticule');
const landLayer = view.append('path').attr('class', 'land');
export const layers = {
  cells: view.append('g').attr('class', 'cells'),
  coast: view.append('g').attr('class', 'coast'),
  swaths: view.append('g').attr('class', 'swaths'),
  tracks: view.append('g').attr('class', 'tracks'),
  search: view.append('g').attr('class', 'search'),
  region: view.append('g').attr('class', 'region'),
  area: view.append('g').attr('class', 'area'),
  matchups: view.append('g').attr('class', 'matchups'),
};

// The matchups' record markers and name labels at their size on the screen (labels 11 px).
export function sizeRecordMarks() {
  view.selectAll('circle.record').attr('r', 5 / state.k);
  // A ring around any record with a pass at the same place, drawn under it.
  view.selectAll('circle.record.unmatched').attr('r', 7 / state.k);
  view
    .selectAll('text.label')
    .style('font-size', `${11 / state.k}px`)
    .style('stroke-width', `${3 / state.k}px`);
}
const coastHalo = layers.coast.append('path').attr('class', 'coast-halo');
const coastLine = layers.coast.append('path').attr('class', 'coast-line');

// Called after the map is centred anew, to redraw what lies on it.
let redrawAll = () => {};
export function onRecentre(redraw) {
  redrawAll = redraw;
}

function drawLand() {
  const d = state.land ? path(state.land) : null;
  landLayer.attr('d', d);
  coastHalo.attr('d', d);
  coastLine.attr('d', d);
}

export async function loadLand(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const topo = await response.json();
    if (state.land && !url.includes('50m')) return; // the finer outlines came first
    state.land = feature(topo, topo.objects.land);
    drawLand();
  } catch (error) {
    $('status').textContent = `The land outlines could not be loaded (${error.message}).`;
  }
}

export function drawBase() {
  sphereLayer.attr('d', path({ type: 'Sphere' }));
  graticuleLayer.attr('d', path(geoGraticule10()));
  drawLand();
}

// Centres the map on a longitude, redrawing what is on it.
export function centreOn(lon) {
  const c = Number.isFinite(lon) ? Math.round(fold(lon) * 100) / 100 : 0;
  if (c === centreLon) return;
  centreLon = c;
  svg.attr('data-centre-lon', c);
  projection.rotate([-c, 0]);
  drawBase();
  redrawAll();
}

// ---- Pan and zoom ----------------------------------------------------------------------------

function onZoom(event) {
  state.k = event.transform.k;
  view.attr('transform', event.transform);
  // Markers keep their size on the screen.
  view.selectAll('circle.crossing').attr('r', 3 / state.k);
  view.selectAll('circle.point').attr('r', 5 / state.k);
  view.selectAll('circle.corner').attr('r', 4 / state.k);
  sizeRecordMarks();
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
export function eventLonLat(event) {
  const [px, py] = pointer(event, view.node());
  return [lonOf(px), latOf(py)];
}

// Rectangles of longitude and latitude (west < east), folded onto the map and drawn once more
// where they run past 180 degrees.
export function rectangles(layer, west, south, east, north) {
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

// Zooms the view onto a point, wide enough for the tracks' approach: at least 40 degrees of
// latitude, or eight radii.
export function zoomToPoint(lat, lon, radiusKm) {
  const span = Math.max(40, (8 * radiusKm) / state.model.km_per_deg);
  const k = Math.max(1, Math.min(64, 180 / span));
  centreOn(lon);
  zoom.transform(svg, zoomIdentity.translate(WIDTH / 2, HEIGHT / 2).scale(k).translate(-X(centreLon), -Y(lat)));
}

// Zooms the view onto a region (with a margin), as far as the zoom allows.
export function zoomToRegion(region) {
  const [s, w, n, e] = region.split(',').map(Number);
  if (![s, w, n, e].every(Number.isFinite) || !(s < n && w < e)) return;
  centreOn(w + (e - w) / 2);
  const k = Math.max(1, Math.min(64, 0.7 * Math.min(360 / (e - w), 180 / (n - s))));
  const cx = X(centreLon);
  const cy = Y((s + n) / 2);
  zoom.transform(svg, zoomIdentity.translate(WIDTH / 2, HEIGHT / 2).scale(k).translate(-cx, -cy));
}
