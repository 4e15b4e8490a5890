// kova::runMatchups: each ground record paired with the passes that cross its place within
// a window of its time.
//
// Given:    search    the Search, opened once (any number of runs may share it)
//           request   the run (validated here, validateMatchupRequest)
//           control   a progress callback and a stop token
//           onRecord  the chunked form: called with each record of the shard, in order, on
//                     the calling thread, as soon as it and every record before it are done
// Returned: (value)   the MatchupResult: the shard's range, the counts, the notices, a
//                     failure as a code and a text, and (without onRecord) every record
// Statuses: Failure::kValues with the validator's text for a refused request, or
//           "--observations: record NAME (line L): the window of W minutes around the record's
//           time cannot be converted to UTC dates" (note 6); the first record's search failure that is not the swath's reach
//           (its messages in failedSearch); kConversion "cannot convert the crossing of orbit
//           N to UTC"; kStopped "the run was stopped before its end" when the stop token asks.
// Notes:    1. A record is searched as a point (the record's place and radius_km, else the
//              request's radius) over the dates matchupSearchDates gives for its window, with
//              a PointSearcher of the worker's own; the passes kept are those whose crossing
//              lies within +- withinMinutes of the record's instant (matchObservation: the
//              window closed, on TAI seconds, so that a window across a leap second spans
//              the seconds it really spans). Each kept pass has its texts (passRecord), the
//              sun's elevation at the place at the crossing as written (sunElevationWritten,
//              from one SunEphemeris over the span of the shard's windows), and its offset,
//              crossing minus record in minutes.
//           2. The records of the shard (shardRange over the file's records) are searched on
//              the request's threads (default: every usable core, never more threads than
//              records) and taken in the file's order (runOrdered), so that the output is
//              the same for every number of threads and the shards concatenate to the whole.
//           3. A record the swath never reaches (kBeyondReach) has no passes and no bounds
//              error among its messages; the run says how many in a notice ("N of the M
//              records lie north or south of the swath's reach and have no passes").
//           4. The stop token goes into every query and is asked before each record. A
//              window that reaches past the prediction table's or the mission's last orbit
//              is warned about once, for the latest window (rangeCoverageWarnings).
//           5. A window that ends before 1997 (the mission began on 1997-12-07) has no pass
//              and is not searched; one that begins before 1997 is searched from 1997-01-01
//              (the search's first date), so that an old record is a record without a pass,
//              never a refused run.
//           6. Every record's search dates are found (matchupSearchDates) before the first
//              search, so that a record whose window reaches beyond the leap-second table's
//              years ends the run before any record is handed over: the fault of the file.
// Calls:    validateMatchupRequest, matchupFormat, shardRange, runOrdered,
//           usableCores, matchupSearchDates, kova::PointSearcher, matchObservation,
//           passRecord, SunEphemeris, sunSite, sunElevationWritten, rangeCoverageWarnings.
#if KOVA_HAVE_AREA
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "kova_conditions.h"
#include "mission.h"
#include "plan_matchups.h"
#include "run_ordered.h"

namespace kova {

namespace {

const char *const kStoppedText = "the run was stopped before its end";

// What ends a run at a record: its code, its text, and the messages of its search.
struct RecordFailure : std::runtime_error {
  RecordFailure(kova::Failure code, const std::string &text, std::vector<kova::Message> messages)
      : std::runtime_error(text), code(code), messages(std::move(messages)) {}
  kova::Failure code;
  std::vector<kova::Message> messages;
};

struct Worker {
  explicit Worker(const std::shared_ptr<const kova::Search> &search) : searcher(search) {}
  kova::PointSearcher searcher;
  std::vector<kova::Crossing> crossings;
  std::vector<Matchup> matches;
};

// A record's search and the passes of its window, with the search's messages. Throws
// RecordFailure.
MatchupRecord searchRecord(const kova::LeapSecondTable &leaps, const Observation &record,
                           const std::pair<kova::Date, kova::Date> &dates, double withinMinutes,
                           const SunEphemeris *sun, const kova::StopToken &stop, Worker *worker,
                           std::vector<kova::Message> *messages) {
  if (stop.stopRequested()) throw RecordFailure(kova::Failure::kStopped, kStoppedText, {});
  const std::string which = "record " + record.name + " (line " + std::to_string(record.line) + ")";
  kova::Query query;
  query.kind = kova::SearchKind::kPoint;
  query.latitude = record.latitude;
  query.longitude = record.longitude;
  query.radius = record.radius;
  query.stopToken = stop;
  query.start = dates.first;
  query.stop = dates.second;
  AreaError error;
  MatchupRecord out;
  // Before the mission (note 5): nothing to search, or a search from its first year.
  if (query.stop.year < mission::kFirstYear) {
    out.radiusUsed = kova::searchedRadius(record.radius);
    messages->clear();
    return out;
  }
  if (query.start.year < mission::kFirstYear) query.start = {mission::kFirstYear, 1, 1};
  kova::Result result = worker->searcher.find(query);
  out.radiusUsed = result.radiusUsed;
  if (result.failure == kova::Failure::kBeyondReach) {
    out.beyondReach = true;
    result.messages.pop_back();  // the bounds' error that said so
    result.passes.clear();
  } else if (result.failure == kova::Failure::kStopped) {
    throw RecordFailure(kova::Failure::kStopped, kStoppedText, std::move(result.messages));
  } else if (!result.ok) {
    throw RecordFailure(result.failure, "", std::move(result.messages));
  }
  *messages = std::move(result.messages);
  out.lastOrbit = result.lastOrbit;

  worker->crossings.clear();
  for (const kova::Pass &pass : result.passes) {
    worker->crossings.push_back({pass.orbit, pass.segment, pass.crossingTai});
  }
  if (!matchObservation(record.tai, worker->crossings, withinMinutes, &worker->matches, &error)) {
    throw RecordFailure(kova::Failure::kValues, which + ": " + error.text, {});
  }
  SunSite site;
  const SunSite *sited = sunSite(record.latitude, record.longitude, &site) ? &site : nullptr;
  for (const Matchup &match : worker->matches) {
    const kova::Pass &pass = result.passes[match.pass];
    PassRecord texts;
    if (!passRecord(leaps, record.longitude, pass, &texts)) {
      throw RecordFailure(
          kova::Failure::kConversion,
          "cannot convert the crossing of orbit " + std::to_string(pass.orbit) + " to UTC", {});
    }
    // Rounded to one decimal as written, as the other runs hold it.
    texts.sunElevationDeg =
        sunElevationWritten(sun, sited, record.latitude, record.longitude, pass.crossingTai, leaps);
    out.passes.push_back(std::move(texts));
    out.offsetsMin.push_back(match.offsetMin);
  }
  return out;
}

}  // namespace

MatchupResult runMatchups(const kova::Search &search, const MatchupRequest &request,
                          const RunControl &control, const MatchupConsumer &onRecord) {
  MatchupResult result;
  result.format = matchupFormat(request);
  const std::string refused = validateMatchupRequest(request);
  if (!refused.empty()) {
    result.failure = kova::Failure::kValues;
    result.failureText = refused;
    return result;
  }
  const std::vector<Observation> &records = *request.observations;
  result.total = static_cast<std::int64_t>(records.size());
  const Shard shard = request.shard.value_or(Shard{});
  shardRange(result.total, shard.index, shard.count, &result.begin, &result.end);
  const std::int64_t count = result.end - result.begin;
  const int asked = request.threads > 0 ? request.threads : usableCores();
  const int threads =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(asked, count)));
  const std::shared_ptr<const kova::Search> shared = search.shared_from_this();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(shared));
  const kova::LeapSecondTable &leaps = search.leapSeconds();
  const double within = *request.withinMinutes;

  // Every record's dates first (note 6): a record whose window cannot be searched is refused
  // before any record is handed over.
  std::vector<std::pair<kova::Date, kova::Date>> dates(static_cast<std::size_t>(count));
  for (std::int64_t i = result.begin; i < result.end; ++i) {
    const Observation &record = records[static_cast<std::size_t>(i)];
    std::pair<kova::Date, kova::Date> &d = dates[static_cast<std::size_t>(i - result.begin)];
    AreaError error;
    if (!matchupSearchDates(leaps, record.tai, within, &d.first, &d.second, &error)) {
      result.failure = kova::Failure::kValues;
      result.failureText = "--observations: record " + record.name + " (line " +
                           std::to_string(record.line) + "): " + error.text;
      return result;
    }
  }

  // One sun for the shard's records: their windows' span (the ephemeris makes only the
  // nodes near the passes it is asked about).
  TaiWindow span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (std::int64_t i = result.begin; i < result.end; ++i) {
    const double tai = records[static_cast<std::size_t>(i)].tai;
    span.start = std::min(span.start, tai - within * 60.0);
    span.end = std::max(span.end, tai + within * 60.0);
  }
  const SunEphemeris sun(span);

  struct Done {
    MatchupRecord record;
    std::vector<kova::Message> messages;
  };
  std::set<std::string> seen;
  int lastOrbit = 0;
  const std::function<Done(std::int64_t, int)> produce = [&](std::int64_t i, int worker) {
    Done done;
    done.record =
        searchRecord(leaps, records[static_cast<std::size_t>(i)],
                     dates[static_cast<std::size_t>(i - result.begin)], within, &sun, control.stop,
                     workers[static_cast<std::size_t>(worker)].get(), &done.messages);
    done.record.index = i;
    return done;
  };
  const std::function<void(std::int64_t, Done &)> consume = [&](std::int64_t i, Done &done) {
    std::set<std::string> fresh;
    for (const kova::Message &m : done.messages) {
      if (seen.count(m.text) == 0) fresh.insert(m.text);
    }
    seen.insert(fresh.begin(), fresh.end());
    MatchupRecord &record = done.record;
    record.newMessages.assign(fresh.begin(), fresh.end());
    if (record.beyondReach) ++result.beyondReach;
    lastOrbit = std::max(lastOrbit, record.lastOrbit);
    if (!record.passes.empty()) ++result.matched;
    result.pairs += static_cast<std::int64_t>(record.passes.size());
    if (onRecord) onRecord(record);
    if (control.progress) control.progress(i + 1 - result.begin, count);
  };
  try {
    runOrdered<Done>(result.begin, result.end, threads, produce, consume);
  } catch (const RecordFailure &failure) {
    result.failure = failure.code;
    result.failureText = failure.what();
    result.failedSearch = failure.messages;
    if (failure.code == kova::Failure::kDates && leaps.status() != TIME_OK) {
      result.failureText =
          "the records' times cannot be converted to TAI: no usable "
          "leap-second table " +
          search.leapSecondFile();
    }
    return result;
  }
  // The latest stop date of the shard's windows.
  kova::Date latest{0, 0, 0};
  for (const auto &d : dates) {
    const kova::Date &stopDate = d.second;
    if (std::make_tuple(stopDate.year, stopDate.month, stopDate.day) >
        std::make_tuple(latest.year, latest.month, latest.day)) {
      latest = stopDate;
    }
  }
  if (lastOrbit > 0) {
    result.warnings =
        rangeCoverageWarnings(search,
                              date::year_month_day(date::year(latest.year),
                                                   date::month(static_cast<unsigned>(latest.month)),
                                                   date::day(static_cast<unsigned>(latest.day))),
                              lastOrbit);
  }
  if (result.beyondReach > 0) {
    result.notices.push_back(std::to_string(result.beyondReach) + " of the " +
                             std::to_string(count) +
                             " records lie north or south of the swath's reach and have no "
                             "passes");
  }
  return result;
}

MatchupResult runMatchups(const kova::Search &search, const MatchupRequest &request,
                          const RunControl &control) {
  std::vector<MatchupRecord> records;
  MatchupResult result = runMatchups(search, request, control,
                                     [&records](const MatchupRecord &r) { records.push_back(r); });
  result.records = std::move(records);
  return result;
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
