// Matchups mode: ground records (an uploaded observations CSV, or rows pasted) paired with the
// passes whose crossing lies within a window of each record's time, as the server's CSV
// table and on the map: each record a marker labelled with its name (hollow when no pass
// matches it), each matched pass's track and swath near the record.
import { fetchAnswer } from './api.js';
import { fold, layers, path, projection, sizeRecordMarks, zoomToRegion } from './map.js';
import { groundTrack, passTrack, trackOffset } from './model.js';
import { matchupsUrl } from './query.js';
import { $, state } from './state.js';
import { swathPolygon } from './tracks.js';

// Degrees of arc of the track drawn either side of its nearest point to the record: about
// 2800 km each way, enough to show the track's heading without the rest of its half orbit.
const NEAR_ARC = 25;

// The pass's track near a place: the stretch of its half orbit within NEAR_ARC of the foot
// of the perpendicular from the place, or the whole half when the place has no foot on it.
export function trackNear(model, pass, lat, lon) {
  const ascending = pass.segment === 'ascending';
  const foot = trackOffset(model, pass.lon_max_lat, ascending, lat, lon);
  if (!foot.found) return passTrack(model, pass, 1);
  const [lo, hi] = ascending ? [-180, 0] : [0, 180];
  const from = Math.max(lo, foot.u - NEAR_ARC);
  const to = Math.min(hi, foot.u + NEAR_ARC);
  return groundTrack(model, pass.lon_max_lat, pass.range_km, from, to, 0.5);
}

const offsetText = (minutes) => `${minutes > 0 ? '+' : minutes < 0 ? '−' : '±'}${Math.abs(minutes).toFixed(1)} min`;

// The table: the server's columns and rows; with `all` off the records without a pass are
// left out, as `overflights matchups` without --all leaves them out.
export function drawMatchupTable(all) {
  const answer = state.matchups;
  const table = $('matchups');
  const head = table.tHead.rows[0];
  head.replaceChildren();
  for (const name of answer.header) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = name;
    th.dataset.key = name;
    head.append(th);
  }
  const segment = answer.header.indexOf('segment');
  const orbit = answer.header.indexOf('orbit');
  const tbody = table.tBodies[0];
  tbody.replaceChildren();
  const shown = answer.rows.filter((row) => all || row.matched);
  for (const row of shown) {
    const tr = document.createElement('tr');
    tr.className = row.matched ? row.fields[segment] : 'unmatched';
    // Pointing at a pair shows its pass on the map (a record without one: its marker).
    const marks = row.matched
      ? `#map .matchups [data-record="${row.record}"][data-orbit="${row.fields[orbit]}"]`
      : `#map .matchups circle.record[data-record="${row.record}"]`;
    const mark = (on) => document.querySelectorAll(marks).forEach((el) => el.classList.toggle('highlight', on));
    tr.tabIndex = 0;
    for (const [event, on] of [['mouseenter', true], ['mouseleave', false], ['focus', true], ['blur', false]]) {
      tr.addEventListener(event, () => mark(on));
    }
    row.fields.forEach((text, k) => {
      const td = document.createElement('td');
      td.dataset.key = answer.header[k];
      td.textContent = text;
      tr.append(td);
    });
    tbody.append(tr);
  }
  table.tFoot.rows[0].cells[0].colSpan = answer.header.length;
  table.tFoot.hidden = shown.length !== 0;
}

// What the status line says of an answer.
export function matchupsStatus(q) {
  const { rows, records } = state.matchups;
  const pairs = rows.filter((row) => row.matched).length;
  const alone = records.filter((record) => record.passes.length === 0).length;
  const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
  return `${plural(pairs, 'pair')} of a record and a pass within ±${q.within} min, from ${plural(records.length, 'record')}` +
    `${q.radius !== '' ? ` (radius ${q.radius} km where a record has none)` : ''}; ${plural(alone, 'record')} without a pass.`;
}

// Records that fall within this many screen pixels of an earlier one have their labels
// stacked under its label rather than drawn over it.
const LABEL_NEAR_PX = 14;

export function drawMatchups() {
  layers.matchups.selectAll('*').remove();
  const answer = state.matchups;
  if (!answer) return;
  const g = layers.matchups;
  answer.records.forEach((record, r) => {
    for (const pass of record.passes) {
      const samples = trackNear(state.model, pass, record.lat, record.lon);
      const line = (pick) => ({ type: 'LineString', coordinates: samples.map(pick) });
      g.append('path').attr('class', `swath ${pass.segment}`).attr('data-record', r).attr('data-orbit', pass.orbit).attr('d', path(swathPolygon(samples)));
      const t = g.append('g').attr('class', `pass ${pass.segment}`).attr('data-record', r).attr('data-orbit', pass.orbit);
      t.append('title').text(`Orbit ${pass.orbit}, ${pass.segment}, within ${pass.range_km} km of ${record.name || 'the record'}, ` +
        `${pass.crossing_utc} (${offsetText(pass.offset_min)} from ${record.time})`);
      t.append('path').attr('class', 'edge').attr('d', path(line((s) => s.north)));
      t.append('path').attr('class', 'edge').attr('d', path(line((s) => s.south)));
      t.append('path').attr('class', 'track').attr('d', path(line((s) => s.centre)));
    }
  });
  // The records without a pass first, so that a ring of one never hides a record with a
  // pass at the same place.
  const marks = g.append('g').attr('class', 'records');
  const anchors = [];
  answer.records.forEach((record, r) => {
    const [x, y] = projection([record.lon, record.lat]);
    const matched = record.passes.length > 0;
    const mark = (matched ? marks.append('circle') : marks.insert('circle', ':first-child')).attr('class', matched ? 'record' : 'record unmatched').attr('data-record', r).attr('cx', x).attr('cy', y);
    const n = record.passes.length;
    mark.append('title').text(`${record.name || 'A record'}, ${record.time}: ${n ? `${n} pass${n === 1 ? '' : 'es'}` : 'no pass within the window'}`);
    let anchor = anchors.find((a) => Math.hypot(a.x - x, a.y - y) * state.k < LABEL_NEAR_PX);
    if (!anchor) {
      anchor = { x, y, lines: 0 };
      anchors.push(anchor);
    }
    g.append('text')
      .attr('class', matched ? 'label' : 'label unmatched')
      .attr('data-record', r)
      .attr('x', anchor.x)
      .attr('y', anchor.y)
      .attr('dx', '0.75em')
      .attr('dy', `${0.35 + 1.2 * anchor.lines}em`)
      .text(record.name || record.time);
    anchor.lines += 1;
  });
  sizeRecordMarks();
}

// Zooms onto the records, their longitudes taken next to the first one's so that records
// either side of 180 degrees are framed together.
export function zoomToRecords() {
  const records = state.matchups ? state.matchups.records : [];
  if (records.length === 0) return;
  const lon0 = records[0].lon;
  const lons = records.map((record) => lon0 + fold(record.lon - lon0));
  const lats = records.map((record) => record.lat);
  const pad = 8;
  const s = Math.max(-90, Math.min(...lats) - pad);
  const n = Math.min(90, Math.max(...lats) + pad);
  zoomToRegion(`${s},${Math.min(...lons) - pad},${n},${Math.max(...lons) + pad}`);
}

export function clearMatchups() {
  state.matchups = null;
  state.matchupsQuery = null;
  layers.matchups.selectAll('*').remove();
  $('matchups').tHead.rows[0].replaceChildren();
  $('matchups').tBodies[0].replaceChildren();
  $('matchups').tFoot.hidden = true;
  $('matchup-results').hidden = true;
}

// A download of the last answer's records in a format (csv or json), asked anew of the
// server with the form's window, radius and --all, and saved under the server's file name.
export async function downloadMatchups(format) {
  const asked = state.matchupsQuery;
  if (!asked) return;
  const reply = await fetchAnswer(matchupsUrl(asked.q, format), { body: asked.body, type: 'text/csv', text: true });
  const type = format === 'csv' ? 'text/csv' : 'application/json';
  const url = URL.createObjectURL(new Blob([reply.body], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = `kova-matchups.${format}`;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
