// The page in a real browser, against a running server (the product's `overflights serve`
// or the development server): KOVA_WEB_URL names it, e.g. http://127.0.0.1:8080/.
// Chromium is the one on PATH (Debian's /usr/bin/chromium), or the one named by CHROMIUM.
// Screenshots go to KOVA_WEB_SHOTS (default: test-results/ beside this directory).
//
//   KOVA_WEB_URL=http://127.0.0.1:8080/ node --test tests/page.browser.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const baseUrl = process.env.KOVA_WEB_URL;
const shots = resolve(process.env.KOVA_WEB_SHOTS || join(here, '..', 'test-results'));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

const POINT = { start: '2011-11-14', stop: '2011-11-30', lat: '30.5', lon: '-80.5', radius: '300' };
// Next to 180 degrees: the map must centre on it, not leave it on its edge.
const SHARED = { start: '2011-11-15', stop: '2011-12-10', lat: '-12.25', lon: '179.5', radius: '500' };

const api = (path) => new URL(path, baseUrl).href;
const query = (q, extra = {}) => new URLSearchParams({ ...q, ...extra }).toString();
const asRow = (p) => [p.orbit, p.range_km, p.segment, p.direction, p.crossing_utc, p.lmst].map((v) => (v === null ? '' : String(v)));

async function apiJson(path) {
  const response = await fetch(api(path));
  return { status: response.status, body: await response.json() };
}

async function tableRows(page) {
  return page.$$eval('#passes tbody tr[data-orbit]', (rows) => rows.map((tr) => [...tr.cells].map((td) => td.textContent)));
}

async function fillPointForm(page, q) {
  for (const [name, value] of Object.entries(q)) await page.fill(`#${name}`, value);
}

// Screen coordinates of a geographic point on the map: plate carree, 960 x 480, centred on
// the longitude the map names.
async function screenOf(page, lon, lat) {
  return page.evaluate(([lon, lat]) => {
    const svg = document.getElementById('map');
    const view = svg.querySelector('g.view');
    const p = svg.createSVGPoint();
    const centre = Number(svg.dataset.centreLon);
    p.x = 480 + ((((lon - centre + 180) % 360) + 360) % 360 - 180) * (960 / 360);
    p.y = 240 - lat * (960 / 360);
    const s = p.matrixTransform(view.getScreenCTM());
    return [s.x, s.y];
  }, [lon, lat]);
}

describe('the page', { skip: baseUrl ? false : 'KOVA_WEB_URL is not set' }, () => {
  let browser;
  let context;

  before(async () => {
    const executablePath = chromiumPath();
    assert.ok(executablePath, 'no chromium on PATH (install Debian\'s chromium or set CHROMIUM)');
    mkdirSync(shots, { recursive: true });
    browser = await chromium.launch({
      executablePath,
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    context = await browser.newContext({ viewport: { width: 1360, height: 900 }, acceptDownloads: true });
  });

  after(async () => {
    if (browser) await browser.close();
  });

  test('the form runs the query; the table lists the API\'s passes and the map draws them', async () => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
    await page.goto(baseUrl);
    await page.waitForFunction(() => (document.querySelector('#map path.land')?.getAttribute('d') || '').length > 1000);

    await fillPointForm(page, POINT);
    await page.click('#run');
    await page.waitForSelector('#passes tbody tr[data-orbit]');

    const { body } = await apiJson(`api/passes?${query(POINT)}`);
    assert.ok(body.passes.length > 5, 'the query should find passes');
    assert.deepEqual(await tableRows(page), body.passes.map(asRow));
    const headers = await page.$$eval('#passes thead th', (ths) => ths.map((th) => th.textContent.trim()));
    assert.deepEqual(headers, ['orbit', 'range_km', 'segment', 'direction', 'crossing_utc', 'lmst']);

    // One track per pass, ascending and descending told apart (colour and dash).
    const tracks = await page.$$eval('#map g.pass', (gs) => gs.map((g) => {
      const track = getComputedStyle(g.querySelector('path.track'));
      return { orbit: g.dataset.orbit, segment: g.classList.contains('ascending') ? 'ascending' : 'descending', stroke: track.stroke, dash: track.strokeDasharray, d: g.querySelector('path.track').getAttribute('d') };
    }));
    assert.deepEqual(tracks.map((t) => [Number(t.orbit), t.segment]), body.passes.map((p) => [p.orbit, p.segment]));
    for (const t of tracks) assert.ok(t.d && t.d.length > 50, `orbit ${t.orbit} has a drawn track`);
    const look = (segment) => tracks.find((t) => t.segment === segment);
    assert.notEqual(look('ascending').stroke, look('descending').stroke);
    assert.equal(look('ascending').dash, 'none');
    assert.notEqual(look('descending').dash, 'none');

    // The point in the hemisphere form where the page shows it; the form keeps the signed one.
    assert.match(await page.textContent('#status'), / within 300 km of 30\.5°N 80\.5°W, 2011-11-14 to 2011-11-30 /);
    assert.equal(await page.textContent('#point-text'), 'The point: 30.5°N 80.5°W');
    assert.equal(await page.inputValue('#lon'), '-80.5');

    // The query is kept in the page's URL.
    const kept = new URL(page.url()).searchParams;
    for (const [name, value] of Object.entries(POINT)) assert.equal(kept.get(name), value, name);

    // Hovering over a track shows its pass.
    const first = body.passes[0];
    const at = await page.evaluate((orbit) => {
      const path = document.querySelector(`#map g.pass[data-orbit="${orbit}"] path.track`);
      const svg = path.ownerSVGElement;
      const crossing = path.parentNode.querySelector('circle.crossing');
      const p = svg.createSVGPoint();
      p.x = Number(crossing.getAttribute('cx'));
      p.y = Number(crossing.getAttribute('cy'));
      const s = p.matrixTransform(path.getScreenCTM());
      return [s.x, s.y];
    }, first.orbit);
    await page.mouse.move(at[0], at[1]);
    await page.waitForSelector('#tooltip:not([hidden])');
    const tip = await page.textContent('#tooltip');
    const tipOrbit = Number(/^Orbit (\d+), (ascending|descending), within (\d+) km/.exec(tip)?.[1]);
    assert.ok(body.passes.some((p) => p.orbit === tipOrbit), `tooltip names a listed pass: ${tip}`);
    await page.screenshot({ path: join(shots, 'passes.png'), fullPage: true });
    await page.screenshot({ path: join(shots, 'page.png') });

    // Sorting by a header, both ways.
    const rangeColumn = async () => (await tableRows(page)).map((r) => Number(r[1]));
    await page.click('#passes th[data-key="range_km"] button');
    const up = await rangeColumn();
    assert.deepEqual(up, [...up].sort((a, b) => a - b));
    assert.equal(await page.getAttribute('#passes th[data-key="range_km"]', 'aria-sort'), 'ascending');
    await page.click('#passes th[data-key="range_km"] button');
    const down = await rangeColumn();
    assert.deepEqual(down, [...up].sort((a, b) => b - a));
    assert.equal(await page.getAttribute('#passes th[data-key="range_km"]', 'aria-sort'), 'descending');
    assert.equal((await tableRows(page)).length, body.passes.length);

    // Keyboard: the map zooms with + and -, pans with the arrows, and 0 shows the world.
    const viewOf = async () => {
      const t = await page.getAttribute('#map g.view', 'transform');
      const m = /translate\(([-\d.e]+),([-\d.e]+)\) scale\(([-\d.e]+)\)/.exec(t || '');
      return m ? m.slice(1).map(Number) : [0, 0, 1];
    };
    await page.focus('#map');
    const before = await viewOf();
    await page.keyboard.press('-');
    const out = await viewOf();
    assert.ok(Math.abs(out[2] - before[2] / 1.5) < 1e-9, `zoomed out from ${before} to ${out}`);
    await page.keyboard.press('ArrowRight');
    const panned = await viewOf();
    assert.ok(panned[0] < out[0] && panned[1] === out[1], `panned from ${out} to ${panned}`);
    await page.keyboard.press('0');
    assert.deepEqual(await viewOf(), [0, 0, 1]);
    await page.screenshot({ path: join(shots, 'world.png') });

    assert.deepEqual(problems, []);
    await page.close();
  });

  test('clicking the map sets the point', async () => {
    const page = await context.newPage();
    await page.goto(baseUrl);
    const [x, y] = await screenOf(page, 10, 45);
    await page.mouse.click(x, y);
    const lat = Number(await page.inputValue('#lat'));
    const lon = Number(await page.inputValue('#lon'));
    assert.ok(Math.abs(lat - 45) < 0.5 && Math.abs(lon - 10) < 0.5, `clicked 45N 10E, got ${lat} ${lon}`);
    assert.equal(await page.locator('#map .search circle.point').count(), 1);
    await page.close();
  });

  test('errors are shown next to the field they concern, the server\'s message included', async () => {
    const page = await context.newPage();
    await page.goto(baseUrl);
    await fillPointForm(page, { ...POINT, lat: '95' });
    await page.click('#run');
    await page.waitForSelector('#lat-error:not(:empty)');
    assert.equal(await page.getAttribute('#lat', 'aria-invalid'), 'true');
    assert.equal(await page.textContent('#lon-error'), '');

    // A date of the right shape that is no date: only the server knows.
    const bad = { ...POINT, start: '2011-02-30' };
    const answer = await apiJson(`api/passes?${query(bad)}`);
    assert.equal(answer.status, 400);
    assert.match(answer.body.error, /--start/);
    await fillPointForm(page, bad);
    await page.click('#run');
    await page.waitForSelector('#start-error:not(:empty)');
    assert.equal(await page.textContent('#start-error'), answer.body.error);
    assert.equal(await page.textContent('#lat-error'), '');
    assert.equal(await page.getAttribute('#start', 'aria-invalid'), 'true');
    await page.screenshot({ path: join(shots, 'error.png') });
    await page.close();
  });

  test('a refused query clears the previous answer: table, tracks and downloads', async () => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    const answered = async () => {
      await page.waitForSelector('#passes tbody tr[data-orbit]');
      assert.ok((await page.locator('#map g.pass').count()) > 0);
      assert.ok((await page.locator('#map .swaths path').count()) > 0);
      assert.equal(await page.isVisible('#downloads'), true);
    };
    const cleared = async (why) => {
      assert.equal(await page.locator('#passes tbody tr').count(), 0, why);
      assert.equal(await page.isVisible('#passes'), false, why);
      assert.equal(await page.locator('#map g.pass').count(), 0, why);
      assert.equal(await page.locator('#map .swaths path').count(), 0, why);
      assert.equal(await page.isVisible('#downloads'), false, why);
      assert.equal(await page.textContent('#status'), '', why);
    };
    await page.goto(`${baseUrl}?${query(POINT)}`);
    await answered();

    // Refused by the page's own check (a latitude beyond the pole).
    await fillPointForm(page, { ...POINT, lat: '95' });
    await page.click('#run');
    await page.waitForSelector('#lat-error:not(:empty)');
    await cleared('after the page refused --lat 95');
    await page.screenshot({ path: join(shots, 'refused.png'), fullPage: true });

    // Refused by the server (a date of the right shape that is no date), after a new answer.
    await fillPointForm(page, POINT);
    await page.click('#run');
    await answered();
    await fillPointForm(page, { ...POINT, start: '2011-02-30' });
    await page.click('#run');
    await page.waitForSelector('#start-error:not(:empty)');
    await cleared('after the server refused --start 2011-02-30');

    // The next good query answers again.
    await fillPointForm(page, POINT);
    await page.click('#run');
    await answered();

    // Coverage: a refused region clears the heat map.
    await page.check('input[name="mode"][value="coverage"]');
    await page.fill('#region', '20,-90,30,-80');
    await page.fill('#cell', '2');
    await page.click('#run');
    await page.waitForSelector('#map .cells rect');
    await page.fill('#region', '30,-90,20,-80');
    await page.click('#run');
    await page.waitForSelector('#region-error:not(:empty)');
    assert.equal(await page.locator('#map .cells rect').count(), 0);
    assert.equal(await page.isVisible('#downloads'), false);
    assert.equal(await page.textContent('#legend-min'), '–');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('coordinates read in the hemisphere form: the status, the band, the cells', async () => {
    const page = await context.newPage();
    const south = { start: '2011-11-14', stop: '2011-11-30', lat: '-17', lon: '-80.98', radius: '300' };
    await page.goto(`${baseUrl}?${query(south)}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    const status = await page.textContent('#status');
    assert.match(status, / of 17°S 80\.98°W, /);
    assert.doesNotMatch(status, /-\d[\d.]*°[NE]/);
    assert.equal(await page.textContent('#point-text'), 'The point: 17°S 80.98°W');
    assert.equal(await page.inputValue('#lat'), '-17');

    // Typing a signed value reads back in the hemisphere form at once.
    await page.fill('#lon', '190');
    assert.equal(await page.textContent('#point-text'), 'The point: 17°S 170°W');

    await page.goto(`${baseUrl}?${query(SHARED, { band: '1' })}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    assert.match(await page.textContent('#status'), / of the band 24°N–37°N within 5° of 179\.5°E, /);

    const region = { mode: 'coverage', region: '-20,-100,10,-60', cell: '5', start: '2011-11-14', stop: '2011-11-30', radius: '300' };
    await page.goto(`${baseUrl}?${query(region)}`);
    await page.waitForSelector('#map .cells rect');
    assert.match(await page.textContent('#status'), / over 20°S to 10°N, 100°W to 60°W, /);
    const titles = await page.$$eval('#map .cells rect title', (ts) => ts.map((t) => t.textContent));
    assert.ok(titles.length > 0);
    for (const t of titles) assert.match(t, /^\d+(\.\d+)?°[NS] \d+(\.\d+)?°W: passes /, t);
    assert.ok(titles.some((t) => /°S /.test(t)) && titles.some((t) => /°N /.test(t)), 'cells on both sides of the equator');
    await page.screenshot({ path: join(shots, 'hemispheres.png') });
    await page.close();
  });

  test('the form checks the limits /api/health names, and the command line\'s without them', async () => {
    const real = (await apiJson('api/health')).body;
    const page = await context.newPage();
    const asked = [];
    page.on('request', (r) => {
      if (new URL(r.url()).pathname.endsWith('/api/passes')) asked.push(r.url());
    });

    // The server's own limits: a span of one day more than it answers is refused on the page.
    if (real.limits && Number.isInteger(real.limits.max_days)) {
      await page.goto(baseUrl);
      await page.waitForFunction(() => document.getElementById('about').textContent.includes('Server version'));
      const stop = new Date(Date.UTC(2000, 0, 1) + real.limits.max_days * 86400000).toISOString().slice(0, 10);
      await fillPointForm(page, { ...POINT, start: '2000-01-01', stop });
      await page.click('#run');
      await page.waitForSelector('#stop-error:not(:empty)');
      assert.equal(await page.textContent('#stop-error'),
        `the dates 2000-01-01 .. ${stop} span ${real.limits.max_days + 1} days; this server answers at most ${real.limits.max_days} days in one query`);
      assert.deepEqual(asked, []);
    }

    // Limits of another server: the labels show them and the checks follow them.
    const health = async (limits) => {
      await page.unroute('**/api/health');
      await page.route('**/api/health', (route) => route.fulfill({
        status: 200,
        contentType: 'application/json',
        body: JSON.stringify({ ...real, version: 'test', limits }),
      }));
      await page.goto(baseUrl);
      await page.waitForFunction(() => document.getElementById('about').textContent.includes('Server version test'));
    };
    await health({ radius: [0, 500], latitude: [-60, 60], longitude: [-180, 180], max_days: 30, first_date: '2000-01-01' });
    assert.equal(await page.textContent('#radius-range'), '0 … 500');
    assert.equal(await page.textContent('#lat-range'), '−60 … 60');
    assert.equal(await page.textContent('#lon-range'), '−180 … 180');
    const refusals = [
      [{ radius: '600' }, 'radius', '600 is outside 0 .. 500'],
      [{ lat: '-61' }, 'lat', '-61 is outside -60 .. 60'],
      [{ lon: '190' }, 'lon', '190 is outside -180 .. 180'],
      [{ stop: '2011-12-30' }, 'stop', 'the dates 2011-11-14 .. 2011-12-30 span 47 days; this server answers at most 30 days in one query'],
      [{ start: '1999-12-31' }, 'start', '1999-12-31 lies before 2000-01-01, the first date the server answers'],
    ];
    for (const [change, field, message] of refusals) {
      await fillPointForm(page, { ...POINT, ...change });
      await page.click('#run');
      await page.waitForSelector(`#${field}-error:not(:empty)`);
      assert.equal(await page.textContent(`#${field}-error`), message, JSON.stringify(change));
    }
    await page.screenshot({ path: join(shots, 'limits.png') });
    assert.deepEqual(asked, [], 'nothing the limits refuse is asked of the server');

    // No limits named: the command line's ranges.
    await health(undefined);
    assert.equal(await page.textContent('#radius-range'), '0 … 800');
    await fillPointForm(page, { ...POINT, radius: '801' });
    await page.click('#run');
    await page.waitForSelector('#radius-error:not(:empty)');
    assert.equal(await page.textContent('#radius-error'), '801 is outside 0 .. 800');
    await fillPointForm(page, { ...POINT, radius: '600' });
    await page.click('#run');
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    assert.equal(asked.length, 1);
    await page.close();
  });

  test('a shared link runs its query', async () => {
    const page = await context.newPage();
    await page.goto(`${baseUrl}?${query(SHARED)}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    const { body } = await apiJson(`api/passes?${query(SHARED)}`);
    assert.deepEqual(await tableRows(page), body.passes.map(asRow));
    for (const [name, value] of Object.entries(SHARED)) assert.equal(await page.inputValue(`#${name}`), value, name);
    assert.equal(await page.locator('#map g.pass').count(), body.passes.length);
    const map = await page.locator('#map').boundingBox();
    const point = await page.locator('#map .search circle.point').boundingBox();
    const middle = (b) => [b.x + b.width / 2, b.y + b.height / 2];
    assert.ok(Math.abs(middle(point)[0] - middle(map)[0]) < map.width / 4, 'the point is in the middle of the map');
    assert.ok(Math.abs(middle(point)[1] - middle(map)[1]) < map.height / 4, 'the point is in the middle of the map');
    await page.screenshot({ path: join(shots, 'shared-link.png'), fullPage: true });

    // A query without passes: an empty body, and the page says so.
    const none = { start: '2011-11-14', stop: '2011-11-14', lat: '10', lon: '0', radius: '20' };
    assert.deepEqual((await apiJson(`api/passes?${query(none)}`)).body.passes, []);
    await page.goto(`${baseUrl}?${query(none)}`);
    await page.waitForSelector('#passes tfoot:not([hidden])');
    assert.equal(await page.locator('#passes tbody tr').count(), 0);
    assert.equal(await page.locator('#map g.pass').count(), 0);
    assert.match(await page.textContent('#status'), /^0 passes within 20 km/);

    // A band link too.
    await page.goto(`${baseUrl}?${query(SHARED, { band: '1' })}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    const band = await apiJson(`api/passes?${query(SHARED, { band: '1' })}`);
    assert.equal(band.body.search, 'band');
    assert.equal(await page.isChecked('#band'), true);
    assert.deepEqual(await tableRows(page), band.body.passes.map(asRow));
    await page.close();
  });

  test('the downloads are the API\'s answers', async () => {
    const page = await context.newPage();
    await page.goto(`${baseUrl}?${query(POINT)}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-csv')]);
    const csv = readFileSync(await download.path());
    const expected = Buffer.from(await (await fetch(api(`api/passes?${query(POINT, { format: 'csv' })}`))).arrayBuffer());
    assert.ok(csv.length > 100);
    assert.ok(csv.equals(expected), 'the downloaded CSV is the API\'s, byte for byte');
    assert.match(csv.toString('utf8'), /^orbit,range_km,segment,direction,crossing_utc,crossing_tai,lmst,lon_max_lat,sun_elevation_deg\r\n/);

    for (const format of ['ics', 'kml']) {
      const href = new URL(await page.getAttribute(`#download-${format}`, 'href'), page.url());
      assert.equal(href.pathname, '/api/passes');
      assert.equal(href.searchParams.get('format'), format);
      for (const [name, value] of Object.entries(POINT)) assert.equal(href.searchParams.get(name), value);
    }
    const [ics] = await Promise.all([page.waitForEvent('download'), page.click('#download-ics')]);
    assert.match(readFileSync(await ics.path(), 'utf8'), /^BEGIN:VCALENDAR\r\n/);
    await page.close();
  });

  test('the conditions reach the request and the URL; the server\'s words on them are shown', async () => {
    const page = await context.newPage();
    await page.goto(baseUrl);
    const conditions = { segment: 'descending', lmst: '18:00-06:00' };
    await fillPointForm(page, POINT);
    await page.selectOption('#segment', conditions.segment);
    await page.fill('#lmst', conditions.lmst);
    const sent = page.waitForRequest((r) => r.url().includes('api/passes'));
    await page.click('#run');
    const asked = new URL((await sent).url()).searchParams;
    for (const [name, value] of Object.entries(conditions)) assert.equal(asked.get(name), value, name);
    await page.waitForSelector('#passes tbody tr[data-orbit]');

    const response = await fetch(api(`api/passes?${query(POINT, conditions)}`));
    const body = await response.json();
    const all = (await apiJson(`api/passes?${query(POINT)}`)).body.passes;
    assert.ok(body.passes.length > 0 && body.passes.length < all.length, 'the conditions leave some passes out');
    assert.ok(body.passes.every((p) => p.segment === 'descending'));
    assert.deepEqual(await tableRows(page), body.passes.map(asRow));
    assert.equal(await page.textContent('#conditions-note'), `Conditions applied: ${response.headers.get('x-kova-conditions')}.`);
    assert.match(await page.textContent('#conditions-note'), /segment descending, lmst 18:00-06:00/);

    // Kept in the page's URL, and given back by the link.
    const link = page.url();
    for (const [name, value] of Object.entries(conditions)) assert.equal(new URL(link).searchParams.get(name), value, name);
    const again = await context.newPage();
    await again.goto(link);
    await again.waitForSelector('#passes tbody tr[data-orbit]');
    assert.equal(await again.inputValue('#segment'), 'descending');
    assert.equal(await again.inputValue('#lmst'), '18:00-06:00');
    assert.equal((await tableRows(again)).length, body.passes.length);
    await again.close();

    // A malformed window is refused at its field, before any request.
    let requested = false;
    page.on('request', (r) => { if (r.url().includes('api/passes')) requested = true; });
    await page.fill('#lmst', '6-18');
    await page.click('#run');
    await page.waitForSelector('#lmst-error:not(:empty)');
    assert.match(await page.textContent('#lmst-error'), /'6-18' is not a window HH:MM-HH:MM/);
    assert.equal(requested, false);
    assert.equal(await page.locator('#passes tbody tr').count(), 0);

    // The server's warnings: a range past the mission's last orbit.
    await page.fill('#lmst', '');
    await fillPointForm(page, { start: '2015-05-21', stop: '2015-06-26', lat: '10', lon: '10', radius: '300' });
    await page.click('#run');
    await page.waitForSelector('#warnings:not([hidden])');
    assert.match(await page.textContent('#warnings'), /past the mission's last orbit, 100000/);
    await page.close();
  });

  test('a drawn area gives its passes in the table and its curve; an uploaded one too', async () => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    const dates = { start: '2011-11-14', stop: '2011-11-20', radius: '300', cell: '1' };
    await page.goto(`${baseUrl}?mode=area&${query(dates)}`);
    await page.waitForFunction(() => (document.querySelector('#map path.land')?.getAttribute('d') || '').length > 1000);
    const corners = [[-84, 27], [-78, 27], [-78, 33], [-84, 33]];
    for (const [lon, lat] of corners) {
      const [x, y] = await screenOf(page, lon, lat);
      await page.mouse.click(x, y);
    }
    assert.equal(await page.locator('#map .area circle.corner').count(), 4);
    // A click on the first corner closes the polygon and runs the query.
    const sent = page.waitForRequest((r) => r.url().includes('api/area') && r.method() === 'POST');
    const [x0, y0] = await screenOf(page, ...corners[0]);
    await page.mouse.click(x0, y0);
    const request = await sent;
    const area = JSON.parse(request.postData());
    assert.equal(area.type, 'Polygon');
    const ring = area.coordinates[0];
    assert.equal(ring.length, 5);
    assert.deepEqual(ring[4], ring[0]);
    ring.slice(0, 4).forEach(([lon, lat], k) => {
      assert.ok(Math.abs(lon - corners[k][0]) < 0.5 && Math.abs(lat - corners[k][1]) < 0.5, `corner ${k}: ${lon} ${lat}`);
    });
    assert.equal(new URL(request.url()).searchParams.get('cell'), '1');
    await page.waitForSelector('#area-passes tbody tr[data-orbit]');

    const post = async (body) => {
      const response = await fetch(new URL(request.url()).href, { method: 'POST', body, headers: { 'Content-Type': 'application/geo+json' } });
      return { status: response.status, body: await response.json() };
    };
    const expected = (await post(request.postData())).body;
    const areaRows = () => page.$$eval('#area-passes tbody tr', (rows) => rows.map((tr) => [...tr.cells].map((td) => td.textContent)));
    const asAreaRow = (p) => [String(p.orbit), p.segment, p.area_fraction >= 0.001 ? p.area_fraction.toFixed(3) : p.area_fraction.toPrecision(2), String(p.cells_seen), p.first_crossing_utc, p.last_crossing_utc];
    assert.ok(expected.passes.length > 3);
    assert.deepEqual(await areaRows(), expected.passes.map(asAreaRow));
    // The curve: one dot per pass that adds to the area seen, ending at the fraction seen.
    assert.equal(await page.locator('#area-curve circle.step').count(), expected.curve.length);
    const dots = await page.$$eval('#area-curve circle.step', (cs) => cs.map((c) => Number(c.dataset.fraction)));
    assert.deepEqual(dots, expected.curve.map((r) => r.fraction_seen));
    assert.equal(Number(await page.getAttribute('#area-curve', 'data-fraction-seen')), expected.fraction_seen);
    assert.ok(dots.every((f, k) => k === 0 || f >= dots[k - 1]), 'the fraction seen never falls');
    assert.ok((await page.getAttribute('#area-curve path.curve', 'd')).length > 20);
    assert.equal(await page.locator('#map .area path.shape').count(), 1);
    assert.match(await page.textContent('#status'), new RegExp(`^${expected.passes.length} passes over the area \\(${expected.cells} cells of 1°\\)`));
    await page.screenshot({ path: join(shots, 'area.png'), fullPage: true });

    // The drawn area is kept in the link, which runs it on opening.
    const again = await context.newPage();
    await again.goto(page.url());
    await again.waitForSelector('#area-passes tbody tr[data-orbit]');
    assert.equal(await again.locator('#area-passes tbody tr').count(), expected.passes.length);
    await again.close();

    // An uploaded GeoJSON file: a FeatureCollection of one box, and a bow tie GEOS refuses.
    const box = { type: 'FeatureCollection', features: [{ type: 'Feature', properties: { name: 'box' }, geometry: { type: 'Polygon', coordinates: [[[-82, 29], [-79, 29], [-79, 32], [-82, 32], [-82, 29]]] } }] };
    const uploaded = (await post(JSON.stringify(box))).body;
    await page.setInputFiles('#area-file', { name: 'box.geojson', mimeType: 'application/geo+json', buffer: Buffer.from(JSON.stringify(box)) });
    await page.waitForFunction((n) => document.querySelectorAll('#area-passes tbody tr').length === n && /box\.geojson/.test(document.getElementById('area-file-name').textContent), uploaded.passes.length);
    assert.deepEqual(await areaRows(), uploaded.passes.map(asAreaRow));
    assert.equal(await page.inputValue('#polygon'), '');
    const bowTie = { type: 'Polygon', coordinates: [[[0, 0], [2, 2], [2, 0], [0, 2], [0, 0]]] };
    const refused = await post(JSON.stringify(bowTie));
    assert.equal(refused.status, 400);
    await page.setInputFiles('#area-file', { name: 'bow-tie.geojson', mimeType: 'application/geo+json', buffer: Buffer.from(JSON.stringify(bowTie)) });
    await page.waitForSelector('#polygon-error:not(:empty)');
    assert.equal(await page.textContent('#polygon-error'), refused.body.error);
    assert.match(refused.body.error, /Self-intersection at longitude 1, latitude 1/);
    assert.equal(await page.locator('#area-passes tbody tr').count(), 0, 'a refused area clears the table');
    assert.equal(await page.isHidden('#area-results'), true);

    // Clear empties the area.
    await page.click('#area-clear');
    assert.equal(await page.locator('#map .area *').count(), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('matchups: the pairs as the server\'s CSV, the records and their passes on the map, errors at the file', async () => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    // Three records, one without a pass within the hour; a name that needs quoting.
    const records = [
      'name,lat,lon,time,radius_km',
      'gauge-17,30.5,-80.5,2005-01-05T04:00:00Z,40',
      '"radar ""KX"", north",30.6,-80.4,2005-01-06T03:15-05:00,100',
      'sounding-3,30.5,-80.5,2005-01-08T00:00:00Z,40',
      '',
    ].join('\n');
    const post = async (path, body) => {
      const response = await fetch(api(path), { method: 'POST', body, headers: { 'Content-Type': 'text/csv' } });
      return { status: response.status, text: await response.text() };
    };
    // The table's rows written back as CSV (RFC 4180 quoting), to set beside the server's.
    const quoted = (v) => (/[",\r\n]/.test(v) ? `"${v.replace(/"/g, '""')}"` : v);
    const tableCsv = () => page.$$eval('#matchups tr', (rows) => rows.map((tr) => [...tr.cells].map((c) => c.textContent)))
      .then((rows) => rows.filter((r) => r.length > 1).map((r) => `${r.map(quoted).join(',')}\r\n`).join(''));

    await page.goto(`${baseUrl}?mode=matchups&within=60&all=1`);
    assert.equal(await page.isChecked('input[name="mode"][value="matchups"]'), true);
    assert.equal(await page.inputValue('#within'), '60');
    assert.equal(await page.isChecked('#all'), true);
    assert.equal(await page.isVisible('#start'), false, 'no dates in matchups mode: the records hold the times');
    await page.waitForFunction(() => (document.querySelector('#map path.land')?.getAttribute('d') || '').length > 1000);

    // The upload runs at once, the window being given.
    const sent = page.waitForRequest((r) => r.url().includes('api/matchups') && r.method() === 'POST');
    await page.setInputFiles('#observations-file', { name: 'records.csv', mimeType: 'text/csv', buffer: Buffer.from(records) });
    assert.equal((await sent).postData(), records);
    await page.waitForSelector('#matchups tbody tr');
    const all = await post('api/matchups?within=60&all=1&format=csv', records);
    assert.equal(all.status, 200);
    assert.equal((all.text.match(/\r\n/g) || []).length, 4, 'a header and three rows');
    assert.equal(await tableCsv(), all.text);
    assert.equal(await page.getAttribute('#matchups tbody tr:last-child', 'class'), 'unmatched');
    assert.match(await page.textContent('#status'), /^2 pairs of a record and a pass within ±60 min, from 3 records; 1 record without a pass\.$/);

    // On the map: each record labelled with its name, the one without a pass drawn apart,
    // and each matched pass's track short and through its record's place.
    const labels = await page.$$eval('#map .matchups text.label', (ts) => ts.map((t) => [t.textContent, t.classList.contains('unmatched')]));
    assert.deepEqual(labels, [['gauge-17', false], ['radar "KX", north', false], ['sounding-3', true]]);
    const marks = await page.$$eval('#map .matchups circle.record', (cs) => cs.map((c) => [Number(c.dataset.record), c.classList.contains('unmatched')]));
    assert.deepEqual(marks.sort((a, b) => a[0] - b[0]), [[0, false], [1, false], [2, true]]);
    const unmatched = await page.$eval('#map .matchups circle.record.unmatched', (c) => getComputedStyle(c).fill);
    const matched = await page.$eval('#map .matchups circle.record:not(.unmatched)', (c) => getComputedStyle(c).fill);
    assert.notEqual(unmatched, matched);
    const tracks = await page.$$eval('#map .matchups g.pass', (gs) => gs.map((g) => {
      const track = g.querySelector('path.track');
      const record = document.querySelector(`#map .matchups circle.record[data-record="${g.dataset.record}"]`);
      const [cx, cy] = [Number(record.getAttribute('cx')), Number(record.getAttribute('cy'))];
      let nearest = Infinity;
      const length = track.getTotalLength();
      for (let at = 0; at <= length; at += 0.05) {
        const p = track.getPointAtLength(at);
        nearest = Math.min(nearest, Math.hypot(p.x - cx, p.y - cy));
      }
      return { orbit: Number(g.dataset.orbit), record: Number(g.dataset.record), nearest, width: track.getBBox().width };
    }));
    assert.deepEqual(tracks.map((t) => [t.orbit, t.record]), [[40699, 0], [40717, 1]]);
    const pxPerKm = 960 / 360 / 111.2;
    for (const t of tracks) {
      // The pass came within its record's radius (40 and 100 km): its track no farther.
      assert.ok(t.nearest < (t.record === 0 ? 40 : 100) * pxPerKm + 0.5, `orbit ${t.orbit}: ${t.nearest} px from its record`);
      assert.ok(t.width > 20 && t.width < 200, `orbit ${t.orbit}: a stretch near the record, ${t.width} px wide`);
    }
    // Pointing at a pair's row shows its pass on the map.
    await page.hover('#matchups tbody tr:nth-child(2)');
    assert.deepEqual(await page.$$eval('#map .matchups .highlight', (els) => els.map((el) => [el.tagName, el.dataset.orbit])), [['path', '40717'], ['g', '40717']]);
    await page.screenshot({ path: join(shots, 'matchups.png'), fullPage: true });

    // The mode and the window are kept in the URL, not the records.
    const kept = new URL(page.url()).searchParams;
    assert.deepEqual([kept.get('mode'), kept.get('within'), kept.get('all')], ['matchups', '60', '1']);
    assert.ok(![...kept.values()].some((v) => v.includes('gauge')));

    // Without --all the table is the server's table without --all; the map keeps every record.
    await page.uncheck('#all');
    const pairs = await post('api/matchups?within=60&format=csv', records);
    assert.equal(await tableCsv(), pairs.text);
    assert.equal(await page.locator('#map .matchups circle.record').count(), 3);
    assert.equal(new URL(page.url()).searchParams.has('all'), false);

    // The downloads are the server's answers for the form's options.
    const [csv] = await Promise.all([page.waitForEvent('download'), page.click('#download-matchups-csv')]);
    assert.equal(readFileSync(await csv.path(), 'utf8'), pairs.text);
    const [json] = await Promise.all([page.waitForEvent('download'), page.click('#download-matchups-json')]);
    const saved = JSON.parse(readFileSync(await json.path(), 'utf8'));
    assert.equal(json.suggestedFilename(), 'kova-matchups.json');
    assert.equal(saved.search, 'matchups');
    assert.deepEqual(saved.matchups.map((m) => m.pass.orbit), [40699, 40717]);

    // Pasted rows stand for the records in place of the file.
    await page.fill('#observations', records.split('\n').slice(0, 2).join('\n'));
    await page.click('#run');
    await page.waitForFunction(() => document.querySelectorAll('#map .matchups circle.record').length === 1);
    assert.equal(await page.textContent('#observations-file-name'), '');

    // The server's faults of the file at the file's field, and no answer left beside them.
    const faults = [
      [records.replace('2005-01-08T00:00:00Z', '2005-01-08T0'), /^--observations \(the request body\): line 4, column 4 \(time\): /],
      ['name,lat,time\ngauge-17,30.5,2005-01-05T04:00:00Z\n', /^--observations \(the request body\): line 1: the header row has no column lon/],
    ];
    for (const [text, expected] of faults) {
      await page.fill('#observations', records);
      await page.click('#run');
      await page.waitForFunction(() => document.querySelectorAll('#map .matchups circle.record').length === 3);
      const refused = await post('api/matchups?within=60&format=csv', text);
      assert.equal(refused.status, 400);
      const message = JSON.parse(refused.text).error;
      assert.match(message, expected);
      await page.fill('#observations', text);
      await page.click('#run');
      await page.waitForSelector('#observations-error:not(:empty)');
      assert.equal(await page.textContent('#observations-error'), message);
      assert.equal(await page.getAttribute('#observations', 'aria-invalid'), 'true');
      assert.equal(await page.locator('#matchups tbody tr').count(), 0);
      assert.equal(await page.locator('#map .matchups *').count(), 0);
      assert.equal(await page.isHidden('#matchup-results'), true);
      assert.equal(await page.isVisible('#downloads'), false);
    }
    await page.screenshot({ path: join(shots, 'matchups-error.png'), fullPage: true });

    // The page's own check: no window, no request.
    let requested = false;
    page.on('request', (r) => { if (r.url().includes('api/matchups')) requested = true; });
    await page.fill('#within', '');
    await page.click('#run');
    await page.waitForSelector('#within-error:not(:empty)');
    assert.equal(requested, false);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('coverage mode draws the heat map of a dragged rectangle', async () => {
    const page = await context.newPage();
    await page.goto(`${baseUrl}?${query(POINT)}`);
    await page.waitForSelector('#passes tbody tr[data-orbit]');
    await page.check('input[name="mode"][value="coverage"]');
    await page.fill('#cell', '2');
    await page.selectOption('#figure', 'passes');

    const [x0, y0] = await screenOf(page, -100, 15);
    const [x1, y1] = await screenOf(page, -60, 45);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 5 });
    await page.mouse.move(x1, y1, { steps: 5 });
    await page.mouse.up();
    await page.waitForSelector('#map .cells rect');

    const region = (await page.inputValue('#region')).split(',').map(Number);
    const wanted = [15, -100, 45, -60];
    region.forEach((v, k) => assert.ok(Math.abs(v - wanted[k]) < 0.6, `region ${region} near ${wanted}`));
    const kept = new URL(page.url()).searchParams;
    assert.equal(kept.get('mode'), 'coverage');
    assert.equal(kept.get('region'), region.join(','));
    assert.equal(kept.get('cell'), '2');

    const params = { region: region.join(','), cell: '2', start: POINT.start, stop: POINT.stop, radius: POINT.radius };
    const { body } = await apiJson(`api/coverage?${query(params, { format: 'geojson' })}`);
    assert.equal(body.type, 'FeatureCollection');
    const drawn = await page.$$eval('#map .cells rect', (rects) => rects.map((r) => r.getAttribute('fill')));
    assert.equal(drawn.length, body.features.length);
    const values = body.features.map((f) => f.properties.passes).filter((v) => v !== null);
    assert.equal(await page.textContent('#legend-min'), String(Math.min(...values)));
    assert.equal(await page.textContent('#legend-max'), String(Math.max(...values)));
    assert.ok(new Set(drawn).size > 1, 'the cells are coloured by their figure');
    // The coastlines are drawn over the cells (after them in the map's layers), shown.
    const order = await page.evaluate(() => {
      const view = document.querySelector('#map g.view');
      const layers = [...view.children].map((el) => el.getAttribute('class'));
      const line = document.querySelector('#map .coast .coast-line');
      return { layers, shown: getComputedStyle(line.parentNode).display !== 'none', d: (line.getAttribute('d') || '').length };
    });
    assert.ok(order.layers.indexOf('coast') > order.layers.indexOf('cells'), order.layers.join(' '));
    assert.ok(order.shown && order.d > 1000, 'the coastlines are drawn in coverage mode');
    await page.screenshot({ path: join(shots, 'coverage.png'), fullPage: true });

    await page.selectOption('#figure', 'max_gap_h');
    await page.waitForFunction(() => document.querySelector('#legend h2')?.textContent.startsWith('max_gap_h'));
    assert.equal(new URL(page.url()).searchParams.get('figure'), 'max_gap_h');

    // The coverage link runs on opening.
    const link = page.url();
    const again = await context.newPage();
    await again.goto(link);
    await again.waitForSelector('#map .cells rect');
    assert.equal(await again.locator('#map .cells rect').count(), body.features.length);
    assert.equal(await again.inputValue('#figure'), 'max_gap_h');
    await again.close();
    await page.close();
  });
});
