// areaMap: the map of an area run.
//
// Given:    request  the area run (its dates, radius and cell)
//           run      what the run found: the cells, the passes that see each, the curve,
//                    the fraction seen and the time until all is seen
//           land     the land outlines (may be null)
// Returned: (value)  the SVG (svgAreaMap) titled "KOVA area coverage START to STOP, radius R
//                    km, cell C°", R the radius as searched; the curve in hours from the
//                    window's start (the start day's 00:00 UTC) to its end (the day after
//                    the stop day, 00:00 UTC)
// Notes:    Only with the area library (KOVA_HAVE_AREA).
// Calls:    svgAreaMap, kova::searchedRadius, kova::isoDateText, kova::shortestReal.
#if KOVA_HAVE_AREA
#include "maps.h"
#include "plan_area.h"

namespace kova {

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kHoursPerDay = 24.0;
}  // namespace

std::string areaMap(const kova::PlanRequest &request, const kova::AreaRun &run,
                    const MapLand *land) {
  AreaMapInput in;
  const Area *area = request.area && *request.area ? request.area->get() : nullptr;
  if (area != nullptr) {
    in.south = area->south;
    in.west = area->west;
    in.north = area->north;
    in.east = area->east;
    for (const AreaPolygon &polygon : area->polygons) {
      for (const std::vector<LonLat> &ring : polygon.rings) {
        std::vector<GeoPoint> points;
        points.reserve(ring.size());
        for (const LonLat &p : ring) points.push_back({p.lat, p.lon});
        in.rings.push_back(std::move(points));
      }
    }
  }
  in.cells.reserve(run.cells.cells.size());
  for (std::size_t k = 0; k < run.cells.cells.size(); ++k) {
    const AreaCell &c = run.cells.cells[k];
    in.cells.push_back(
        {c.south, c.west, c.north, c.east, k < run.timesSeen.size() ? run.timesSeen[k] : 0});
  }
  for (const CoverageRow &row : run.figures.curve) {
    in.curve.push_back({(row.tai - run.windowStartTai) / kSecondsPerHour, row.fraction});
  }
  const long days = (date::sys_days{*request.stop} - date::sys_days{*request.start}).count() + 1;
  in.windowHours = static_cast<double>(days) * kHoursPerDay;
  in.fractionSeen = run.figures.fractionSeen;
  in.hasTimeToFull = run.figures.hasTimeToFull;
  in.timeToFullH = run.figures.timeToFullH;
  const float radius = request.radius ? kova::searchedRadius(*request.radius) : 0.0f;
  in.title = "KOVA area coverage " + kova::isoDateText(*request.start) + " to " +
             kova::isoDateText(*request.stop) + ", radius " +
             std::to_string(static_cast<int>(radius)) + " km, cell " +
             shortestReal(request.cellDeg.value_or(0.0)) + "\u00B0";
  in.land = land;
  return svgAreaMap(in);
}

}  // namespace kova
#endif
