#!/usr/bin/env python3
"""Reads back the JSON of a many-point run of overflights with Python's json module and checks
it against the CSV of the same run, read with Python's csv module.

    sites_read_back.py sites   OUT.json OUT.csv START STOP   (--sites, --format json / csv)
    sites_read_back.py stats   OUT.json OUT.csv START STOP   (--sites --stats)
    sites_read_back.py json    OUT.json OUT.csv START STOP   (--region, json / csv)
    sites_read_back.py geojson OUT.json OUT.csv START STOP   (--region, geojson / csv)

Checks: the members and their order as the formats are agreed; every value equal to the
CSV's (null for an empty field); with "sites", each site's figures recomputed here from its
own passes; with "geojson", each feature a closed counter-clockwise cell polygon whose centre
is the cell's lat and lon. Exits 0 when everything agrees; otherwise prints each
disagreement and exits 1.
"""
import csv
import json
import sys

FIGURES = ["passes", "ascending", "descending", "day_passes", "first_utc", "last_utc",
           "max_gap_h", "mean_gap_h", "median_gap_h"]
PASS = ["orbit", "range_km", "segment", "direction", "crossing_utc", "crossing_tai", "lmst",
        "lon_max_lat"]
failures = []


def fail(message):
    failures.append(message)


def pairs(items):
    return items  # keep the members' order: a list of (name, value)


def keys(obj):
    return [k for k, _ in obj]


def get(obj, name):
    for k, v in obj:
        if k == name:
            return v
    fail("no member %s" % name)
    return None


def expect_keys(obj, expected, where):
    if keys(obj) != expected:
        fail("%s: members %s, expected %s" % (where, keys(obj), expected))


def same(json_value, csv_text, where):
    if csv_text == "":
        ok = json_value is None
    elif isinstance(json_value, bool) or json_value is None:
        ok = False
    elif isinstance(json_value, int):
        ok = str(json_value) == csv_text
    elif isinstance(json_value, float):
        ok = json_value == float(csv_text)
    else:
        ok = json_value == csv_text
    if not ok:
        fail("%s: json %r, csv %r" % (where, json_value, csv_text))


def figures_of(passes):
    crossings = sorted((get(p, "crossing_tai"), get(p, "crossing_utc")) for p in passes)
    f = {"passes": len(passes),
         "ascending": sum(1 for p in passes if get(p, "segment") == "ascending"),
         "descending": sum(1 for p in passes if get(p, "segment") == "descending"),
         "day_passes": sum(1 for p in passes if "06:00:00" <= get(p, "lmst") < "18:00:00"),
         "first_utc": crossings[0][1] if crossings else None,
         "last_utc": crossings[-1][1] if crossings else None}
    gaps = sorted((b[0] - a[0]) / 3600.0 for a, b in zip(crossings, crossings[1:]))
    if gaps:
        n = len(gaps)
        f["max_gap_h"] = gaps[-1]
        f["mean_gap_h"] = sum(gaps) / n
        f["median_gap_h"] = gaps[n // 2] if n % 2 else (gaps[n // 2 - 1] + gaps[n // 2]) / 2
    else:
        f["max_gap_h"] = f["mean_gap_h"] = f["median_gap_h"] = None
    return f


def main():
    mode, json_path, csv_path, start, stop = sys.argv[1:6]
    with open(json_path, encoding="utf-8") as f:
        doc = json.load(f, object_pairs_hook=pairs)
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]

    if mode in ("sites", "stats"):
        expect_keys(doc, ["search", "start", "stop", "radius_km", "sites"], "object")
        if (get(doc, "search"), get(doc, "start"), get(doc, "stop")) != ("sites", start, stop):
            fail("search, start, stop: %r" % [get(doc, k) for k in ("search", "start", "stop")])
        sites = get(doc, "sites")
        if mode == "stats":
            if len(sites) != len(rows):
                fail("%d sites in json, %d rows in csv" % (len(sites), len(rows)))
            names = ["name", "latitude", "longitude", "radius_km"] + FIGURES
            for site, row in zip(sites, rows):
                expect_keys(site, names, "site")
                for (name, value), text in zip(site, row):
                    same(value, text, "site %s %s" % (row[0], name))
        else:
            at = 0
            for site in sites:
                expect_keys(site, ["name", "latitude", "longitude", "radius_km", "passes",
                                   "stats"], "site")
                name = get(site, "name")
                for p in get(site, "passes"):
                    expect_keys(p, PASS, "pass")
                    if at >= len(rows):
                        fail("more passes in json than rows in csv")
                        break
                    row = rows[at]
                    at += 1
                    same(name, row[0], "site column")
                    for (member, value), text in zip(p, row[1:]):
                        same(value, text, "site %s orbit %s %s" % (name, row[1], member))
                stats = get(site, "stats")
                expect_keys(stats, FIGURES, "stats")
                expected = figures_of(get(site, "passes"))
                for member, value in stats:
                    want = expected[member]
                    if isinstance(want, float) and isinstance(value, float):
                        ok = abs(want - value) <= 1e-9
                    else:
                        ok = want == value
                    if not ok:
                        fail("site %s %s: %r, recomputed %r" % (name, member, value, want))
            if at != len(rows):
                fail("%d rows in csv, %d passes in json" % (len(rows), at))
    elif mode == "json":
        expect_keys(doc, ["search", "start", "stop", "radius_km", "region", "cell_deg",
                          "cells"], "object")
        cells = get(doc, "cells")
        if len(cells) != len(rows):
            fail("%d cells in json, %d rows in csv" % (len(cells), len(rows)))
        for cell, row in zip(cells, rows):
            expect_keys(cell, ["lat", "lon"] + FIGURES, "cell")
            for (name, value), text in zip(cell, row):
                same(value, text, "cell %s,%s %s" % (row[0], row[1], name))
    elif mode == "geojson":
        expect_keys(doc, ["type", "features"], "object")
        features = get(doc, "features")
        if len(features) != len(rows):
            fail("%d features, %d rows in csv" % (len(features), len(rows)))
        for feature, row in zip(features, rows):
            expect_keys(feature, ["type", "geometry", "properties"], "feature")
            geometry = get(feature, "geometry")
            expect_keys(geometry, ["type", "coordinates"], "geometry")
            ring = get(geometry, "coordinates")[0]
            (w, s), (e, s2), (e2, n), (w2, n2), last = ring
            if last != ring[0] or s != s2 or e != e2 or w != w2 or n != n2 or not (w < e and
                                                                                  s < n):
                fail("cell %s,%s: not a closed counter-clockwise cell: %r" % (row[0], row[1],
                                                                            ring))
            if abs((s + n) / 2 - float(row[0])) > 1e-5 or abs((w + e) / 2 - float(row[1])) > 1e-5:
                fail("cell %s,%s: polygon %r is not around its centre" % (row[0], row[1], ring))
            properties = get(feature, "properties")
            expect_keys(properties, ["lat", "lon"] + FIGURES, "properties")
            for (name, value), text in zip(properties, row):
                same(value, text, "cell %s,%s %s" % (row[0], row[1], name))
    else:
        fail("unknown mode %s" % mode)

    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
