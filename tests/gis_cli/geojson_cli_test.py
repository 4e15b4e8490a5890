#!/usr/bin/env python3
"""overflights --format geojson of a point, the band, sites and regions, read back by ogrinfo
(GDAL's reader, not ours) and compared with the csv of the same run: one feature per csv row
(a pass, or a region's cell), every geometry within -180 .. 180 and no part of one wider than
180 degrees of longitude, a pass across 180 degrees a Multi- geometry, and the properties of
the types their values have (integers Integer, reals Real, texts String).

    geojson_cli_test.py OVERFLIGHTS DATA_DIR OGRINFO SCRATCH

Exits 0 when everything agrees, 1 on a disagreement, 77 when ogrinfo is missing.
"""
import csv
import io
import json
import math
import os
import re
import subprocess
import sys

SKIP = 77
failures = []

SITES = ("name,latitude,longitude,radius_km\n"
         "Far north,80,0,\n"            # beyond the swath's reach: no passes, first
         "Suva,-18.1,178.4,800\n"       # passes across 180 degrees
         "\"Cape, east\",28.4,-80.6,\n")

# What each property's values must read as (GDAL also reads ISO texts as dates and times).
PASS_TYPES = {"orbit": {"Integer"}, "range_km": {"Integer"}, "segment": {"String"},
              "direction": {"String"}, "crossing_utc": {"String", "DateTime"},
              "crossing_tai": {"Real"}, "lmst": {"String", "Time"}, "lon_max_lat": {"Real"},
              "sun_elevation_deg": {"Real"}}
SITE_TYPES = dict(PASS_TYPES, site={"String"})
CELL_TYPES = {"lat": {"Real"}, "lon": {"Real"}, "passes": {"Integer"},
              "ascending": {"Integer"}, "descending": {"Integer"},
              "max_gap_h": {"Real"}, "response_mean_h": {"Real"}}

WINDOW = ["--start", "2011-11-15", "--stop", "2011-11-20"]
# name, arguments, the property types, whether some geometry must be a Multi- one
CASES = [
    ("point", ["--lat", "30.5", "--lon", "-80.5", "--radius", "780"], PASS_TYPES, False),
    ("point across 180", ["--lat", "-10", "--lon", "179.9", "--radius", "800"], PASS_TYPES,
     True),
    ("point west of 180", ["--lat", "10", "--lon", "-179.8", "--radius", "400"], PASS_TYPES,
     True),
    ("band", ["--lat", "30.5", "--lon", "-80.5", "--radius", "780", "--band"], PASS_TYPES,
     False),
    ("sites", ["--sites", "sites.csv", "--radius", "500"], SITE_TYPES, True),
    ("region across 180", ["--region", "-5,171,5,191", "--cell", "2", "--radius", "600"],
     CELL_TYPES, True),
]


def fail(text):
    failures.append(text)


def tokens(wkt):
    return re.findall(r"[A-Z]+|\(|\)|,|[-+0-9.eE]+", wkt)


def parse_geometry(tok, i):
    """A WKT geometry from tok[i]: (type, [geometries] or nested coordinate lists), next i."""
    kind = tok[i]
    i += 1
    if tok[i] == "EMPTY":
        return (kind, []), i + 1
    if kind == "GEOMETRYCOLLECTION":
        members = []
        i += 1  # (
        while True:
            member, i = parse_geometry(tok, i)
            members.append(member)
            i += 1
            if tok[i - 1] == ")":
                return (kind, members), i
    coords, i = parse_coordinates(tok, i)
    return (kind, coords), i


def parse_coordinates(tok, i):
    i += 1  # (
    items = []
    if tok[i] == "(":
        while True:
            item, i = parse_coordinates(tok, i)
            items.append(item)
            i += 1
            if tok[i - 1] == ")":
                return items, i
    point = []
    while True:
        if tok[i] in (",", ")"):
            items.append(point)
            point = []
            i += 1
            if tok[i - 1] == ")":
                return items, i
        else:
            point.append(float(tok[i]))
            i += 1


def simple_geometries(geometry):
    kind, body = geometry
    if kind == "GEOMETRYCOLLECTION":
        for member in body:
            yield from simple_geometries(member)
    else:
        yield kind, body


def paths(kind, body):
    """The lines and rings of a simple geometry, each a list of [x, y]."""
    depth = {"LINESTRING": 0, "POLYGON": 1, "MULTILINESTRING": 1, "MULTIPOLYGON": 2}[kind]
    items = [body]
    for _ in range(depth):
        items = [inner for item in items for inner in item]
    return items


def ogr_features(ogrinfo, path):
    out = subprocess.run([ogrinfo, "-ro", "-al", "-geom=ISO_WKT", path], capture_output=True,
                         encoding="utf-8")
    if out.returncode != 0:
        fail("ogrinfo %s: exit %d: %s" % (path, out.returncode, out.stderr))
        return []
    features = []
    for block in re.split(r"\nOGRFeature\([^)]*\):\d+\n", "\n" + out.stdout)[1:]:
        fields, geometry = {}, None
        for line in block.split("\n"):
            m = re.match(r"  (\w+) \((\w+)\) = (.*)$", line)
            if m:
                fields[m.group(1)] = (m.group(2), m.group(3))
            elif re.match(r"  [A-Z]+ ?\(", line):
                geometry, _ = parse_geometry(tokens(line.strip()), 0)
        features.append((fields, geometry))
    return features


def check_case(exe, data, ogrinfo, scratch, name, args, types, multi):
    base = [exe, "--data", data] + WINDOW + args
    csv_run = subprocess.run(base + ["--format", "csv"], cwd=scratch, capture_output=True)
    if csv_run.returncode != 0:
        fail("%s: csv exit %d: %s" % (name, csv_run.returncode, csv_run.stderr))
        return
    rows = list(csv.DictReader(io.StringIO(csv_run.stdout.decode())))
    geo = subprocess.run(base + ["--format", "geojson"], cwd=scratch, capture_output=True)
    if geo.returncode != 0:
        fail("%s: geojson exit %d: %s" % (name, geo.returncode, geo.stderr))
        return
    path = os.path.join(scratch, re.sub(r"\W+", "_", name) + ".geojson")
    with open(path, "wb") as f:
        f.write(geo.stdout)
    try:
        collection = json.loads(geo.stdout.decode())
    except ValueError as e:
        fail("%s: not JSON: %s" % (name, e))
        return
    if collection.get("type") != "FeatureCollection":
        fail("%s: not a FeatureCollection" % name)
    features = ogr_features(ogrinfo, path)
    if not rows:
        fail("%s: the csv has no rows, nothing to compare" % name)
    if len(features) != len(rows):
        fail("%s: ogrinfo read %d features, the csv has %d rows" % (name, len(features),
                                                                      len(rows)))
    kinds = set()
    for k, ((fields, geometry), row) in enumerate(zip(features, rows)):
        where = "%s feature %d" % (name, k)
        for field, allowed in types.items():
            got = fields.get(field)
            if got is None:
                if row.get(field, "") != "":
                    fail("%s: no %s (csv %r)" % (where, field, row[field]))
                continue
            if got[0] not in allowed:
                fail("%s: %s read as %s, expected %s" % (where, field, got[0], sorted(allowed)))
            if got[1] == "(null)":
                if row.get(field, "") != "":
                    fail("%s: %s null, csv %r" % (where, field, row[field]))
            elif got[0] in ("Integer", "Real") and not math.isclose(
                    float(got[1]), float(row[field]), rel_tol=1e-13):  # ogrinfo: 15 digits
                fail("%s: %s = %s, csv %s" % (where, field, got[1], row[field]))
        if geometry is None:
            fail("%s: ogrinfo found no geometry" % where)
            continue
        for kind, body in simple_geometries(geometry):
            kinds.add(kind)
            for part in paths(kind, body):
                lons = [p[0] for p in part]
                if not all(-180 <= x <= 180 for x in lons):
                    fail("%s: %s longitude outside -180 .. 180" % (where, kind))
                if max(lons) - min(lons) > 180:
                    fail("%s: a part of its %s is %g degrees wide" %
                         (where, kind, max(lons) - min(lons)))
    if multi and not kinds & {"MULTILINESTRING", "MULTIPOLYGON"}:
        fail("%s: no Multi- geometry where one crosses 180 degrees (%s)" % (name, sorted(kinds)))
    if not multi and kinds & {"MULTILINESTRING", "MULTIPOLYGON"}:
        fail("%s: a Multi- geometry far from 180 degrees" % name)


def main(argv):
    exe, data, ogrinfo, scratch = argv[1:5]
    if not ogrinfo:
        print("ogrinfo (Debian gdal-bin) not found: GeoJSON read-back skipped")
        return SKIP
    os.makedirs(scratch, exist_ok=True)
    with open(os.path.join(scratch, "sites.csv"), "w", encoding="utf-8") as f:
        f.write(SITES)
    for name, args, types, multi in CASES:
        check_case(exe, data, ogrinfo, scratch, name, args, types, multi)
    refused = subprocess.run([exe, "--data", data] + WINDOW +
                             ["--sites", "sites.csv", "--radius", "500", "--stats",
                              "--format", "geojson"], cwd=scratch, capture_output=True)
    if refused.returncode != 2 or b"--format geojson cannot be used with --stats" not in \
            refused.stderr:
        fail("--stats --format geojson: exit %d, %r" % (refused.returncode, refused.stderr))
    for text in failures:
        print(text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
