#!/usr/bin/env python3
"""overflights --format kml read back by OGR (ogrinfo, GDAL's KML readers), which is not ours,
against the csv of the same query: every pass and cell a feature whose typed fields (the
document's Schema) come back as Integer, Real and String with the csv's values.

    kml_cli_test.py typed   OVERFLIGHTS DATA_DIR OGRINFO SCRATCH
        a point's passes, a sites run's (a site per Folder, hence per layer) and a region's
        cells, each field's OGR type and value against the csv
    kml_cli_test.py mission OVERFLIGHTS DATA_DIR OGRINFO SCRATCH
        the whole mission at 800 km, the densest point: under 20 MB, well-formed, the passes
        in a Folder per year as tracks alone with the short typed record, every pass there

Exits 0 when everything agrees, 1 on a disagreement, 77 when ogrinfo is missing.
"""
import csv
import io
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SKIP = 77
KML = "{http://www.opengis.net/kml/2.2}"
failures = []

# The pass fields of the Schema, their OGR types, and how to compare a value with the csv's.
PASS_FIELDS = [
    ("orbit", "Integer"), ("range_km", "Integer"), ("segment", "String"),
    ("direction", "String"), ("crossing_utc", "String"), ("crossing_tai", "Real"),
    ("lmst", "String"), ("lon_max_lat", "Real"), ("sun_elevation_deg", "Real"),
]
CELL_FIELDS = [("lat", "Real"), ("lon", "Real"), ("figure", "String"), ("value", "Real")]
WHOLE_MISSION = ["--start", "1997-12-02", "--stop", "2015-12-31", "--lat", "30.5",
                 "--lon", "-80.5", "--radius", "800"]
LIMIT_BYTES = 20 * 1000 * 1000


def fail(message):
    failures.append(message)


def run(args, cwd):
    out = subprocess.run(args, cwd=cwd, capture_output=True)
    if out.returncode != 0:
        fail("%s: exit %d: %s" % (" ".join(args[1:]), out.returncode, out.stderr.decode()))
    return out.stdout


def ogr_layers(ogrinfo, path, summary=False):
    """{layer: {"fields": {name: type}, "features": [{name: (type, text)}]}} as ogrinfo says."""
    args = [ogrinfo, "-ro", "-al"] + (["-so"] if summary else ["-geom=NO"]) + [path]
    text = subprocess.run(args, check=True, capture_output=True, encoding="utf-8").stdout
    layers, layer, feature = {}, None, None
    for line in text.split("\n"):
        m = re.match(r"Layer name: (.*)$", line)
        if m:
            layer = layers.setdefault(m.group(1), {"fields": {}, "features": []})
            feature = None
            continue
        m = re.match(r"(\w+): (\w+) \(", line)
        if m and layer is not None and feature is None:
            layer["fields"][m.group(1)] = m.group(2)
            continue
        m = re.match(r"OGRFeature\((.*)\):\d+$", line)
        if m:
            feature = {}
            layers[m.group(1)]["features"].append(feature)
            continue
        m = re.match(r"  (\w+) \((\w+)\) = (.*)$", line)
        if m and feature is not None:
            feature[m.group(1)] = (m.group(2), m.group(3))
    return layers


def same(kind, got, want):
    if kind == "Real":
        # ogrinfo prints a real to 15 significant digits.
        return abs(float(got) - float(want)) <= 1e-14 * max(1.0, abs(float(want)))
    return got == want


def check_feature(where, feature, row, fields):
    for name, kind in fields:
        want = row[name]
        got = feature.get(name)
        if want == "":
            if got is not None and got[1] not in ("(null)", ""):
                fail("%s: %s = %r, the csv has none" % (where, name, got))
            continue
        if got is None:
            fail("%s: no %s (the csv's %r)" % (where, name, want))
        elif got[0] != kind or not same(kind, got[1], want):
            fail("%s: %s = %s %r, expected %s %r" % (where, name, got[0], got[1], kind, want))


def pass_features(layer):
    return [f for f in layer["features"] if "orbit" in f]


def check_layer_types(where, layer, fields):
    for name, kind in fields:
        if layer["fields"].get(name) != kind:
            fail("%s: field %s is %s, expected %s" % (where, name, layer["fields"].get(name),
                                                      kind))


def csv_rows(data):
    return list(csv.DictReader(io.StringIO(data.decode("utf-8-sig"))))


def typed(exe, data, ogrinfo, scratch):
    # A point: a few passes, the full placemarks, loose in the document's one layer.
    point = [exe, "--data", data, "--start", "2011-11-15", "--stop", "2011-11-17",
             "--lat", "30.5", "--lon", "-80.5", "--radius", "300"]
    with open(os.path.join(scratch, "point.kml"), "wb") as f:
        f.write(run(point + ["--format", "kml"], scratch))
    rows = csv_rows(run(point + ["--format", "csv"], scratch))
    layers = ogr_layers(ogrinfo, os.path.join(scratch, "point.kml"))
    if len(layers) != 1:
        fail("point: %d layers" % len(layers))
    features = [f for layer in layers.values() for f in pass_features(layer)]
    if len(features) != len(rows) or not rows:
        fail("point: %d pass features for %d csv rows" % (len(features), len(rows)))
    for layer in layers.values():
        check_layer_types("point", layer, PASS_FIELDS)
    for feature, row in zip(features, rows):
        check_feature("point, orbit %s" % row["orbit"], feature, row, PASS_FIELDS)

    # Sites: each site's Folder is a layer named after the site.
    sites = os.path.join(scratch, "sites.csv")
    with open(sites, "w", encoding="utf-8") as f:
        f.write("name,lat,lon\nCape <Canaveral> & co,28.4,-80.6\nFiji,-17.8,178.1\n")
    query = [exe, "--data", data, "--start", "2011-11-15", "--stop", "2011-11-18",
             "--radius", "400", "--sites", sites]
    with open(os.path.join(scratch, "sites.kml"), "wb") as f:
        f.write(run(query + ["--format", "kml"], scratch))
    rows = csv_rows(run(query + ["--format", "csv"], scratch))
    layers = ogr_layers(ogrinfo, os.path.join(scratch, "sites.kml"))
    for site in ("Cape <Canaveral> & co", "Fiji"):
        layer = layers.get(site)
        if layer is None:
            fail("sites: no layer %r among %r" % (site, list(layers)))
            continue
        check_layer_types(site, layer, PASS_FIELDS)
        mine = [r for r in rows if r["site"] == site]
        features = pass_features(layer)
        if len(features) != len(mine) or not mine:
            fail("%s: %d pass features for %d csv rows" % (site, len(features), len(mine)))
        for feature, row in zip(features, mine):
            check_feature("%s, orbit %s" % (site, row["orbit"]), feature, row, PASS_FIELDS)

    # A region, across 180 degrees, coloured by a gap: cells without a value have none.
    query = [exe, "--data", data, "--start", "2011-11-01", "--stop", "2011-11-03",
             "--radius", "300", "--region", "-20,170,0,190", "--cell", "5"]
    with open(os.path.join(scratch, "region.kml"), "wb") as f:
        f.write(run(query + ["--format", "kml", "--map-figure", "max_gap_h"], scratch))
    rows = csv_rows(run(query + ["--format", "csv"], scratch))
    layers = ogr_layers(ogrinfo, os.path.join(scratch, "region.kml"))
    features = [f for layer in layers.values() for f in layer["features"]]
    if len(features) != len(rows) or not rows:
        fail("region: %d features for %d csv rows" % (len(features), len(rows)))
    for layer in layers.values():
        check_layer_types("region", layer, CELL_FIELDS)
    if not any(r["max_gap_h"] == "" for r in rows) or all(r["max_gap_h"] == "" for r in rows):
        fail("region: the case wants cells with and without a gap")
    for feature, row in zip(features, rows):
        want = dict(row, figure="max_gap_h", value=row["max_gap_h"])
        check_feature("cell %s, %s" % (row["lat"], row["lon"]), feature, want, CELL_FIELDS)


def mission(exe, data, ogrinfo, scratch):
    path = os.path.join(scratch, "mission.kml")
    with open(path, "wb") as f:
        f.write(run([exe, "--data", data, "--format", "kml"] + WHOLE_MISSION, scratch))
    size = os.path.getsize(path)
    print("the whole mission's KML: %d bytes" % size)
    if size >= LIMIT_BYTES:
        fail("the whole mission's KML is %d bytes, the bound %d" % (size, LIMIT_BYTES))
    rows = csv_rows(run([exe, "--data", data, "--format", "csv"] + WHOLE_MISSION, scratch))
    doc = ET.parse(path).getroot().find(KML + "Document")
    folders = doc.findall(KML + "Folder")
    years = sorted({r["crossing_utc"][:4] for r in rows})
    names = [f.findtext(KML + "name") for f in folders]
    expected = ["%s (%d passes)" % (y, sum(1 for r in rows if r["crossing_utc"][:4] == y))
                for y in years]
    if names != expected:
        fail("folders %r, expected %r" % (names, expected))
    marks = [m for f in folders for m in f.findall(KML + "Placemark")]
    if len(marks) != len(rows) or len(rows) <= 2000:
        fail("%d placemarks in the folders for %d passes" % (len(marks), len(rows)))
    for m, row in zip(marks, rows):
        where = "orbit %s" % row["orbit"]
        if m.find(KML + "Polygon") is not None or m.find(KML + "description") is not None:
            fail("%s: a swath or a description in a document of many passes" % where)
        if m.findtext(KML + "TimeStamp/" + KML + "when") != row["crossing_utc"]:
            fail("%s: TimeStamp %r" % (where, m.findtext(KML + "TimeStamp/" + KML + "when")))
        values = {d.get("name"): d.text or "" for d in m.iter(KML + "SimpleData")}
        want = {k: row[k] for k in ("orbit", "range_km", "segment", "direction") if row[k]}
        if values != want:
            fail("%s: SimpleData %r, expected %r" % (where, values, want))
        if len(failures) > 20:
            return
    # The readers type the short record too.
    for name, layer in ogr_layers(ogrinfo, path, summary=True).items():
        if name[:4].isdigit():
            check_layer_types(name, layer, PASS_FIELDS)


def main(argv):
    what, exe, data, ogrinfo, scratch = argv[1:6]
    if not ogrinfo:
        print("ogrinfo (Debian gdal-bin) was not found at configure time")
        return SKIP
    os.makedirs(scratch, exist_ok=True)
    {"typed": typed, "mission": mission}[what](exe, data, ogrinfo, scratch)
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
