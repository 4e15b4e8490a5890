#!/usr/bin/env python3
"""Reads the files kova_gis writes with readers of their own and checks them against what
they were made from.

    gis_read_back.py geotiff FILE.tif GRID.json GDALINFO     (gdalinfo -json, rasterio)
    gis_read_back.py netcdf  FILE.nc  GRID.json NCDUMP      (ncdump -h, xarray, netCDF4)
    gis_read_back.py png     FILE.png WIDTH HEIGHT CHECKS.json   (a PNG decoder of its own)
    gis_read_back.py geojson FILE.geojson OGRINFO           (ogrinfo, json)
    gis_read_back.py kml     FILE.kml OGRINFO FIELDS.json    (ogrinfo)

GRID.json is the grid the test wrote: its region, cell, rows, columns, layers (values
row-major from the south-west cell, null for no value) and metadata. The georeferencing is
recomputed here from the region and the cell by the rules the writers document: whole cells
from the south-west corner, the longitudes shifted by the multiple of 360 that brings the
west edge into -180 .. 180, the last row and column clipped to the region in NetCDF's bounds.

Exits 0 when everything agrees; otherwise prints each disagreement and exits 1; 77 (printing
why) when a Python reader is missing and the other readers found nothing wrong.
"""
import json
import math
import re
import struct
import subprocess
import sys
import zlib

failures = []
SKIP = 77


def fail(message):
    failures.append(message)


def check(condition, message):
    if not condition:
        fail(message)


missing = []


def need(module, package):
    """The module, or None (noted) when it is missing: its checks are left out."""
    try:
        return __import__(module)
    except ImportError:
        missing.append("python3 module %s is missing (Debian %s)" % (module, package))
        return None


def same_value(a, b):
    """Equal as doubles, or both no value (NaN / None)."""
    a_none = a is None or (isinstance(a, float) and math.isnan(a))
    b_none = b is None or (isinstance(b, float) and math.isnan(b))
    if a_none or b_none:
        return a_none and b_none
    return float(a) == float(b)


class Grid:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            g = json.load(f)
        self.south, self.west, self.north, self.east = g["south"], g["west"], g["north"], g["east"]
        self.cell, self.rows, self.columns = g["cell"], g["rows"], g["columns"]
        self.layers = g["layers"]
        self.metadata = [tuple(item) for item in g["metadata"]]
        self.shift = -360.0 * math.floor((self.west + 180.0) / 360.0)
        w = self.west + self.shift
        self.lat_edges = [self.south + r * self.cell for r in range(self.rows)]
        self.lat_edges.append(min(self.north, self.south + self.rows * self.cell))
        self.lon_edges = [w + c * self.cell for c in range(self.columns)]
        self.lon_edges.append(min(self.east + self.shift, w + self.columns * self.cell))
        self.raster_west = w
        self.raster_north = self.south + self.rows * self.cell

    def value(self, layer, row, column):
        return layer["values"][row * self.columns + column]

    def region_items(self):
        return {"region_south": self.south, "region_west": self.west + self.shift,
                "region_north": self.north, "region_east": self.east + self.shift,
                "cell_deg": self.cell}


# ---- GeoTIFF --------------------------------------------------------------------------------

def check_geotiff(path, grid_path, gdalinfo):
    grid = Grid(grid_path)
    rasterio = need("rasterio", "python3-rasterio")
    numpy = need("numpy", "python3-numpy")
    expected_transform = (grid.cell, 0.0, grid.raster_west, 0.0, -grid.cell, grid.raster_north)

    # GDAL's own report.
    info = json.loads(subprocess.run([gdalinfo, "-json", "-mdd", "all", path], check=True,
                                     capture_output=True, encoding="utf-8").stdout)
    check(info["size"] == [grid.columns, grid.rows], "gdalinfo size %s" % info["size"])
    gt = info["geoTransform"]
    check(tuple(gt) == (grid.raster_west, grid.cell, 0.0, grid.raster_north, 0.0, -grid.cell),
          "gdalinfo geoTransform %s" % gt)
    wkt = info["coordinateSystem"]["wkt"]
    check('ID["EPSG",4326]' in wkt, "gdalinfo CRS is not EPSG:4326: %s" % wkt[-80:])
    check(info["cornerCoordinates"]["upperLeft"] == [grid.raster_west, grid.raster_north],
          "gdalinfo upper left %s" % info["cornerCoordinates"]["upperLeft"])
    meta = info["metadata"][""]
    for key, text in grid.metadata:
        check(meta.get(key) == text, "gdalinfo metadata %s = %r, expected %r" %
              (key, meta.get(key), text))
    for key, number in grid.region_items().items():
        check(key in meta and float(meta[key]) == number,
              "gdalinfo metadata %s = %r, expected %r" % (key, meta.get(key), number))
    check(meta.get("AREA_OR_POINT") == "Area", "AREA_OR_POINT %r" % meta.get("AREA_OR_POINT"))
    check(len(info["bands"]) == len(grid.layers), "gdalinfo: %d bands" % len(info["bands"]))
    for band, layer in zip(info["bands"], grid.layers):
        where = "gdalinfo band %d" % band["band"]
        check(band["type"] == "Float64", "%s type %s" % (where, band["type"]))
        check(band.get("description") == layer["name"], "%s description %r" %
              (where, band.get("description")))
        check(band.get("noDataValue") == "NaN", "%s noDataValue %r" %
              (where, band.get("noDataValue")))
        if layer["units"]:
            check(band.get("unit") == layer["units"], "%s unit %r" % (where, band.get("unit")))
        else:
            check("unit" not in band, "%s has unit %r" % (where, band.get("unit")))
        long_name = layer["long_name"] or layer["name"]
        check(band.get("metadata", {}).get("", {}).get("long_name") == long_name,
              "%s long_name %r" % (where, band.get("metadata")))

    # rasterio, over the same file.
    if rasterio is None or numpy is None:
        return
    with rasterio.open(path) as src:
        check(src.driver == "GTiff", "driver %s" % src.driver)
        check(src.crs is not None and src.crs.to_epsg() == 4326, "crs %s" % src.crs)
        check((src.width, src.height, src.count) == (grid.columns, grid.rows, len(grid.layers)),
              "size %s x %s x %s" % (src.width, src.height, src.count))
        check(tuple(src.transform)[:6] == expected_transform, "transform %s" % (src.transform,))
        check(all(d == "float64" for d in src.dtypes), "dtypes %s" % (src.dtypes,))
        check(all(n is not None and math.isnan(n) for n in src.nodatavals),
              "nodata %s" % (src.nodatavals,))
        check(list(src.descriptions) == [l["name"] for l in grid.layers],
              "descriptions %s" % (src.descriptions,))
        check(list(src.units) == [l["units"] or None for l in grid.layers],
              "units %s" % (src.units,))
        tags = src.tags()
        for key, text in grid.metadata:
            check(tags.get(key) == text, "tag %s = %r" % (key, tags.get(key)))
        left, bottom, right, top = src.bounds
        check(left <= grid.west + grid.shift and right >= grid.east + grid.shift and
              bottom == grid.south and top >= grid.north, "bounds %s" % (src.bounds,))
        for b, layer in enumerate(grid.layers, start=1):
            data = src.read(b)
            masked = src.read(b, masked=True)
            check(data.shape == (grid.rows, grid.columns), "band %d shape %s" % (b, data.shape))
            for y in range(grid.rows):
                row = grid.rows - 1 - y  # north-up: raster row 0 is the northernmost
                for x in range(grid.columns):
                    want = grid.value(layer, row, x)
                    got = float(data[y, x])
                    if not same_value(got, want):
                        fail("band %d (%s) pixel (%d, %d) = %r, expected %r" %
                             (b, layer["name"], y, x, got, want))
                    if bool(numpy.ma.getmaskarray(masked)[y, x]) != (want is None):
                        fail("band %d pixel (%d, %d): masked is not 'no value'" % (b, y, x))
            # The centre of a cell, through the transform, lands in that cell.
            if grid.rows > 0:
                r, c = grid.rows - 1, grid.columns - 1
                lat = (grid.lat_edges[r] + grid.lat_edges[r + 1]) / 2
                lon = (grid.lon_edges[c] + grid.lon_edges[c + 1]) / 2
                y, x = src.index(lon, lat)
                check((y, x) == (0, grid.columns - 1),
                      "the north-east cell's centre is at pixel %s" % ((y, x),))
            check(src.tags(b).get("long_name") == (layer["long_name"] or layer["name"]),
                  "band %d long_name %r" % (b, src.tags(b).get("long_name")))


# ---- NetCDF ---------------------------------------------------------------------------------

def check_netcdf(path, grid_path, ncdump):
    grid = Grid(grid_path)
    header = subprocess.run([ncdump, "-h", path], check=True, capture_output=True,
                            encoding="utf-8").stdout
    for line in ['lat = %d ;' % grid.rows, 'lon = %d ;' % grid.columns, 'bnds = 2 ;',
                 'double lat(lat) ;', 'double lon(lon) ;',
                 'lat:units = "degrees_north" ;', 'lon:units = "degrees_east" ;',
                 'lat:standard_name = "latitude" ;', 'lon:standard_name = "longitude" ;',
                 'lat:bounds = "lat_bnds" ;', 'lon:bounds = "lon_bnds" ;',
                 'lat:axis = "Y" ;', 'lon:axis = "X" ;',
                 'double lat_bnds(lat, bnds) ;', 'double lon_bnds(lon, bnds) ;',
                 ':Conventions = "CF-1.8" ;']:
        check(line in header, "ncdump -h has no line %r" % line)
    for layer in grid.layers:
        name = layer["name"]
        check("double %s(lat, lon) ;" % name in header, "ncdump: no variable %s" % name)
        check("%s:_FillValue = NaN ;" % name in header, "ncdump: %s has no NaN _FillValue" % name)
        check('%s:long_name = ' % name in header, "ncdump: %s has no long_name" % name)
        check(('%s:units = ' % name in header) == bool(layer["units"]),
              "ncdump: %s units present %s" % (name, not layer["units"]))

    xarray = need("xarray", "python3-xarray")
    netCDF4 = need("netCDF4", "python3-netcdf4")
    if xarray is not None:
        check_xarray(xarray, path, grid)
    if netCDF4 is not None:
        check_netcdf4(netCDF4, path, grid)


def check_xarray(xarray, path, grid):
    with xarray.open_dataset(path) as ds:
        check(dict(ds.sizes) == {"lat": grid.rows, "lon": grid.columns, "bnds": 2},
              "dims %s" % dict(ds.sizes))
        check(set(ds.coords) >= {"lat", "lon"}, "coords %s" % list(ds.coords))
        centres_lat = [(a + b) / 2 for a, b in zip(grid.lat_edges, grid.lat_edges[1:])]
        centres_lon = [(a + b) / 2 for a, b in zip(grid.lon_edges, grid.lon_edges[1:])]
        check(ds["lat"].values.tolist() == centres_lat, "lat %s" % ds["lat"].values.tolist())
        check(ds["lon"].values.tolist() == centres_lon, "lon %s" % ds["lon"].values.tolist())
        lat_b = ds["lat_bnds"].values.tolist()
        lon_b = ds["lon_bnds"].values.tolist()
        check(lat_b == [[a, b] for a, b in zip(grid.lat_edges, grid.lat_edges[1:])],
              "lat_bnds %s" % lat_b)
        check(lon_b == [[a, b] for a, b in zip(grid.lon_edges, grid.lon_edges[1:])],
              "lon_bnds %s" % lon_b)
        check(lat_b[-1][1] == grid.north, "the last row ends at %r, not the region's north %r" %
              (lat_b[-1][1], grid.north))
        check(lon_b[-1][1] == grid.east + grid.shift, "the last column ends at %r" % lon_b[-1][1])
        check(ds["lat"].attrs.get("standard_name") == "latitude", "lat attrs %s" % ds["lat"].attrs)
        check(ds["lon"].attrs.get("units") == "degrees_east", "lon attrs %s" % ds["lon"].attrs)
        check(ds.attrs.get("Conventions") == "CF-1.8", "Conventions %r" % ds.attrs.get("Conventions"))
        for key, text in grid.metadata:
            check(ds.attrs.get(key) == text, "attribute %s = %r, expected %r" %
                  (key, ds.attrs.get(key), text))
        for key, number in grid.region_items().items():
            check(float(ds.attrs.get(key, "nan")) == number, "attribute %s = %r" %
                  (key, ds.attrs.get(key)))
        check(sorted(ds.data_vars) == sorted([l["name"] for l in grid.layers] +
                                             ["lat_bnds", "lon_bnds"]),
              "variables %s" % list(ds.data_vars))
        for layer in grid.layers:
            var = ds[layer["name"]]
            check(var.dims == ("lat", "lon"), "%s dims %s" % (layer["name"], var.dims))
            check(var.attrs.get("long_name") == (layer["long_name"] or layer["name"]),
                  "%s long_name %r" % (layer["name"], var.attrs.get("long_name")))
            check(var.attrs.get("units") == (layer["units"] or None),
                  "%s units %r" % (layer["name"], var.attrs.get("units")))
            values = var.values
            for r in range(grid.rows):
                for c in range(grid.columns):
                    want = grid.value(layer, r, c)
                    got = float(values[r, c])
                    if not same_value(got, want):
                        fail("%s[%d, %d] = %r, expected %r" % (layer["name"], r, c, got, want))
            # Selecting by coordinate finds the cell: the south-west one here.
            sw = float(var.sel(lat=centres_lat[0], lon=centres_lon[0]).values)
            check(same_value(sw, grid.value(layer, 0, 0)), "%s at the south-west centre %r" %
                  (layer["name"], sw))



def check_netcdf4(netCDF4, path, grid):
    with netCDF4.Dataset(path) as nc:
        check(nc.data_model == "NETCDF3_64BIT_OFFSET", "data model %s" % nc.data_model)
        for layer in grid.layers:
            var = nc.variables[layer["name"]]
            fill = var.getncattr("_FillValue")
            check(math.isnan(fill), "%s _FillValue %r" % (layer["name"], fill))
            data = var[:]
            for r in range(grid.rows):
                for c in range(grid.columns):
                    want = grid.value(layer, r, c)
                    is_masked = bool(numpy_mask(data)[r, c])
                    if is_masked != (want is None):
                        fail("netCDF4 %s[%d, %d] masked %s" % (layer["name"], r, c, is_masked))
                    elif want is not None and float(data[r, c]) != want:
                        fail("netCDF4 %s[%d, %d] = %r" % (layer["name"], r, c, float(data[r, c])))
        check(nc.getncattr("region_north") == grid.north, "region_north %r" %
              nc.getncattr("region_north"))


def numpy_mask(data):
    import numpy
    return numpy.ma.getmaskarray(numpy.ma.masked_invalid(data))


# ---- PNG ------------------------------------------------------------------------------------

def decode_png(path):
    """(width, height, rows of (r, g, b, a) tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %s" % kind)
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unexpected PNG form %s" % (ihdr,))
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:(x + 1) * channels]) + ((255,) if channels == 3
                                                                    else ())
                     for x in range(width)])
        previous = line
    return width, height, rows


def check_png(path, width, height, checks_path):
    w, h, rows = decode_png(path)
    check((w, h) == (int(width), int(height)), "PNG is %d x %d, expected %s x %s" %
          (w, h, width, height))
    colours = {px for row in rows for px in row}
    check(len(colours) > 8, "PNG has %d colours: blank?" % len(colours))
    with open(checks_path, encoding="utf-8") as f:
        checks = json.load(f)
    for c in checks.get("pixels", []):
        x, y = int(c["x"] * (w - 1)), int(c["y"] * (h - 1))
        px = rows[y][x]
        want = tuple(c["rgba"])
        check(all(abs(p - q) <= 2 for p, q in zip(px, want)),
              "pixel (%d, %d) is %s, expected %s (%s)" % (x, y, px, want, c["what"]))
    for c in checks.get("present", []):
        want = tuple(c["rgba"])
        check(any(all(abs(p - q) <= 2 for p, q in zip(px, want)) for px in colours),
              "no pixel of %s (%s)" % (want, c["what"]))
    for c in checks.get("dark_in", []):
        x0, y0 = int(c["x0"] * w), int(c["y0"] * h)
        x1, y1 = int(c["x1"] * w), int(c["y1"] * h)
        dark = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if sum(rows[y][x][:3]) < 200 and rows[y][x][3] > 200)
        check(dark >= c["at_least"], "%d dark pixels in %s, expected %d or more (%s)" %
              (dark, (x0, y0, x1, y1), c["at_least"], c["what"]))


# ---- GeoJSON and KML through OGR ------------------------------------------------------------

def ogr_features(ogrinfo, path):
    out = subprocess.run([ogrinfo, "-ro", "-al", "-geom=ISO_WKT", path], check=True,
                         capture_output=True, encoding="utf-8").stdout
    features = []
    for block in re.split(r"\nOGRFeature\([^)]*\):\d+\n", "\n" + out)[1:]:
        fields, geometry = {}, None
        for line in block.split("\n"):
            m = re.match(r"  (\w+) \((\w+)\) = (.*)$", line)
            if m:
                fields[m.group(1)] = (m.group(2), m.group(3))
            elif re.match(r"  (MULTI)?(LINESTRING|POLYGON)", line):
                geometry = line.strip()
        features.append((fields, geometry))
    return out, features


def wkt_parts(wkt):
    """The type and the parts (lists of (lon, lat)) of a (MULTI)LINESTRING or (MULTI)POLYGON."""
    kind = wkt.split(" ", 1)[0]
    body = wkt[len(kind):].strip()
    parts = []
    for group in re.findall(r"\(([^()]*)\)", body):
        parts.append([tuple(float(v) for v in p.split()) for p in group.split(",")])
    return kind, parts


def check_geojson(path, ogrinfo):
    with open(path, encoding="utf-8") as f:
        collection = json.load(f)
    check(collection["type"] == "FeatureCollection", "not a FeatureCollection")
    out, features = ogr_features(ogrinfo, path)
    check(len(features) == len(collection["features"]),
          "ogrinfo read %d features of %d" % (len(features), len(collection["features"])))
    for (fields, wkt), feature in zip(features, collection["features"]):
        name = feature["properties"]["case"]
        if wkt is None:
            fail("%s: ogrinfo found no geometry" % name)
            continue
        kind, parts = wkt_parts(wkt)
        check(kind == feature["properties"]["ogr_type"], "%s: ogrinfo type %s, expected %s" %
              (name, kind, feature["properties"]["ogr_type"]))
        check(len(parts) == feature["properties"]["parts"], "%s: %d parts, expected %d" %
              (name, len(parts), feature["properties"]["parts"]))
        check(fields.get("parts", ("", ""))[0] == "Integer", "%s: parts field %s" %
              (name, fields.get("parts")))
        for part in parts:
            lons = [p[0] for p in part]
            check(all(-180 <= x <= 180 for x in lons), "%s: longitude outside -180 .. 180: %s" %
                  (name, lons))
            check(max(lons) - min(lons) <= 180, "%s: a part %s degrees wide" %
                  (name, max(lons) - min(lons)))
            if kind.endswith("POLYGON"):
                check(part[0] == part[-1], "%s: ring not closed" % name)
        total = feature["properties"].get("area")
        if total is not None:
            area = sum(abs(shoelace(p)) for p in parts)
            check(abs(area - total) <= 1e-9 * max(1.0, total), "%s: area %r, expected %r" %
                  (name, area, total))
    if failures:
        print(out)


def shoelace(ring):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:])) / 2


def check_kml(path, ogrinfo, fields_path):
    with open(fields_path, encoding="utf-8") as f:
        expected = json.load(f)
    out, features = ogr_features(ogrinfo, path)
    check(len(features) == len(expected), "ogrinfo read %d placemarks of %d" %
          (len(features), len(expected)))
    for (fields, _), want in zip(features, expected):
        for name, (kind, text) in want.items():
            got = fields.get(name)
            if text is None:
                check(got is None or got[1] in ("(null)", ""), "%s: %s, expected no value" %
                      (name, got))
                continue
            check(got is not None and got[0] == kind, "%s: type %s, expected %s" %
                  (name, got and got[0], kind))
            if got is None:
                continue
            if kind == "Real":
                # ogrinfo prints a real to 15 significant digits.
                check(abs(float(got[1]) - float(text)) <= 1e-14 * abs(float(text)),
                      "%s = %s, expected %s" % (name, got[1], text))
            else:
                check(got[1] == text, "%s = %r, expected %r" % (name, got[1], text))
    if failures:
        print(out)


def main(argv):
    what = argv[1]
    if what == "geotiff":
        check_geotiff(argv[2], argv[3], argv[4])
    elif what == "netcdf":
        check_netcdf(argv[2], argv[3], argv[4])
    elif what == "png":
        check_png(argv[2], argv[3], argv[4], argv[5])
    elif what == "geojson":
        check_geojson(argv[2], argv[3])
    elif what == "kml":
        check_kml(argv[2], argv[3], argv[4])
    else:
        print("unknown check %s" % what)
        return 2
    for message in failures:
        print(message)
    if failures:
        return 1
    if missing:
        print("; ".join(missing) + " (the other readers' checks passed)")
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
