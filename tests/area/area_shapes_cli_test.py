#!/usr/bin/env python3
"""overflights --area --format geojson and kml read back by ogrinfo (GDAL's readers, not ours)
against the csv of the same run: one feature per csv row with the csv's values under the
csv's names, typed Integer, Real and String; every shape within -180 .. 180; each shape's
surface that of its cells_seen cells; a pass that sees every cell drawn as the whole area of
cells with the hole; an area across 180 degrees given both ways giving the same features.

    area_shapes_cli_test.py OVERFLIGHTS DATA_DIR OGRINFO SCRATCH

Exits 0 when everything agrees, 1 on a disagreement, 77 when ogrinfo is missing.
"""
import csv
import io
import math
import os
import re
import subprocess
import sys

SKIP = 77
failures = []

# 4 x 3 cells of 1 degree; the hole holds the centre of the cell 11 .. 12, 21 .. 22 alone.
HOLE = ('{"type":"Polygon","coordinates":[[[10,20],[14,20],[14,23],[10,23],[10,20]],'
        '[[11.2,21.2],[11.8,21.2],[11.8,21.8],[11.2,21.8],[11.2,21.2]]]}')
# 4 x 2 cells across 180 degrees, with longitudes beyond 180 and split there.
BEYOND = '{"type":"Polygon","coordinates":[[[178,-10],[182,-10],[182,-8],[178,-8],[178,-10]]]}'
SPLIT = ('{"type":"MultiPolygon","coordinates":[[[[178,-10],[180,-10],[180,-8],[178,-8],'
         '[178,-10]]],[[[-180,-10],[-178,-10],[-178,-8],[-180,-8],[-180,-10]]]]}')
RUN = ["--cell", "1", "--radius", "800", "--start", "2005-01-01", "--stop", "2005-01-03"]
TYPES = {"orbit": {"Integer"}, "segment": {"String"}, "area_fraction": {"Real"},
         "cells_seen": {"Integer"}, "first_crossing_utc": {"String", "DateTime"},
         "last_crossing_utc": {"String", "DateTime"}, "first_crossing_tai": {"Real"},
         "last_crossing_tai": {"Real"}}


def fail(text):
    failures.append(text)


def parse_wkt(text):
    """A POLYGON or MULTIPOLYGON as a list of polygons, each a list of rings of (lon, lat)."""
    kind = text.split(" ", 1)[0]
    tok = re.findall(r"\(|\)|,|[-+0-9.eE]+(?: [-+0-9.eE]+)+", text[len(kind):])

    def nested(i):
        items = []
        i += 1  # "("
        while tok[i] != ")":
            if tok[i] == "(":
                item, i = nested(i)
                items.append(item)
            elif tok[i] != ",":
                items.append(tuple(float(v) for v in tok[i].split()[:2]))
                i += 1
            else:
                i += 1
        return items, i + 1

    body, _ = nested(0)
    return kind, [body] if kind == "POLYGON" else body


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
            elif re.match(r"  (MULTI)?POLYGON", line):
                geometry = parse_wkt(line.strip())
        features.append((fields, geometry))
    return features


def shoelace(ring):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:])) / 2.0


def same_value(kind, got, want):
    if kind in ("Integer", "Real"):
        return math.isclose(float(got), float(want), rel_tol=1e-13)  # ogrinfo: 15 digits
    if kind == "DateTime":  # "2005/01/01 00:24:51+00"
        got = got.replace("/", "-").replace(" ", "T").replace("+00", "Z")
    return got == want


def check(exe, data, ogrinfo, scratch, name, area, fmt, cells):
    """The features of one run against its csv; their geometries, for the comparisons."""
    base = [exe, "--data", data, "--area", area] + RUN
    rows = list(csv.DictReader(io.StringIO(subprocess.run(
        base, capture_output=True, text=True).stdout)))
    out = subprocess.run(base + ["--format", fmt], capture_output=True)
    if out.returncode != 0 or not rows:
        fail("%s %s: exit %d, %d csv rows: %s" % (name, fmt, out.returncode, len(rows),
                                                  out.stderr))
        return []
    path = os.path.join(scratch, "%s.%s" % (name, fmt))
    with open(path, "wb") as f:
        f.write(out.stdout)
    features = ogr_features(ogrinfo, path)
    if len(features) != len(rows):
        fail("%s %s: %d features for %d csv rows" % (name, fmt, len(features), len(rows)))
    shapes = []
    for k, ((fields, geometry), row) in enumerate(zip(features, rows)):
        where = "%s %s feature %d" % (name, fmt, k)
        for field, allowed in TYPES.items():
            kind, text = fields.get(field, (None, None))
            if kind not in allowed:
                fail("%s: %s read as %s, expected %s" % (where, field, kind, sorted(allowed)))
            elif not same_value(kind, text, row[field]):
                fail("%s: %s = %s, csv %s" % (where, field, text, row[field]))
        if geometry is None:
            fail("%s: no geometry" % where)
            continue
        _, polygons = geometry
        # Outer rings and holes by their place, so that the check holds whatever the
        # reader's ring order; the cells are 1 x 1 degree, so the surface is the count.
        surface = sum(abs(shoelace(p[0])) - sum(abs(shoelace(h)) for h in p[1:])
                      for p in polygons)
        if not math.isclose(surface, int(row["cells_seen"]), abs_tol=1e-9):
            fail("%s: surface %g square degrees for %s cells" % (where, surface,
                                                                 row["cells_seen"]))
        if not all(-180 <= x <= 180 for p in polygons for r in p for x, _ in r):
            fail("%s: a longitude outside -180 .. 180" % where)
        if int(row["cells_seen"]) == cells and name == "hole":
            if len(polygons) != 1 or len(polygons[0]) != 2:
                fail("%s: sees every cell but is not one polygon with one hole: %s" %
                     (where, polygons))
        shapes.append((row["orbit"], row["segment"], sorted(
            sorted(round(abs(shoelace(r)), 9) for r in p) for p in polygons)))
    return shapes


def main(argv):
    exe, data, ogrinfo, scratch = argv[1:5]
    if not ogrinfo:
        print("ogrinfo (Debian gdal-bin) not found: the area's GeoJSON and KML read-back skipped")
        return SKIP
    os.makedirs(scratch, exist_ok=True)
    paths = {}
    for name, text in (("hole", HOLE), ("beyond", BEYOND), ("split", SPLIT)):
        paths[name] = os.path.join(scratch, name + ".json")
        with open(paths[name], "w") as f:
            f.write(text)
    for fmt in ("geojson", "kml"):
        hole = check(exe, data, ogrinfo, scratch, "hole", paths["hole"], fmt, 11)
        if not any(len(p) == 1 and len(p[0]) == 2 for _, _, p in hole):
            fail("hole %s: no pass sees every cell, the hole is not shown" % fmt)
        beyond = check(exe, data, ogrinfo, scratch, "beyond", paths["beyond"], fmt, 8)
        split = check(exe, data, ogrinfo, scratch, "split", paths["split"], fmt, 8)
        if beyond != split or not beyond:
            fail("across 180 %s: given beyond 180 %s, split %s" % (fmt, beyond, split))
        if not any(len(p) == 2 for _, _, p in beyond):
            fail("across 180 %s: no shape in two parts" % fmt)
    # The figures have no shape.
    for fmt in ("geojson", "kml"):
        r = subprocess.run([exe, "--data", data, "--area", paths["hole"], "--stats", "--format",
                            fmt] + RUN, capture_output=True, text=True)
        if r.returncode != 2 or r.stdout or "cannot be used with --area --stats" not in r.stderr:
            fail("--stats --format %s: exit %d, stdout %r, stderr %r" %
                 (fmt, r.returncode, r.stdout[:60], r.stderr))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
