// kova_search.h: the overflight search as a library for other programs.
//
// A kova::Search is built once from a data directory (the prediction tables long.dat and
// pred_fit.dat, the swath parameters spa_model_params.dat, and a leap-second table) and is
// immutable afterwards: every query is a const call, any number of threads may query one
// object at once, and nothing here prints, exits or changes the working directory.
//
// A query gives a date range (or an orbit range), a point or the band around a point, and a
// radius. The answer is a value: the passes, each with its enumerations and the crossing
// instant at full precision, and the messages the specified programs would print for the
// same run, in their order, with their texts. A caller that prints the messages' texts and
// then the report (finderReport) prints byte for byte what the program prints.
#ifndef KOVA_SEARCH_H
#define KOVA_SEARCH_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "leap_second_table.h"

namespace kova {

enum class SearchKind { kPoint, kBand };

// The segment the report names: the ascending word, or the descending word (which the
// search also gives to an orbit whose two segments both cover the point).
enum class Segment : std::uint8_t { kAscending, kDescending };

// Direction from the point to the ground track; kNone within the narrowest step (20 km).
enum class Direction : std::uint8_t { kNone, kNE, kNW, kSE, kSW };

// "NE", "NW", "SE", "SW", or "" for kNone.
const char *directionName(Direction direction);
// "ascending" or "descending".
const char *segmentName(Segment segment);

// A calendar date; month 1..12, day 1..31 (the search's date conversion judges it).
struct Date {
  int year;
  int month;
  int day;
};

// When a query (or a run of many) should stop before its end: never (the default), at a
// deadline of the steady clock, when a flag the caller owns is set, or at whichever comes
// first. A token is a small value; the flag must outlive every query that carries it.
class StopToken {
 public:
  using Clock = std::chrono::steady_clock;
  StopToken() = default;
  explicit StopToken(Clock::time_point deadline) : hasDeadline_(true), deadline_(deadline) {}
  explicit StopToken(const std::atomic<bool> *flag) : flag_(flag) {}
  StopToken(const std::atomic<bool> *flag, Clock::time_point deadline)
      : flag_(flag), hasDeadline_(true), deadline_(deadline) {}

  // Whether the token can ever ask to stop (a deadline or a flag was given).
  bool active() const { return hasDeadline_ || flag_ != nullptr; }
  // Whether the flag is set or the deadline has passed.
  bool stopRequested() const {
    if (flag_ != nullptr && flag_->load(std::memory_order_relaxed)) return true;
    return hasDeadline_ && Clock::now() >= deadline_;
  }

 private:
  const std::atomic<bool> *flag_ = nullptr;
  bool hasDeadline_ = false;
  Clock::time_point deadline_{};
};

struct Query {
  SearchKind kind = SearchKind::kPoint;
  // The date range, as the programs take it: the start date at 00:00:00 UTC and the stop
  // date at 01:00:00 UTC, converted to orbits as the programs convert them.
  Date start{0, 0, 0};
  Date stop{0, 0, 0};
  // When byOrbit is set, firstOrbit..lastOrbit is searched instead of the dates (the
  // search's own clamps still apply; no mission-start notice).
  bool byOrbit = false;
  int firstOrbit = 0;
  int lastOrbit = 0;
  // The point, degrees, single precision as the programs hold it; the longitude is not
  // normalised (-360 .. 360). The band search uses the point's longitude for its box.
  float latitude = 0.0f;
  float longitude = 0.0f;
  float radius = 0.0f;  // km, 0 .. 800
  // Checked by the orbit loop: a query asked to stop ends with Failure::kStopped.
  StopToken stopToken;
};

// One pass, kept contiguous in a result.
struct Pass {
  std::int32_t orbit;
  std::int32_t rangeKm;  // 20 * k for the narrowest covering step k
  Segment segment;
  Direction direction;
  float lonMaxLat;     // the orbit's maximum-latitude longitude, degrees, single precision
  double orbitTime;    // the orbit's time T, TaiSeconds
  double crossingTai;  // the crossing instant, TaiSeconds, full precision
  char utText[17];     // "YYYY-MM-DD hh:mm", UTC of the crossing, as the report prints it
  char lmstText[6];    // "hh:mm", local mean solar time at the point, as printed
};

enum class Severity { kNotice, kWarning, kError };

// A message as the program prints it: text is the exact bytes it writes on standard output,
// line breaks included (module names and source lines as the library's own).
struct Message {
  Severity severity;
  std::string text;
};

// What ended a query that is not ok, as a code beside the messages' texts, so that a caller
// branches on the code and prints the texts.
enum class Failure : std::uint8_t {
  kNone,         // the query was answered (ok)
  kValues,       // a value outside the programs' ranges (year, month, day, point, radius)
  kDates,        // a date that does not convert to TAI (no usable leap-second table, a
                 // date the table refuses), or a start after the stop
  kBeyondReach,  // the point lies north or south of the narrowest step's swath (its reach,
                 // Result::reachDeg): the swath bounds' "Box N or S of swath boundaries"
  kBounds,       // another error of the swath bounds
  kTables,       // a prediction table (long.dat, pred_fit.dat) that could not be read
  kConversion,   // a pass's instant that does not convert to UTC
  kStopped,      // the query's stop token asked it to stop (no message is added)
};

// "none", "values", "dates", "beyond_reach", "bounds", "tables", "conversion", "stopped".
const char *failureName(Failure failure);

struct Result {
  bool ok = false;  // false: an error ended the query; the last message says which (but for
                    // Failure::kStopped, which adds none)
  Failure failure = Failure::kNone;  // why the query is not ok; kNone when it is
  // With Failure::kBeyondReach: how far from the equator the narrowest step's swath (40 km
  // wide) reaches, degrees, a whole number of tenths (swathReach); 0 otherwise.
  double reachDeg = 0.0;
  int orbitStatus = 0;      // the orbit-number routine's status: 0, 1 or 2 (mission start)
  float radiusUsed = 0.0f;  // the radius searched, 20 * n km
  int firstOrbit = 0;       // the orbit range searched, after the search's clamps
  int lastOrbit = 0;
  std::vector<Message> messages;  // in the order the program prints them, before its report
  std::vector<Pass> passes;       // ascending orbit order
};

// Where the data are. leapSecondFile empty: <dataDir>/leapsec.dat.
struct DataPaths {
  std::string dataDir;
  std::string leapSecondFile;
};

// Made only by open(), always held by a shared_ptr: shared_from_this() gives a caller with a
// reference (kova::runPlan) the pointer the PointSearchers keep.
class Search : public std::enable_shared_from_this<Search> {
 public:
  // Reads the tables, the swath parameters and the leap-second table once. Never fails:
  // a file that cannot be read is remembered, and every query that would read it answers
  // with the program's message for it (so that messages keep the programs' order);
  // loadProblems() lists them for a caller that wants to stop early.
  static std::shared_ptr<const Search> open(const DataPaths &paths);

  Result find(const Query &query) const;

  // Problems met while loading (the messages a query would end with), empty when every file
  // was read.
  const std::vector<Message> &loadProblems() const;

  // The leap-second table the queries convert with, and the file it was read from.
  const LeapSecondTable &leapSeconds() const;
  const std::string &leapSecondFile() const;

  // The last orbit the prediction table lists (orbits above it come from the fit), and the
  // last orbit any search covers (the mission's last, 100000).
  int lastTableOrbit() const;

  // The time of an orbit (TaiSeconds) as the searches take it: the table's row, or the fit
  // beyond the table (or for an orbit the table lacks). NaN when the prediction files could
  // not be read.
  double orbitTime(int orbit) const;

  // The swath model's parameters as read (degrees, km per degree, flattening, seconds,
  // degrees per orbit, degrees per second).
  struct Model {
    float inclination, kmPerDeg, flattening, period, precession, earthRate;
  };
  const Model &model() const;

  ~Search();
  Search(const Search &) = delete;
  Search &operator=(const Search &) = delete;

  struct Impl;  // the loaded data; defined in the library

 private:
  friend class PointSearcher;
  explicit Search(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The orbit range a search of the dates start .. stop examines (Search::find's and
// PointSearcher's, after their clamps), found without searching: it depends on the dates
// alone. False, the orbits untouched, when the dates would end the search.
bool searchedOrbitRange(const Search &search, const Date &start, const Date &stop, int *firstOrbit,
                        int *lastOrbit);

// One pass reduced to what revisit figures need.
struct Crossing {
  std::int32_t orbit;
  Segment segment;
  double crossingTai;  // TaiSeconds, full precision
};

// The gaps between successive instants, hours.
struct GapHours {
  bool hasGaps = false;  // two instants or more
  double maxGapH = 0.0;
  double meanGapH = 0.0;
  double medianGapH = 0.0;
};

// The gap figures of instants (TaiSeconds, any order): in place (*instants is overwritten)
// or on a copy.
GapHours gapHours(std::vector<double> *instants);
GapHours gapHours(std::vector<double> instants);

// Point searches of one thread on one Search, for a caller with many points (a list of
// sites, the cells of a grid): find() gives exactly Search::find's Result for any query, and
// findCrossings() the same Result without the passes' texts. The searcher keeps the step
// table's offsets of each latitude and radius it has met, and finds the orbits that can cover
// a point through the Search's orbits sorted by maximum-latitude longitude (built once per
// Search, on first use, whichever thread comes first), instead of testing every orbit. Not
// for use by two threads at once; any number of searchers may share one Search.
class PointSearcher {
 public:
  explicit PointSearcher(std::shared_ptr<const Search> search);
  ~PointSearcher();
  PointSearcher(const PointSearcher &) = delete;
  PointSearcher &operator=(const PointSearcher &) = delete;

  Result find(const Query &query);
  // As find(query), but the passes are left out of the Result and *crossings receives, in
  // orbit order, each pass's orbit, segment and crossing instant; the passes' UT and local
  // time are not converted. *crossings is empty when the Result is not ok.
  Result findCrossings(const Query &query, std::vector<Crossing> *crossings);

  struct State;  // the kept step tables and the scratch; defined in the library

 private:
  Result run(const Query &query, std::vector<Crossing> *crossings);
  std::shared_ptr<const Search> search_;
  std::unique_ptr<State> state_;
};

// The radius a query of radius km searches: 20 * n km for the step count n the search takes
// (searchStepCount), 20 .. 800.
float searchedRadius(float radius);

// The instant (TaiSeconds) whose UTC clock reads the local mean solar time at a longitude
// (degrees, not normalised) when the pass crosses it at crossingTai: the crossing shifted
// by 240 s per degree east, in the search's precisions (Pass::lmstText is this instant's
// clock, rounded to the minute).
double localMeanSolarTai(float longitude, double crossingTai);

// The report of the point search (kind kPoint: heading, one line per pass, the closing
// lines) or the band program's lines (kind kBand), exactly as the program prints them
// after its messages. The query's dates and point are those the closing lines repeat.
std::string finderReport(const Query &query, const Result &result);

}  // namespace kova

#endif  // KOVA_SEARCH_H
