#!/usr/bin/env python3
"""overflights --area through the real program: the pass list read back, the curve's last
value against --stats, and bad input (exit 2, nothing on standard output, the fault named)."""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

exe, data = sys.argv[1], sys.argv[2]
failures = []
work = tempfile.mkdtemp()


def write(name, text):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def run(*args):
    return subprocess.run([exe, "--data", data, *args], capture_output=True, text=True, timeout=120)


rect = write("rect.json", '{"type":"Polygon","coordinates":[[[-81,30],[-79,30],[-79,32],[-81,32],[-81,30]]]}')
base = ["--cell", "0.5", "--radius", "20", "--start", "2005-01-01", "--stop", "2005-01-10"]

# The pass list as CSV and JSON, the same passes; the curve file's last row equals --stats.
curve = os.path.join(work, "curve.csv")
rows = list(csv.DictReader(io.StringIO(run("--area", rect, *base, "--curve", curve).stdout)))
doc = json.loads(run("--area", rect, *base, "--format", "json").stdout)
stats = list(csv.DictReader(io.StringIO(run("--area", rect, *base, "--stats").stdout)))
if not rows or [int(r["orbit"]) for r in rows] != [p["orbit"] for p in doc["passes"]]:
    failures.append("csv and json passes differ or are empty")
if any(not (0 < float(r["area_fraction"]) <= 1) for r in rows):
    failures.append("an area_fraction outside (0, 1]")
with open(curve) as f:
    last = list(csv.DictReader(f))[-1]
if last["fraction_seen"] != stats[0]["fraction_seen"] or int(stats[0]["passes"]) != len(rows):
    failures.append("curve's last value %s vs stats %s" % (last["fraction_seen"], stats[0]))

cases = [
    ("not GeoJSON", write("a.json", "hello"), "not JSON"),
    ("not a polygon", write("b.json", '{"type":"Point","coordinates":[0,0]}'), "Point"),
    ("self-intersecting", write("c.json", '{"type":"Polygon","coordinates":[[[0,0],[1,1],[1,0],[0,1],[0,0]]]}'),
     "Self-intersection at longitude 0.5, latitude 0.5"),
    ("empty", write("d.json", '{"type":"FeatureCollection","features":[]}'), "--area"),
    ("beyond the reach", write("e.json", '{"type":"Polygon","coordinates":[[[0,60],[1,60],[1,61],[0,61],[0,60]]]}'),
     "north or south of the swath's reach"),
    ("missing file", os.path.join(work, "none.json"), "--area"),
    ("over 64 MiB", write("f.json", open(rect).read()), "is larger than 64 MiB"),
]
os.truncate(cases[-1][1], 64 * 1024 * 1024 + 1)  # sparse: the sites file's size limit
for what, path, text in cases:
    r = run("--area", path, *base)
    if r.returncode != 2 or r.stdout or text not in r.stderr or r.stderr.count("\n") != 1:
        failures.append("%s: exit %d, stdout %r, stderr %r" % (what, r.returncode, r.stdout[:80], r.stderr))
r = run("--area", rect, "--cell", "0.0001", "--radius", "20", "--start", "2005-01-01", "--stop", "2005-01-02")
if r.returncode != 2 or r.stdout or "cells" not in r.stderr:
    failures.append("too many cells: exit %d, stderr %r" % (r.returncode, r.stderr))

# The window and the conditions: every pass lies in [start 00:00 UTC, stop + 1 day 00:00 UTC),
# and --segment keeps the unconditioned list's passes of that segment, each one unchanged; the
# conditions are said once on standard error.
for p in doc["passes"]:
    if not ("2005-01-01T00:00:00Z" <= p["first_crossing_utc"] and p["last_crossing_utc"] < "2005-01-11T00:00:00Z"):
        failures.append("a pass outside the window: %s" % p)
for segment in ("ascending", "descending"):
    r = run("--area", rect, *base, "--format", "json", "--segment", segment)
    kept = json.loads(r.stdout)["passes"] if r.returncode == 0 else None
    if kept != [p for p in doc["passes"] if p["segment"] == segment] or not kept:
        failures.append("--segment %s: %s" % (segment, r.stderr or kept))
    if r.stderr.count("overflights: conditions: segment %s\n" % segment) != 1:
        failures.append("--segment %s: conditions not said once: %r" % (segment, r.stderr))

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
