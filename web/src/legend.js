// The legend under the map: the passes' keys, or the coverage figure's colour ramp.
import { interpolateViridis } from 'd3-scale-chromatic';

import { $ } from './state.js';

export const FIGURE_WORDS = {
  passes: 'number of passes',
  day_passes: 'passes by day',
  max_gap_h: 'longest gap, hours',
  mean_gap_h: 'mean gap, hours',
};

function fmt(v) {
  return Number.isInteger(v) ? String(v) : v.toFixed(1);
}

// mode 'coverage': the figure's name and its range [lo, hi] (null before an answer); 'area':
// the area's keys; 'matchups': the records' and their passes'; else the passes'.
export function drawLegend(mode, figure, range) {
  const legend = $('legend');
  if (mode === 'coverage') {
    const stops = Array.from({ length: 11 }, (_, i) => `${interpolateViridis(i / 10)} ${i * 10}%`).join(', ');
    legend.innerHTML = `
      <h2>${figure}: ${FIGURE_WORDS[figure]}</h2>
      <div class="ramp-row">
        <span class="ramp-end" id="legend-min">${range ? fmt(range[0]) : '–'}</span>
        <span class="ramp" style="background: linear-gradient(to right, ${stops})" role="img" aria-label="viridis colour ramp from low (dark purple) to high (yellow)"></span>
        <span class="ramp-end" id="legend-max">${range ? fmt(range[1]) : '–'}</span>
        <span class="swatch empty-cell" aria-hidden="true"></span> no value (fewer than two passes)
        <svg class="coast-key" width="34" height="12" aria-hidden="true"><line class="coast-halo" x1="2" y1="6" x2="32" y2="6"/><line class="coast-line" x1="2" y1="6" x2="32" y2="6"/></svg> coastline
      </div>`;
  } else if (mode === 'area') {
    legend.innerHTML = `
      <h2>Legend</h2>
      <ul>
        <li><svg width="34" height="12" aria-hidden="true"><rect class="key-area" x="2" y="1" width="30" height="10"/></svg> the area searched</li>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key-area-open" x1="2" y1="6" x2="32" y2="6"/></svg> its outline while it is drawn</li>
        <li><svg width="34" height="12" aria-hidden="true"><circle class="key-corner" cx="17" cy="6" r="4"/></svg> a corner (click the first to close it)</li>
      </ul>`;
  } else if (mode === 'matchups') {
    legend.innerHTML = `
      <h2>Legend</h2>
      <ul>
        <li><svg width="34" height="12" aria-hidden="true"><circle class="key-record" cx="17" cy="6" r="4.5"/></svg> a ground record with a pass, labelled with its name</li>
        <li><svg width="34" height="12" aria-hidden="true"><circle class="key-unmatched" cx="17" cy="6" r="4.5"/></svg> a record without a pass within the window</li>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key ascending" x1="2" y1="6" x2="32" y2="6"/></svg> ascending pass near its record (solid blue)</li>
        <li><svg width="34" height="12" aria-hidden="true"><line class="key descending" x1="2" y1="6" x2="32" y2="6"/></svg> descending pass (dashed orange)</li>
        <li><svg width="34" height="12" aria-hidden="true"><rect class="key-swath" x="2" y="1" width="30" height="10"/></svg> swath to the reported range</li>
      </ul>`;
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
