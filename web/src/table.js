// The passes table: one row per pass, sortable by any column, each row showing its track
// on the map when pointed at or focused.
import { $, state } from './state.js';
import { highlight } from './tracks.js';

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

export function drawTable() {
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

// Empties and hides the table.
export function clearTable() {
  const table = $('passes');
  table.tBodies[0].replaceChildren();
  table.tFoot.hidden = true;
  table.hidden = true;
}

// A click on a heading sorts by its column (again: the other way).
export function sortOnHeadings() {
  for (const th of $('passes').tHead.rows[0].cells) {
    th.querySelector('button').addEventListener('click', () => {
      const key = th.dataset.key;
      state.sort = { key, ascending: state.sort.key === key ? !state.sort.ascending : true };
      drawTable();
    });
  }
}
