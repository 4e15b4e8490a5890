#!/usr/bin/env python3
"""Reads back what overflights wrote, with Python's own CSV, JSON and XML parsers, and checks
it against the finder's report of the same run.

    parse_back.py csv  OUTPUT REPORT LEAPSEC LONGITUDE
    parse_back.py json OUTPUT REPORT LEAPSEC LONGITUDE
    parse_back.py svg  OUTPUT REPORT [--no-land]

OUTPUT is overflights' output (CSV, JSON or the SVG map), REPORT the standard output of
locatePasses (or locateBandPasses) for the same arguments in the same data directory,
LEAPSEC the leap-second table of the run, LONGITUDE the point's longitude as given.
Exits 0 when everything agrees; otherwise prints each disagreement and exits 1.

The finder's report gives orbit, range, segment, direction, UT to the minute and local mean
solar time to the minute. The checks:
  - the same passes, in the same order, with the same orbit, range, segment and direction;
  - crossing_utc is crossing_tai converted to UTC (with the run's own leap-second table, by
    this script's own arithmetic) and rounded to the second, and the report's minute is
    that same instant rounded to the minute (the search's rule: add 30 s, cut the seconds);
  - lmst is crossing_tai shifted by 240 s per degree of the longitude, rounded to the
    second, and its minute is the report's local time;
  - the map holds one pass group per record, each with exactly one track, its orbit and
    segment, two swath edges and a label with the orbit and time (up to 60 passes); beyond
    60 thin tracks without edges or labels, beyond 600 a density of the finder's count;
    when the labels are numbers, a table row per pass with its number and orbit;
  - the land group (unless --no-land) is clipped to the frame and every point of it lies
    within the frame; no two label boxes overlap, each lies in the frame and holds its text.
"""
import csv
import datetime
import json
import math
import re
import sys
import xml.etree.ElementTree as ET

EPOCH = datetime.datetime(1993, 1, 1, tzinfo=datetime.timezone.utc)  # TaiSeconds 0, UTC
TAI_MINUS_UTC_AT_EPOCH = 27.0

failures = []


def fail(message):
    failures.append(message)


# ---- The finder's report -------------------------------------------------------------------

RECORD = re.compile(r"^  ([ 0-9]{5})    ([ 0-9]{7})    (.{10})       (.{2})       "
                    r"(\d{4}-\d\d-\d\d \d\d:\d\d)     (\d\d:\d\d)$")
SEGMENTS = {"Ascending ": "ascending", "Descending": "descending",
            "ascend    ": "ascending", "descend   ": "descending"}


def read_report(path):
    records = []
    with open(path, encoding="ascii") as f:
        for line in f.read().split("\n"):
            m = RECORD.match(line)
            if m:
                direction = m.group(4)
                records.append({
                    "orbit": int(m.group(1)),
                    "range_km": int(m.group(2)),
                    "segment": SEGMENTS[m.group(3)],
                    "direction": "" if direction in ("  ", "--") else direction,
                    "ut": m.group(5),
                    "lmst": m.group(6),
                })
    return records


# ---- UTC and TAI from the leap-second table --------------------------------------------------

def read_leap_table(path):
    """(UTC start of the entry, TAI-UTC) for the whole-second entries from 1972 on."""
    entries = []
    with open(path, encoding="ascii") as f:
        for line in f:
            m = re.search(r"=JD\s+([0-9.]+)\s+TAI-UTC=\s*([0-9.]+)\s+S \+ \(MJD - [0-9.]+\) X "
                          r"([0-9.]+)", line)
            if m and float(m.group(3)) == 0.0 and float(m.group(1)) >= 2441317.5:
                start = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc) + \
                    datetime.timedelta(days=float(m.group(1)) - 2440587.5)
                entries.append((start, float(m.group(2))))
    return entries


def utc_text_to_tai(text, table):
    """TaiSeconds of 'YYYY-MM-DDThh:mm:ss' (ss may be 60) or 'YYYY-MM-DD hh:mm'."""
    if len(text) == 16:
        text += ":00"
    second = int(text[17:19])
    base = datetime.datetime.strptime(text[:17] + "%02d" % min(second, 59),
                                      "%Y-%m-%dT%H:%M:%S" if text[10] == "T" else
                                      "%Y-%m-%d %H:%M:%S").replace(tzinfo=datetime.timezone.utc)
    offset = [o for start, o in table if start <= base][-1]
    return (base - EPOCH).total_seconds() + (second - min(second, 59)) + offset - \
        TAI_MINUS_UTC_AT_EPOCH


def tai_to_utc_text(tai, table):
    """'YYYY-MM-DDThh:mm:ss' of a TaiSeconds instant, the fraction cut off; 60 seconds within
    a leap second."""
    changes = [((start - EPOCH).total_seconds() + o - TAI_MINUS_UTC_AT_EPOCH, o)
               for start, o in table]
    index = max(k for k, (t, _) in enumerate(changes) if t <= tai) if tai >= changes[0][0] \
        else 0
    offset = changes[index][1]
    if index + 1 < len(changes):
        next_tai, next_offset = changes[index + 1]
        if next_offset > offset and tai >= next_tai - (next_offset - offset):
            before = EPOCH + datetime.timedelta(seconds=next_tai - next_offset +
                                                TAI_MINUS_UTC_AT_EPOCH - 1)
            return before.strftime("%Y-%m-%dT%H:%M:") + "60"
    utc = EPOCH + datetime.timedelta(seconds=math.floor(tai - offset + TAI_MINUS_UTC_AT_EPOCH))
    return utc.strftime("%Y-%m-%dT%H:%M:%S")


# ---- The checks ------------------------------------------------------------------------------

def check_passes(passes, report, table, longitude):
    if len(passes) != len(report):
        fail("%d passes, the finder reports %d" % (len(passes), len(report)))
    for p, r in zip(passes, report):
        where = "orbit %s" % r["orbit"]
        for key in ("orbit", "range_km", "segment", "direction"):
            if p[key] != r[key]:
                fail("%s: %s is %r, the finder's %r" % (where, key, p[key], r[key]))
        tai = p["crossing_tai"]
        expected = tai_to_utc_text(tai + 0.5, table) + "Z"
        if p["crossing_utc"] != expected:
            fail("%s: crossing_utc %s, but crossing_tai %r is %s" %
                 (where, p["crossing_utc"], tai, expected))
        minute = tai_to_utc_text(tai + 30.0, table)[:16].replace("T", " ")
        if minute != r["ut"]:
            fail("%s: crossing_tai %r rounds to the minute %s, the finder says %s" %
                 (where, tai, minute, r["ut"]))
        local = tai + (longitude * 3600.0) / 15.0
        expected_lmst = tai_to_utc_text(local + 0.5, table)[11:19]
        if p["lmst"] != expected_lmst:
            fail("%s: lmst %s, expected %s" % (where, p["lmst"], expected_lmst))
        if tai_to_utc_text(local + 30.0, table)[11:16] != r["lmst"]:
            fail("%s: local time %s is not the finder's %s" % (where, p["lmst"], r["lmst"]))
        if not -180.0 <= p["lon_max_lat"] <= 180.0:
            fail("%s: lon_max_lat %r outside -180 .. 180" % (where, p["lon_max_lat"]))


def check_csv(path, report, table, longitude):
    with open(path, "rb") as f:
        raw = f.read()
    lines = raw.split(b"\r\n")
    if lines[-1] != b"" or any(b"\n" in line or b"\r" in line for line in lines):
        fail("CSV lines must all end with CRLF")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    header = ["orbit", "range_km", "segment", "direction", "crossing_utc", "crossing_tai",
              "lmst", "lon_max_lat"]
    if not rows or rows[0] != header:
        fail("CSV header %r" % (rows[:1],))
        return
    passes = []
    for row in rows[1:]:
        if len(row) != len(header):
            fail("CSV row with %d fields: %r" % (len(row), row))
            continue
        record = dict(zip(header, row))
        passes.append({"orbit": int(record["orbit"]), "range_km": int(record["range_km"]),
                       "segment": record["segment"], "direction": record["direction"],
                       "crossing_utc": record["crossing_utc"],
                       "crossing_tai": float(record["crossing_tai"]),
                       "lmst": record["lmst"], "lon_max_lat": float(record["lon_max_lat"])})
    check_passes(passes, report, table, longitude)


def check_json(path, report, table, longitude, report_text):
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    for key, kind in (("search", str), ("start", str), ("stop", str), ("latitude", (int, float)),
                      ("longitude", (int, float)), ("radius_km", int), ("first_orbit", int),
                      ("last_orbit", int), ("passes", list)):
        if not isinstance(document.get(key), kind):
            fail("JSON member %s is %r" % (key, document.get(key)))
    if document.get("longitude") != longitude:
        fail("JSON longitude %r, given %r" % (document.get("longitude"), longitude))
    passes = []
    for p in document.get("passes", []):
        p = dict(p)
        if p["direction"] is None:
            p["direction"] = ""
        elif p["direction"] == "":
            fail("orbit %s: an empty direction must be null" % p["orbit"])
        passes.append(p)
    check_passes(passes, report, table, longitude)
    summary = re.search(r"(\d+) overflights were found within (\d+) km", report_text)
    if summary and int(summary.group(2)) != document.get("radius_km"):
        fail("JSON radius_km %r, the finder searched %s km" %
             (document.get("radius_km"), summary.group(2)))


SVG = "{http://www.w3.org/2000/svg}"


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def check_land(root, frame, expect_land):
    """The land group: present (unless the run had no land), clipped to the frame."""
    lands = [g for g in root.iter(SVG + "g") if g.get("id") == "land"]
    if not expect_land:
        if lands:
            fail("a land group in a map drawn without land files")
        return
    if len(lands) != 1:
        fail("%d land groups" % len(lands))
        return
    land = lands[0]
    if land.get("clip-path") != "url(#frame)":
        fail("land not clipped to the frame: clip-path %r" % land.get("clip-path"))
    paths = land.findall(SVG + "path")
    coords = numbers(" ".join(p.get("d", "") for p in paths))
    x, y, w, h = frame
    for px, py in zip(coords[0::2], coords[1::2]):
        if not (x - 0.051 <= px <= x + w + 0.051 and y - 0.051 <= py <= y + h + 0.051):
            fail("land point %.1f,%.1f outside the frame %r" % (px, py, frame))
            break


def check_labels(root, frame):
    """Label boxes within the frame and no two overlapping."""
    boxes = []
    for t in root.iter(SVG + "text"):
        if "label" in t.get("class", "").split():
            b = [float(v) for v in t.get("data-box").split()]
            boxes.append((b, t))
    x, y, w, h = frame
    for b, t in boxes:
        if not (b[0] >= x and b[1] >= y and b[0] + b[2] <= x + w and b[1] + b[3] <= y + h):
            fail("label %r box %r leaves the frame" % (t.text, b))
        # The text's anchor lies in its box.
        tx, ty = float(t.get("x")), float(t.get("y"))
        if not (b[0] <= tx <= b[0] + b[2] and b[1] <= ty <= b[1] + b[3]):
            fail("label %r drawn at %.1f,%.1f outside its box %r" % (t.text, tx, ty, b))
    for i in range(len(boxes)):
        a = boxes[i][0]
        for j in range(i + 1, len(boxes)):
            c = boxes[j][0]
            if a[0] < c[0] + c[2] and c[0] < a[0] + a[2] and a[1] < c[1] + c[3] and \
                    c[1] < a[1] + a[3]:
                fail("labels %r and %r overlap" % (boxes[i][1].text, boxes[j][1].text))
    return {int(t.get("data-orbit")): t for _, t in boxes}


def report_minute(utc):
    """ "YYYY-MM-DDThh:mm:ssZ" as the report's minute: add 30 s, cut the seconds (a leap
    second 60 counts as the next minute's first)."""
    m = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z", utc or "")
    if not m:
        return None
    y, mo, d, h, mi, sec = (int(v) for v in m.groups())
    t = datetime.datetime(y, mo, d, h, mi) + datetime.timedelta(seconds=sec + 30)
    return t.strftime("%Y-%m-%d %H:%M")


def check_svg(path, report, expect_land=True):
    ns = {"svg": "http://www.w3.org/2000/svg"}
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg":
        fail("root element %s" % root.tag)
        return
    clip = [c for c in root.iter(SVG + "clipPath") if c.get("id") == "frame"]
    if len(clip) != 1:
        fail("no clipPath 'frame'")
        return
    r = clip[0].find(SVG + "rect")
    frame = tuple(float(r.get(k)) for k in ("x", "y", "width", "height"))
    check_land(root, frame, expect_land)
    if not [g for g in root.iter(SVG + "g") if g.get("class") == "scalebar"]:
        fail("no scale bar")
    subtitle = "".join(t.text or "" for t in root.iter(SVG + "text")
                       if t.get("class") == "subtitle")
    density = [g for g in root.iter(SVG + "g") if g.get("class") == "density"]
    if density:
        if len(report) <= 600 or "density" not in subtitle:
            fail("density for %d passes, subtitle %r" % (len(report), subtitle))
        if int(density[0].get("data-passes")) != len(report):
            fail("density of %s passes, the finder's %d" %
                 (density[0].get("data-passes"), len(report)))
        if not density[0].findall(SVG + "rect"):
            fail("an empty density")
        return
    labels = check_labels(root, frame)
    rows = {int(g.get("data-number")): g for g in root.iter(SVG + "g")
            if "row" in g.get("class", "").split()}
    numbered = "numbered" in subtitle
    if numbered != bool(rows):
        fail("subtitle %r with %d table rows" % (subtitle, len(rows)))
    groups = [g for g in root.iter(SVG + "g") if "pass" in g.get("class", "").split()]
    if [int(g.get("data-orbit")) for g in groups] != [r["orbit"] for r in report]:
        fail("map passes %r, the finder's %r" %
             ([g.get("data-orbit") for g in groups], [r["orbit"] for r in report]))
    thin = len(report) > 60
    if thin and "thin tracks" not in subtitle:
        fail("%d passes, subtitle %r" % (len(report), subtitle))
    for n, (g, r) in enumerate(zip(groups, report), start=1):
        classes = g.get("class").split()
        if r["segment"] not in classes:
            fail("orbit %s drawn as %r, reported %s" % (r["orbit"], classes, r["segment"]))
        if thin != ("thin" in classes):
            fail("orbit %s: classes %r for %d passes" % (r["orbit"], classes, len(report)))
        tracks = [p for p in g.findall("svg:polyline", ns) if p.get("class") == "track"]
        if len(tracks) != 1:
            fail("orbit %s has %d tracks" % (r["orbit"], len(tracks)))
            continue
        points = tracks[0].get("points").split()
        if len(points) < 2:
            fail("orbit %s: a track of %d points" % (r["orbit"], len(points)))
        edges = [p for p in g.findall("svg:polyline", ns) if p.get("class") == "edge"]
        if len(edges) != (0 if thin else 2):
            fail("orbit %s has %d swath edges" % (r["orbit"], len(edges)))
        if thin:
            if r["orbit"] in labels:
                fail("orbit %s labelled on a map of thin tracks" % r["orbit"])
            continue
        label = labels.get(r["orbit"])
        if numbered:
            row = rows.get(n)
            if row is None or int(row.get("data-orbit")) != r["orbit"] or \
                    report_minute(row.get("data-time")) != r["ut"]:
                fail("table row %d: %r for orbit %s at %s" %
                     (n, row is not None and row.attrib, r["orbit"], r["ut"]))
            row_text = " ".join(t.text or "" for t in row.iter(SVG + "text")) if row else ""
            if str(r["orbit"]) not in row_text or str(n) not in row_text:
                fail("table row %d reads %r, for orbit %s" % (n, row_text, r["orbit"]))
            if label is not None and label.text != str(n):
                fail("orbit %s numbered %r, its row is %d" % (r["orbit"], label.text, n))
        elif label is None or str(r["orbit"]) not in label.text or \
                r["ut"][5:] not in label.text:
            fail("orbit %s: label %r lacks the orbit or %s" %
                 (r["orbit"], label is not None and label.text, r["ut"][5:]))
    all_tracks = [p for p in root.iter("{http://www.w3.org/2000/svg}polyline")
                  if p.get("class") == "track"]
    if len(all_tracks) != len(report):
        fail("%d tracks in the map for %d passes" % (len(all_tracks), len(report)))


def main(argv):
    kind, output, report_path = argv[1], argv[2], argv[3]
    report = read_report(report_path)
    if kind == "svg":
        check_svg(output, report, "--no-land" not in argv[4:])
    else:
        table = read_leap_table(argv[4])
        longitude = float(argv[5])
        if kind == "csv":
            check_csv(output, report, table, longitude)
        else:
            with open(report_path, encoding="ascii") as f:
                check_json(output, report, table, longitude, f.read())
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
