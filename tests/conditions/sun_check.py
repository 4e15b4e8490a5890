#!/usr/bin/env python3
"""The sun's elevation of kova::sunElevationDeg against a computation of our own.

    sun_check.py SUN_ELEVATION_TABLE LEAPSEC_FILE CASES_FILE

Runs the table tool on the cases and computes each row's elevation here, independently of
ERFA: the sun's apparent right ascension and declination from the low-precision solar
series (the mean longitude and anomaly, the equation of the centre, nutation in longitude
and aberration folded into the apparent longitude, the obliquity of date; about 0.01
degree), the hour angle from Greenwich apparent sidereal time, the elevation from the
spherical triangle at the point's latitude (geodetic: the ellipsoid's normal). The time
scales and the sidereal time are skyfield's (its built-in leap seconds, UT1 and
nutation; no ephemeris is loaded, nothing is downloaded); without skyfield the sidereal
time is the mean one of UT taken as UTC plus the equation of the equinoxes, and TT is TAI +
32.184 s. Refraction is ignored on both sides.

Fails (exit 1) when any row differs by more than 0.05 degree, when a labelled case is on
the wrong side of the horizon, or when skyfield's TAI for the row's UTC text differs from
the tool's. Prints the table and the largest difference.
"""
import math
import re
import subprocess
import sys

TOLERANCE_DEG = 0.05
TAI_EPOCH_JD = 2448988.5  # 1993-01-01T00:00:00 UTC; TaiSeconds count from 27 s after, TAI
TAI_EPOCH_OFFSET_S = 27.0
TT_MINUS_TAI_S = 32.184

try:
    from skyfield.api import load

    TIMESCALE = load.timescale(builtin=True)
except ImportError:
    TIMESCALE = None


def sun_apparent_ra_dec(jd_tt):
    """Apparent right ascension and declination of the sun, degrees (true equinox of date)."""
    t = (jd_tt - 2451545.0) / 36525.0
    l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t
    m = math.radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t)
    c = ((1.914602 - 0.004817 * t - 0.000014 * t * t) * math.sin(m)
         + (0.019993 - 0.000101 * t) * math.sin(2 * m) + 0.000289 * math.sin(3 * m))
    omega = math.radians(125.04 - 1934.136 * t)
    longitude = math.radians(l0 + c - 0.00569 - 0.00478 * math.sin(omega))
    eps0 = 23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0
    eps = math.radians(eps0 + 0.00256 * math.cos(omega))
    ra = math.atan2(math.cos(eps) * math.sin(longitude), math.cos(longitude))
    dec = math.asin(math.sin(eps) * math.sin(longitude))
    return math.degrees(ra), math.degrees(dec)


def utc_julian_date(text):
    """The UTC Julian date of a form A text, a leap second counted as the next day's start."""
    match = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d(?:\.\d+)?)Z", text)
    if not match:
        raise ValueError("not a UTC text: " + text)
    y, mo, d, h, mi = (int(v) for v in match.groups()[:5])
    s = float(match.group(6))
    if mo <= 2:
        y, mo = y - 1, mo + 12
    a = y // 100
    b = 2 - a + a // 4
    jd0 = math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (mo + 1)) + d + b - 1524.5
    return jd0 + (h * 3600 + mi * 60 + s) / 86400.0


def greenwich_sidereal_deg(jd_tai, utc_text):
    """Greenwich apparent sidereal time, degrees, and TT as a Julian date."""
    if TIMESCALE is not None:
        t = TIMESCALE.tai_jd(jd_tai)
        return t.gast * 15.0, t.tt
    jd_tt = jd_tai + TT_MINUS_TAI_S / 86400.0
    jd_ut = utc_julian_date(utc_text)
    t = (jd_ut - 2451545.0) / 36525.0
    gmst = (280.46061837 + 360.98564736629 * (jd_ut - 2451545.0) + 0.000387933 * t * t
            - t * t * t / 38710000.0)
    omega = math.radians(125.04 - 1934.136 * t)
    equation_of_equinoxes = -0.00478 * math.sin(omega) * math.cos(math.radians(23.4393))
    return gmst + equation_of_equinoxes, jd_tt


def reference_elevation(latitude, longitude, tai, utc_text):
    jd_tai = TAI_EPOCH_JD + (tai + TAI_EPOCH_OFFSET_S) / 86400.0
    gast, jd_tt = greenwich_sidereal_deg(jd_tai, utc_text)
    ra, dec = sun_apparent_ra_dec(jd_tt)
    hour_angle = math.radians(gast + longitude - ra)
    phi = math.radians(latitude)
    delta = math.radians(dec)
    sine = math.sin(phi) * math.sin(delta) + math.cos(phi) * math.cos(delta) * math.cos(hour_angle)
    return math.degrees(math.asin(max(-1.0, min(1.0, sine))))


def skyfield_tai_seconds(utc_text):
    """TaiSeconds of a UTC text by skyfield's own leap seconds (None without skyfield)."""
    if TIMESCALE is None:
        return None
    match = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d(?:\.\d+)?)Z", utc_text)
    y, mo, d, h, mi = (int(v) for v in match.groups()[:5])
    t = TIMESCALE.utc(y, mo, d, h, mi, float(match.group(6)))
    whole, fraction = t.whole, t.tai_fraction  # TAI as a two-part Julian date
    return ((whole - TAI_EPOCH_JD) + fraction) * 86400.0 - TAI_EPOCH_OFFSET_S


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    tool, leapsec, cases = sys.argv[1:]
    run = subprocess.run([tool, leapsec, cases], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print("the table tool failed: " + run.stderr, file=sys.stderr)
        return 1
    print("reference: " + ("skyfield %s time scale and sidereal time" % __import__("skyfield").__version__
                           if TIMESCALE is not None else
                           "mean sidereal time of UTC (skyfield is not installed)"))
    faults = []
    worst = 0.0
    rows = 0
    print("%-24s %9s %9s %-28s %11s %11s %9s" % ("case", "lat", "lon", "utc", "kova", "reference",
                                                 "diff"))
    for line in run.stdout.splitlines():
        label, lat, lon, utc, tai, elevation = line.split()
        lat, lon, tai, elevation = float(lat), float(lon), float(tai), float(elevation)
        reference = reference_elevation(lat, lon, tai, utc)
        diff = elevation - reference
        worst = max(worst, abs(diff))
        rows += 1
        print("%-24s %9.4f %9.4f %-28s %11.5f %11.5f %9.5f" % (label, lat, lon, utc, elevation,
                                                                reference, diff))
        if not abs(diff) <= TOLERANCE_DEG:
            faults.append("%s: %.5f against %.5f" % (label, elevation, reference))
        if label.startswith("polar-night") and not (elevation < 0 and reference < 0):
            faults.append("%s: the sun is not below the horizon" % label)
        if label.startswith("midnight-sun") and not (elevation > 0 and reference > 0):
            faults.append("%s: the sun is not above the horizon" % label)
        if label.startswith("sunrise") and not abs(elevation) < 2.0:
            faults.append("%s: %.3f is not near the horizon" % (label, elevation))
        other_tai = skyfield_tai_seconds(utc)
        if other_tai is not None and not abs(other_tai - tai) < 1e-3:
            faults.append("%s: TAI %.6f here, %.6f by skyfield" % (label, tai, other_tai))
    print("rows %d, largest difference %.5f degree (tolerance %.2f)" % (rows, worst, TOLERANCE_DEG))
    if rows == 0:
        faults.append("no rows")
    for fault in faults:
        print("FAIL " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
