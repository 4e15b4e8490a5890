// plan_area.h: what an area run found (PlanResult::area): the area's cells and their figures
// (kova_area), with the UTC texts the formats write. Only with the area library
// (KOVA_HAVE_AREA).
#ifndef KOVA_PLAN_AREA_H
#define KOVA_PLAN_AREA_H

#include <string>
#include <vector>

#include "kova_area.h"

namespace kova {

struct AreaRun {
  AreaCells cells;      // the cells whose centres lie inside the area, in grid order
  AreaFigures figures;  // per pass, the curve, the fraction seen, time_to_full_h, the gaps
  // The UTC texts (YYYY-MM-DDThh:mm:ssZ, rounded to the second) of each pass's first and
  // last crossing over the area (figures.passes' order), and of each curve row's instant.
  std::vector<std::string> firstUtc;
  std::vector<std::string> lastUtc;
  std::vector<std::string> curveUtc;
  // The searches' messages (the mission-start notices, the parameter file's warnings), each
  // text once, in the order first met.
  std::vector<std::string> messages;
  std::vector<std::int32_t> timesSeen;  // of each cell: the passes that see it (the map's)
  double windowStartTai = 0.0;          // the window's start (the start day's 00:00 UTC),
                                        // TaiSeconds: the curve's origin on the map
  // --format geojson and kml only (else empty): of each pass (figures.passes' order), the
  // part of the area it sees, the union of its cells seen (cellsUnion): polygons with holes,
  // longitudes within -180 .. 180.
  std::vector<std::vector<AreaPolygon>> shapes;
};

}  // namespace kova

#endif  // KOVA_PLAN_AREA_H
