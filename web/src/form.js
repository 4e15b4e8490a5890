// The form: reading and filling it, the ranges its labels give, and the errors shown next to
// the field they concern.
import { pointText } from './format.js';
import { CONDITIONS, FIELDS, MODES, fieldsOfMessage } from './query.js';
import { $, state } from './state.js';

const form = $('query');

export function readForm() {
  const value = (id) => $(id).value.trim();
  return {
    start: value('start'),
    stop: value('stop'),
    lat: value('lat'),
    lon: value('lon'),
    radius: value('radius'),
    band: $('band').checked,
    mode: MODES.includes(form.elements.mode.value) ? form.elements.mode.value : 'passes',
    region: value('region').replace(/\s+/g, ''),
    cell: value('cell'),
    figure: $('figure').value,
    polygon: value('polygon').replace(/\s+/g, ' '),
    // An uploaded GeoJSON file stands for the area while no corner is drawn.
    areaText: state.upload && value('polygon') === '' ? state.upload.text : '',
    ...Object.fromEntries(CONDITIONS.map((name) => [name, value(name)])),
    within: value('within'),
    all: $('all').checked,
    // The records: the rows pasted, else the uploaded file's.
    observationsText: $('observations').value.trim() !== '' ? $('observations').value : state.observations ? state.observations.text : '',
  };
}

export function writeForm(q) {
  for (const id of ['start', 'stop', 'lat', 'lon', 'radius', 'region', 'cell', 'polygon', ...CONDITIONS, 'within']) {
    $(id).value = q[id] ?? '';
  }
  $('band').checked = q.band;
  $('all').checked = Boolean(q.all);
  $('figure').value = q.figure;
  form.elements.mode.value = q.mode;
  showPoint();
}

// The typed point read back in the hemisphere form ("17°S 80.98°W"), under the fields.
export function showPoint() {
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  const number = /^[+-]?(\d+\.?\d*|\.\d+)$/;
  const shown = number.test(lat) && number.test(lon) && Math.abs(Number(lat)) <= 90;
  $('point-text').textContent = shown ? `The point: ${pointText(lat, lon)}` : '';
}

// The ranges in the labels, as the server's limits give them ("−90 … 90").
export function showLimits(limits) {
  const range = ([lo, hi]) => `${lo} … ${hi}`.replace(/-/g, '−');
  $('lat-range').textContent = range(limits.latitude);
  $('lon-range').textContent = range(limits.longitude);
  $('radius-range').textContent = range(limits.radius);
}

export function clearErrors() {
  for (const el of document.querySelectorAll('.error')) el.textContent = '';
  for (const name of FIELDS) $(name).removeAttribute('aria-invalid');
}

export function showError(field, message) {
  if (field && $(`${field}-error`)) {
    $(`${field}-error`).textContent = message;
    $(field).setAttribute('aria-invalid', 'true');
  } else {
    $('form-error').textContent = message;
  }
}

export function showErrors(errors) {
  for (const [field, message] of Object.entries(errors)) showError(field, message);
  const first = FIELDS.find((name) => errors[name]);
  if (first) $(first).focus();
}

const isShown = (id) => $(id).offsetParent !== null;

// The server's message, next to every field it names (else under the button).
export function showServerError(message) {
  const fields = fieldsOfMessage(message).filter((f) => !$(f).closest('[hidden]') && isShown(f));
  if (fields.length === 0) showError(null, message);
  for (const f of fields) showError(f, message);
}
