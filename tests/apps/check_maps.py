#!/usr/bin/env python3
"""Reads back overflights' KML and the planner's heat map with Python's XML parser.

    check_maps.py kml KML CSV          the run's KML against the CSV of the same query
    check_maps.py heat SVG CELLS       a heat map against the cells it was drawn from
    check_maps.py kmlparts KML CELLS   the site folder and cell placemarks of the samples
    check_maps.py heatrun SVG CSV FIGURE   a region run's heat map against its own CSV
    check_maps.py regionkml KML CSV FIGURE a region run's KML against the region's CSV
    check_maps.py siteskml KML CSV SITES   a sites run's KML against the sites' CSV and file

CSV is overflights' --format csv output (for a region or sites run, that run's); CELLS a text file of "lat lon value" lines (value
"nan" for no value), the first line "figure NAME". Exits 0 when everything agrees; otherwise
prints each disagreement and exits 1.
"""
import csv
import math
import re
import sys
import xml.etree.ElementTree as ET

KML = "{http://www.opengis.net/kml/2.2}"
SVG = "{http://www.w3.org/2000/svg}"
failures = []


def fail(message):
    failures.append(message)


def coords(element):
    text = element.find(KML + "coordinates").text.split()
    return [tuple(float(v) for v in c.split(",")) for c in text]


def schema_data(placemark, schema):
    """A placemark's typed values, {name: text}, from its one SchemaData of `schema`."""
    blocks = list(placemark.iter(KML + "SchemaData"))
    if [b.get("schemaUrl") for b in blocks] != [schema]:
        fail("%r: SchemaData %r, expected one of %s" %
             (placemark.find(KML + "name").text, [b.get("schemaUrl") for b in blocks], schema))
    if list(placemark.iter(KML + "Data")):
        fail("%r: untyped Data beside the SchemaData" % placemark.find(KML + "name").text)
    return {d.get("name"): d.text or "" for b in blocks for d in b.iter(KML + "SimpleData")}


def check_pass_placemark(p, row):
    """One pass Placemark against its CSV row."""
    name = p.find(KML + "name").text
    if name != "Orbit %s %s" % (row["orbit"], row["crossing_utc"]):
        fail("placemark %r for orbit %s at %s" % (name, row["orbit"], row["crossing_utc"]))
    if p.find(KML + "styleUrl").text != "#" + row["segment"]:
        fail("orbit %s styled %s, a %s pass" % (row["orbit"], p.find(KML + "styleUrl").text,
                                                 row["segment"]))
    data = schema_data(p, "#pass")
    for field in ("orbit", "range_km", "segment", "direction", "crossing_utc", "crossing_tai",
                  "lmst", "lon_max_lat", "sun_elevation_deg"):
        got = data.get(field, "")
        # The sun's elevation is a typed double, "41" for the csv's one-decimal "41.0".
        if field == "sun_elevation_deg" and got and row[field]:
            if float(got) != float(row[field]):
                fail("orbit %s: %s %r, the CSV's %r" % (row["orbit"], field, got, row[field]))
        elif got != row[field]:
            fail("orbit %s: %s %r, the CSV's %r" % (row["orbit"], field, data.get(field),
                                                    row[field]))
    if p.find(KML + "description") is not None:
        fail("orbit %s: a description beside the typed record" % row["orbit"])
    if p.find(KML + "TimeStamp/" + KML + "when").text != row["crossing_utc"]:
        fail("orbit %s: TimeStamp" % row["orbit"])
    lines = list(p.iter(KML + "LineString"))
    polygons = list(p.iter(KML + "Polygon"))
    if len(lines) != 1 or len(polygons) != 1:
        fail("orbit %s: %d LineStrings, %d Polygons" % (row["orbit"], len(lines), len(polygons)))
        return
    track = coords(lines[0])
    ring = coords(polygons[0].find(KML + "outerBoundaryIs/" + KML + "LinearRing"))
    if len(track) < 10 or ring[0] != ring[-1] or len(ring) != 2 * len(track) + 1:
        fail("orbit %s: track of %d points, ring of %d" % (row["orbit"], len(track), len(ring)))
    for lon, lat, _ in track + ring:
        if not (-180 <= lon <= 180 and -90 <= lat <= 90):
            fail("orbit %s: coordinate %r,%r out of range" % (row["orbit"], lon, lat))
            break
    # An ascending track runs north, a descending one south.
    rising = track[-1][1] > track[0][1]
    if rising != (row["segment"] == "ascending"):
        fail("orbit %s: a %s pass whose track runs %s" %
             (row["orbit"], row["segment"], "north" if rising else "south"))


def check_kml(path, csv_path):
    root = ET.parse(path).getroot()
    if root.tag != KML + "kml":
        fail("root element %s" % root.tag)
        return
    doc = root.find(KML + "Document")
    styles = {s.get("id") for s in doc.findall(KML + "Style")}
    if not {"ascending", "descending", "point", "circle"} <= styles:
        fail("styles %r" % styles)
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    placemarks = doc.findall(KML + "Placemark")
    points = [p for p in placemarks if p.find(KML + "Point") is not None]
    circles = [p for p in placemarks if p.find(KML + "styleUrl").text == "#circle"]
    passes = [p for p in placemarks if p.find(KML + "MultiGeometry") is not None]
    if len(points) != 1 or len(circles) != 1:
        fail("%d point and %d circle placemarks" % (len(points), len(circles)))
    if len(passes) != len(rows):
        fail("%d pass placemarks for %d CSV rows" % (len(passes), len(rows)))
    for p, row in zip(passes, rows):
        check_pass_placemark(p, row)


def read_cells(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    figure = lines[0].split()[1]
    cells = [tuple(float(v) for v in line.split()) for line in lines[1:] if line.strip()]
    return figure, cells


def check_heat(path, cells_path):
    figure, cells = read_cells(cells_path)
    root = ET.parse(path).getroot()
    groups = [g for g in root.iter(SVG + "g") if g.get("class") == "cells"]
    if len(groups) != 1:
        fail("%d cell groups" % len(groups))
        return
    rects = [r for r in groups[0].findall(SVG + "rect") if r.get("data-lat") is not None]
    if len(rects) != len(cells):
        fail("%d cells drawn of %d" % (len(rects), len(cells)))
    if groups[0].get("data-figure") != figure:
        fail("figure %r, drawn as %r" % (figure, groups[0].get("data-figure")))
    finite = [v for _, _, v in cells if not math.isnan(v)]
    colours = {}
    for r, (lat, lon, value) in zip(rects, cells):
        if abs(float(r.get("data-lat")) - lat) > 1e-9 or \
                abs(float(r.get("data-lon")) - lon) > 1e-9:
            fail("cell %r,%r drawn as %r,%r" % (lat, lon, r.get("data-lat"), r.get("data-lon")))
        if math.isnan(value):
            if r.get("fill") != "url(#novalue)" or r.get("data-value") != "":
                fail("no-value cell %r,%r filled %r" % (lat, lon, r.get("fill")))
        else:
            if not re.fullmatch(r"#[0-9a-f]{6}", r.get("fill")):
                fail("cell %r,%r filled %r" % (lat, lon, r.get("fill")))
            colours.setdefault(value, set()).add(r.get("fill"))
    # One colour per value, the smallest dark violet, the largest yellow.
    if any(len(c) != 1 for c in colours.values()):
        fail("one value, several colours: %r" % colours)
    if finite:
        if colours[min(finite)] != {"#440154"} or colours[max(finite)] != {"#fde725"}:
            fail("scale ends %r .. %r" % (colours[min(finite)], colours[max(finite)]))
    lands = [g for g in root.iter(SVG + "g") if g.get("id") == "land"]
    if len(lands) != 1 or lands[0].get("clip-path") != "url(#region)":
        fail("land group %r" % [g.attrib for g in lands])
    elif not lands[0].findall(SVG + "path") or \
            lands[0].find(SVG + "path").get("fill") != "none":
        fail("land not drawn as outlines")
    legend = " ".join(t.text or "" for g in root.iter(SVG + "g") if g.get("class") == "legend"
                      for t in g.iter(SVG + "text"))
    if "no value" not in legend or (finite and "%.4g" % max(finite) not in legend):
        fail("legend %r" % legend)


def check_kml_parts(path, cells_path):
    figure, cells = read_cells(cells_path)
    root = ET.parse(path).getroot()
    doc = root.find(KML + "Document")
    folders = doc.findall(KML + "Folder")
    if len(folders) != 1:
        fail("%d site folders" % len(folders))
    else:
        marks = folders[0].findall(KML + "Placemark")
        if not marks or marks[0].find(KML + "Point") is None:
            fail("the site folder does not start with the site's point")
        if len([m for m in marks if m.find(KML + "MultiGeometry") is not None]) < 1:
            fail("the site folder holds no pass")
    cellmarks = [m for m in doc.findall(KML + "Placemark")
                 if m.find(KML + "Polygon") is not None]
    if len(cellmarks) != len(cells):
        fail("%d cell placemarks of %d cells" % (len(cellmarks), len(cells)))
    for m, (lat, lon, value) in zip(cellmarks, cells):
        ring = coords(m.find(KML + "Polygon/" + KML + "outerBoundaryIs/" + KML + "LinearRing"))
        lats = [c[1] for c in ring]
        lons = [c[0] for c in ring]
        if len(ring) != 5 or ring[0] != ring[-1] or \
                abs((min(lats) + max(lats)) / 2 - lat) > 1e-6 or \
                abs((min(lons) + max(lons)) / 2 - lon) > 1e-6:
            fail("cell %r,%r as ring %r" % (lat, lon, ring))
        colour = m.find(KML + "Style/" + KML + "PolyStyle/" + KML + "color").text
        if not re.fullmatch(r"[0-9a-f]{8}", colour):
            fail("cell %r,%r colour %r" % (lat, lon, colour))
        data = schema_data(m, "#cell")
        if data.get("figure") != figure or \
                (data.get("value", "") == "") != math.isnan(value) or \
                (not math.isnan(value) and float(data["value"]) != value):
            fail("cell %r,%r data %r" % (lat, lon, data))


def read_rows(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return list(csv.DictReader(f))


def figure_value(text):
    """A figure's CSV text as a number; None when empty (no value)."""
    return None if text == "" else float(text)


def luminance(hex_colour):
    r, g, b = (int(hex_colour[k:k + 2], 16) / 255 for k in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def path_points(d):
    numbers = [float(v) for v in re.findall(r"-?[0-9]+(?:\.[0-9]+)?", d)]
    return list(zip(numbers[0::2], numbers[1::2]))


def check_heat_run(path, csv_path, figure):
    """The heat map of a region run against the CSV the same run wrote."""
    rows = read_rows(csv_path)
    root = ET.parse(path).getroot()
    groups = [g for g in root.iter(SVG + "g") if g.get("class") == "cells"]
    if len(groups) != 1:
        fail("%d cell groups" % len(groups))
        return
    cells = groups[0]
    if cells.get("data-figure") != figure:
        fail("figure %r drawn as %r" % (figure, cells.get("data-figure")))
    rects = [r for r in cells.findall(SVG + "rect") if r.get("data-lat") is not None]
    if not rows or len(rects) != len(rows):
        fail("%d cells drawn for %d CSV rows" % (len(rects), len(rows)))
        return
    values = [figure_value(row[figure]) for row in rows]
    by_value = {}
    for r, row, value in zip(rects, rows, values):
        where = "cell %s,%s" % (row["lat"], row["lon"])
        if abs(float(r.get("data-lat")) - float(row["lat"])) > 1e-4 or \
                abs(float(r.get("data-lon")) - float(row["lon"])) > 1e-4:
            fail("%s drawn at %s,%s" % (where, r.get("data-lat"), r.get("data-lon")))
        if figure_value(r.get("data-value")) != value:
            fail("%s: value %r, the CSV's %r" % (where, r.get("data-value"), row[figure]))
        if row.get("passes") == "0":
            # No pass reached the cell: drawn apart from every value, whatever the figure.
            if r.get("fill") != "url(#never)" or r.get("class") != "never":
                fail("%s is never covered but is filled %r" % (where, r.get("fill")))
            continue
        if value is None:
            if r.get("fill") != "url(#novalue)":
                fail("%s has no value but is filled %r" % (where, r.get("fill")))
        elif not re.fullmatch(r"#[0-9a-f]{6}", r.get("fill") or ""):
            fail("%s filled %r" % (where, r.get("fill")))
        else:
            by_value.setdefault(value, set()).add(r.get("fill"))
        if float(r.get("width")) <= 0 or float(r.get("height")) <= 0:
            fail("%s drawn empty" % where)
    if any(len(c) != 1 for c in by_value.values()):
        fail("one value, several colours: %r" % by_value)
        return
    finite = sorted(by_value)
    if not finite:
        fail("no cell has a value")
        return
    # The colours follow the figure: viridis grows lighter from its violet to its yellow.
    shades = [luminance(next(iter(by_value[v]))) for v in finite]
    if any(b < a - 1e-9 for a, b in zip(shades, shades[1:])):
        fail("colours not ordered as the values: %r" %
             [(v, next(iter(by_value[v]))) for v in finite])
    if len(finite) > 1 and (by_value[finite[0]] != {"#440154"} or
                            by_value[finite[-1]] != {"#fde725"}):
        fail("scale ends %r .. %r" % (by_value[finite[0]], by_value[finite[-1]]))
    # The legend's range is the figure's range in the CSV.
    if figure_value(cells.get("data-min")) != finite[0] or \
            figure_value(cells.get("data-max")) != finite[-1]:
        fail("legend range %r .. %r, the CSV's %r .. %r" %
             (cells.get("data-min"), cells.get("data-max"), finite[0], finite[-1]))
    legend = [t.text or "" for g in root.iter(SVG + "g") if g.get("class") == "legend"
              for t in g.iter(SVG + "text")]
    for end in (finite[0], finite[-1]):
        if "%.4g" % end not in legend:
            fail("legend %r does not show %s" % (legend, "%.4g" % end))
    # Land drawn over the cells as outlines, clipped to the region's frame.
    clip = next((c for c in root.iter(SVG + "clipPath") if c.get("id") == "region"), None)
    lands = [g for g in root.iter(SVG + "g") if g.get("id") == "land"]
    if clip is None or len(lands) != 1 or lands[0].get("clip-path") != "url(#region)":
        fail("land group %r" % [g.attrib for g in lands])
        return
    box = clip.find(SVG + "rect")
    x0, y0 = float(box.get("x")), float(box.get("y"))
    x1, y1 = x0 + float(box.get("width")), y0 + float(box.get("height"))
    paths = lands[0].findall(SVG + "path")
    if not paths:
        fail("no land drawn")
    for p in paths:
        if p.get("fill") != "none":
            fail("land filled %r over the cells" % p.get("fill"))
        for x, y in path_points(p.get("d")):
            if not (x0 - 1 <= x <= x1 + 1 and y0 - 1 <= y <= y1 + 1):
                fail("land point %r,%r outside the frame %r" % (x, y, (x0, y0, x1, y1)))
                break
    order = [child.get("class") or child.get("id") for child in root]
    if order.index("land") < order.index("cells"):
        fail("land drawn under the cells")


def fold(lon):
    lon = math.fmod(lon, 360.0)
    if lon > 180:
        lon -= 360
    if lon <= -180:
        lon += 360
    return lon


def check_region_kml(path, csv_path, figure):
    """A region run's KML placemarks against the region's CSV."""
    rows = read_rows(csv_path)
    root = ET.parse(path).getroot()
    if root.tag != KML + "kml":
        fail("root element %s" % root.tag)
        return
    marks = root.find(KML + "Document").findall(KML + "Placemark")
    if not rows or len(marks) != len(rows):
        fail("%d placemarks for %d CSV rows" % (len(marks), len(rows)))
        return
    values = [figure_value(row[figure]) for row in rows]
    finite = [v for v in values if v is not None]
    for m, row, value in zip(marks, rows, values):
        where = "cell %s,%s" % (row["lat"], row["lon"])
        ring = coords(m.find(KML + "Polygon/" + KML + "outerBoundaryIs/" + KML + "LinearRing"))
        if len(ring) != 5 or ring[0] != ring[-1]:
            fail("%s: ring %r" % (where, ring))
            continue
        if any(not (-180 <= lon <= 180 and -90 <= lat <= 90) for lon, lat, _ in ring):
            fail("%s: coordinates outside -180 .. 180, -90 .. 90: %r" % (where, ring))
        # The centre, with the ring unwrapped across 180 degrees.
        lons = [ring[0][0] + fold(lon - ring[0][0]) for lon, _, _ in ring]
        lats = [lat for _, lat, _ in ring]
        centre_lon = (min(lons) + max(lons)) / 2
        if abs((min(lats) + max(lats)) / 2 - float(row["lat"])) > 1e-4 or \
                abs(fold(centre_lon - float(row["lon"]))) > 1e-4:
            fail("%s: ring %r" % (where, ring))
        data = schema_data(m, "#cell")
        if data.get("figure") != figure or figure_value(data.get("value", "")) != value:
            fail("%s: data %r, the CSV's %s %r" % (where, data, figure, row[figure]))
        colour = m.find(KML + "Style/" + KML + "PolyStyle/" + KML + "color").text
        if value is None:
            if colour != "b3c8c8c8":
                fail("%s: no value, coloured %r" % (where, colour))
        elif len(set(finite)) > 1 and value == min(finite) and colour != "b3540144":
            fail("%s: the smallest value coloured %r" % (where, colour))
        elif len(set(finite)) > 1 and value == max(finite) and colour != "b325e7fd":
            fail("%s: the largest value coloured %r" % (where, colour))


def check_sites_kml(path, csv_path, sites_path):
    """A sites run's KML: a Folder per site of the file, holding the CSV's passes of it."""
    rows = read_rows(csv_path)
    sites = read_rows(sites_path)
    root = ET.parse(path).getroot()
    doc = root.find(KML + "Document")
    folders = doc.findall(KML + "Folder")
    if len(folders) != len(sites):
        fail("%d folders for %d sites" % (len(folders), len(sites)))
        return
    for folder, site in zip(folders, sites):
        name = site["name"]
        if folder.find(KML + "name").text != name:
            fail("folder %r for site %r" % (folder.find(KML + "name").text, name))
        marks = folder.findall(KML + "Placemark")
        point = marks[0].find(KML + "Point") if marks else None
        if point is None:
            fail("site %r: the folder does not start with its point" % name)
            continue
        lon, lat, _ = coords(point)[0]
        if abs(lat - float(site["lat"])) > 1e-5 or abs(fold(lon - float(site["lon"]))) > 1e-5:
            fail("site %r drawn at %r,%r" % (name, lat, lon))
        circles = [m for m in marks if (m.findtext(KML + "styleUrl") or "") == "#circle"]
        if len(circles) != 1:
            fail("site %r: %d circles" % (name, len(circles)))
        passes = [m for m in marks if m.find(KML + "MultiGeometry") is not None]
        mine = [row for row in rows if row["site"] == name]
        if len(passes) != len(mine):
            fail("site %r: %d pass placemarks for %d CSV rows" % (name, len(passes), len(mine)))
        for p, row in zip(passes, mine):
            check_pass_placemark(p, row)


def main(argv):
    kind = argv[1]
    if kind == "kml":
        check_kml(argv[2], argv[3])
    elif kind == "heat":
        check_heat(argv[2], argv[3])
    elif kind == "kmlparts":
        check_kml_parts(argv[2], argv[3])
    elif kind == "heatrun":
        check_heat_run(argv[2], argv[3], argv[4])
    elif kind == "regionkml":
        check_region_kml(argv[2], argv[3], argv[4])
    elif kind == "siteskml":
        check_sites_kml(argv[2], argv[3], argv[4])
    else:
        fail("unknown check %r" % kind)
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
