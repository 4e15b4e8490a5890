// plan_matchups.h: a matchups run: ground records (a place and a time each, read from an
// observations file by kova_area's parseObservationsCsv) paired with the passes whose
// crossing lies within a window of each record's time and whose swath covers its place.
// Only with the area library (KOVA_HAVE_AREA), which reads the records.
//
// The request holds values (the records themselves, not a file); the front ends read their
// users' words into it by name (readMatchupOption: the command line's options, the server's
// query parameters), then runMatchups searches each record's place on the request's threads,
// record by record in the file's order, and returns values.
#ifndef KOVA_PLAN_MATCHUPS_H
#define KOVA_PLAN_MATCHUPS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kova_area.h"
#include "plan.h"

namespace kova {

struct MatchupRequest {
  // The records, in the file's order. Given (even empty) once the caller has read the file.
  std::optional<std::vector<Observation>> observations;
  std::optional<double> withinMinutes;  // the window's half-width, minutes, 0 .. the limit
  std::optional<float> radius;          // km, for the records without a radius_km of their own
  bool all = false;                     // records without a pass are listed too
  std::optional<PlanFormat> format;     // csv (default) or json
  std::optional<Shard> shard;           // only part of the records
  int threads = 0;                      // 0: every core usable
};

// The format of a matchups run: the one given, else csv.
PlanFormat matchupFormat(const MatchupRequest &request);

// Reads one option of a matchups run by its name (the command line's, without the dashes)
// with the command line's checks and texts: within (minutes, 0 .. the limit), radius,
// format (csv or json), threads, shard (K/N), all (flag); and observations, a file whose
// name the request does not keep (request.observations is given, empty until the caller
// reads it). `value` is null for a flag. False with *error (one line, no newline): "unknown
// option '--NAME'", "option '--NAME' needs a value", "option '--NAME' takes no value",
// "option '--NAME' given more than once", or the value's fault.
class MatchupOptionReader {
 public:
  explicit MatchupOptionReader(MatchupRequest *request) : request_(request) {}
  static PlanOptionKind kindOf(const std::string &name);
  bool read(const std::string &name, const std::string *value, std::string *error);

 private:
  MatchupRequest *request_;
  std::vector<std::string> seen_;
};

// The whole request's checks after every option is read: --observations and --within given,
// the format csv or json, at least one record. Empty when the request may run; else the
// first fault (one line, no newline, without the program's name).
std::string validateMatchupRequest(const MatchupRequest &request);

// One record of a run, as searched, with the passes of its window.
struct MatchupRecord {
  std::int64_t index = 0;          // the record's position in request.observations
  float radiusUsed = 0.0f;         // the record's radius as searched, 20 * n km
  bool beyondReach = false;        // the swath never reaches its place: no passes
  std::vector<PassRecord> passes;  // the passes within the window, in orbit order
  std::vector<double> offsetsMin;  // of each: crossing minus record, minutes (TAI)
  // The search's texts that no record before this one gave, each once, in text order (the
  // mission-start notices, the parameter file's warnings).
  std::vector<std::string> newMessages;
};

struct MatchupResult {
  PlanFormat format = PlanFormat::kCsv;
  kova::Failure failure = kova::Failure::kNone;
  // With a failure: one line, no newline, without a program's name (the validator's text,
  // "cannot convert the crossing of orbit N to UTC", "the run was stopped before its end",
  // the record whose window cannot be searched); empty when failedSearch says it all.
  std::string failureText;
  std::vector<kova::Message> failedSearch;  // the messages of the search that failed
  std::int64_t begin = 0;                   // the part of the records searched (the shard)
  std::int64_t end = 0;
  std::int64_t total = 0;              // records of the whole run
  std::vector<MatchupRecord> records;  // the shard's, in order (empty with the chunked form)
  std::int64_t matched = 0;            // records of the shard with at least one pass
  std::int64_t pairs = 0;              // (record, pass) pairs of the shard
  std::int64_t beyondReach = 0;        // records of the shard the swath never reaches
  std::vector<std::string> notices;    // one line each, without a program's name
  bool ok() const { return failure == kova::Failure::kNone; }
};

// Called with each record of a run, in order, on the calling thread, as soon as it and every
// record before it are searched.
using MatchupConsumer = std::function<void(const MatchupRecord &record)>;

// The matchups of a request on a search (see runMatchups.cpp).
MatchupResult runMatchups(const kova::Search &search, const MatchupRequest &request,
                          const RunControl &control);
MatchupResult runMatchups(const kova::Search &search, const MatchupRequest &request,
                          const RunControl &control, const MatchupConsumer &onRecord);

}  // namespace kova

#endif  // KOVA_PLAN_MATCHUPS_H
