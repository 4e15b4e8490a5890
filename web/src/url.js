// The state kept in the page's URL: the query, so that a link runs it on opening.
import { queryFromSearch, queryParams } from './query.js';

// The query of the page's own URL.
export function queryOfUrl() {
  return queryFromSearch(location.search);
}

// Keeps a query in the URL (without a new history entry).
export function keepInUrl(q) {
  const params = queryParams(q).toString();
  history.replaceState(null, '', params ? `?${params}` : location.pathname);
}
