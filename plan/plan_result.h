// plan_result.h: what a run of the planner found, as values: per point (the single point,
// each site, each cell) its passes with their ISO texts or its revisit figures, the notices
// and warnings, and a failure as a code beside its text.
#ifndef KOVA_PLAN_RESULT_H
#define KOVA_PLAN_RESULT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "plan_request.h"

namespace kova {

struct AreaRun;  // an area run's cells and figures (plan_area.h)

// One pass: the search's value, and the texts the machine formats print, rounded to the
// second.
struct PassRecord {
  kova::Pass pass;               // orbit, range, segment, direction, L, T, crossing, report texts
  bool ascending = true;         // pass.segment is ascending (descending also means "both")
  std::string direction;         // kova::directionName(pass.direction): empty within 20 km
  std::string crossingUtc;       // YYYY-MM-DDThh:mm:ssZ, the crossing rounded to the second
  std::string lmst;              // hh:mm:ss, local mean solar time, rounded to the second
  std::string localTime;         // with a time zone: the crossing in the zone's civil time with
                                 // its offset (localTimeText); else empty
  double sunElevationDeg = 0.0;  // the sun's elevation at the point at the crossing, degrees,
                                 // rounded to one decimal as written (NaN: not computed)
};

// The revisit figures of a point's passes.
struct RevisitFigures {
  int passes = 0;
  int ascending = 0;
  int descending = 0;
  int dayPasses = 0;     // local mean solar time 06:00:00 <= lmst < 18:00:00
  std::string firstUtc;  // the first and last crossings' ISO texts; empty with no pass
  std::string lastUtc;
  bool hasGaps = false;  // two passes or more
  double maxGapH = 0.0;  // hours between successive crossings
  double meanGapH = 0.0;
  double medianGapH = 0.0;
  // The window's figures: passes with the sun above the horizon (sun elevation > 0), days
  // of the window with a pass, the response time (the wait from an instant of the window
  // until the next pass, or until the window's end after the last): its mean and longest
  // value, hours (responseFigures).
  int sunlitPasses = 0;
  int daysWithPass = 0;
  double responseMeanH = 0.0;
  double responseMaxH = 0.0;
};

// One point of a run as searched: the single point (or the band's), a site, or a cell.
struct PlanPoint {
  std::int64_t index = 0;  // the site's position in request.sites, or the cell's in the
                           // grid (row by row from the south-west); 0 for a single point
  float latitude = 0.0f;   // as searched, degrees (a cell's centre)
  float longitude = 0.0f;
  float radius = 0.0f;      // as asked, km
  float radiusUsed = 0.0f;  // as searched, 20 * n km
  GridCell cell;            // a region run: the cell's edges and centre
  int orbitStatus = 0;      // the search's: 1 or 2 when the dates were clamped to orbit 158
  int firstOrbit = 0;       // the orbit range searched, after the search's clamps
  int lastOrbit = 0;
  bool beyondReach = false;  // a site or cell the swath never reaches: no passes
  // The search's messages for this point, in the order the programs print them (a site or
  // cell beyond the reach without the bounds' error that said so).
  std::vector<kova::Message> messages;
  // The texts among messages that no point before this one gave, each once, in text order:
  // what a many-point run writes beside its data when this point is written.
  std::vector<std::string> newMessages;
  std::vector<PassRecord> passes;  // the passes with their texts (not with figures only), of
                                   // the window and meeting the conditions
  // The text report's passes (--format text only): the search's own, meeting the conditions
  // but not cut to the window; without it the report is of passes.
  std::optional<std::vector<kova::Pass>> reportPasses;
  bool hasFigures = false;  // sites and region runs: the revisit figures
  RevisitFigures figures;
  std::vector<kova::Crossing> crossings;  // an area run's cell: the crossings found
  // What the caller's RunControl::prepare left here (runPlan never reads it).
  std::string prepared;
};

struct PlanResult {
  PlanKind kind = PlanKind::kPoint;
  PlanFormat format = PlanFormat::kText;
  kova::Failure failure = kova::Failure::kNone;
  // With a failure: what went wrong, one line, no newline, without a program's name: the
  // validator's text (kValues), the refusal of a point beyond the reach naming it
  // (kBeyondReach), the leap-second table's hint (kDates without a usable table), the
  // crossing that does not convert (kConversion), "the run was stopped before its end"
  // (kStopped); empty when the search's own messages (failedSearch) say it all.
  std::string failureText;
  double reachDeg = 0.0;                    // kBeyondReach: the narrowest step's reach
  std::vector<kova::Message> failedSearch;  // the messages of the search that failed
  // The part of the run's points searched (the shard), and the grid of a region run.
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t total = 0;  // points of the whole run
  RegionGrid grid;
  float radiusUsed = 0.0f;        // the request's radius as searched (many-point runs)
  std::vector<PlanPoint> points;  // in order (empty with the chunked form)
  // The planner's own words, one line each, without a line break or a program's name:
  // warnings of a point run's range past the data (rangeCoverageWarnings); notices of a
  // many-point run (how many of its points lie beyond the swath's reach).
  std::vector<std::string> warnings;
  std::vector<std::string> notices;
  std::int64_t beyondReach = 0;  // many-point runs: the points beyond the reach
  // The conditions applied, in words (conditionsText), for a front end to say once; empty
  // when none is set.
  std::string conditions;
  std::shared_ptr<const AreaRun> area;  // an area run: its cells and figures (else null)
  bool ok() const { return failure == kova::Failure::kNone; }
};

// The revisit figures of a point's passes (with their texts).
RevisitFigures revisitFigures(const std::vector<PassRecord> &passes);

// The gap figures (hasGaps, maxGapH, meanGapH, medianGapH) of crossing instants, TaiSeconds,
// in any order (overwritten): kova::gapHours, set into the figures.
void setGapFigures(std::vector<double> *crossings, RevisitFigures *figures);

// revisitFigures' figures from the crossings alone (the texts are written only where they
// decide); false when the leap-second table cannot convert an instant. scratch: a buffer
// the caller reuses from call to call (may be null).
bool crossingFigures(const kova::LeapSecondTable &leaps, float longitude,
                     const std::vector<kova::Crossing> &crossings, RevisitFigures *figures,
                     std::vector<double> *scratch = nullptr);

// A pass of the search with its texts, converted with the search's leap-second table; false
// when the table cannot convert them.
bool passRecord(const kova::LeapSecondTable &leaps, float longitude, const kova::Pass &pass,
                PassRecord *out);

// TaiSeconds to "YYYY-MM-DDThh:mm:ssZ", rounded to the nearest second, through the table.
// Returns the table's status (TIME_OK or TIME_PREDICTED_LEAPS on success).
int isoUtcFromTai(const kova::LeapSecondTable &table, double tai, std::string *text);

// The window's figures of a point's crossing instants (TaiSeconds, those of the window and
// meeting the conditions): daysWithPass, responseMeanH, responseMaxH. False when the table
// cannot convert an instant or the window is empty.
bool windowFigures(const kova::LeapSecondTable &leaps, const TaiWindow &window,
                   const std::vector<double> &crossings, RevisitFigures *figures);

// The value of a map figure among a point's revisit figures; NaN for a gap figure of fewer
// than two passes.
double heatFigureValue(const RevisitFigures &figures, MapFigure figure);

// The search's query and answer for one point of a run, as the finder's report takes them
// (kova::finderReport): the request's dates, the point's values, its passes.
kova::Query pointQuery(const PlanRequest &request, const PlanPoint &point);
kova::Result pointSearchResult(const PlanPoint &point);

}  // namespace kova

#endif  // KOVA_PLAN_RESULT_H
