// The server's API: JSON answers, the server's own error message on failure, and what
// /api/health tells about the model and the limits.
import { SHIPPED_MODEL, modelFromHealth } from './model.js';
import { DEFAULT_LIMITS, limitsFromHealth } from './query.js';

// The JSON body of a GET; a failed answer throws the server's message ({"error": ...}) with
// `server` set, a request that got no answer throws with `server` unset.
export async function getJson(url, signal) {
  return (await fetchAnswer(url, { signal })).body;
}

// The answer of a GET (or, with `body`, a POST of it): {body (the JSON, or with `text` the
// answer's text as it came: a CSV, say), warnings (the X-Kova-Warning headers' text, '' for
// none), conditions (X-Kova-Conditions: the conditions the server applied, in words)};
// failures as getJson's (the server's message is JSON whatever the format asked for).
export async function fetchAnswer(url, { signal, body, type, text: asText = false } = {}) {
  let response;
  const init = { signal, headers: { Accept: asText ? '*/*' : 'application/json' } };
  if (body !== undefined) {
    init.method = 'POST';
    init.body = body;
    init.headers['Content-Type'] = type || 'application/geo+json';
  }
  try {
    response = await fetch(url, init);
  } catch (error) {
    if (error.name === 'AbortError') throw error;
    throw new Error(`The server did not answer (${error.message}).`);
  }
  const text = await response.text();
  let answer = null;
  try {
    answer = JSON.parse(text);
  } catch {
    answer = null;
  }
  if (!response.ok) {
    const message =
      answer && typeof answer.error === 'string'
        ? answer.error
        : `The server answered ${response.status} ${response.statusText}`.trim();
    throw Object.assign(new Error(message), { server: true });
  }
  if (asText) {
    return {
      body: text,
      warnings: response.headers.get('X-Kova-Warning') ?? '',
      conditions: response.headers.get('X-Kova-Conditions') ?? '',
    };
  }
  if (answer === null) throw new Error("The server's answer is not JSON.");
  return {
    body: answer,
    warnings: response.headers.get('X-Kova-Warning') ?? '',
    conditions: response.headers.get('X-Kova-Conditions') ?? '',
  };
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
