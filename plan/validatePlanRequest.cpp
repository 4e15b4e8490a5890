// kova::validatePlanRequest: the one check of a whole request, with the command line's words.
//
// Given:    request  a request, read option by option (PlanOptionReader) or built from values
// Returned: (function) empty when the request may run; else its first fault, one line
//           without a newline or the program's name
// Notes:    The checks, in this order:
//           1. each value given within its range, as the option reader checks a typed one
//              (dates from 1997, latitude, longitude, radius, --threads, --shard from
//              mission.h; a site's values as a sites file's; --map-width within
//              mission.h's pixels, and only for a map drawn as PNG); a typed value always
//              passes here, having been checked as it was read;
//           2. the kinds of run not mixed: --sites with --region is refused; with either,
//              --band, --lat and --lon (the point search's) are refused, and with --sites
//              --cell and --map; without either, --stats, --shard and --cell;
//           3. --tz without --region or --stats (it gives each listed pass its local time);
//              --map-figure with --region only; --region with --cell;
//           4. the format for the kind: --region writes csv (its default), json, geojson or
//              kml; --stats csv (its default) or json; a point and sites any but geotiff
//              and netcdf (geojson: their passes' tracks and swaths);
//           5. what the kind needs: --start, --stop, --lat and --lon for a point, --radius
//              but for sites (which may carry their own), all named at once ("missing
//              --start, --lat");
//           6. the start not after the stop;
//           7. a region's grid (makeRegionGrid), and what may be drawn of it: neither a map
//              nor KML for a shard (the cells are coloured against the whole grid's range),
//              nor for more than mission::kMaxMapCells cells;
//           An area run (--area, with --cell) is checked beside steps 2 to 4: not with
//           --sites or --region, nor with the point's, a shard's, a time zone's or
//           --map-figure; csv (its default), json, geojson or kml (the last two not with
//           --stats, which has no shape); --curve with --area only. Its cells are
//           laid in runPlan (areaCells), which refuses an unusable cell or too many.
//           8. the time zone in the system's database (findTimeZone);
//           9. the conditions together (checkPassConditions: a lower sun bound below the
//              upper one), and --remind within 0 .. a week, with --format ics only.
// Calls:    planFormat, isoDateText, shortestReal, makeRegionGrid, findTimeZone,
//           checkPassConditions.
#include <cmath>

#include "mission.h"
#include "plan.h"
#include "plan_texts.h"

namespace kova {

namespace {

std::string dateFault(const char *name, const std::optional<date::year_month_day> &day) {
  if (!day) return "";
  if (!day->ok()) return plantext::notADate(name, isoDateText(*day));
  if (static_cast<int>(day->year()) < mission::kFirstYear) {
    return plantext::beforeMission(name, isoDateText(*day));
  }
  return "";
}

std::string realFault(const char *name, const std::optional<float> &value, float lo, float hi) {
  if (!value || plantext::within(*value, lo, hi)) return "";
  return plantext::outside(name, shortestReal(*value), lo, hi);
}

// Step 1: the values given directly, checked as the reader checks typed ones.
std::string valueFault(const PlanRequest &r) {
  for (const std::string &fault :
       {dateFault("start", r.start), dateFault("stop", r.stop),
        realFault("lat", r.latitude, mission::kMinLatitude, mission::kMaxLatitude),
        realFault("lon", r.longitude, mission::kMinLongitude, mission::kMaxLongitude),
        realFault("radius", r.radius, mission::kMinRadiusKm, mission::kMaxRadiusKm)}) {
    if (!fault.empty()) return fault;
  }
  if (r.threads < 0 || r.threads > mission::kMaxThreads) {
    return plantext::badThreads(std::to_string(r.threads));
  }
  if (r.shard && (r.shard->index < 1 || r.shard->index > r.shard->count ||
                  r.shard->count > mission::kMaxShards)) {
    return plantext::badShard(std::to_string(r.shard->index) + "/" +
                              std::to_string(r.shard->count));
  }
  if (r.sites) {
    for (const Site &site : *r.sites) {
      const std::string which = "--sites: site '" + site.name + "': ";
      if (!plantext::within(site.latitude, mission::kMinLatitude, mission::kMaxLatitude)) {
        return which + "latitude " + shortestReal(site.latitude) + " is outside -90 .. 90";
      }
      if (!plantext::within(site.longitude, mission::kMinLongitude, mission::kMaxLongitude)) {
        return which + "longitude " + shortestReal(site.longitude) + " is outside -360 .. 360";
      }
      if (!plantext::within(site.radius, mission::kMinRadiusKm, mission::kMaxRadiusKm)) {
        return which + "radius " + shortestReal(site.radius) + " is outside 0 .. 800";
      }
    }
  }
  if (r.mapWidthPx) {
    if (*r.mapWidthPx < mission::kMinMapWidthPx || *r.mapWidthPx > mission::kMaxMapWidthPx) {
      return "--map-width: '" + std::to_string(*r.mapWidthPx) +
             "' is not a whole number of pixels from " + std::to_string(mission::kMinMapWidthPx) +
             " to " + std::to_string(mission::kMaxMapWidthPx);
    }
    if (!r.map || !r.mapPng) {
      return "--map-width needs --map FILE.png (it sets the PNG picture's width; an SVG map "
             "keeps its own size)";
    }
  }
  return "";
}

// An area run's options (with kindFault's steps 2 to 4).
std::string areaFault(const PlanRequest &r) {
  if (!r.area)
    return r.curve ? "--curve needs --area (it writes the fraction of the area seen)" : "";
  if (r.sites || r.region) {
    return std::string(r.sites ? "--sites" : "--region") +
           " and --area cannot be combined (run them separately)";
  }
  const struct {
    bool given;
    const char *name;
  } refused[] = {{r.band, "--band"},
                 {r.latitude.has_value(), "--lat"},
                 {r.longitude.has_value(), "--lon"},
                 {r.shard.has_value(), "--shard"},
                 {r.timeZone.has_value(), "--tz"},
                 {r.mapFigure.has_value(), "--map-figure"}};
  for (const auto &option : refused) {
    if (option.given) {
      return std::string(option.name) +
             " cannot be used with --area (the area's cells are searched as points and "
             "tallied together)";
    }
  }
  if (!r.cellDeg) return "--area needs --cell DEG, the size of the cells laid over the area";
  const PlanFormat format = planFormat(r);
  const bool shapes = format == PlanFormat::kGeojson || format == PlanFormat::kKml;
  if (format != PlanFormat::kCsv && format != PlanFormat::kJson && !shapes) {
    return std::string("--format ") + formatName(format) +
           " cannot be used with --area (its passes are written as csv, json, geojson or kml, "
           "its figures as csv or json)";
  }
  if (shapes && r.stats) {
    return std::string("--format ") + formatName(format) +
           " cannot be used with --area --stats (the figures are one row without a shape: use "
           "csv or json)";
  }
  return "";
}

// Steps 2 and 3: the options that belong to one kind of run.
std::string kindFault(const PlanRequest &r) {
  const bool sites = r.sites.has_value();
  const bool region = r.region.has_value();
  const char *many = sites ? "--sites" : "--region";
  if (sites && region) return "--sites and --region cannot be combined (run them separately)";
  if (sites || region) {
    const struct {
      bool given;
      const char *name;
    } pointOnly[] = {
        {r.band, "--band"}, {r.latitude.has_value(), "--lat"}, {r.longitude.has_value(), "--lon"}};
    for (const auto &option : pointOnly) {
      if (!option.given) continue;
      const std::string why = option.name == std::string("--band")
                                  ? " (each site or cell is searched as a point)"
                              : sites ? " (the sites file gives the points)"
                                      : " (the grid gives the points)";
      return std::string(option.name) + " cannot be used with " + many + why;
    }
    if (sites && r.cellDeg) return "--cell needs --region";
    if (sites && r.map) {
      return "--map cannot be used with --sites (a map shows the passes over one point "
             "or a region's cells; --format kml gives every site's passes for a globe "
             "viewer)";
    }
  } else {
    if (r.stats && !r.area) return "--stats needs --sites or --region";
    if (r.shard) return "--shard needs --sites or --region";
    if (r.cellDeg && !r.area) return "--cell needs --region";
  }
  if (r.timeZone && (region || r.stats)) {
    return std::string("--tz cannot be used with ") + (region ? "--region" : "--stats") +
           " (it gives each listed pass its local time; the figures list no passes)";
  }
  if (r.mapFigure && !region) {
    return "--map-figure needs --region (it chooses the figure a region's cells are "
           "coloured by, on the --map heat map and in --format kml)";
  }
  if (r.area) return "";  // areaFault's
  // GeoTIFF and NetCDF: the whole grid of a region, as one raster.
  if ((r.format == PlanFormat::kGeotiff || r.format == PlanFormat::kNetcdf) && !region) {
    return std::string("--format ") + formatName(*r.format) +
           " needs --region (it writes the grid's figures)";
  }
  if ((r.format == PlanFormat::kGeotiff || r.format == PlanFormat::kNetcdf) && r.shard) {
    return std::string("--format ") + formatName(*r.format) +
           " cannot be used with --shard (it writes the whole grid as one file)";
  }
  if (region && !r.cellDeg) return "--region needs --cell DEG, the size of the grid's cells";
  return "";
}

// Step 4: the format of the figures.
std::string formatFault(const PlanRequest &r) {
  if (r.area) return "";  // areaFault's
  const bool region = r.region.has_value();
  const PlanFormat format = planFormat(r);
  const bool textOrIcs = format == PlanFormat::kText || format == PlanFormat::kIcs;
  if ((region && textOrIcs) ||
      (!region && r.stats &&
       (textOrIcs || format == PlanFormat::kKml || format == PlanFormat::kGeojson))) {
    return std::string("--format ") + formatName(format) + " cannot be used with " +
           (region ? "--region" : "--stats") + " (the figures are written as csv, json" +
           (region ? ", geojson, kml)" : ")");
  }
  return "";
}

// Step 5: the options a kind needs.
std::string missingFault(const PlanRequest &r) {
  const bool sites = r.sites.has_value();
  const bool point = !sites && !r.region && !r.area;
  const struct {
    bool missing;
    const char *name;
  } needed[] = {{!r.start, "start"},
                {!r.stop, "stop"},
                {point && !r.latitude, "lat"},
                {point && !r.longitude, "lon"},
                {!sites && !r.radius, "radius"}};
  std::string missing;
  for (const auto &need : needed) {
    if (need.missing) missing += (missing.empty() ? "--" : ", --") + std::string(need.name);
  }
  return missing.empty() ? "" : "missing " + missing;
}

// Step 7: the grid, and what may be drawn of it.
std::string gridFault(const PlanRequest &r) {
  if (!r.region) return "";
  RegionGrid grid;
  std::string error;
  if (!makeRegionGrid(*r.region, r.cellDeg.value_or(0.0), &grid, &error)) return error;
  const bool drawn = r.map || planFormat(r) == PlanFormat::kKml;
  const char *what = r.map ? "--map" : "--format kml";
  if (drawn && r.shard) {
    return std::string(what) +
           " cannot be used with --shard (a region's cells are "
           "coloured against the whole grid's range; draw the whole region in one run)";
  }
  if (drawn && grid.cells() > mission::kMaxMapCells) {
    return std::string(what) + ": --region with --cell " + shortestReal(grid.cellDeg) + " makes " +
           std::to_string(grid.cells()) + " cells; at most " +
           std::to_string(mission::kMaxMapCells) +
           " are drawn (use a larger cell or a smaller region)";
  }
  return "";
}

// Step 9: the conditions taken together, and the reminder for a calendar.
std::string conditionsFault(const PlanRequest &r) {
  ConditionProblem problem;
  if (!checkPassConditions(r.conditions, &problem)) {
    const char *name = problem.code == ConditionError::kBadWindow ? "--lmst/--ut: "
                       : problem.code == ConditionError::kEmptySunRange
                           ? "--sun-above, --sun-below: "
                           : "--sun-above/--sun-below: ";
    return name + problem.message;
  }
  if (r.remindMinutes) {
    if (*r.remindMinutes < 0 || *r.remindMinutes > kMaxReminderMinutes) {
      return "--remind: " + std::to_string(*r.remindMinutes) + " is outside 0 .. " +
             std::to_string(kMaxReminderMinutes) + " (minutes before the pass, at most a week)";
    }
    if (planFormat(r) != PlanFormat::kIcs) {
      return "--remind needs --format ics (it adds an alarm to every calendar event)";
    }
  }
  return "";
}

}  // namespace

std::string validatePlanRequest(const PlanRequest &request) {
  for (std::string (*check)(const PlanRequest &) :
       {valueFault, areaFault, kindFault, formatFault, missingFault}) {
    const std::string fault = check(request);
    if (!fault.empty()) return fault;
  }
  // Step 6.
  if (date::sys_days{*request.start} > date::sys_days{*request.stop}) {
    return "the start date follows the stop date";
  }
  const std::string grid = gridFault(request);
  if (!grid.empty()) return grid;
  if (request.timeZone) {
    std::string error;
    if (findTimeZone(*request.timeZone, &error) == nullptr) return error;
  }
  return conditionsFault(request);
}

}  // namespace kova
