// kova::Search: the overflight search of both programs as an object that reads its data once
// and answers queries with values.
//
// Given:    open(paths)   the data directory (long.dat, pred_fit.dat, spa_model_params.dat
//                         opened by path) and the leap-second table (paths.leapSecondFile,
//                         or <dataDir>/leapsec.dat)
//           find(query)   a date range or an orbit range, a point or the band, a radius
//           orbitTime(n)  an orbit number
// Returned: open          the object, never null (a file that cannot be read is kept as its
//                         reader's message); find: a Result (see kova_search.h);
//                         orbitTime: the orbit's time from the tables (predictOrbits)
// Statuses: Result::ok false when a message ended the query: a value out of range, a date
//           that does not convert (no usable leap-second table), a start after the stop, a
//           bounds error, a prediction file that cannot be read, an instant that does not
//           convert. The messages are the programs' texts, in the programs' order.
// Notes:    A query runs the programs' steps in their order: the values' checks
//           (searchValuesText), the dates (planSearchDates through the Search's table, with
//           the mission-start notice), the step table (fillStepTable: each step's bounds from
//           the parameters read once, with BNDgetModParams' warning and the bounds warning
//           per step when the file could not be used), the prediction tables (their reader's
//           message when one could not be read), then the one orbit loop
//           (forEachCoveredOrbit) with the pass's instants converted through the table.
//           Module names in messages are the programs' (locatePasses, locateBandPasses,
//           getLonMaxLatA, BNDgetModParams); line numbers are this library's.
//           Everything a query reads is immutable after open, and a query keeps its state
//           on its own stack: any number of threads may query one object at once.
// Calls:    readPredictionFit, readPredictionTable, BNDreadModParams,
//           LeapSecondTable::load, searchValuesText, planSearchDates, bandBox, fillStepTable,
//           BNDcheckBoundArgs, BNDboundsFromParams, boundsStatusText, loadSearchOrbits,
//           predictOrbits, forEachCoveredOrbit, conversionFailureText, passFromDraft.
#include "kova_search.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "pass_search.h"
#include "prediction_tables.h"
#include "search_impl.h"
#include "swath_model.h"

namespace kova {

namespace {

const char *const kParamFileName = "spa_model_params.dat";

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

std::string joinPath(const std::string &dir, const char *name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The narrowest step's swath width, km: twice the 20 km step.
constexpr float kNarrowestSwathKm = static_cast<float>(2.0 * mission::kStepKm);

// A Result ended by the message text, for the reason given.
Result &endWith(Result &result, Failure failure, std::string text) {
  result.messages.push_back({Severity::kError, std::move(text)});
  result.ok = false;
  result.failure = failure;
  result.passes.clear();
  return result;
}

// A Result ended by the query's stop token: no message.
Result &stopped(Result &result) {
  result.ok = false;
  result.failure = Failure::kStopped;
  result.passes.clear();
  return result;
}

}  // namespace

Search::Search(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Search::~Search() = default;

std::shared_ptr<const Search> Search::open(const DataPaths &paths) {
  auto impl = std::make_unique<Impl>();
  impl->paths = paths;
  impl->fit = readPredictionFit(joinPath(paths.dataDir, "pred_fit.dat"));
  impl->table = readPredictionTable(joinPath(paths.dataDir, "long.dat"));
  const std::string paramPath = joinPath(paths.dataDir, kParamFileName);
  impl->params = BNDreadModParams(paramPath.c_str(), kParamFileName);
  const std::string leapPath =
      paths.leapSecondFile.empty() ? joinPath(paths.dataDir, "leapsec.dat") : paths.leapSecondFile;
  impl->leapPath = leapPath;
  impl->leapSeconds = LeapSecondTable::load(leapPath);
  if (impl->leapSeconds == nullptr) throw std::bad_alloc();

  const SwathParams &p = impl->params.params;
  impl->model = {p.inclination, p.kmPerDeg, p.flattening, p.period, p.precession, p.earthRate};
  if (impl->table.ok && !impl->table.table.orbit.empty()) {
    impl->lastTableOrbit = impl->table.table.orbit.back();
  }

  if (impl->leapSeconds->status() != TIME_OK) {
    impl->problems.push_back(
        {Severity::kError, "\nNo usable leap-second table " + leapPath +
                               ": every date and instant fails to convert\n\n"});
  }
  if (impl->params.status != BND_OK) {
    impl->problems.push_back({Severity::kWarning, impl->params.warning});
  }
  if (!impl->fit.ok) impl->problems.push_back({Severity::kError, impl->fit.error});
  if (!impl->table.ok) impl->problems.push_back({Severity::kError, impl->table.error});
  return std::shared_ptr<const Search>(new Search(std::move(impl)));
}

const std::vector<Message> &Search::loadProblems() const { return impl_->problems; }
const LeapSecondTable &Search::leapSeconds() const { return *impl_->leapSeconds; }
const std::string &Search::leapSecondFile() const { return impl_->leapPath; }

double narrowestReach(const Search::Impl &data) {
  std::call_once(data.reachOnce,
                 [&data]() { data.reachDeg = swathReach(data.params.params, kNarrowestSwathKm); });
  return data.reachDeg;
}
int Search::lastTableOrbit() const { return impl_->lastTableOrbit; }
const Search::Model &Search::model() const { return impl_->model; }

double Search::orbitTime(int orbit) const {
  if (!impl_->fit.ok || !impl_->table.ok) return std::numeric_limits<double>::quiet_NaN();
  float longitude = 0.0f;
  double time = 0.0;
  predictOrbits(impl_->fit.fit, impl_->table.table, orbit, orbit, &longitude, &time);
  return time;
}

Result Search::find(const Query &query) const {
  const Impl &data = *impl_;
  const LeapSecondTable &leap = *data.leapSeconds;
  const bool band = query.kind == SearchKind::kBand;
  const char *const module = band ? "locateBandPasses" : "locatePasses";
  const PassWords &words = band ? kBandSearchWords : kPointSearchWords;
  Result result;

  // The values, and the dates or the orbits given.
  int firstOrbit = query.firstOrbit;
  int lastOrbit = query.lastOrbit;
  if (query.byOrbit) {
    const int years[2] = {1997, 1997};
    const int months[2] = {12, 12};
    const int days[2] = {7, 7};
    std::string problem =
        searchValuesText(years, months, days, query.latitude, query.longitude, query.radius);
    if (!problem.empty()) return endWith(result, Failure::kValues, std::move(problem));
  } else {
    const int years[2] = {query.start.year, query.stop.year};
    const int months[2] = {query.start.month, query.stop.month};
    const int days[2] = {query.start.day, query.stop.day};
    std::string problem =
        searchValuesText(years, months, days, query.latitude, query.longitude, query.radius);
    if (!problem.empty()) return endWith(result, Failure::kValues, std::move(problem));
    DatePlan plan = planSearchDates(years, months, days, [&](const char *text, TaiSeconds *tai) {
      return leap.utcToTai(text, tai);
    });
    result.orbitStatus = plan.orbitStatus < 0 ? 0 : plan.orbitStatus;
    if (!plan.ok) return endWith(result, Failure::kDates, std::move(plan.error));
    if (!plan.notice.empty()) result.messages.push_back({Severity::kNotice, plan.notice});
    firstOrbit = plan.firstOrbit;
    lastOrbit = plan.lastOrbit;
  }

  // The step table, from the parameters read once.
  const SearchBox box =
      band ? bandBox(query.longitude)
           : SearchBox{query.latitude, query.latitude, query.longitude, query.longitude};
  const bool defaults = data.params.status != BND_OK;
  float radius = query.radius;
  StepTable table;
  int boundsError = BND_OK;
  const bool stepsDone = fillStepTable(&radius, &table, [&](float width, StepBounds *b) {
    int status =
        BNDcheckBoundArgs(&b->ascLower, &b->ascUpper, &b->descLower, &b->descUpper, &b->ascWrap,
                          &b->descWrap, width, box.minLat, box.maxLat, box.minLon, box.maxLon);
    if (status == BND_OK) {
      if (defaults) result.messages.push_back({Severity::kWarning, data.params.warning});
      status = BNDboundsFromParams(data.params.params, defaults, &b->ascLower, &b->ascUpper,
                                   &b->descLower, &b->descUpper, &b->ascWrap, &b->descWrap, width,
                                   box.minLat, box.maxLat, box.minLon, box.maxLon);
    }
    bool isError = false;
    std::string text = boundsStatusText(module, __LINE__, status, width, box, &isError);
    if (!text.empty()) {
      result.messages.push_back({isError ? Severity::kError : Severity::kWarning, text});
    }
    if (isError) boundsError = status;
    return !isError;
  });
  result.radiusUsed = radius;
  if (!stepsDone) {
    result.ok = false;
    if (boundsError == BND_BOX_OUTSIDE_SWATH) {
      result.failure = Failure::kBeyondReach;
      result.reachDeg = narrowestReach(data);
    } else {
      result.failure = Failure::kBounds;
    }
    return result;
  }

  // The orbits, from the tables read once.
  if (!data.fit.ok) return endWith(result, Failure::kTables, data.fit.error);
  if (!data.table.ok) return endWith(result, Failure::kTables, data.table.error);
  SearchOrbits orbits;
  loadSearchOrbits(&firstOrbit, &lastOrbit, &orbits);
  predictOrbits(data.fit.fit, data.table.table, orbits.first, orbits.last, orbits.longitudes.data(),
                orbits.times.data());
  result.firstOrbit = firstOrbit;
  result.lastOrbit = lastOrbit;

  // The one orbit loop; each pass's instants through the Search's table.
  std::string failure;
  const bool finished = forEachCoveredOrbit(
      table, orbits, query.latitude, query.longitude, words,
      [&](int orbit, float lonMaxLat, double orbitTime, const PassDraft &pass) {
        char utc[64] = {};
        if (!converted(leap.taiToUtc(pass.utInstant, utc))) {
          failure = conversionFailureText(module, __LINE__, pass.utInstant);
          return false;
        }
        char local[64] = {};
        if (!converted(leap.taiToUtc(pass.localInstant, local))) {
          failure = conversionFailureText(module, __LINE__, pass.localInstant);
          return false;
        }
        result.passes.push_back(
            passFromDraft(orbit, lonMaxLat, orbitTime, pass, words, utc, local));
        return true;
      },
      &query.stopToken);
  if (!failure.empty()) return endWith(result, Failure::kConversion, std::move(failure));
  if (!finished) return stopped(result);
  result.ok = true;
  return result;
}

}  // namespace kova
