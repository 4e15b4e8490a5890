// CSV as the server writes it (RFC 4180: fields separated by commas, records by CRLF or LF,
// a field holding a comma, a quote or a line break quoted with its quotes doubled), read
// into rows of strings.

// The rows of a CSV text, each an array of its fields' texts; a last line break ends the
// last row rather than starting an empty one.
export function csvRows(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  let k = 0;
  const endField = () => {
    row.push(field);
    field = '';
  };
  const endRow = () => {
    endField();
    rows.push(row);
    row = [];
  };
  while (k < text.length) {
    const c = text[k];
    if (quoted) {
      if (c === '"' && text[k + 1] === '"') {
        field += '"';
        k += 2;
        continue;
      }
      if (c === '"') quoted = false;
      else field += c;
      k += 1;
      continue;
    }
    if (c === '"' && field === '') quoted = true;
    else if (c === ',') endField();
    else if (c === '\r' && text[k + 1] === '\n') {
      endRow();
      k += 1;
    } else if (c === '\n') endRow();
    else field += c;
    k += 1;
  }
  if (field !== '' || row.length > 0) endRow();
  return rows;
}

// The columns a matchups table must have to be read (the record's place and time, the
// pass's orbit and the offset); the others are shown as they come.
const MATCHUP_COLUMNS = ['name', 'lat', 'lon', 'time', 'orbit', 'segment', 'range_km', 'lon_max_lat', 'crossing_utc', 'offset_min'];

// The server's matchups CSV (`overflights matchups --format csv`, best asked with --all):
// {header (its columns), rows (each {fields: the texts of the row, matched: whether it holds
// a pass, record: the index of its record}), records}. A record is one run of consecutive rows with the same record fields
// (the columns before `orbit`), in the file's order: {name, lat, lon, time (degrees, the
// time as written), passes: [{orbit, segment, range_km, lon_max_lat (numbers but segment),
// crossing_utc, offset_min (minutes, signed)}]}, passes empty for a record without one. Two
// identical records one after the other read as one. Throws when the text is not the table.
export function matchupsOfCsv(text) {
  const [header, ...lines] = csvRows(text);
  const missing = header ? MATCHUP_COLUMNS.filter((name) => !header.includes(name)) : MATCHUP_COLUMNS;
  if (missing.length) throw new Error(`The matchups answer is not the table of pairs (no column ${missing.join(', ')}).`);
  const at = Object.fromEntries(header.map((name, k) => [name, k]));
  const recordWidth = at.orbit;
  const rows = [];
  const records = [];
  let key = null;
  for (const fields of lines) {
    if (fields.length !== header.length) throw new Error(`The matchups answer has a row of ${fields.length} fields under ${header.length} columns.`);
    const matched = fields[at.orbit] !== '';
    const recordKey = JSON.stringify(fields.slice(0, recordWidth));
    if (recordKey !== key) {
      key = recordKey;
      records.push({ name: fields[at.name], lat: Number(fields[at.lat]), lon: Number(fields[at.lon]), time: fields[at.time], passes: [] });
    }
    rows.push({ fields, matched, record: records.length - 1 });
    if (matched) {
      records[records.length - 1].passes.push({
        orbit: Number(fields[at.orbit]),
        segment: fields[at.segment],
        range_km: Number(fields[at.range_km]),
        lon_max_lat: Number(fields[at.lon_max_lat]),
        crossing_utc: fields[at.crossing_utc],
        offset_min: Number(fields[at.offset_min]),
      });
    }
  }
  return { header, rows, records };
}
