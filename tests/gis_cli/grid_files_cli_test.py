#!/usr/bin/env python3
"""overflights --format geotiff and --format netcdf of regions, read back by readers that are
not ours (gdalinfo and rasterio, ncdump, xarray and netCDF4, through tests/gis/gis_read_back.py)
and compared with the region csv of the same run: each csv column a band / variable, a
cell whose csv field is empty a no-data cell. Then the refusals (exit 2).

    grid_files_cli_test.py OVERFLIGHTS DATA_DIR READ_BACK GDALINFO NCDUMP VERSION SCRATCH

Exits 0 when everything agrees, 1 on a disagreement, 77 when a reader is missing.
"""
import csv
import io
import json
import os
import subprocess
import sys

SKIP = 77
failures = []
skipped = []

# Region, cell, conditions (their options, and the words the files' metadata hold):
# ordinary, the last row and column clipped, across 180 degrees, a single cell, and one
# under conditions.
REGIONS = [
    ("ordinary", "20,-90,40,-70", "5", [], "none"),
    ("clipped", "20,-90,40.5,-72", "5", [], "none"),
    ("dateline", "-5,170,5,190", "5", [], "none"),
    ("single", "30,-80,30.3,-79.8", "0.5", [], "none"),
    ("conditions", "20,-90,40,-70", "5",
     ["--segment", "descending", "--lmst", "18:00-06:00", "--sun-below", "-6"],
     "segment descending, lmst 18:00-06:00, sun below -6 deg"),
]
# The csv's figure columns and what the files call them.
LAYERS = [
    ("passes", "1", "passes over the cell's centre"),
    ("ascending", "1", "ascending passes"),
    ("descending", "1", "descending passes"),
    ("day_passes", "1", "passes between 06:00 and 18:00 local mean solar time"),
    ("max_gap_h", "h", "longest time between successive passes"),
    ("mean_gap_h", "h", "mean time between successive passes"),
    ("median_gap_h", "h", "median time between successive passes"),
    ("sunlit_passes", "1", "passes with the sun above the horizon at the cell's centre"),
    ("days_with_pass", "1", "days of the window with at least one pass"),
    ("response_mean_h", "h", "mean time from any instant of the window to the next pass"),
    ("response_max_h", "h", "longest wait for a pass, the window's two ends included"),
]


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True)


def main(argv):
    exe, data, read_back, gdalinfo, ncdump, version, scratch = argv[1:8]
    os.makedirs(scratch, exist_ok=True)
    base = ["--data", data, "--start", "2010-01-01", "--stop", "2010-01-10", "--radius", "600"]
    for name, region, cell, conditions, conditions_text in REGIONS:
        args = [exe] + base + ["--region", region, "--cell", cell] + conditions
        out = run(args + ["--format", "csv"], scratch)
        if out.returncode != 0:
            failures.append("%s: csv run exit %d: %s" % (name, out.returncode, out.stderr))
            continue
        rows = list(csv.DictReader(io.StringIO(out.stdout.decode())))
        # Every figure column of the csv is a layer, in the csv's order.
        figures = [c for c in rows[0] if c not in ("lat", "lon", "first_utc", "last_utc")]
        if figures != [layer[0] for layer in LAYERS]:
            failures.append("%s: the csv's figures %r are not the layers" % (name, figures))
        lats = sorted({float(r["lat"]) for r in rows})
        lons = []
        for r in rows:  # west to east in the first row
            if float(r["lat"]) == lats[0]:
                lons.append(float(r["lon"]))
        south, west, north, east = (float(v) for v in region.split(","))
        grid = {"south": south, "west": west, "north": north, "east": east,
                "cell": float(cell), "rows": len(lats), "columns": len(lons), "layers": [],
                "metadata": [["source", "KOVA overflights, region revisit figures"],
                             ["version", version], ["start", "2010-01-01"],
                             ["stop", "2010-01-10"], ["radius_km", "600"],
                             ["conditions", conditions_text]]}
        if len(lats) * len(lons) != len(rows):
            failures.append("%s: csv rows %d are not %d x %d" % (name, len(rows), len(lats),
                                                                  len(lons)))
            continue
        for column, units, long_name in LAYERS:
            values = [None if r[column] == "" else float(r[column]) for r in rows]
            grid["layers"].append({"name": column, "units": units, "long_name": long_name,
                                   "values": values})
        grid_path = os.path.join(scratch, name + ".json")
        with open(grid_path, "w", encoding="utf-8") as f:
            json.dump(grid, f)
        for fmt, ext, tool in (("geotiff", "tif", gdalinfo), ("netcdf", "nc", ncdump)):
            path = os.path.join(scratch, name + "." + ext)
            made = run(args + ["--format", fmt, "--output", path], scratch)
            if made.returncode != 0 or made.stdout:
                failures.append("%s %s: exit %d, stdout %r, stderr %s" %
                                (name, fmt, made.returncode, made.stdout[:80], made.stderr))
                continue
            if not tool:
                skipped.append("%s reader not found" % fmt)
                continue
            checked = run([sys.executable, read_back, fmt, path, grid_path, tool], scratch)
            if checked.returncode == SKIP:
                skipped.append(checked.stdout.decode().strip())
            elif checked.returncode != 0:
                failures.append("%s %s read back:\n%s%s" % (name, fmt, checked.stdout.decode(),
                                                           checked.stderr.decode()))

    region = ["--region", "20,-90,40,-70", "--cell", "5"]
    point = ["--lat", "30", "--lon", "-80"]
    refusals = [
        (region + ["--format", "geotiff"], "--format geotiff needs --output FILE"),
        (region + ["--format", "netcdf", "--output", "-"], "cannot be written to standard output"),
        (point + ["--format", "geotiff", "--output", "p.tif"], "--format geotiff needs --region"),
        (region + ["--format", "csv", "--output", "r.csv"], "--output needs --format geotiff"),
        (region + ["--format", "netcdf", "--output", "a.nc", "--output", "b.nc"],
         "option '--output' given more than once"),
        (region + ["--format", "netcdf", "--output", "a.nc", "--shard", "1/2"],
         "cannot be used with --shard"),
    ]
    for extra, message in refusals:
        out = run([exe] + base + extra, scratch)
        err = out.stderr.decode()
        if out.returncode != 2 or message not in err or out.stdout:
            failures.append("%s: exit %d, stderr %r (expected 2 and %r)" %
                            (" ".join(extra), out.returncode, err, message))
    for leftover in ("p.tif", "r.csv", "a.nc", "b.nc"):
        if os.path.exists(os.path.join(scratch, leftover)):
            failures.append("a refused run wrote %s" % leftover)

    for message in failures:
        print(message)
    if failures:
        return 1
    if skipped:
        print("; ".join(sorted(set(skipped))))
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
