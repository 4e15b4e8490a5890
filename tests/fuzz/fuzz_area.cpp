// fuzz_area: the area reader (parseAreaGeoJson) and the cells of what it reads (areaCells)
// on arbitrary file contents.
//
// The input is the whole GeoJSON file. Properties:
//   - parseAreaGeoJson returns true or false and never leaves its output half written: on
//     false the area is untouched, the code is not kNone and the message is one line;
//   - on true the area has polygons, each ring closed and of 4 positions or more, every
//     position finite and within the box; the box has south < north within -90 .. 90,
//     west within -180 .. 180 and east above west by at most 360 (the contiguous
//     convention), give or take the rounding of moving a longitude by whole turns;
//   - reading the same bytes again gives the same area, to the bit;
//   - the cells of a coarse grid (5 degrees: at most 72 x 36 cells) are made, or refused
//     only because no centre lies inside; each cell lies in the box, its centre as searched
//     within -90 .. 90 and -360 .. 360, its weight above 0, and the total is their sum in
//     order; a tally of no crossings gives a fraction seen of 0.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "kova_area.h"

namespace {

constexpr double kSlack = 1e-6;  // degrees: rounding of longitudes moved by whole turns

bool sameArea(const kova::Area &a, const kova::Area &b) {
  if (a.polygons.size() != b.polygons.size() || a.south != b.south || a.west != b.west ||
      a.north != b.north || a.east != b.east) {
    return false;
  }
  for (std::size_t p = 0; p < a.polygons.size(); ++p) {
    const auto &ra = a.polygons[p].rings;
    const auto &rb = b.polygons[p].rings;
    if (ra.size() != rb.size()) return false;
    for (std::size_t r = 0; r < ra.size(); ++r) {
      if (ra[r].size() != rb[r].size()) return false;
      for (std::size_t k = 0; k < ra[r].size(); ++k) {
        if (ra[r][k].lon != rb[r][k].lon || ra[r][k].lat != rb[r][k].lat) return false;
      }
    }
  }
  return true;
}

void checkArea(const kova::Area &area) {
  FUZZ_CHECK(!area.polygons.empty());
  FUZZ_CHECK(area.south >= -90.0 && area.south < area.north && area.north <= 90.0);
  FUZZ_CHECK(area.west >= -180.0 - kSlack && area.west < 180.0);
  FUZZ_CHECK(area.west < area.east && area.east <= area.west + 360.0 + kSlack);
  for (const kova::AreaPolygon &polygon : area.polygons) {
    FUZZ_CHECK(!polygon.rings.empty());
    for (const auto &ring : polygon.rings) {
      FUZZ_CHECK(ring.size() >= 4);
      FUZZ_CHECK(ring.front().lon == ring.back().lon && ring.front().lat == ring.back().lat);
      for (const kova::LonLat &p : ring) {
        FUZZ_CHECK(std::isfinite(p.lon) && std::isfinite(p.lat));
        FUZZ_CHECK(p.lat >= area.south && p.lat <= area.north);
        FUZZ_CHECK(p.lon >= area.west && p.lon <= area.east);
      }
    }
  }
}

void checkCells(const kova::Area &area) {
  kova::AreaCells cells;
  cells.totalKm2 = -1.0;
  kova::AreaError error;
  if (!kova::areaCells(area, 5.0, &cells, &error)) {
    FUZZ_CHECK(error.code == kova::AreaErrorCode::kNoCellInside);
    FUZZ_CHECK(cells.totalKm2 == -1.0);
    return;
  }
  FUZZ_CHECK(!cells.cells.empty());
  FUZZ_CHECK(cells.grid.rows >= 1 && cells.grid.rows <= 36);
  FUZZ_CHECK(cells.grid.columns >= 1 && cells.grid.columns <= 73);
  double total = 0.0;
  std::int64_t previous = -1;
  for (const kova::AreaCell &c : cells.cells) {
    FUZZ_CHECK(c.index > previous && c.index < cells.grid.rows * cells.grid.columns);
    previous = c.index;
    FUZZ_CHECK(c.south >= area.south && c.south < c.north && c.north <= area.north);
    FUZZ_CHECK(c.west >= area.west && c.west < c.east && c.east <= area.east);
    FUZZ_CHECK(c.lat >= -90.0f && c.lat <= 90.0f && c.lon >= -360.0f && c.lon <= 360.0f);
    FUZZ_CHECK(c.weightKm2 > 0.0);
    total += c.weightKm2;
  }
  FUZZ_CHECK(total == cells.totalKm2);
  kova::AreaTally tally(cells);
  for (std::size_t i = 0; i < cells.cells.size(); ++i) FUZZ_CHECK(tally.add(i, {}, &error));
  kova::AreaFigures figures;
  FUZZ_CHECK(tally.finish(0.0, &figures, &error));
  FUZZ_CHECK(figures.fractionSeen == 0.0 && figures.passes.empty() && figures.curve.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  kova::Area area;
  area.west = 1234.5;
  kova::AreaError error;
  const bool ok = kova::parseAreaGeoJson(bytes, &area, &error);
  if (!ok) {
    FUZZ_CHECK(area.west == 1234.5 && area.polygons.empty());
    FUZZ_CHECK(error.code != kova::AreaErrorCode::kNone);
    FUZZ_CHECK(!error.text.empty() && error.text.find('\n') == std::string::npos);
    return 0;
  }
  checkArea(area);
  kova::Area again;
  FUZZ_CHECK(kova::parseAreaGeoJson(bytes, &again, &error));
  FUZZ_CHECK(sameArea(area, again));
  checkCells(area);
  return 0;
}
