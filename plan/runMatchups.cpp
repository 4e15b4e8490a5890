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
// Statuses: Failure::kValues with the validator's text for a refused request; kDates
//           "record NAME (line L): ..." when a record's window cannot be turned into the
//           search's dates; the first record's search failure that is not the swath's reach
//           (its messages in failedSearch); kConversion "cannot convert the crossing of orbit
//           N to UTC"; kStopped "the run was stopped before its end" when the stop token asks.
// Notes:    1. A record is searched as a point (the record's place and radius_km, else the
//              request's radius) over the dates matchupSearchDates gives for its window, with
//              a PointSearcher of the worker's own; the passes kept are those whose crossing
//              lies within +- withinMinutes of the record's instant (matchObservation: the
//              window closed, on TAI seconds, so that a window across a leap second spans
//              the seconds it really spans). Each kept pass has its texts (passRecord), the
//              sun's elevation at the place at the crossing, and its offset, crossing minus
//              record in minutes.
//           2. The records of the shard (shardRange over the file's records) are searched on
//              the request's threads (default: every usable core, never more threads than
//              records) and taken in the file's order (runOrdered), so that the output is
//              the same for every number of threads and the shards concatenate to the whole.
//           3. A record the swath never reaches (kBeyondReach) has no passes and no bounds
//              error among its messages; the run says how many in a notice ("N of the M
//              records lie north or south of the swath's reach and have no passes").
//           4. The stop token goes into every query and is asked before each record.
// Calls:    validateMatchupRequest, matchupFormat, shardRange, runOrdered,
//           usableCores, matchupSearchDates, kova::PointSearcher, matchObservation,
//           passRecord, sunElevationDeg, sunElevationText.
#if KOVA_HAVE_AREA
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include "kova_conditions.h"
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
                           double withinMinutes, const kova::StopToken &stop, Worker *worker,
                           std::vector<kova::Message> *messages) {
  if (stop.stopRequested()) throw RecordFailure(kova::Failure::kStopped, kStoppedText, {});
  const std::string which = "record " + record.name + " (line " + std::to_string(record.line) + ")";
  kova::Query query;
  query.kind = kova::SearchKind::kPoint;
  query.latitude = record.latitude;
  query.longitude = record.longitude;
  query.radius = record.radius;
  query.stopToken = stop;
  AreaError error;
  if (!matchupSearchDates(leaps, record.tai, withinMinutes, &query.start, &query.stop, &error)) {
    throw RecordFailure(kova::Failure::kDates, which + ": " + error.text, {});
  }
  kova::Result result = worker->searcher.find(query);
  MatchupRecord out;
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

  worker->crossings.clear();
  for (const kova::Pass &pass : result.passes) {
    worker->crossings.push_back({pass.orbit, pass.segment, pass.crossingTai});
  }
  if (!matchObservation(record.tai, worker->crossings, withinMinutes, &worker->matches, &error)) {
    throw RecordFailure(kova::Failure::kValues, which + ": " + error.text, {});
  }
  for (const Matchup &match : worker->matches) {
    const kova::Pass &pass = result.passes[match.pass];
    PassRecord texts;
    if (!passRecord(leaps, record.longitude, pass, &texts)) {
      throw RecordFailure(
          kova::Failure::kConversion,
          "cannot convert the crossing of orbit " + std::to_string(pass.orbit) + " to UTC", {});
    }
    // Rounded to one decimal as written, as the other runs hold it.
    const std::string sun = sunElevationText(
        sunElevationDeg(record.latitude, record.longitude, pass.crossingTai, leaps));
    texts.sunElevationDeg = sun.empty() ? std::nan("") : std::stod(sun);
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

  struct Done {
    MatchupRecord record;
    std::vector<kova::Message> messages;
  };
  std::set<std::string> seen;
  const std::function<Done(std::int64_t, int)> produce = [&](std::int64_t i, int worker) {
    Done done;
    done.record = searchRecord(leaps, records[static_cast<std::size_t>(i)], within, control.stop,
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
