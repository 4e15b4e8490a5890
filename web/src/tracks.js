// The passes on the map: each pass's ground track with its swath edges and the shaded swath,
// the dot where it crosses the point's meridian, and the searched point with its circle (or
// the band's box).
import { geoArea, geoCircle } from 'd3-geo';

import { layers, path, projection, rectangles, view } from './map.js';
import { describePass, meridianCrossing, passTrack } from './model.js';
import { $, state } from './state.js';

const tooltip = $('tooltip');

// A polygon as d3-geo wants it: the smaller of the two areas its ring bounds.
export function swathPolygon(samples) {
  const ring = samples.map((s) => s.north).concat(samples.map((s) => s.south).reverse());
  ring.push(ring[0]);
  const polygon = { type: 'Polygon', coordinates: [ring] };
  if (geoArea(polygon) > 2 * Math.PI) ring.reverse();
  return polygon;
}

export function passDetails(pass) {
  const q = state.passQuery;
  return describePass(state.model, pass, state.result && state.result.search, Number(q.lat), Number(q.lon));
}

// Marks a pass (its track, swath and table row) as the one pointed at.
export function highlight(index, on) {
  view.selectAll(`[data-index="${index}"]`).classed('highlight', on);
  const row = $('passes').querySelector(`tr[data-index="${index}"]`);
  if (row) row.classList.toggle('highlight', on);
}

function moveTooltip(event) {
  const box = $('map-wrap').getBoundingClientRect();
  const x = Math.min(event.clientX - box.left + 14, box.width - tooltip.offsetWidth - 4);
  tooltip.style.left = `${Math.max(4, x)}px`;
  tooltip.style.top = `${event.clientY - box.top + 14}px`;
}

function showTooltip(event, text) {
  tooltip.textContent = text;
  tooltip.hidden = false;
  moveTooltip(event);
}

// Removes the tracks and swaths of the last answer.
export function clearPasses() {
  layers.swaths.selectAll('*').remove();
  layers.tracks.selectAll('*').remove();
  tooltip.hidden = true;
}

export function drawPasses() {
  clearPasses();
  const q = state.passQuery;
  if (!q) return;
  const lon = Number(q.lon);
  state.passes.forEach((pass, index) => {
    const samples = passTrack(state.model, pass, 1);
    const line = (pick) => ({ type: 'LineString', coordinates: samples.map(pick) });
    layers.swaths
      .append('path')
      .attr('class', `swath ${pass.segment}`)
      .attr('data-index', index)
      .attr('d', path(swathPolygon(samples)));
    const g = layers.tracks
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

// The point, and the search circle or the band's box.
export function drawSearch(q) {
  layers.search.selectAll('*').remove();
  const lat = Number(q.lat);
  const lon = Number(q.lon);
  if (q.lat === '' || q.lon === '' || !Number.isFinite(lat) || !Number.isFinite(lon)) return;
  const radius = Number(q.radius);
  if (q.band) {
    rectangles(layers.search, lon - 5, 24, lon + 5, 37).attr('class', 'circle');
  } else if (Number.isFinite(radius) && radius > 0) {
    const circle = geoCircle()
      .center([lon, lat])
      .radius(radius / state.model.km_per_deg)
      .precision(2);
    layers.search.append('path').attr('class', 'circle').attr('d', path(circle()));
  }
  const [x, y] = projection([lon, lat]);
  layers.search.append('circle').attr('class', 'point').attr('cx', x).attr('cy', y).attr('r', 5 / state.k);
}
