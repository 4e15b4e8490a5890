// kova::runPlan: the one engine of the planner: a request's points searched, as values.
//
// Given:    search   the Search, opened once (any number of runs may share it)
//           request  the run (validated here)
//           control  a progress callback and a stop token
//           onPoint  the chunked form: called with each point, in order, on the calling
//                    thread, as soon as it and every point before it are searched
// Returned: (value)  the PlanResult: kind, format, the shard's range and the grid, the
//                    warnings and notices, a failure as a code and a text, and (without
//                    onPoint) every point
// Statuses: Failure::kValues with the validator's text for a refused request; for the
//           single point (and the band's) the search's failure as it stands, kBeyondReach
//           with the refusal naming the reach (swathReachRefusal); for a many-point run the
//           first point's failure that is not the swath's reach; kDates with the hint
//           "the dates cannot be converted to TAI: no usable leap-second table FILE" when the
//           Search's table is unusable; kConversion "cannot convert the crossing of orbit N
//           to UTC" (a listed pass) or "cannot convert a crossing to UTC" (the figures);
//           kStopped "the run was stopped before its end" when the stop token asks.
// Notes:    The single point is a one-point run of the same engine: every point, whatever
//           the kind of run, is searched by one routine (searchPoint) with a PointSearcher
//           of the worker's own (which answers any query exactly as Search::find does).
//           Many points: the points of the shard (shardRange) are searched on the request's
//           threads (default: every core this process may use, never more threads than
//           points) and taken in their order (runOrdered), so that the result is the same
//           for every number of threads and the shards concatenate to the whole run. With
//           the figures only (a region, --stats) the search gives the crossings alone
//           (findCrossings, crossingFigures); otherwise every pass with its texts (find,
//           passRecord), and a site also gets its figures (revisitFigures). A site or cell
//           the swath never reaches (Failure::kBeyondReach) has no passes, zero figures and
//           no bounds error among its messages; the run counts such points and says how
//           many in a notice ("N of the M sites lie north or south of the swath's reach and
//           have no passes"). The texts first met at each point are handed with it
//           (PlanPoint::newMessages), for a front end that writes each message once.
//           The sun (the written sun_elevation_deg, sunlit_passes, the sun's bounds) comes
//           from one SunEphemeris of the window shared by every point: its estimate where
//           it decides the written tenth, the full elevation (sunElevationDeg) only for a
//           crossing within kSunEstimateErrorDeg of a rounding boundary
//           (sunElevationWritten); the answers are exactly those of the full elevation of
//           every crossing.
//           The stop token goes into every query (the orbit loop asks it) and is asked
//           before each point; a run asked to stop ends within one point's search.
//           The range is checked against the data: the single point's by the orbits it
//           searched (rangeCoverageWarnings), many points' by their dates (dateRangeWarnings).
//           An area (kArea): the cells whose centres lie inside it (areaCells; kValues with
//           "--area: " and the area library's text when refused) are searched on the
//           threads for their crossings alone (those of the window meeting the conditions,
//           as every list keeps) and tallied in grid order (AreaTally) into
//           PlanResult::area, with the UTC texts of the passes and of the curve, and the
//           range warnings; no point is handed to onPoint. An area whose every cell lies
//           beyond the swath's reach ends with kBeyondReach; one with no pass, or with some
//           cells beyond the reach, is said once in a notice. For --format geojson and kml
//           the tally keeps each pass's cells and the passes' shapes are drawn from them
//           (cellsUnion, on the threads) into AreaRun::shapes; past the tally's limit on
//           the cells kept the run stops there with kValues ("--area: " and its text).
// Calls:    validatePlanRequest, planKind, planFormat, planShard, makeRegionGrid,
//           SunEphemeris, sunSite, sunElevationWritten, sunElevationDeg, sunElevationRounded,
//           shardRange, gridCell, runOrdered, kova::PointSearcher, passRecord,
//           crossingFigures, revisitFigures, localTimeText, findTimeZone,
//           rangeCoverageWarnings, dateRangeWarnings, swathReachRefusal,
//           kova::searchedRadius; with the area
//           library areaCells, AreaTally, cellsUnion, parseIsoInstant, isoUtcFromTai.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "kova_conditions.h"
#include "plan.h"
#include "run_ordered.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

namespace {

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// What ends a run at a point: its code, its text, and the messages of its search.
struct PointFailure : std::runtime_error {
  PointFailure(kova::Failure code, const std::string &text, std::vector<kova::Message> messages)
      : std::runtime_error(text), code(code), messages(std::move(messages)) {}
  kova::Failure code;
  std::vector<kova::Message> messages;
  double reachDeg = 0.0;
};

// One worker's searcher and buffers, reused from point to point. Each on its own cache
// lines: the buffers' ends move with every crossing kept, and a neighbouring worker's writes
// to the same line would make the cores take it from each other.
struct alignas(64) Worker {
  explicit Worker(const std::shared_ptr<const kova::Search> &search) : searcher(search) {}
  kova::PointSearcher searcher;
  std::vector<kova::Crossing> crossings;
  std::vector<double> instants;
  std::vector<double> kept;  // the crossing instants of the window meeting the conditions
};

// How the points of this run are searched.
struct RunShape {
  bool many = false;           // sites or cells: a point beyond the reach is not a failure
  bool figuresOnly = false;    // only the figures are written (a region, --stats)
  bool siteFigures = false;    // a sites run listing passes: the figures too
  bool crossingsOnly = false;  // an area's cell: the crossings alone, kept in the point
  const date::time_zone *zone = nullptr;
  // The window and the conditions every list and figure keeps to (null window: the dates
  // did not convert, and the search fails on them); the text report keeps the search's
  // passes but for the conditions (PlanPoint::reportPasses).
  const TaiWindow *window = nullptr;
  PassConditions conditions;
  bool report = false;
  const SunEphemeris *sun = nullptr;  // the run's sun, shared by its points (with a window)
};

// The sun's elevation at the point at a crossing, rounded to one decimal as the outputs
// write it, so that a sun bound agrees with the written column; NaN when not computable.
// From the run's ephemeris wherever its estimate decides the written tenth
// (sunElevationWritten), so the same as sunElevationDeg's value rounded.
double sunAt(const kova::LeapSecondTable &leaps, const RunShape &shape, const SunSite *site,
             float latitude, float longitude, double crossingTai) {
  return sunElevationWritten(shape.sun, site, latitude, longitude, crossingTai, leaps);
}

// The span of the run's sun: the window and a day either side, for the passes of the
// search's dates that the text report lists beyond the window's edges.
TaiWindow sunSpan(const TaiWindow &window) {
  constexpr double kMarginS = 86400.0;
  return TaiWindow{window.start - kMarginS, window.end + kMarginS};
}

// The rounded elevation of a text, as sunAt gives it; NaN for NaN.
double roundedSun(double elevationDeg) { return sunElevationRounded(elevationDeg); }

// A crossing's clocks as the conditions use them: the seconds of the day of its local mean
// solar time and of its UTC (each only when its condition is set); false when one does not
// convert.
bool conditionClocks(const kova::LeapSecondTable &leaps, const PassConditions &conditions,
                     float longitude, double crossingTai, int *lmst, int *ut) {
  if (conditions.lmst) {
    const int status = utcSecondOfDay(leaps, kova::localMeanSolarTai(longitude, crossingTai), lmst);
    if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) return false;
  }
  if (conditions.ut) {
    const int status = utcSecondOfDay(leaps, crossingTai, ut);
    if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) return false;
  }
  return true;
}

// Whether a crossing meets the conditions; false too when a clock does not convert.
bool meetsConditions(const kova::LeapSecondTable &leaps, const PassConditions &conditions,
                     float longitude, kova::Segment segment, double crossingTai, double sunDeg) {
  int lmst = 0;
  int ut = 0;
  if (!conditionClocks(leaps, conditions, longitude, crossingTai, &lmst, &ut)) return false;
  return passMeetsConditions(conditions, segment, lmst, ut, sunDeg);
}

// How far the written elevation (a tenth of a degree, read back as a double) may lie from
// the value it was rounded from, degrees: half a tenth, and a little for the double.
constexpr double kWrittenRoundingDeg = 0.051;

// Whether every elevation that can be written for a crossing whose estimate is `near`
// (within kSunEstimateErrorDeg + kWrittenRoundingDeg of it) gives the same answers: above the
// horizon or not, and each sun bound met or not, as near itself gives them. Most crossings
// lie far from every bound, and need neither the full elevation nor its text.
bool sunDecidedAround(const PassConditions &conditions, double near) {
  const double low = near - (kSunEstimateErrorDeg + kWrittenRoundingDeg);
  const double high = near + (kSunEstimateErrorDeg + kWrittenRoundingDeg);
  if (!(low > 0.0 || high <= 0.0)) return false;
  if (conditions.sunAbove && !(low > *conditions.sunAbove || high <= *conditions.sunAbove)) {
    return false;
  }
  if (conditions.sunBelow && !(high < *conditions.sunBelow || low >= *conditions.sunBelow)) {
    return false;
  }
  return true;
}

// For the figures: whether a crossing meets the conditions (*meets) and has the sun above
// the horizon as written (*sunlit), exactly as sunAt's elevation decides them, for a
// fraction of its cost. The run's ephemeris gives the elevation within
// kSunEstimateErrorDeg, so the written elevation is that estimate's rounding either
// kSunEstimateErrorDeg below or above it: lo or hi, at most a tenth apart (the rounding
// never goes down as the value goes up). When both give the same answers those are the
// answers; otherwise (within a few ten-thousandths of a degree of a rounding boundary that
// is also a bound) the full elevation decides. Far from every bound (sunDecidedAround) the
// estimate answers without being written at all.
void sunFigureDecisions(const kova::LeapSecondTable &leaps, const RunShape &shape,
                        const kova::Query &query, const SunSite *site, const kova::Crossing &c,
                        bool *meets, bool *sunlit) {
  int lmst = 0;
  int ut = 0;
  if (!conditionClocks(leaps, shape.conditions, query.longitude, c.crossingTai, &lmst, &ut)) {
    *meets = false;  // left out: its sun does not matter
    *sunlit = false;
    return;
  }
  if (shape.sun != nullptr && site != nullptr) {
    const double near = shape.sun->elevationDeg(*site, c.crossingTai, leaps);
    if (std::isfinite(near) && sunDecidedAround(shape.conditions, near)) {
      *meets = passMeetsConditions(shape.conditions, c.segment, lmst, ut, near);
      *sunlit = near > 0.0;
      return;
    }
    if (std::isfinite(near)) {
      const double lo = roundedSun(near - kSunEstimateErrorDeg);
      const double hi = roundedSun(near + kSunEstimateErrorDeg);
      const bool meetsLo = passMeetsConditions(shape.conditions, c.segment, lmst, ut, lo);
      const bool meetsHi = passMeetsConditions(shape.conditions, c.segment, lmst, ut, hi);
      if (meetsLo == meetsHi && (lo > 0.0) == (hi > 0.0)) {
        *meets = meetsLo;
        *sunlit = lo > 0.0;
        return;
      }
    }
  }
  const double sun =
      sunElevationRounded(sunElevationDeg(query.latitude, query.longitude, c.crossingTai, leaps));
  *meets = passMeetsConditions(shape.conditions, c.segment, lmst, ut, sun);
  *sunlit = sun > 0.0;
}

// The search of one point, with its records or figures. Throws PointFailure.
PlanPoint searchPoint(const kova::LeapSecondTable &leaps, const RunShape &shape,
                      const kova::Query &query, const kova::StopToken &stop, Worker *worker) {
  if (stop.stopRequested()) {
    throw PointFailure(kova::Failure::kStopped, "the run was stopped before its end", {});
  }
  kova::Result result = shape.figuresOnly || shape.crossingsOnly
                            ? worker->searcher.findCrossings(query, &worker->crossings)
                            : worker->searcher.find(query);
  PlanPoint point;
  point.latitude = query.latitude;
  point.longitude = query.longitude;
  point.radius = query.radius;
  point.radiusUsed = result.radiusUsed;
  point.orbitStatus = result.orbitStatus;
  point.firstOrbit = result.firstOrbit;
  point.lastOrbit = result.lastOrbit;
  if (shape.many && result.failure == kova::Failure::kBeyondReach) {
    point.beyondReach = true;
    result.messages.pop_back();  // the bounds' error that said so
    result.passes.clear();
    worker->crossings.clear();
  } else if (result.failure == kova::Failure::kStopped) {
    throw PointFailure(kova::Failure::kStopped, "the run was stopped before its end",
                       std::move(result.messages));
  } else if (!result.ok) {
    PointFailure failure(result.failure, "", std::move(result.messages));
    failure.reachDeg = result.reachDeg;
    throw failure;
  }
  point.messages = std::move(result.messages);
  SunSite site;
  const SunSite *sited = sunSite(query.latitude, query.longitude, &site) ? &site : nullptr;

  if (shape.crossingsOnly) {
    // Only the crossings of the window that meet the conditions see the cell.
    for (const kova::Crossing &c : worker->crossings) {
      if (shape.window == nullptr || !crossingInWindow(*shape.window, c.crossingTai)) continue;
      const bool sunAsked = shape.conditions.sunAbove || shape.conditions.sunBelow;
      const double sun =
          sunAsked ? sunAt(leaps, shape, sited, query.latitude, query.longitude, c.crossingTai)
                   : 0.0;
      if (!meetsConditions(leaps, shape.conditions, query.longitude, c.segment, c.crossingTai,
                           sun)) {
        continue;
      }
      point.crossings.push_back(c);
    }
    return point;
  }
  if (shape.figuresOnly) {
    point.hasFigures = true;
    int sunlit = 0;
    std::size_t kept = 0;
    worker->kept.clear();
    for (const kova::Crossing &c : worker->crossings) {
      if (shape.window == nullptr || !crossingInWindow(*shape.window, c.crossingTai)) continue;
      bool meets = false;
      bool lit = false;
      sunFigureDecisions(leaps, shape, query, sited, c, &meets, &lit);
      if (!meets) continue;
      if (lit) ++sunlit;
      worker->crossings[kept++] = c;
      worker->kept.push_back(c.crossingTai);
    }
    worker->crossings.resize(kept);
    if (!crossingFigures(leaps, query.longitude, worker->crossings, &point.figures,
                         &worker->instants) ||
        (shape.window != nullptr &&
         !windowFigures(leaps, *shape.window, worker->kept, &point.figures))) {
      throw PointFailure(kova::Failure::kConversion, "cannot convert a crossing to UTC", {});
    }
    point.figures.sunlitPasses = sunlit;
    return point;
  }
  point.passes.reserve(result.passes.size());
  if (shape.report) point.reportPasses.emplace();
  for (const kova::Pass &pass : result.passes) {
    const double sun =
        sunAt(leaps, shape, sited, query.latitude, query.longitude, pass.crossingTai);
    if (!meetsConditions(leaps, shape.conditions, query.longitude, pass.segment, pass.crossingTai,
                         sun)) {
      continue;
    }
    if (shape.report) point.reportPasses->push_back(pass);
    if (shape.window == nullptr || !crossingInWindow(*shape.window, pass.crossingTai)) continue;
    PassRecord record;
    if (!passRecord(leaps, query.longitude, pass, &record)) {
      throw PointFailure(
          kova::Failure::kConversion,
          "cannot convert the crossing of orbit " + std::to_string(pass.orbit) + " to UTC",
          shape.many ? std::vector<kova::Message>() : point.messages);
    }
    if (shape.zone != nullptr) record.localTime = localTimeText(*shape.zone, record.crossingUtc);
    record.sunElevationDeg = sun;
    point.passes.push_back(std::move(record));
  }
  if (shape.siteFigures) {
    point.hasFigures = true;
    point.figures = revisitFigures(point.passes);
    std::vector<double> &instants = worker->kept;
    instants.clear();
    for (const PassRecord &record : point.passes) instants.push_back(record.pass.crossingTai);
    if (shape.window != nullptr && !windowFigures(leaps, *shape.window, instants, &point.figures)) {
      throw PointFailure(kova::Failure::kConversion, "cannot convert a crossing to UTC", {});
    }
  }
  return point;
}

// The failure's code and texts in the result.
void fail(const kova::Search &search, const PointFailure &failure, PlanResult *result) {
  result->failure = failure.code;
  result->failureText = failure.what();
  result->failedSearch = failure.messages;
  result->reachDeg = failure.reachDeg;
  if (failure.code == kova::Failure::kDates && search.leapSeconds().status() != TIME_OK) {
    result->failureText = "the dates cannot be converted to TAI: no usable leap-second table " +
                          search.leapSecondFile();
  }
}

int threadsFor(const PlanRequest &request, std::int64_t count) {
  const int asked = request.threads > 0 ? request.threads : usableCores();
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(asked, count)));
}

#if KOVA_HAVE_AREA
// Each pass's shape (cellsUnion of its cells seen) on the run's threads, in the passes'
// order; the cells kept for them freed once drawn.
bool areaShapes(int threads, AreaRun *run, AreaError *error) {
  std::vector<std::vector<std::uint32_t>> &passCells = run->figures.passCells;
  const auto count = static_cast<std::int64_t>(passCells.size());
  run->shapes.assign(passCells.size(), {});
  bool drawn = true;
  const std::function<std::pair<bool, AreaError>(std::int64_t, int)> produce = [&](std::int64_t i,
                                                                                   int) {
    std::pair<bool, AreaError> made;
    made.first = cellsUnion(run->cells, passCells[static_cast<std::size_t>(i)],
                            &run->shapes[static_cast<std::size_t>(i)], &made.second);
    return made;
  };
  const std::function<void(std::int64_t, std::pair<bool, AreaError> &)> consume =
      [&](std::int64_t i, std::pair<bool, AreaError> &made) {
        std::vector<std::uint32_t>().swap(passCells[static_cast<std::size_t>(i)]);
        if (drawn && !made.first) {
          drawn = false;
          *error = made.second;
        }
      };
  runOrdered<std::pair<bool, AreaError>>(
      0, count, static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, count))),
      produce, consume);
  passCells.clear();
  return drawn;
}

// An area run: the cells inside the area searched as points on the request's threads and
// tallied in grid order into the area's figures.
void runArea(const kova::Search &search, const PlanRequest &request, const RunControl &control,
             PlanResult *result) {
  auto run = std::make_shared<AreaRun>();
  AreaError areaError;
  if (*request.area == nullptr) {
    result->failure = kova::Failure::kValues;
    result->failureText = "--area: no area was given";
    return;
  }
  if (!areaCells(**request.area, *request.cellDeg, &run->cells, &areaError)) {
    result->failure = kova::Failure::kValues;
    result->failureText = "--area: " + areaError.text;
    return;
  }
  const std::vector<AreaCell> &cells = run->cells.cells;
  result->total = static_cast<std::int64_t>(cells.size());
  result->begin = 0;
  result->end = result->total;
  result->radiusUsed = kova::searchedRadius(*request.radius);
  RunShape shape;
  shape.many = true;
  shape.crossingsOnly = true;
  shape.conditions = request.conditions;
  result->conditions = conditionsText(request.conditions);
  TaiWindow window;
  if (!converted(windowFromDates(search.leapSeconds(), *request.start, *request.stop, &window))) {
    result->failure = kova::Failure::kConversion;
    result->failureText = "cannot convert the window's dates to TAI";
    return;
  }
  shape.window = &window;
  const SunEphemeris sun(sunSpan(window));
  shape.sun = &sun;
  kova::Query base;
  base.kind = kova::SearchKind::kPoint;
  base.start = searchDate(*request.start);
  base.stop = searchDate(*request.stop);
  base.stopToken = control.stop;
  base.radius = *request.radius;
  const int threads = threadsFor(request, result->total);
  const std::shared_ptr<const kova::Search> shared = search.shared_from_this();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(shared));
  const kova::LeapSecondTable &leaps = search.leapSeconds();

  // The pass list's shapes (geojson, kml) need each pass's cells; the other outputs keep none.
  AreaTallyOptions keep;
  keep.keepCells = result->format == PlanFormat::kGeojson || result->format == PlanFormat::kKml;
  AreaTally tally(run->cells, keep);
  run->timesSeen.assign(cells.size(), 0);
  bool tallied = true;
  std::set<std::string> said;
  int lastOrbit = 0;  // the range warnings'
  const std::function<PlanPoint(std::int64_t, int)> produce = [&](std::int64_t i, int worker) {
    kova::Query query = base;
    query.latitude = cells[static_cast<std::size_t>(i)].lat;
    query.longitude = cells[static_cast<std::size_t>(i)].lon;
    return searchPoint(leaps, shape, query, control.stop,
                       workers[static_cast<std::size_t>(worker)].get());
  };
  const std::function<void(std::int64_t, PlanPoint &)> consume = [&](std::int64_t i,
                                                                     PlanPoint &point) {
    if (point.beyondReach) ++result->beyondReach;
    lastOrbit = std::max(lastOrbit, point.lastOrbit);
    for (const kova::Message &m : point.messages) {
      if (said.insert(m.text).second) run->messages.push_back(m.text);
    }
    std::set<std::pair<std::int32_t, int>> passes;
    for (const kova::Crossing &c : point.crossings) {
      passes.insert({c.orbit, static_cast<int>(c.segment)});
    }
    run->timesSeen[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(passes.size());
    if (tallied && !tally.add(static_cast<std::size_t>(i), point.crossings, &areaError)) {
      tallied = false;
      // Too many cells kept for the shapes: refused at once, the other cells unsearched.
      if (areaError.code == AreaErrorCode::kTooManyPassCells) {
        throw PointFailure(kova::Failure::kValues, "--area: " + areaError.text, {});
      }
    }
    if (control.progress) control.progress(i + 1, result->total);
  };
  try {
    runOrdered<PlanPoint>(0, result->total, threads, produce, consume);
  } catch (const PointFailure &failure) {
    fail(search, failure, result);
    return;
  }
  double startTai = 0.0;
  std::string why;
  const std::string startText = isoDateText(*request.start) + "T00:00:00Z";
  if (!tallied || !parseIsoInstant(leaps, startText, &startTai, &why) ||
      !tally.finish(startTai, &run->figures, &areaError)) {
    result->failure = kova::Failure::kConversion;
    result->failureText =
        "cannot tally the area's crossings: " + (why.empty() ? areaError.text : why);
    return;
  }
  run->windowStartTai = startTai;
  if (result->beyondReach == result->total) {
    result->failure = kova::Failure::kBeyondReach;
    result->failureText =
        "--area: the area lies north or south of the swath's reach: no pass covers any of it";
    return;
  }
  const auto utc = [&](double tai, std::string *text) {
    const int status = isoUtcFromTai(leaps, tai, text);
    if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
      throw PointFailure(kova::Failure::kConversion, "cannot convert a crossing to UTC", {});
    }
  };
  try {
    for (const AreaPass &pass : run->figures.passes) {
      run->firstUtc.emplace_back();
      run->lastUtc.emplace_back();
      utc(pass.firstTai, &run->firstUtc.back());
      utc(pass.lastTai, &run->lastUtc.back());
    }
    for (const CoverageRow &row : run->figures.curve) {
      run->curveUtc.emplace_back();
      utc(row.tai, &run->curveUtc.back());
    }
  } catch (const PointFailure &failure) {
    fail(search, failure, result);
    return;
  }
  if (keep.keepCells && !areaShapes(threads, run.get(), &areaError)) {
    result->failure = kova::Failure::kConversion;
    result->failureText = "cannot draw the passes' shapes over the area: " + areaError.text;
    return;
  }
  result->warnings = rangeCoverageWarnings(search, *request.stop, lastOrbit);
  if (run->figures.passes.empty()) {
    result->notices.push_back("no pass covers any part of the area between the dates");
  } else if (result->beyondReach > 0) {
    result->notices.push_back(std::to_string(result->beyondReach) + " of the " +
                              std::to_string(result->total) +
                              " cells of the area lie north or south of the swath's reach and "
                              "are never seen");
  }
  result->area = std::move(run);
}
#endif

}  // namespace

PlanResult runPlan(const kova::Search &search, const PlanRequest &request,
                   const RunControl &control, const PointConsumer &onPoint) {
  PlanResult result;
  result.kind = planKind(request);
  result.format = planFormat(request);
  const std::string refused = validatePlanRequest(request);
  if (!refused.empty()) {
    result.failure = kova::Failure::kValues;
    result.failureText = refused;
    return result;
  }

  if (result.kind == PlanKind::kArea) {
#if KOVA_HAVE_AREA
    runArea(search, request, control, &result);
#else
    result.failure = kova::Failure::kValues;
    result.failureText = "--area: this build has no area support (GEOS and nlohmann-json)";
#endif
    return result;
  }

  RunShape shape;
  const bool sites = result.kind == PlanKind::kSites;
  const bool region = result.kind == PlanKind::kRegion;
  shape.many = sites || region;
  shape.figuresOnly = region || request.stats;
  shape.siteFigures = sites && !request.stats;
  if (request.timeZone) {
    std::string ignored;
    shape.zone = findTimeZone(*request.timeZone, &ignored);  // validated: found
  }
  shape.conditions = request.conditions;
  shape.report = result.format == PlanFormat::kText;
  result.conditions = conditionsText(request.conditions);
  TaiWindow window;
  std::unique_ptr<SunEphemeris> sun;
  if (converted(windowFromDates(search.leapSeconds(), *request.start, *request.stop, &window))) {
    shape.window = &window;
    sun = std::make_unique<SunEphemeris>(sunSpan(window));
    shape.sun = sun.get();
  }
  if (region) makeRegionGrid(*request.region, *request.cellDeg, &result.grid, &result.failureText);
  result.total = region  ? result.grid.cells()
                 : sites ? static_cast<std::int64_t>(request.sites->size())
                         : 1;
  const Shard shard = planShard(request);
  shardRange(result.total, shard.index, shard.count, &result.begin, &result.end);
  if (request.radius) result.radiusUsed = kova::searchedRadius(*request.radius);

  kova::Query base;
  base.kind = request.band ? kova::SearchKind::kBand : kova::SearchKind::kPoint;
  base.start = searchDate(*request.start);
  base.stop = searchDate(*request.stop);
  base.stopToken = control.stop;
  const auto queryOf = [&](std::int64_t i) {
    kova::Query query = base;
    if (region) {
      const GridCell cell = gridCell(result.grid, i);
      query.latitude = cell.lat;
      query.longitude = cell.lon;
      query.radius = *request.radius;
    } else if (sites) {
      const Site &site = (*request.sites)[static_cast<std::size_t>(i)];
      query.latitude = site.latitude;
      query.longitude = site.longitude;
      query.radius = site.radius;
    } else {
      query.latitude = *request.latitude;
      query.longitude = *request.longitude;
      query.radius = *request.radius;
    }
    return query;
  };

  // No more threads than points (each thread holds a searcher and its buffers).
  const std::int64_t count = result.end - result.begin;
  const int threads = shape.many ? threadsFor(request, count) : 1;
  const std::shared_ptr<const kova::Search> shared = search.shared_from_this();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(shared));
  const kova::LeapSecondTable &leaps = search.leapSeconds();

  std::set<std::string> seen;
  int lastOrbit = 0;  // the single point's
  const std::function<PlanPoint(std::int64_t, int)> produce = [&](std::int64_t i, int worker) {
    PlanPoint point = searchPoint(leaps, shape, queryOf(i), control.stop,
                                  workers[static_cast<std::size_t>(worker)].get());
    point.index = i;
    if (region) point.cell = gridCell(result.grid, i);
    if (shape.many && control.prepare) control.prepare(point);
    return point;
  };
  const std::function<void(std::int64_t, PlanPoint &)> consume = [&](std::int64_t i,
                                                                     PlanPoint &point) {
    std::set<std::string> fresh;
    for (const kova::Message &m : point.messages) {
      if (seen.count(m.text) == 0) fresh.insert(m.text);
    }
    seen.insert(fresh.begin(), fresh.end());
    point.newMessages.assign(fresh.begin(), fresh.end());
    if (point.beyondReach) ++result.beyondReach;
    lastOrbit = std::max(lastOrbit, point.lastOrbit);
    if (onPoint) onPoint(point);
    if (control.progress) control.progress(i + 1 - result.begin, count);
  };
  try {
    runOrdered<PlanPoint>(result.begin, result.end, threads, produce, consume);
  } catch (const PointFailure &failure) {
    fail(search, failure, &result);
    if (failure.code == kova::Failure::kBeyondReach) {
      result.failureText = swathReachRefusal(*request.latitude, failure.reachDeg);
    }
    return result;
  }

  if (shape.window == nullptr) {
    result.failure = kova::Failure::kConversion;
    result.failureText = "cannot convert the window's dates to TAI";
    return result;
  }
  if (!shape.many) {
    result.warnings = rangeCoverageWarnings(search, *request.stop, lastOrbit);
    return result;
  }
  // Many points: the warnings of the dates, which the server's streamed answers give in
  // their head before any point (the same when a point was searched; also said when every
  // point lies beyond the swath's reach).
  result.warnings = dateRangeWarnings(search, *request.start, *request.stop);
  if (result.beyondReach > 0) {
    result.notices.push_back(std::to_string(result.beyondReach) + " of the " +
                             std::to_string(count) + (region ? " cells" : " sites") +
                             " lie north or south of the swath's reach and have no passes");
  }
  return result;
}

PlanResult runPlan(const kova::Search &search, const PlanRequest &request,
                   const RunControl &control) {
  std::vector<PlanPoint> points;
  PlanResult result = runPlan(search, request, control,
                              [&points](const PlanPoint &point) { points.push_back(point); });
  result.points = std::move(points);
  return result;
}

}  // namespace kova
