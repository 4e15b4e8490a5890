// parseOverflightsArgs: the command line of overflights, read strictly.
//
// Given:    argc, argv  the program's arguments
// Returned: *options    every setting (filled as far as the reading got)
//           *error      on kBadUsage, one line saying which option or value is wrong and why
//           (function)  kRun, kHelp (--help or -h seen), kVersion (--version seen), or
//                       kBadUsage
// Notes:    Long options only (and -h), each as "--name value" or "--name=value"; a value is
//           always the next argument, so "--lon -80.5" reads as meant. Options are read in
//           order and the first fault ends the reading: an unknown option, a missing or
//           unwanted value, an option given twice, an argument that is not an option, a
//           date or number that does not read strictly, or a value out of range. Then the
//           five search options must all be present and the start may not follow the stop.
//           The ranges are the finder's: years from 1997 (the mission began on 7 December
//           1997; earlier dates of 1997 start the search at orbit 158, as in the finder),
//           latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800 km. They are tested
//           on the single-precision values the search receives, as the finder tests them.
//           --tz takes the zone's name as given; the program looks it up in the system's
//           database (findTimeZone), so an unknown zone is refused there.
//           Many points: --sites FILE (each site searched as a point; --radius is then the
//           radius of the sites without their own, and may be left out when every site has
//           one), or --region S,W,N,E with --cell DEG (makeRegionGrid checks them and the
//           grid's size); --lat, --lon and --band belong to the single-point search and
//           are refused with either, as are --sites with --region, --stats, --shard and
//           --format geojson without them, and --cell without --region. --stats and
//           --region write csv (the default there) or json, --region also geojson and kml.
//           Maps: --map draws one point's passes or, with --region, the heat map of the
//           cells; with --sites it is refused (the sites' passes go to --format kml).
//           --map-figure needs --region. A region's heat map or KML colours every cell
//           against the whole grid's range, so neither is drawn for a shard, nor for more
//           than kMaxMapCells cells.
//           --threads N: 1 .. kMaxThreads; --shard K/N: 1 <= K <= N <= kMaxShards.
// Calls:    parseIsoDate, parseStrictReal, shortestReal, makeRegionGrid.
#include "planner.h"
#include "region_maps.h"
#include "sites.h"

#include <cmath>
#include <cstring>

namespace {

enum class Opt {
  kStart,
  kStop,
  kLat,
  kLon,
  kRadius,
  kBand,
  kData,
  kFormat,
  kMap,
  kMapFigure,
  kTz,
  kHelp,
  kVersion,
  kSites,
  kStats,
  kRegion,
  kCell,
  kThreads,
  kShard
};

struct OptionSpec {
  const char *name;
  Opt id;
  bool takesValue;
};

const OptionSpec kOptions[] = {
    {"start", Opt::kStart, true},
    {"stop", Opt::kStop, true},
    {"lat", Opt::kLat, true},
    {"lon", Opt::kLon, true},
    {"radius", Opt::kRadius, true},
    {"band", Opt::kBand, false},
    {"data", Opt::kData, true},
    {"format", Opt::kFormat, true},
    {"map", Opt::kMap, true},
    {"map-figure", Opt::kMapFigure, true},
    {"tz", Opt::kTz, true},
    {"help", Opt::kHelp, false},
    {"version", Opt::kVersion, false},
    {"sites", Opt::kSites, true},
    {"stats", Opt::kStats, false},
    {"region", Opt::kRegion, true},
    {"cell", Opt::kCell, true},
    {"threads", Opt::kThreads, true},
    {"shard", Opt::kShard, true},
};
constexpr int kOptionCount = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);

constexpr int kFirstYear = 1997;

bool readDate(const std::string &name, const char *value, CalendarDate *date, std::string *error) {
  if (!parseIsoDate(value, date)) {
    *error = "--" + name + ": '" + value + "' is not a date YYYY-MM-DD (such as 2011-11-15)";
    return false;
  }
  if (date->year < kFirstYear) {
    *error = "--" + name + ": " + value + " lies before 1997 (the mission began on 1997-12-07)";
    return false;
  }
  return true;
}

// A number, rounded to single precision as the finder holds it, within lo .. hi.
bool readReal(const std::string &name, const char *value, float lo, float hi, float *out,
              std::string *error) {
  double parsed = 0.0;
  if (!parseStrictReal(value, &parsed)) {
    *error = "--" + name + ": '" + value + "' is not a number";
    return false;
  }
  const float v = static_cast<float>(parsed);
  if (std::isnan(v) || v < lo || v > hi) {
    *error =
        "--" + name + ": " + value + " is outside " + shortestReal(lo) + " .. " + shortestReal(hi);
    return false;
  }
  *out = v;
  return true;
}

constexpr int kMaxThreads = 4096;

// A whole number lo .. hi in decimal digits only; false on anything else.
bool readCount(const std::string &text, long lo, long hi, int *out) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const long v = std::stol(text);
  if (v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// --region S,W,N,E: four strict numbers.
bool readRegion(const std::string &text, double bounds[4], std::string *error) {
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = text.find(',', start);
    if ((k < 3) == (comma == std::string::npos)) break;
    const std::string part = text.substr(start, k < 3 ? comma - start : std::string::npos);
    if (!parseStrictReal(part.c_str(), &bounds[k])) break;
    if (k == 3) return true;
    start = comma + 1;
  }
  *error = "--region: '" + text +
           "' is not SOUTH,WEST,NORTH,EAST (four numbers of degrees, such as 20,-90,40,-70)";
  return false;
}

bool dateAfter(const CalendarDate &a, const CalendarDate &b) {
  if (a.year != b.year) return a.year > b.year;
  if (a.month != b.month) return a.month > b.month;
  return a.day > b.day;
}

}  // namespace

ArgsOutcome parseOverflightsArgs(int argc, char **argv, PlannerOptions *options,
                                 std::string *error) {
  bool seen[kOptionCount] = {};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h") {
      return ArgsOutcome::kHelp;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      *error = "unexpected argument '" + arg + "' (every setting is an option, see --help)";
      return ArgsOutcome::kBadUsage;
    }
    const std::size_t equals = arg.find('=');
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    int index = -1;
    for (int k = 0; k < kOptionCount; ++k) {
      if (name == kOptions[k].name) {
        index = k;
      }
    }
    if (index < 0) {
      *error = "unknown option '--" + name + "'";
      return ArgsOutcome::kBadUsage;
    }
    const OptionSpec &known = kOptions[index];
    std::string valueText;
    if (known.takesValue) {
      if (equals != std::string::npos) {
        valueText = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        valueText = argv[++i];
      } else {
        *error = "option '--" + name + "' needs a value";
        return ArgsOutcome::kBadUsage;
      }
    } else if (equals != std::string::npos) {
      *error = "option '--" + name + "' takes no value";
      return ArgsOutcome::kBadUsage;
    }
    if (seen[index]) {
      *error = "option '--" + name + "' given more than once";
      return ArgsOutcome::kBadUsage;
    }
    seen[index] = true;

    const char *value = valueText.c_str();
    switch (known.id) {
      case Opt::kHelp:
        return ArgsOutcome::kHelp;
      case Opt::kVersion:
        return ArgsOutcome::kVersion;
      case Opt::kStart:
        if (!readDate(name, value, &options->start, error)) return ArgsOutcome::kBadUsage;
        break;
      case Opt::kStop:
        if (!readDate(name, value, &options->stop, error)) return ArgsOutcome::kBadUsage;
        break;
      case Opt::kLat:
        if (!readReal(name, value, -90.0f, 90.0f, &options->latitude, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kLon:
        if (!readReal(name, value, -360.0f, 360.0f, &options->longitude, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kRadius:
        if (!readReal(name, value, 0.0f, 800.0f, &options->radius, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kBand:
        options->band = true;
        break;
      case Opt::kData:
        if (valueText.empty()) {
          *error = "--data: the directory name is empty";
          return ArgsOutcome::kBadUsage;
        }
        options->dataDir = valueText;
        break;
      case Opt::kMap:
        if (valueText.empty()) {
          *error = "--map: the file name is empty";
          return ArgsOutcome::kBadUsage;
        }
        options->mapFile = valueText;
        break;
      case Opt::kMapFigure:
        if (valueText != "passes" && valueText != "day_passes" && valueText != "max_gap_h" &&
            valueText != "mean_gap_h") {
          *error = "--map-figure: '" + valueText +
                   "' is not one of passes, day_passes, max_gap_h, mean_gap_h";
          return ArgsOutcome::kBadUsage;
        }
        options->mapFigure = valueText;
        break;
      case Opt::kTz:
        if (valueText.empty()) {
          *error = "--tz: the zone name is empty (an IANA name such as America/New_York)";
          return ArgsOutcome::kBadUsage;
        }
        options->timeZone = valueText;
        break;
      case Opt::kFormat:
        if (valueText == "text") {
          options->format = OutputFormat::kText;
        } else if (valueText == "csv") {
          options->format = OutputFormat::kCsv;
        } else if (valueText == "json") {
          options->format = OutputFormat::kJson;
        } else if (valueText == "ics") {
          options->format = OutputFormat::kIcs;
        } else if (valueText == "kml") {
          options->format = OutputFormat::kKml;
        } else if (valueText == "geojson") {
          options->format = OutputFormat::kGeojson;
        } else {
          *error = "--format: '" + valueText + "' is not one of text, csv, json, ics, kml, geojson";
          return ArgsOutcome::kBadUsage;
        }
        options->formatGiven = true;
        break;
      case Opt::kSites:
        if (valueText.empty()) {
          *error = "--sites: the file name is empty";
          return ArgsOutcome::kBadUsage;
        }
        options->sitesFile = valueText;
        break;
      case Opt::kStats:
        options->stats = true;
        break;
      case Opt::kRegion:
        if (!readRegion(valueText, options->regionBounds, error)) return ArgsOutcome::kBadUsage;
        options->region = true;
        break;
      case Opt::kCell:
        if (!parseStrictReal(value, &options->cellDeg)) {
          *error = "--cell: '" + valueText + "' is not a number of degrees";
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kThreads:
        if (!readCount(valueText, 1, kMaxThreads, &options->threads)) {
          *error = "--threads: '" + valueText + "' is not a whole number from 1 to " +
                   std::to_string(kMaxThreads);
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kShard: {
        const std::size_t slash = valueText.find('/');
        if (slash == std::string::npos ||
            !readCount(valueText.substr(0, slash), 1, kMaxShards, &options->shardIndex) ||
            !readCount(valueText.substr(slash + 1), 1, kMaxShards, &options->shardCount) ||
            options->shardIndex > options->shardCount) {
          *error = "--shard: '" + valueText +
                   "' is not K/N with 1 <= K <= N <= " + std::to_string(kMaxShards) +
                   " (such as 2/8)";
          return ArgsOutcome::kBadUsage;
        }
        break;
      }
    }
  }
  const auto given = [&](Opt id) {
    for (int k = 0; k < kOptionCount; ++k) {
      if (kOptions[k].id == id) return seen[k];
    }
    return false;
  };
  options->radiusGiven = given(Opt::kRadius);
  const bool sites = given(Opt::kSites);
  const bool region = given(Opt::kRegion);
  const char *many = sites ? "--sites" : "--region";
  if (sites && region) {
    *error = "--sites and --region cannot be combined (run them separately)";
    return ArgsOutcome::kBadUsage;
  }
  if (sites || region) {
    const Opt pointOnly[] = {Opt::kBand, Opt::kLat, Opt::kLon};
    for (Opt id : pointOnly) {
      if (!given(id)) continue;
      const char *name = id == Opt::kBand ? "--band" : id == Opt::kLat ? "--lat" : "--lon";
      const std::string why = id == Opt::kBand ? " (each site or cell is searched as a point)"
                              : sites          ? " (the sites file gives the points)"
                                               : " (the grid gives the points)";
      *error = std::string(name) + " cannot be used with " + many + why;
      return ArgsOutcome::kBadUsage;
    }
    if (sites && given(Opt::kCell)) {
      *error = "--cell needs --region";
      return ArgsOutcome::kBadUsage;
    }
    if (sites && given(Opt::kMap)) {
      *error =
          "--map cannot be used with --sites (a map shows the passes over one point "
          "or a region's cells; --format kml gives every site's passes for a globe "
          "viewer)";
      return ArgsOutcome::kBadUsage;
    }
  } else {
    const struct {
      Opt id;
      const char *text;
    } needMany[] = {{Opt::kStats, "--stats needs --sites or --region"},
                    {Opt::kShard, "--shard needs --sites or --region"},
                    {Opt::kCell, "--cell needs --region"}};
    for (const auto &need : needMany) {
      if (given(need.id)) {
        *error = need.text;
        return ArgsOutcome::kBadUsage;
      }
    }
  }
  if (given(Opt::kTz) && (region || options->stats)) {
    *error = std::string("--tz cannot be used with ") + (region ? "--region" : "--stats") +
             " (it gives each listed pass its local time; the figures list no passes)";
    return ArgsOutcome::kBadUsage;
  }
  if (given(Opt::kMapFigure) && !region) {
    *error =
        "--map-figure needs --region (it chooses the figure a region's cells are "
        "coloured by, on the --map heat map and in --format kml)";
    return ArgsOutcome::kBadUsage;
  }
  if (options->format == OutputFormat::kGeojson && !region) {
    *error = "--format geojson needs --region (it writes the grid's cells)";
    return ArgsOutcome::kBadUsage;
  }
  if (region && !given(Opt::kCell)) {
    *error = "--region needs --cell DEG, the size of the grid's cells";
    return ArgsOutcome::kBadUsage;
  }
  if ((region || options->stats) && !options->formatGiven) {
    options->format = OutputFormat::kCsv;
  }
  const bool textOrIcs =
      options->format == OutputFormat::kText || options->format == OutputFormat::kIcs;
  if ((region && textOrIcs) ||
      (!region && options->stats && (textOrIcs || options->format == OutputFormat::kKml))) {
    const char *format = options->format == OutputFormat::kText  ? "text"
                         : options->format == OutputFormat::kIcs ? "ics"
                                                                 : "kml";
    *error = std::string("--format ") + format + " cannot be used with " +
             (region ? "--region" : "--stats") + " (the figures are written as csv, json" +
             (region ? ", geojson, kml)" : ")");
    return ArgsOutcome::kBadUsage;
  }

  std::vector<Opt> required = {Opt::kStart, Opt::kStop};
  if (!sites) required.push_back(Opt::kRadius);
  if (!sites && !region) required.insert(required.begin() + 2, {Opt::kLat, Opt::kLon});
  std::string missing;
  for (Opt need : required) {
    for (int k = 0; k < kOptionCount; ++k) {
      if (kOptions[k].id == need && !seen[k]) {
        missing += (missing.empty() ? "--" : ", --") + std::string(kOptions[k].name);
      }
    }
  }
  if (!missing.empty()) {
    *error = "missing " + missing;
    return ArgsOutcome::kBadUsage;
  }
  if (dateAfter(options->start, options->stop)) {
    *error = "the start date follows the stop date";
    return ArgsOutcome::kBadUsage;
  }
  if (region) {
    RegionGrid grid;
    const double *b = options->regionBounds;
    if (!makeRegionGrid(b[0], b[1], b[2], b[3], options->cellDeg, &grid, error)) {
      return ArgsOutcome::kBadUsage;
    }
    const bool drawn = given(Opt::kMap) || options->format == OutputFormat::kKml;
    const char *what = given(Opt::kMap) ? "--map" : "--format kml";
    if (drawn && given(Opt::kShard)) {
      *error = std::string(what) +
               " cannot be used with --shard (a region's cells are "
               "coloured against the whole grid's range; draw the whole region in one run)";
      return ArgsOutcome::kBadUsage;
    }
    if (drawn && grid.cells() > kMaxMapCells) {
      *error = std::string(what) + ": --region with --cell " + shortestReal(grid.cellDeg) +
               " makes " + std::to_string(grid.cells()) + " cells; at most " +
               std::to_string(kMaxMapCells) + " are drawn (use a larger cell or a smaller region)";
      return ArgsOutcome::kBadUsage;
    }
  }
  return ArgsOutcome::kRun;
}
