// area_test_support.cpp: the area tests' shared shapes, tables and independent geometry.
#include "area_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace areatest {

namespace {
std::string number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}
}  // namespace

std::string ringJson(const std::vector<kova::LonLat> &positions) {
  std::string out = "[";
  for (const kova::LonLat &p : positions) {
    out += "[" + number(p.lon) + "," + number(p.lat) + "],";
  }
  out += "[" + number(positions.front().lon) + "," + number(positions.front().lat) + "]]";
  return out;
}

std::vector<kova::LonLat> rectangle(double south, double west, double north, double east) {
  return {{west, south}, {east, south}, {east, north}, {west, north}};
}

std::string polygonJson(const std::vector<std::vector<kova::LonLat>> &rings) {
  std::string out = "{\"type\":\"Polygon\",\"coordinates\":[";
  for (std::size_t i = 0; i < rings.size(); ++i) out += (i ? "," : "") + ringJson(rings[i]);
  return out + "]}";
}

kova::Area areaOf(const std::string &geojson) {
  kova::Area area;
  kova::AreaError error;
  EXPECT_TRUE(kova::parseAreaGeoJson(geojson, &area, &error)) << error.text;
  return area;
}

kova::AreaCells cellsOf(const kova::Area &area, double cellDeg) {
  kova::AreaCells cells;
  kova::AreaError error;
  EXPECT_TRUE(kova::areaCells(area, cellDeg, &cells, &error)) << error.text;
  return cells;
}

double planarSurface(const kova::Area &area) {
  double total = 0.0;
  for (const kova::AreaPolygon &polygon : area.polygons) {
    for (std::size_t r = 0; r < polygon.rings.size(); ++r) {
      const std::vector<kova::LonLat> &ring = polygon.rings[r];
      double twice = 0.0;
      for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        twice += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
      }
      total += (r == 0 ? 1.0 : -1.0) * std::fabs(twice) / 2.0;
    }
  }
  return total;
}

bool insideRing(const std::vector<kova::LonLat> &ring, double lon, double lat) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const kova::LonLat &a = ring[i];
    const kova::LonLat &b = ring[j];
    if ((a.lat > lat) != (b.lat > lat) &&
        lon < (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat) + a.lon) {
      inside = !inside;
    }
  }
  return inside;
}

const kova::LeapSecondTable &leaps() {
  static const std::shared_ptr<const kova::LeapSecondTable> table =
      kova::LeapSecondTable::load(std::string(KOVA_SOURCE_DIR) + "/data/leapsec.dat");
  return *table;
}

double taiOf(const std::string &utc) {
  double tai = 0.0;
  const int status = leaps().utcToTai(utc.c_str(), &tai);
  EXPECT_EQ(status, TIME_OK) << utc;
  return tai;
}

}  // namespace areatest
