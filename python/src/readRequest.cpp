// kovapy::readRequest: the request of a run given from Python, read as the command line
// reads its options and its sites file.
//
// Given:    options  the run's options in order: (name, value), the value none for a flag
//                    ("band", "stats"); the sites option's value names the sites file
//           table    when given, the bytes of a sites file the caller wrote from a table
//                    (the sites option's value then only names it in the messages)
// Returned: *request the request, its sites read (written as far as the reading got)
//           *error   on failure, the command line's message, one line
//           (function) true when the request may run
// Notes:    The options go through the planning library's reader and validator
//           (readPlanOptions), so that every check and every word is the command line's;
//           then the sites, the file read whole and bounded as the command line reads it and
//           parsed by the same routine: a fault in them is "--sites NAME: line L, column C
//           (name): ...". Runs without the interpreter's lock (it may read a file and the
//           time-zone database).
//           An area run's area likewise: the file the area option names, read whole and
//           bounded (readAreaInputFile), or the bytes of table (a GeoJSON text the caller
//           gave), parsed by parseAreaGeoJson: a fault in it is "--area NAME: ...".
// Calls:    kova::readPlanOptions, kova_io::readSitesFile, kova::parseSitesCsv; with the
//           area library kova::readAreaInputFile, kova::parseAreaGeoJson.
#include <memory>

#include "kova_python.h"
#include "mission.h"
#include "read_sites_file.h"
#if KOVA_HAVE_AREA
#include "kova_area.h"
#endif

namespace kovapy {

namespace {

// The area of an area run into the request.
bool readArea(const std::string &name, const std::optional<std::string> &table,
              kova::PlanRequest *request, std::string *error) {
#if KOVA_HAVE_AREA
  std::string bytes;
  kova::AreaError problem;
  auto area = std::make_shared<kova::Area>();
  if (table) bytes = *table;
  if ((!table && !kova::readAreaInputFile(name, &bytes, &problem)) ||
      !kova::parseAreaGeoJson(bytes, area.get(), &problem)) {
    *error = "--area " + name + ": " + problem.text;
    return false;
  }
  request->area = std::move(area);
  return true;
#else
  (void)name;
  (void)table;
  (void)request;
  *error = "--area: this build has no area support (GEOS and nlohmann-json)";
  return false;
#endif
}

}  // namespace

bool readRequest(const OptionPairs &options, const std::optional<std::string> &table,
                 kova::PlanRequest *request, std::string *error) {
  std::vector<kova::PlanOption> given;
  std::string sitesName;
  std::string areaName;
  for (const auto &option : options) {
    given.push_back({option.first, option.second});
    if (option.first == "sites" && option.second) sitesName = *option.second;
    if (option.first == "area" && option.second) areaName = *option.second;
  }
  *error = kova::readPlanOptions(given, request);
  if (!error->empty()) return false;
  if (request->area) return readArea(areaName, table, request, error);
  if (!request->sites) return true;
  std::string bytes;
  if (table) {
    bytes = *table;
  } else if (!kova_io::readSitesFile(sitesName, kova::mission::kMaxSitesFileBytes, &bytes, error)) {
    *error = "--sites " + sitesName + ": " + *error;
    return false;
  }
  std::vector<kova::Site> sites;
  if (!kova::parseSitesCsv(bytes, request->radius, &sites, error)) {
    *error = "--sites " + sitesName + ": " + *error;
    return false;
  }
  request->sites = std::move(sites);
  return true;
}

}  // namespace kovapy
