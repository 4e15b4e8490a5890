#!/usr/bin/env python3
"""Reads back overflights' KML and the planner's heat map with Python's XML parser.

    check_maps.py kml KML CSV          the run's KML against the CSV of the same query
    check_maps.py heat SVG CELLS       a heat map against the cells it was drawn from
    check_maps.py kmlparts KML CELLS   the site folder and cell placemarks of the samples

CSV is overflights' --format csv output; CELLS a text file of "lat lon value" lines (value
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


def check_pass_placemark(p, row):
    """One pass Placemark against its CSV row."""
    name = p.find(KML + "name").text
    if name != "Orbit %s %s" % (row["orbit"], row["crossing_utc"]):
        fail("placemark %r for orbit %s at %s" % (name, row["orbit"], row["crossing_utc"]))
    if p.find(KML + "styleUrl").text != "#" + row["segment"]:
        fail("orbit %s styled %s, a %s pass" % (row["orbit"], p.find(KML + "styleUrl").text,
                                                 row["segment"]))
    data = {d.get("name"): (d.find(KML + "value").text or "")
            for d in p.iter(KML + "Data")}
    for field in ("orbit", "range_km", "segment", "direction", "crossing_utc", "crossing_tai",
                  "lmst", "lon_max_lat"):
        if data.get(field) != row[field]:
            fail("orbit %s: %s %r, the CSV's %r" % (row["orbit"], field, data.get(field),
                                                    row[field]))
    description = p.find(KML + "description").text
    if row["crossing_utc"] not in description or "within %s km" % row["range_km"] not in \
            description:
        fail("orbit %s: description %r" % (row["orbit"], description))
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
        data = {d.get("name"): d.find(KML + "value").text or "" for d in m.iter(KML + "Data")}
        if data.get("figure") != figure or \
                (data.get("value") == "") != math.isnan(value) or \
                (not math.isnan(value) and float(data["value"]) != value):
            fail("cell %r,%r data %r" % (lat, lon, data))


def main(argv):
    kind = argv[1]
    if kind == "kml":
        check_kml(argv[2], argv[3])
    elif kind == "heat":
        check_heat(argv[2], argv[3])
    elif kind == "kmlparts":
        check_kml_parts(argv[2], argv[3])
    else:
        fail("unknown check %r" % kind)
    for message in failures:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
