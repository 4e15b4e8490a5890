// area_test_support.h: what the area library's tests share: GeoJSON texts of simple shapes,
// the shipped leap-second table, and independent geometry (shoelace surfaces, ray casting)
// to check the library's GEOS-based answers against.
#ifndef KOVA_TESTS_AREA_AREA_TEST_SUPPORT_H
#define KOVA_TESTS_AREA_AREA_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "kova_area.h"

namespace areatest {

// A GeoJSON ring "[[x,y],...]" of the positions, closed by repeating the first.
std::string ringJson(const std::vector<kova::LonLat> &positions);
// The rectangle's outer ring (counter-clockwise from the south-west corner).
std::vector<kova::LonLat> rectangle(double south, double west, double north, double east);
// {"type":"Polygon","coordinates":[rings...]} of the given rings.
std::string polygonJson(const std::vector<std::vector<kova::LonLat>> &rings);

// The area of the text; a test failure (and an empty area) when it is refused.
kova::Area areaOf(const std::string &geojson);
// The cells of the area; a test failure (and no cells) when they are refused.
kova::AreaCells cellsOf(const kova::Area &area, double cellDeg);

// The planar surface of an area's polygons, square degrees: each outer ring's shoelace
// surface less its holes'.
double planarSurface(const kova::Area &area);
// Whether a point lies inside a closed ring, by counting crossings of a ray to the east.
bool insideRing(const std::vector<kova::LonLat> &ring, double lon, double lat);

// The shipped leap-second table (data/leapsec.dat).
const kova::LeapSecondTable &leaps();
// UTC text (the time library's form, e.g. "2012-06-30T23:59:59Z") as TaiSeconds, through the
// table: the reference the tests' instants are given in.
double taiOf(const std::string &utc);

}  // namespace areatest

#endif  // KOVA_TESTS_AREA_AREA_TEST_SUPPORT_H
