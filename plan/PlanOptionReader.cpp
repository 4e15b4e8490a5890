// kova::PlanOptionReader: a run's options read one by one into a request, strictly.
//
// Given:    kindOf(name)        an option's name without the dashes
//           nearest(name)       a name that is not an option
//           read(name, value)   one option as given: its name, and its value text (null
//                               for a flag); in the order the user gave them
//           given(name)         an option's name
// Returned: kindOf: kValue for start, stop, lat, lon, radius, data, format, map, map-figure,
//           tz, sites, region, cell, threads, shard, area, curve, map-width; kFlag for band, stats, help, version;
//           kUnknown for any other name.
//           nearest: the option closest to a misspelt name ("radius" for "radious"), or
//           empty when none is close: at most two edits (a letter added, dropped, changed,
//           or two neighbours swapped) and at most a third of the option's letters, so that
//           "--latitude" suggests nothing rather than "--lat"; of two as near, the first
//           that begins with the name.
//           read: true with the value in the request; false with *error (one line, no
//           newline, without the program's name) on the first fault; given: whether an
//           option of that name was read.
// Notes:    The faults and their words are the command line's: "unknown option '--NAME'"
//           (followed by " (did you mean --OPTION?)" when nearest finds one),
//           "option '--NAME' needs a value", "option '--NAME' takes no value", "option
//           '--NAME' given more than once"; a date that is not YYYY-MM-DD or lies before
//           1997; a number that does not read strictly (parseStrictReal: no blanks, no
//           trailing character) or lies outside its range, judged on the single-precision
//           value the search receives, as the finder judges it (latitude -90 .. 90,
//           longitude -360 .. 360, radius 0 .. 800 km, from mission.h); a format or map
//           figure that is not one of the list; an empty file or zone name; --region that
//           is not four numbers S,W,N,E; --cell that is not a number; --threads outside
//           1 .. kMaxThreads; --shard that is not K/N with 1 <= K <= N <= kMaxShards;
//           --map-width that is not a whole number of pixels within kMinMapWidthPx ..
//           kMaxMapWidthPx.
//           The files' options keep no name in the request (no paths in the library): data
//           is only checked, map sets request.map (and request.mapPng for a name ending in
//           .png, any case; a name ending in another extension is refused, one without an
//           extension, such as "-" or /dev/stdout, is an SVG map), sites makes request.sites given (empty;
//           the caller fills it from the file), area makes request.area given (null; the
//           caller reads the file), curve sets request.curve. help and version are not part of a run:
//           "--help and --version are not a search" (the command line answers them before
//           they are read here). Combinations and missing options are validatePlanRequest's.
// Calls:    parseIsoDate, parseStrictReal, shortestReal.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mission.h"
#include "plan.h"
#include "plan_texts.h"

namespace kova {

namespace {

struct OptionSpec {
  const char *name;
  bool takesValue;
};

const OptionSpec kOptions[] = {
    {"start", true},
    {"stop", true},
    {"lat", true},
    {"lon", true},
    {"radius", true},
    {"band", false},
    {"data", true},
    {"format", true},
    {"map", true},
    {"map-figure", true},
    {"tz", true},
    {"help", false},
    {"version", false},
    {"sites", true},
    {"stats", false},
    {"region", true},
    {"cell", true},
    {"threads", true},
    {"shard", true},
    // The planner's conditions and the calendar's reminder.
    {"segment", true},
    {"lmst", true},
    {"ut", true},
    {"sun-above", true},
    {"sun-below", true},
    {"remind", true},
    // An area of interest and its curve.
    {"area", true},
    {"curve", true},
    // A map drawn as PNG: its width.
    {"map-width", true},
};

// A condition's value through its reader: false with "--NAME: " and the reader's text.
bool readCondition(const std::string &name, const std::string &text, PassConditions *c,
                   std::optional<int> *remind, std::string *error) {
  ConditionProblem problem;
  bool ok = false;
  if (name == "segment") {
    Segment segment = Segment::kAscending;
    ok = parseSegment(text, &segment, &problem);
    if (ok) c->segment = segment;
  } else if (name == "lmst" || name == "ut") {
    TimeWindow window;
    ok = parseTimeWindow(text, &window, &problem);
    if (ok) (name == "lmst" ? c->lmst : c->ut) = window;
  } else if (name == "sun-above" || name == "sun-below") {
    double degrees = 0.0;
    ok = parseSunBound(text, &degrees, &problem);
    if (ok) (name == "sun-above" ? c->sunAbove : c->sunBelow) = degrees;
  } else {
    int minutes = 0;
    ok = parseReminderMinutes(text, &minutes, &problem);
    if (ok) *remind = minutes;
  }
  if (!ok) *error = "--" + name + ": " + problem.message;
  return ok;
}

bool readDate(const std::string &name, const std::string &value,
              std::optional<date::year_month_day> *out, std::string *error) {
  const std::optional<date::year_month_day> day = parseIsoDate(value);
  if (!day) {
    *error = plantext::notADate(name, value);
    return false;
  }
  if (static_cast<int>(day->year()) < mission::kFirstYear) {
    *error = plantext::beforeMission(name, value);
    return false;
  }
  *out = day;
  return true;
}

// A number, rounded to single precision as the finder holds it, within lo .. hi.
bool readReal(const std::string &name, const std::string &value, float lo, float hi,
              std::optional<float> *out, std::string *error) {
  double parsed = 0.0;
  if (!parseStrictReal(value.c_str(), &parsed)) {
    *error = "--" + name + ": '" + value + "' is not a number";
    return false;
  }
  const float v = static_cast<float>(parsed);
  if (!plantext::within(v, lo, hi)) {
    *error = plantext::outside(name, value, lo, hi);
    return false;
  }
  *out = v;
  return true;
}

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
bool readRegion(const std::string &text, RegionBounds *region, std::string *error) {
  double bounds[4] = {0.0, 0.0, 0.0, 0.0};
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = text.find(',', start);
    if ((k < 3) == (comma == std::string::npos)) break;
    const std::string part = text.substr(start, k < 3 ? comma - start : std::string::npos);
    if (!parseStrictReal(part.c_str(), &bounds[k])) break;
    if (k == 3) {
      *region = RegionBounds{bounds[0], bounds[1], bounds[2], bounds[3]};
      return true;
    }
    start = comma + 1;
  }
  *error = "--region: '" + text +
           "' is not SOUTH,WEST,NORTH,EAST (four numbers of degrees, such as 20,-90,40,-70)";
  return false;
}

bool readFormat(const std::string &text, PlanFormat *format) {
  for (PlanFormat f :
       {PlanFormat::kText, PlanFormat::kCsv, PlanFormat::kJson, PlanFormat::kIcs, PlanFormat::kKml,
        PlanFormat::kGeojson, PlanFormat::kGeotiff, PlanFormat::kNetcdf}) {
    if (text == formatName(f)) {
      *format = f;
      return true;
    }
  }
  return false;
}

bool readFigure(const std::string &text, MapFigure *figure) {
  for (MapFigure f :
       {MapFigure::kPasses, MapFigure::kDayPasses, MapFigure::kMaxGapH, MapFigure::kMeanGapH}) {
    if (text == mapFigureName(f)) {
      *figure = f;
      return true;
    }
  }
  return false;
}

// The edits from a to b: letters inserted, deleted, replaced, or two neighbours swapped
// (the optimal string alignment distance).
std::size_t editDistance(const std::string &a, const std::string &b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The extension of a file name's last component, in lower case ("png" for "out.PNG"), or
// empty when it has none ("-", "/dev/stdout", "maps.d/out").
std::string lowerExtension(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  std::string extension = last.substr(dot + 1);
  for (char &c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// Names longer than this are not compared (an argument of any length must not cost more
// than a bounded table).
constexpr std::size_t kMaxComparedName = 64;

}  // namespace

std::string PlanOptionReader::nearest(const std::string &name) {
  if (name.empty() || name.size() > kMaxComparedName) return std::string();
  std::string best;
  std::size_t bestDistance = 3;
  for (const OptionSpec &option : kOptions) {
    const std::string known = option.name;
    const std::size_t distance = editDistance(name, known);
    // On a tie the option that begins with the name wins ("--stat": --stats, not --start).
    const bool closer = distance < bestDistance || (distance == bestDistance && !best.empty() &&
                                                    known.compare(0, name.size(), name) == 0 &&
                                                    best.compare(0, name.size(), name) != 0);
    if (closer && distance * 3 <= known.size()) {
      best = known;
      bestDistance = distance;
    }
  }
  return best;
}

PlanOptionKind PlanOptionReader::kindOf(const std::string &name) {
  for (const OptionSpec &option : kOptions) {
    if (name == option.name)
      return option.takesValue ? PlanOptionKind::kValue : PlanOptionKind::kFlag;
  }
  return PlanOptionKind::kUnknown;
}

bool PlanOptionReader::given(const std::string &name) const {
  return std::find(seen_.begin(), seen_.end(), name) != seen_.end();
}

bool PlanOptionReader::read(const std::string &name, const std::string *value, std::string *error) {
  const PlanOptionKind kind = kindOf(name);
  if (kind == PlanOptionKind::kUnknown) {
    *error = "unknown option '--" + name + "'";
    const std::string suggestion = nearest(name);
    if (!suggestion.empty()) *error += " (did you mean --" + suggestion + "?)";
    return false;
  }
  if (kind == PlanOptionKind::kValue && value == nullptr) {
    *error = "option '--" + name + "' needs a value";
    return false;
  }
  if (kind == PlanOptionKind::kFlag && value != nullptr) {
    *error = "option '--" + name + "' takes no value";
    return false;
  }
  if (given(name)) {
    *error = "option '--" + name + "' given more than once";
    return false;
  }
  seen_.push_back(name);

  PlanRequest &r = *request_;
  const std::string text = value != nullptr ? *value : std::string();
  if (name == "help" || name == "version") {
    *error = "--help and --version are not a search";
    return false;
  }
  if (name == "segment" || name == "lmst" || name == "ut" || name == "sun-above" ||
      name == "sun-below" || name == "remind") {
    return readCondition(name, text, &r.conditions, &r.remindMinutes, error);
  }
  if (name == "start") return readDate(name, text, &r.start, error);
  if (name == "stop") return readDate(name, text, &r.stop, error);
  if (name == "lat") {
    return readReal(name, text, mission::kMinLatitude, mission::kMaxLatitude, &r.latitude, error);
  }
  if (name == "lon") {
    return readReal(name, text, mission::kMinLongitude, mission::kMaxLongitude, &r.longitude,
                    error);
  }
  if (name == "radius") {
    return readReal(name, text, mission::kMinRadiusKm, mission::kMaxRadiusKm, &r.radius, error);
  }
  if (name == "band") {
    r.band = true;
    return true;
  }
  if (name == "stats") {
    r.stats = true;
    return true;
  }
  if (name == "data") {
    if (text.empty()) {
      *error = "--data: the directory name is empty";
      return false;
    }
    return true;
  }
  if (name == "map") {
    if (text.empty()) {
      *error = "--map: the file name is empty";
      return false;
    }
    const std::string extension = lowerExtension(text);
    if (!extension.empty() && extension != "svg" && extension != "png") {
      *error = "--map: '" + text +
               "' is not a map file name the program can write: name a .svg file (the map "
               "as SVG) or a .png file (the map as a PNG picture)";
      return false;
    }
    r.map = true;
    r.mapPng = extension == "png";
    return true;
  }
  if (name == "map-width") {
    int width = 0;
    if (!readCount(text, mission::kMinMapWidthPx, mission::kMaxMapWidthPx, &width)) {
      *error = "--map-width: '" + text + "' is not a whole number of pixels from " +
               std::to_string(mission::kMinMapWidthPx) + " to " +
               std::to_string(mission::kMaxMapWidthPx);
      return false;
    }
    r.mapWidthPx = width;
    return true;
  }
  if (name == "map-figure") {
    MapFigure figure = MapFigure::kPasses;
    if (!readFigure(text, &figure)) {
      *error =
          "--map-figure: '" + text + "' is not one of passes, day_passes, max_gap_h, mean_gap_h";
      return false;
    }
    r.mapFigure = figure;
    return true;
  }
  if (name == "tz") {
    if (text.empty()) {
      *error = "--tz: the zone name is empty (an IANA name such as America/New_York)";
      return false;
    }
    r.timeZone = text;
    return true;
  }
  if (name == "format") {
    PlanFormat format = PlanFormat::kText;
    if (!readFormat(text, &format)) {
      *error = "--format: '" + text + "' is not one of text, csv, json, ics, kml, geojson";
      return false;
    }
    r.format = format;
    return true;
  }
  if (name == "sites") {
    if (text.empty()) {
      *error = "--sites: the file name is empty";
      return false;
    }
    if (!r.sites) r.sites.emplace();
    return true;
  }
  if (name == "area" || name == "curve") {
    if (text.empty()) {
      *error = "--" + name + ": the file name is empty";
      return false;
    }
    if (name == "curve") {
      r.curve = true;
    } else if (!r.area) {
      r.area.emplace();
    }
    return true;
  }
  if (name == "region") {
    RegionBounds region;
    if (!readRegion(text, &region, error)) return false;
    r.region = region;
    return true;
  }
  if (name == "cell") {
    double cell = 0.0;
    if (!parseStrictReal(text.c_str(), &cell)) {
      *error = "--cell: '" + text + "' is not a number of degrees";
      return false;
    }
    r.cellDeg = cell;
    return true;
  }
  if (name == "threads") {
    if (!readCount(text, 1, mission::kMaxThreads, &r.threads)) {
      *error = plantext::badThreads(text);
      return false;
    }
    return true;
  }
  // shard
  const std::size_t slash = text.find('/');
  Shard shard;
  if (slash == std::string::npos ||
      !readCount(text.substr(0, slash), 1, mission::kMaxShards, &shard.index) ||
      !readCount(text.substr(slash + 1), 1, mission::kMaxShards, &shard.count) ||
      shard.index > shard.count) {
    *error = plantext::badShard(text);
    return false;
  }
  r.shard = shard;
  return true;
}

}  // namespace kova
