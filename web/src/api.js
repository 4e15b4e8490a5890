// The server's API: JSON answers, the server's own error message on failure, and what
// /api/health tells about the model and the limits.
import { SHIPPED_MODEL, modelFromHealth } from './model.js';
import { DEFAULT_LIMITS, limitsFromHealth } from './query.js';

// The JSON body of a GET; a failed answer throws the server's message ({"error": ...}) with
// `server` set, a request that got no answer throws with `server` unset.
export async function getJson(url, signal) {
  let response;
  try {
    response = await fetch(url, { signal, headers: { Accept: 'application/json' } });
  } catch (error) {
    if (error.name === 'AbortError') throw error;
    throw new Error(`The server did not answer (${error.message}).`);
  }
  const text = await response.text();
  let body = null;
  try {
    body = JSON.parse(text);
  } catch {
    body = null;
  }
  if (!response.ok) {
    const message =
      body && typeof body.error === 'string'
        ? body.error
        : `The server answered ${response.status} ${response.statusText}`.trim();
    throw Object.assign(new Error(message), { server: true });
  }
  if (body === null) throw new Error("The server's answer is not JSON.");
  return body;
}

// {model, limits, version} of /api/health; the shipped model and the command line's limits
// for whatever it does not say (or when it does not answer).
export async function serverSettings() {
  try {
    const health = await getJson('api/health');
    return {
      model: modelFromHealth(health),
      limits: limitsFromHealth(health),
      version: health && typeof health.version === 'string' ? health.version : null,
    };
  } catch {
    return { model: SHIPPED_MODEL, limits: DEFAULT_LIMITS, version: null };
  }
}
