// What the page holds between events: the server's model and limits, the query on the form,
// the last answers and the view. Every module reads and writes this one object.
import { SHIPPED_MODEL } from './model.js';
import { DEFAULT_LIMITS, queryFromSearch } from './query.js';

export const state = {
  model: SHIPPED_MODEL,
  limits: DEFAULT_LIMITS,
  query: queryFromSearch(''),
  passes: [],
  result: null, // the last passes answer
  passQuery: null, // the query of that answer
  coverage: null, // the last coverage answer (GeoJSON)
  coverageQuery: null,
  upload: null, // an uploaded GeoJSON area: {name, text, shape (its polygons' rings, or null)}
  area: null, // the last area answer
  areaQuery: null,
  observations: null, // an uploaded observations CSV: {name, text}
  matchups: null, // the last matchups answer: {header, rows (every record's, --all's)}
  matchupsQuery: null, // its query and the records posted: {q, body}
  sort: { key: null, ascending: true },
  k: 1, // the map's zoom factor
  controller: null, // the request under way
  land: null,
  hiLand: false,
};

export const $ = (id) => document.getElementById(id);
