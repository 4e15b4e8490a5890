#!/usr/bin/env python3
"""Independent derivation of the expected reports of the command-line tests.

This is not the programs' code: it restates, from the written rules of the finder, what a
run must print, so that the expected files in ../fixtures/expected/ do not come from the
programs under test. Single precision is emulated by rounding every single-precision store
to the nearest float (exact for one +, -, *, / at a time, since a double holds the exact
result of a float operation to more than twice the float's precision); the trigonometry is
done in double, as the rules put it.

Usage:
  expected_report.py finder|band Y M D Y M D LAT LON RADIUS [--table long.dat pred_fit.dat]
                     [--params-missing]
Without --table the prediction data are those of the reference orbit, computed here from
its definition (orbit times from the inverse orbit-number relations, longitudes drifting
west at the swath model's default rates from 0.0 at orbit 158). TAI-UTC is taken from the
leap seconds of 1997..2017. The script also warns, on standard error, about any
comparison closer than 1e-5 degree or any time closer than 1 ms to a minute boundary,
where an emulation slip could change the answer.
"""
import math
import struct
import sys
import datetime


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


# --- swath model defaults (single precision) --------------------------------------------
INC = f32(34.968)
KMPD = f32(111.2)
FLAT = f32(0.003353)
PERIOD = f32(5478.8)
PREC = f32(-0.431)
ERATE = f32(0.004178)
DEG = 0.017453292


def bval(a, b, c):
    s = f32(f32(f32(a + c) + b) / 2.0)
    sa = f32(s - a)
    sc = f32(s - c)
    sb = f32(s - b)
    q1 = f32(math.sin(sa) * math.sin(sc) / (math.sin(c) * math.sin(a)))
    q1 = 1.0 if q1 > 1.0 else (0.0 if q1 < 0.0 else q1)
    q2 = f32(math.sin(sa) * math.sin(sb) / (math.sin(b) * math.sin(a)))
    q2 = 1.0 if q2 > 1.0 else (0.0 if q2 < 0.0 else q2)
    A = f32(2.0 * math.asin(math.sqrt(q1)))
    C = f32(2.0 * math.asin(math.sqrt(q2)))
    t = f32(C * 57.29577951 / 360.0 * PERIOD)
    e = f32(ERATE * t)
    p = f32(f32(PREC * t) / PERIOD)
    return f32(((A * -57.29577951 + 180.0) - e) + p)


def spatial_bound(width, min_lat, max_lat, min_lon, max_lon):
    """Returns (status, [ascLo, ascUp, descLo, descUp, ascWrap, descWrap])."""
    out = [-999.0, -999.0, -999.0, -999.0, 999.0, 999.0]
    g = f32((1.0 - FLAT) * (1.0 - FLAT))
    gmin = f32(math.atan(math.tan(DEG * min_lat) * g) / DEG)
    gmax = f32(math.atan(math.tan(DEG * max_lat) * g) / DEG)
    a = f32(DEG * INC)
    w = f32(width / KMPD)
    bn = f32(DEG * (w / -2.0 + 90.0))
    bs = f32(DEG * (w / 2.0 + 90.0))
    cmax = f32(DEG * f32(90.0 - gmax))
    cmin = f32(DEG * f32(90.0 - gmin))
    r1 = bval(a, bn, cmin)
    r2 = bval(a, bs, cmax)
    if r1 == r2:
        return 4, out
    dl = f32(min_lon - r1)
    du = f32(max_lon - r2)
    al = f32(r2 + min_lon)
    au = f32(r1 + max_lon)
    if du < -180.0:
        dl, du = f32(dl + 360.0), f32(du + 360.0)
    elif du > 180.0:
        dl, du = f32(dl - 360.0), f32(du - 360.0)
    if au < -180.0:
        al, au = f32(al + 360.0), f32(au + 360.0)
    elif au > 180.0:
        al, au = f32(al - 360.0), f32(au - 360.0)
    dw = f32(dl + 360.0) if dl < -180.0 else 999.0
    aw = f32(al + 360.0) if al < -180.0 else 999.0
    return 0, [al, au, dl, du, aw, dw]


# --- orbit numbers from dates ---------------------------------------------------------------
LEAP_YEARS = [2000, 2004, 2008, 2012, 2016, 2020, 2024, 2028, 2032, 2036, 2040]
DAY_COMMON = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]
DAY_LEAP = [0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335]


def orbit_numbers(years, months0, days):
    status = 0
    res = []
    for side in (0, 1):
        y, m, d = years[side], months0[side], days[side]
        n = (DAY_LEAP if y in LEAP_YEARS else DAY_COMMON)[m] + d
        if y == 1997:
            mm = n - 341
        else:
            mm = n + 365 * y - 729246 + sum(1 for ly in LEAP_YEARS if ly < y)
        t = mm * 86400.0 - 75277.1 - 300.0
        if side == 1:
            t = (t + 86400.0) + 600.0
        x = (t + 865785.71) / 5479.0576
        if x > 21500:
            x = ((t - 116980969.384) + 119220280.0) / 5543.3398
        if side == 0:
            if mm > 0:
                res.append(int(x) - 1)
            else:
                res.append(158)
                status = 1
        else:
            if mm >= 0:
                res.append(int(x))
            else:
                res.append(158)
                status = 2
    return status, res[0], res[1]


# --- prediction data ------------------------------------------------------------------------
REF_TAI = 155681681.1


def ref_orbit_time(n):
    return n * 5479.0576 - 865785.71 if n <= 21500 else n * 5543.3398 - 2239310.616


def round_half_away(x):
    return int(math.copysign(math.floor(abs(x) + 0.5), x))


def reference_orbit(first, last):
    """The reference orbit as the shipped long.dat holds it (table to 80000, fit after)."""
    rate = 0.004178 - (-0.431 / 5478.8)
    t158 = ref_orbit_time(158)
    lons, times = [], []
    for n in range(first, last + 1):
        if n <= 80000:
            t = ref_orbit_time(n)
            lon = 0.0 - rate * (t - t158)
            lon = math.fmod(lon, 360.0)
            if lon < -180.0:
                lon += 360.0
            elif lon >= 180.0:
                lon -= 360.0
            lon = float('%.4f' % lon)
            times.append(float(round_half_away(t)) + REF_TAI)
        else:
            t0 = 80000 * 5543.3398 - 2239310.616
            lon0 = math.fmod(0.0 - rate * (t0 - t158), 360.0)
            if lon0 < -180.0:
                lon0 += 360.0
            elif lon0 >= 180.0:
                lon0 -= 360.0
            a = 5543.3398
            b = float('%.4f' % (t0 + REF_TAI))
            c = float('%.10f' % (-rate * 5543.3398))
            dd = float('%.10f' % lon0)
            d = n - 80000
            times.append(((b + d * a) - REF_TAI) + REF_TAI)
            lon = dd + d * c
        lon = math.fmod(lon, 360.0)
        if lon < -180.0:
            lon += 360.0
        if lon > 180.0:
            lon -= 360.0
        lons.append(f32(lon))
    return lons, times


def table_orbit(first, last, long_path, fit_path):
    """A small fixture table: whitespace-separated rows and a five-number fit."""
    fit = open(fit_path).read().split()
    n0, a, b, c, d = int(fit[0]), float(fit[1]), float(fit[2]), float(fit[3]), float(fit[4])
    rows = {}
    order = []
    for line in open(long_path):
        parts = line.split()
        if len(parts) == 3:
            orbit = int(parts[0])
            order.append(orbit)
            rows.setdefault(orbit, (int(parts[1]), float(parts[2])))
    last_table = order[-1]
    lons, times = [], []
    for n in range(first, last + 1):
        if n > last_table or n not in rows:
            dd = n - n0
            rel = (b + dd * a) - REF_TAI
            lon = d + dd * c
        else:
            rel = float(rows[n][0])
            lon = rows[n][1]
        times.append(rel + REF_TAI)
        lon = math.fmod(lon, 360.0)
        if lon < -180.0:
            lon += 360.0
        if lon > 180.0:
            lon -= 360.0
        lons.append(f32(lon))
    return lons, times


# --- crossing-time polynomial -------------------------------------------------------------
COEF = [45.629448, 0.21451856, 5.0650895e-07, 1.2383787e-05, -4.0865755e-11,
        -7.3389854e-10, 2.0367898e-15, 1.6112063e-14, -4.0260075e-20, -1.1008788e-19]


def poly(x):
    x = float(x)
    p = [1.0, x]
    for k in range(2, 10):
        p.append(x * p[k - 1])
    s = x * COEF[1] + COEF[0]
    for k in range(2, 9):
        s = s + COEF[k] * p[k]
    s = COEF[9] * p[9] + s
    return f32(s)


# --- TAI seconds to UTC ---------------------------------------------------------------------
EPOCH = datetime.datetime(1993, 1, 1)
LEAPS = [(datetime.datetime(1992, 7, 1), 27), (datetime.datetime(1993, 7, 1), 28),
         (datetime.datetime(1994, 7, 1), 29), (datetime.datetime(1996, 1, 1), 30),
         (datetime.datetime(1997, 7, 1), 31), (datetime.datetime(1999, 1, 1), 32),
         (datetime.datetime(2006, 1, 1), 33), (datetime.datetime(2009, 1, 1), 34),
         (datetime.datetime(2012, 7, 1), 35), (datetime.datetime(2015, 7, 1), 36),
         (datetime.datetime(2017, 1, 1), 37)]


def tai_minus_utc(when):
    value = LEAPS[0][1]
    for start, delta in LEAPS:
        if when >= start:
            value = delta
    return value


def utc_of(tai):
    guess = EPOCH + datetime.timedelta(seconds=tai - 10)
    for _ in range(3):
        guess = EPOCH + datetime.timedelta(seconds=tai - (tai_minus_utc(guess) - 27))
    for start, _ in LEAPS:
        if abs((guess - start).total_seconds()) < 2.0:
            sys.stderr.write('warning: instant %r next to a leap second\n' % tai)
    micro = guess.second * 1e6 + guess.microsecond
    if min(micro % 60e6, 60e6 - micro % 60e6) < 1000:
        sys.stderr.write('warning: instant %r within 1 ms of a minute\n' % tai)
    return guess


# --- the search -----------------------------------------------------------------------------
def search(program, radius, first, last, lat, lon, table, params_missing, out):
    q = (float(radius) + 10.0) / 20.0
    n = int(q) if q >= 1.0 else 1
    n = max(1, min(40, n))
    radius_back = f32(20.0 * n)
    module = 'locatePasses' if program == 'finder' else 'locateBandPasses'
    rows = [None]
    for k in range(1, n + 1):
        width = f32(40.0 * k)
        if params_missing:
            out.append('\n\n%s %s "%s".  %s.  %s %s,  %s %s\n\n' % (
                'WARNING:', 'fopen failed.  Could not open the file', 'spa_model_params.dat',
                'DEFAULT VALUES WILL BE USED', 'File:', 'BNDgetModParams', 'Line #:', '#'))
        if program == 'finder':
            st, b = spatial_bound(width, lat, lat, lon, lon)
        else:
            st, b = spatial_bound(width, 24.0, 37.0, f32(lon - 5.0), f32(lon + 5.0))
        if st == 4:
            out.append('\n\nERROR in file %s, line #, returned from call' % module)
            out.append('\nto BNDspatialBound. Box N or S of swath boundaries.\n\n')
            return None, radius_back
        if params_missing:
            out.append('\n\nWARNING in file %s, line #, returned from call' % module)
            out.append('\nto BNDspatialBound. Using default model parameters.\n\n')
        rows.append([f32(b[0] - 0.0001), f32(b[1] + 0.0001), f32(b[2] - 0.0001),
                     f32(b[3] + 0.0001), f32(b[4] - 0.0001), f32(b[5] - 0.0001),
                     f32(20.0 * k)])
    first = max(first, 158)
    first = min(first, 100000)
    last = min(last, 100000)
    if first > last:
        last = first + 16
    if table is None:
        lons, times = reference_orbit(first, last)
    else:
        lons, times = table_orbit(first, last, table[0], table[1])

    def hit(row, L):
        for limit in row[:6]:
            if abs(L - limit) < 1e-5:
                sys.stderr.write('warning: L %r within 1e-5 of limit %r\n' % (L, limit))
        h = 0
        if (L > row[0] and L < row[1]) or L > row[4]:
            h += 1
        if (L > row[2] and L < row[3]) or L > row[5]:
            h += 2
        return h

    words = {'finder': ('Ascending ', 'Descending', '  '),
             'band': ('ascend    ', 'descend   ', '--')}[program]
    records = []
    for i in range(first, last + 1):
        L = lons[i - first]
        T = times[i - first]
        k = n
        seg = hit(rows[k], L)
        if seg == 0:
            continue
        rng, U, D = rows[k][6], rows[k][1], rows[k][3]
        Up, Dp = U, D
        while k > 1:
            k -= 1
            h = hit(rows[k], L)
            Up, Dp = rows[k][1], rows[k][3]
            if h == 0:
                break
            seg, rng, U, D = h, rows[k][6], rows[k][1], rows[k][3]
        rkm = int(rng)
        if seg == 1:
            segword = words[0]
            d = f32(U - Up)
            upper = (L <= U or L >= Up) if d < 0 else (Up <= L <= U)
            direction = 'SE' if upper else 'NW'
            if lat > 35.0:
                direction = 'SE'
            if lat < -35.0:
                direction = 'NW'
        else:
            segword = words[1]
            d = f32(D - Dp)
            upper = (L <= D or L >= Dp) if d < 0 else (Dp <= L <= D)
            direction = 'NE' if upper else 'SW'
            if lat > 35.0:
                direction = 'SW'
            if lat < -35.0:
                direction = 'NE'
        if rkm == 20:
            direction = words[2]
        r = f32(lon - L)
        if r < -180.0:
            r = f32(r + 360.0)
        if r > 180.0:
            r = f32(r - 360.0)
        t = poly(r) * 60.0 + T
        ut = utc_of(t + 30.0)
        t2 = (lon * 3600.0) / 15.0 + t
        lm = utc_of(t2 + 30.0)
        records.append((i, rkm, segword, direction, ut.strftime('%Y-%m-%d %H:%M'),
                        lm.strftime('%H:%M')))
    return records, radius_back


def main(argv):
    program = argv[1]
    y1, m1, d1, y2, m2, d2 = (int(v) for v in argv[2:8])
    lat, lon, radius = f32(float(argv[8])), f32(float(argv[9])), f32(float(argv[10]))
    table = None
    params_missing = '--params-missing' in argv
    if '--table' in argv:
        at = argv.index('--table')
        table = (argv[at + 1], argv[at + 2])
    out = []
    status, first, last = orbit_numbers([y1, y2], [m1 - 1, m2 - 1], [d1, d2])
    if status == 1:
        out.append('\n\nStart date before or day of mission start'
                   '\n(12/7/97) so starting orbit number set to 158'
                   '\n(first official orbit of the mission)\n\n\n\n')
    elif status == 2:
        out.append('\n\nStart date before or day of mission start'
                   '\n(12/7/97) and end date before mission start so'
                   '\nstarting orbit number and ending orbit number set'
                   '\nto 158 (first official orbit of the mission)\n\n\n\n')
    records, radius_back = search(program, radius, first, last, lat, lon, table,
                                  params_missing, out)
    if records is not None:
        if program == 'finder':
            out.append('\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS'
                       '\n -------------------------------------------------\n'
                       '\n  For    Ground Track'
                       '\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean'
                       '\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time'
                       '\n  -----    -------    ----------  ------------  ----------------   ----------')
        for rec in records:
            out.append('\n  %5d    %7d    %s       %s       %s     %s' % rec)
        if program == 'finder':
            out.append('\n\n%d overflights were found within %.0f km of the selected' %
                       (len(records), radius_back))
            out.append('\nlocation at latitude = %f and longitude = %f' % (lat, lon))
            out.append('\nfor the requested date range %d/%d/%d to %d/%d/%d.\n\n' %
                       (m1, d1, y1, m2, d2, y2))
        else:
            out.append('\n')
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main(sys.argv)
