// The page's query handling: which field a server message concerns, the form's checks, and
// the URL round trip that shared links rely on.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  DEFAULT_LIMITS,
  areaUrl,
  checkQuery,
  coverageUrl,
  fieldsOfMessage,
  isRunnable,
  limitsFromHealth,
  matchupsUrl,
  passesUrl,
  polygonGeoJson,
  polygonOfText,
  queryFromSearch,
  queryParams,
} from '../src/query.js';

test('a server message goes to the fields it names', () => {
  const cases = [
    ["--lat: 95 is outside -90 .. 90", ['lat']],
    ["overflights: --lon: 'abc' is not a number", ['lon']],
    ["--start: '2011-02-30' is not a date YYYY-MM-DD (such as 2011-11-15)", ['start']],
    ['--stop: 1996-01-01 lies before 1997 (the mission began on 1997-12-07)', ['stop']],
    ["option '--radius' needs a value", ['radius']],
    ['missing --start, --lat', ['start', 'lat']],
    ['the start date follows the stop date', ['stop']],
    ['--region: 10,0,5,20 is not a region', ['region']],
    ['--cell: 0 is outside 0.01 .. 90', ['cell']],
    // --lat must not be read inside --latitude-like words, nor --start inside --starts
    ['--latitude is unknown', []],
    ['the leap-second table could not be read', []],
    ['region holds 50000 cells, more than 20000', ['region']],
    // The conditions by their options only; the area's file at the area's field.
    ["--lmst: '25:00-03:00' is not a window HH:MM-HH:MM", ['lmst']],
    ['--sun-below: 91 is outside -90 .. 90', ['sun-below']],
    ["--segment: 'up' is not one of ascending, descending", ['segment']],
    ['no pass of that segment meets the ut window', []],
    ['--area (the request body): the Polygon is not a valid polygon: Self-intersection at longitude 1, latitude 1', ['polygon']],
    ["the area's bounding box with --cell 0.01 makes 90000 cells; this server answers at most 20000 in one query", ['cell']],
  ];
  for (const [message, fields] of cases) assert.deepEqual(fieldsOfMessage(message), fields, message);
});

test('the form\'s checks mirror the command line\'s ranges', () => {
  const good = { start: '2011-11-14', stop: '2011-11-30', lat: '30.5', lon: '-80.5', radius: '300', band: false, mode: 'passes', region: '', cell: '', figure: 'passes' };
  assert.deepEqual(checkQuery(good), {});
  const cases = [
    [{ lat: '90.5' }, 'lat'], [{ lat: '-90.01' }, 'lat'], [{ lat: '3O' }, 'lat'], [{ lat: '' }, 'lat'],
    [{ lon: '360.1' }, 'lon'], [{ lon: '1e3' }, 'lon'], [{ radius: '801' }, 'radius'], [{ radius: '-1' }, 'radius'],
    [{ start: '1996-12-31' }, 'start'], [{ start: '2011-1-5' }, 'start'], [{ stop: '2011-11-13' }, 'stop'],
    [{ mode: 'coverage', region: '10,0,5,20', cell: '1' }, 'region'],
    [{ mode: 'coverage', region: '10,0,20', cell: '1' }, 'region'],
    [{ mode: 'coverage', region: '10,20,20,0', cell: '1' }, 'region'],
    [{ mode: 'coverage', region: '10,0,20,20', cell: '0' }, 'cell'],
  ];
  for (const [change, field] of cases) {
    assert.deepEqual(Object.keys(checkQuery({ ...good, ...change })), [field], JSON.stringify(change));
  }
  // Edges of the ranges are allowed, and in coverage mode the point is not asked for.
  assert.deepEqual(checkQuery({ ...good, lat: '-90', lon: '360', radius: '800', start: '1997-01-01' }), {});
  assert.deepEqual(checkQuery({ ...good, mode: 'coverage', lat: '', lon: '', region: '-10.5,170,10,190', cell: '0.5' }), {});
  // A real calendar check is the server's: the shape is right, so the page sends it.
  assert.deepEqual(checkQuery({ ...good, start: '2011-02-30' }), {});
});

test('the limits come from /api/health, member by member, else the command line\'s', () => {
  assert.equal(limitsFromHealth(null), DEFAULT_LIMITS);
  assert.equal(limitsFromHealth({ status: 'ok' }), DEFAULT_LIMITS);
  // The server's limits of today: its own bounds, the ranges left to the defaults.
  const today = limitsFromHealth({ limits: { max_days: 366, max_sites: 1000, max_cells: 20000, time_limit_s: 30 } });
  assert.deepEqual({ ...today }, { ...DEFAULT_LIMITS, max_days: 366, max_cells: 20000 });
  const full = limitsFromHealth({
    limits: { radius: [0, 500], latitude: [-60, 60], longitude: [-180, 180], cell: [0.5, 10], first_date: '2000-01-01', max_days: 30, max_cells: 100 },
  });
  assert.deepEqual(full.radius, [0, 500]);
  assert.deepEqual(full.latitude, [-60, 60]);
  assert.deepEqual(full.longitude, [-180, 180]);
  assert.deepEqual(full.cell, [0.5, 10]);
  assert.equal(full.first_date, '2000-01-01');
  assert.equal(full.max_days, 30);
  assert.equal(full.max_cells, 100);
  // Malformed members keep their defaults; the others are taken.
  const odd = limitsFromHealth({
    limits: { radius: [800, 0], latitude: [-90], longitude: 'wide', cell: [0, 'x'], first_date: '1997', max_days: 0, max_cells: 2.5, max_sites: 4 },
  });
  assert.deepEqual({ ...odd }, { ...DEFAULT_LIMITS });
  assert.deepEqual(limitsFromHealth({ limits: { radius: [0, 600], max_days: -1 } }).radius, [0, 600]);
  // The server's own form: each range as {"min", "max"}, the radius as radius_km.
  const served = limitsFromHealth({
    limits: { max_days: 366, max_cells: 20000, radius_km: { min: 0, max: 700 }, latitude: { min: -80, max: 80 }, longitude: { min: -360, max: 360 }, first_date: '1997-01-01' },
  });
  assert.deepEqual(served.radius, [0, 700]);
  assert.deepEqual(served.latitude, [-80, 80]);
  assert.deepEqual(served.longitude, [-360, 360]);
  assert.equal(served.max_days, 366);
});

test('the form\'s checks follow the limits', () => {
  const good = { start: '2011-11-14', stop: '2011-11-30', lat: '30.5', lon: '-80.5', radius: '300', band: false, mode: 'passes', region: '', cell: '', figure: 'passes' };
  const limits = limitsFromHealth({
    limits: { radius: [0, 500], latitude: [-60, 60], longitude: [-180, 180], first_date: '2000-01-01', max_days: 17, max_cells: 100 },
  });
  assert.deepEqual(checkQuery(good, limits), {}, '17 days, both dates included');
  const cases = [
    [{ radius: '501' }, { radius: '501 is outside 0 .. 500' }],
    [{ lat: '60.5' }, { lat: '60.5 is outside -60 .. 60' }],
    [{ lon: '-180.5' }, { lon: '-180.5 is outside -180 .. 180' }],
    [{ start: '1999-12-31', stop: '2000-01-05' }, { start: '1999-12-31 lies before 2000-01-01, the first date the server answers' }],
    [{ stop: '2011-12-01' }, { stop: 'the dates 2011-11-14 .. 2011-12-01 span 18 days; this server answers at most 17 days in one query' }],
    // Across a leap day: 2012-02-20 .. 2012-03-07 is 17 days.
    [{ start: '2012-02-20', stop: '2012-03-07' }, {}],
    [{ start: '2012-02-20', stop: '2012-03-08' }, { stop: 'the dates 2012-02-20 .. 2012-03-08 span 18 days; this server answers at most 17 days in one query' }],
    // 10 x 10 cells is the most; 20,0,30,10.5 with 1-degree cells makes 10 x 11.
    [{ mode: 'coverage', region: '20,0,30,10', cell: '1' }, {}],
    [{ mode: 'coverage', region: '20,0,30,10.5', cell: '1' }, { region: 'the region with --cell 1 makes 110 cells; this server answers at most 100 in one query' }],
    // 1.1 / 0.1 is a hair above 11: 11 x 9 cells, as the server counts them.
    [{ mode: 'coverage', region: '20,0,21.1,0.9', cell: '0.1' }, {}],
    [{ mode: 'coverage', region: '-61,0,0,10', cell: '1' }, { region: 'south and north must lie within -60 .. 60, south below north' }],
    [{ mode: 'coverage', region: '0,-190,10,0', cell: '1' }, { region: 'west and east must lie within -180 .. 180, west before east' }],
  ];
  for (const [change, errors] of cases) assert.deepEqual(checkQuery({ ...good, ...change }, limits), errors, JSON.stringify(change));
  // Without limits from the server, its bounds on one query are not the page's to check.
  assert.deepEqual(checkQuery({ ...good, start: '1997-01-01', stop: '2011-11-30' }), {});
  assert.deepEqual(checkQuery({ ...good, mode: 'coverage', region: '-90,-360,90,360', cell: '0.01' }), {});
});

test('the URL keeps the query, and a shared link gives it back', () => {
  const q = queryFromSearch('?start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=780');
  assert.equal(isRunnable(q), true);
  assert.equal(queryParams(q).toString(), 'start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=780');
  assert.equal(passesUrl(q, 'csv'), 'api/passes?start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=780&format=csv');
  assert.equal(passesUrl(q, 'json'), 'api/passes?start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=780');

  const band = queryFromSearch('?start=2011-11-15&stop=2011-11-30&lat=30&lon=-80&radius=100&band=1');
  assert.equal(band.band, true);
  assert.match(passesUrl(band), /&band=1$/);
  assert.equal(queryFromSearch('?band=0').band, false);

  const cov = queryFromSearch('?mode=coverage&start=2011-11-15&stop=2011-11-30&radius=300&region=20,-90,40,-70&cell=2&figure=max_gap_h');
  assert.equal(cov.mode, 'coverage');
  assert.equal(isRunnable(cov), true);
  assert.equal(queryFromSearch(`?${queryParams(cov)}`).figure, 'max_gap_h');
  assert.deepEqual(queryFromSearch(`?${queryParams(cov)}`), cov);
  assert.equal(coverageUrl(cov, 'geojson'), 'api/coverage?region=20%2C-90%2C40%2C-70&cell=2&start=2011-11-15&stop=2011-11-30&radius=300&format=geojson');

  // Incomplete or odd links fill the form but run nothing.
  assert.equal(isRunnable(queryFromSearch('?start=2011-11-15&lat=3')), false);
  assert.equal(queryFromSearch('?figure=nonsense&mode=other').figure, 'passes');
  assert.equal(queryFromSearch('?figure=nonsense&mode=other').mode, 'passes');
});

test('the conditions and the area: their checks, the URL round trip and the API\'s URLs', () => {
  const good = { start: '2011-11-14', stop: '2011-11-30', lat: '30.5', lon: '-80.5', radius: '300', band: false, mode: 'passes', region: '', cell: '', figure: 'passes' };
  const cases = [
    [{ lmst: '18:00-06:00', ut: '00:00-23:59', segment: 'descending', 'sun-above': '-6', 'sun-below': '90' }, []],
    [{ lmst: '25:00-03:00' }, ['lmst']],
    [{ lmst: '6-18' }, ['lmst']],
    [{ ut: '06:00-06:00' }, ['ut']],
    [{ ut: '06:00-6:30' }, ['ut']],
    [{ 'sun-above': '90.5' }, ['sun-above']],
    [{ 'sun-below': 'low' }, ['sun-below']],
    // No elevation is above 10 and below -5 at once.
    [{ 'sun-above': '10', 'sun-below': '-5' }, ['sun-below']],
    [{ mode: 'area', cell: '1', polygon: '-82,29 -79,29 -79,32' }, []],
    [{ mode: 'area', cell: '1', polygon: '-82,29 -79,29' }, ['polygon']],
    [{ mode: 'area', cell: '1', polygon: '' }, ['polygon']],
    [{ mode: 'area', cell: '1', polygon: '', areaText: '{"type": "Polygon"}' }, []],
    [{ mode: 'area', cell: '0', polygon: '-82,29 -79,29 -79,32' }, ['cell']],
  ];
  for (const [change, fields] of cases) {
    assert.deepEqual(Object.keys(checkQuery({ ...good, ...change })), fields, JSON.stringify(change));
  }

  const link = '?start=2011-11-14&stop=2011-11-20&radius=300&mode=area&cell=1&polygon=-82%2C29+-79%2C29+-79%2C32&segment=descending&lmst=18%3A00-06%3A00&sun-below=-6';
  const q = queryFromSearch(link);
  assert.equal(q.mode, 'area');
  assert.equal(isRunnable(q), true);
  assert.equal(`?${queryParams(q)}`, link);
  assert.deepEqual(queryFromSearch(`?${queryParams(q)}`), q);
  assert.equal(areaUrl(q), 'api/area?start=2011-11-14&stop=2011-11-20&radius=300&cell=1&segment=descending&lmst=18%3A00-06%3A00&sun-below=-6');
  assert.deepEqual(polygonGeoJson(polygonOfText(q.polygon)), { type: 'Polygon', coordinates: [[[-82, 29], [-79, 29], [-79, 32], [-82, 29]]] });
  assert.equal(polygonOfText('-82,29 -79'), null);
  // The conditions go with every query of the API.
  const point = queryFromSearch('?start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=300&ut=22:00-02:00&sun-above=0');
  assert.equal(passesUrl(point, 'csv'), 'api/passes?start=2011-11-15&stop=2011-11-30&lat=30.5&lon=-80.5&radius=300&ut=22%3A00-02%3A00&sun-above=0&format=csv');
  const cov = queryFromSearch('?mode=coverage&start=2011-11-15&stop=2011-11-30&radius=300&region=20,-90,40,-70&cell=2&segment=ascending');
  assert.match(coverageUrl(cov, 'geojson'), /&segment=ascending&format=geojson$/);
  // A segment that is none is left out rather than sent.
  assert.equal(queryFromSearch('?segment=sideways').segment, '');
});

test('matchups: their checks, the URL without the records, and the API\'s URL', () => {
  const good = { start: '', stop: '', lat: '', lon: '', radius: '', band: false, mode: 'matchups', region: '', cell: '', figure: 'passes', within: '60', all: false, observationsText: 'lat,lon,time\n30.5,-80.5,2005-01-05T04:00:00Z\n' };
  const cases = [
    // No dates, no point: the records hold them; the radius may come from their radius_km.
    [{}, []],
    [{ radius: '800', within: '43200' }, []],
    [{ within: '0' }, []],
    [{ within: '' }, ['within']],
    [{ within: '43200.5' }, ['within']],
    [{ within: '-1' }, ['within']],
    [{ within: 'an hour' }, ['within']],
    [{ radius: '801' }, ['radius']],
    [{ observationsText: '' }, ['observations']],
  ];
  for (const [change, fields] of cases) {
    assert.deepEqual(Object.keys(checkQuery({ ...good, ...change })), fields, JSON.stringify(change));
  }
  // The server's messages on the file and the window go to their fields.
  assert.deepEqual(fieldsOfMessage("--observations (the request body): line 3, column 4 (time): '2005-01-05T0' is not an ISO 8601 date and time"), ['observations']);
  assert.deepEqual(fieldsOfMessage('missing --within'), ['within']);

  const link = '?radius=50&mode=matchups&within=90&all=1';
  const q = queryFromSearch(link);
  assert.equal(q.mode, 'matchups');
  assert.equal(q.within, '90');
  assert.equal(q.all, true);
  assert.equal(`?${queryParams(q)}`, link);
  assert.deepEqual(queryFromSearch(`?${queryParams(q)}`), q);
  assert.equal(isRunnable(q), false, 'the records are not in the link');
  assert.equal(queryParams({ ...q, observationsText: 'lat,lon,time' }).has('observationsText'), false);
  assert.equal(queryFromSearch('?mode=matchups&within=5&all=0').all, false);

  assert.equal(matchupsUrl(q, 'csv'), 'api/matchups?within=90&radius=50&all=1&format=csv');
  assert.equal(matchupsUrl({ ...q, radius: '' }, 'json', false), 'api/matchups?within=90');
});
