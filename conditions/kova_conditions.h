// kova_conditions.h: the planner's own window and conditions over the passes of a search.
//
// What a campaign planner asks of a list of passes beyond the search itself:
//   - the window: exactly the crossings in [start 00:00 UTC, stop + 1 day 00:00 UTC)
//     (windowFromDates, crossingInWindow);
//   - conditions on each pass: its segment, a window of local mean solar time and one of UT
//     (each HH:MM-HH:MM, possibly across midnight), bounds on the sun's elevation at the
//     point at the crossing (PassConditions, passMeetsConditions, sunElevationDeg; for many
//     passes SunEphemeris and sunElevationWritten; utcSecondOfDay) and the readers of their values, which refuse bad ones with a code
//     and a message;
//   - the figures of the window: the days with a pass and the response time, how long from
//     any moment of the window until the next pass (daysWithPass, responseFigures);
//   - a calendar's reminders and places: the content lines of an alarm, of LOCATION and GEO
//     (icsAlarmLines, icsLocationLines, icsTextValue).
// Nothing here prints, exits or keeps hidden state: every routine returns values and statuses, and
// any number of threads may call any of them at once (a LeapSecondTable is immutable; a
// SunEphemeris makes its nodes once each, thread-safely, and never changes them after).
#ifndef KOVA_CONDITIONS_H
#define KOVA_CONDITIONS_H

#include <date/date.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "leap_second_table.h"
#include "qtk_time.h"

namespace kova {

// ---- Failures --------------------------------------------------------------------------------

// What a reader of a condition's value refused; the caller branches on the code and shows
// the message.
enum class ConditionError : std::uint8_t {
  kNone = 0,
  kBadWindow,      // not HH:MM-HH:MM with hours 00..23 and minutes 00..59, or start == end
  kBadSegment,     // neither "ascending" nor "descending"
  kBadSunBound,    // not a number of degrees, or outside -90 .. 90
  kEmptySunRange,  // a lower bound on the sun's elevation at or above the upper bound
  kBadReminder,    // not a whole number of minutes, or outside 0 .. kMaxReminderMinutes
};

// A refusal: its code and one line of text (no newline) naming the value and what was
// expected, without the option's name, which the caller puts before it ("--lmst: " + text).
struct ConditionProblem {
  ConditionError code = ConditionError::kNone;
  std::string message;
};

// ---- Conditions ------------------------------------------------------------------------------

// A window of the clock, minutes of the day: from startMinute (inclusive) up to endMinute
// (exclusive), across midnight when endMinute < startMinute. Both 0 .. 1439 and different.
struct TimeWindow {
  int startMinute = 0;
  int endMinute = 0;
};

// What a pass must meet; an absent member sets no condition. The sun's bounds are strict:
// a pass meets sunAbove when the elevation is above it, sunBelow when below it.
struct PassConditions {
  std::optional<Segment> segment;
  std::optional<TimeWindow> lmst;  // local mean solar time at the point at the crossing
  std::optional<TimeWindow> ut;    // UTC at the crossing
  std::optional<double> sunAbove;  // degrees, -90 .. 90
  std::optional<double> sunBelow;  // degrees, -90 .. 90
};

// The longest reminder ahead of a pass, minutes: one week.
constexpr int kMaxReminderMinutes = 7 * 24 * 60;

// "HH:MM-HH:MM" to a window; false with *problem (kBadWindow) for anything else.
bool parseTimeWindow(const std::string &text, TimeWindow *window, ConditionProblem *problem);
// "ascending" or "descending"; false with *problem (kBadSegment) for anything else.
bool parseSegment(const std::string &text, Segment *segment, ConditionProblem *problem);
// A number of degrees within -90 .. 90; false with *problem (kBadSunBound) otherwise.
bool parseSunBound(const std::string &text, double *degrees, ConditionProblem *problem);
// A whole number of minutes within 0 .. kMaxReminderMinutes; false with *problem
// (kBadReminder) otherwise.
bool parseReminderMinutes(const std::string &text, int *minutes, ConditionProblem *problem);
// The conditions taken together: false with *problem (kEmptySunRange) when no elevation can
// meet both sun bounds; kBadWindow, kBadSunBound for members no reader would have given.
bool checkPassConditions(const PassConditions &conditions, ConditionProblem *problem);

// Whether a second of the day (0 <= second < 86401; 86400 .. 86401 is a leap second, the
// last of its day) lies in the window.
bool timeWindowHolds(const TimeWindow &window, double secondOfDay);

// Whether a pass meets every condition set: its segment, the seconds of the day of its local
// mean solar time and of its UTC (utcSecondOfDay), and the sun's elevation at the point at
// the crossing (sunElevationDeg; NaN meets no sun bound).
bool passMeetsConditions(const PassConditions &conditions, Segment segment, double lmstSecondOfDay,
                         double utSecondOfDay, double sunElevationDegrees);

// "HH:MM-HH:MM" of a window.
std::string timeWindowText(const TimeWindow &window);

// The conditions set, in words, for a front end to show once ("segment descending, lmst
// 18:00-06:00, sun above -6 deg"); empty when none is set.
std::string conditionsText(const PassConditions &conditions);

// ---- Clock and sun ---------------------------------------------------------------------------

// The second of the UTC day (0 .. 86400, 86400 inside a leap second) that the ISO text of
// the instant shows, rounded to the nearest second. For the local mean solar time of a pass,
// give kova::localMeanSolarTai(longitude, crossingTai). Returns the table's status: TIME_OK
// or TIME_PREDICTED_LEAPS with *second set, otherwise *second untouched.
int utcSecondOfDay(const LeapSecondTable &leaps, TaiSeconds tai, int *second);

// The sun's elevation above the horizon at a point on the ellipsoid at an instant, degrees,
// without refraction; NaN when the latitude or the instant cannot be used.
double sunElevationDeg(double latitudeDeg, double longitudeDeg, TaiSeconds tai,
                       const LeapSecondTable &leaps);

// A point as the sun's elevation takes it: its place on the WGS84 ellipsoid (metres, Earth
// fixed) and the unit normal there, made once for all the point's instants.
struct SunSite {
  double position[3] = {0.0, 0.0, 0.0};
  double up[3] = {0.0, 0.0, 0.0};
};
// The site of a point (geodetic latitude -90 .. 90, longitude east, degrees); false, *site
// untouched, for a latitude outside -90 .. 90 or a value that is not finite.
bool sunSite(double latitudeDeg, double longitudeDeg, SunSite *site);

// How far SunEphemeris::elevationDeg may be from sunElevationDeg at the same point and
// instant, degrees (SunEphemeris.cpp derives it).
constexpr double kSunEstimateErrorDeg = 2e-4;

struct TaiWindow;

// The sun over a window, for the elevations of many points at many instants: its direction
// at nodes kNodeSpacingS apart, each made the first time an instant near it is asked, and
// at an instant the cubic through the four nodes around it turned by the instant's own
// Earth rotation. One object serves a run: its methods are const and thread-safe (each node
// is made once, whichever thread asks first, and never changes after). Neither copied nor
// moved.
class SunEphemeris {
 public:
  static constexpr double kNodeSpacingS = 4.0 * 86400.0;  // four days
  static constexpr double kMaxNodes = 1e6;                // some 11,000 years
  // Nodes covering [window.start, window.end]; none for a window that is not finite or is
  // longer than kMaxNodes spacings (every instant then NaN, for the caller's full path).
  explicit SunEphemeris(const TaiWindow &window);
  SunEphemeris(const SunEphemeris &) = delete;
  SunEphemeris &operator=(const SunEphemeris &) = delete;

  // The sun's elevation at a site at an instant, degrees, within kSunEstimateErrorDeg of
  // sunElevationDeg there; NaN outside the window, or when the table cannot convert tai.
  double elevationDeg(const SunSite &site, TaiSeconds tai, const LeapSecondTable &leaps) const;

 private:
  struct Node {
    double direction[3] = {0.0, 0.0, 0.0};  // the sun's apparent direction, CIRS, unit
    double distanceAu = 0.0;                // its geocentric distance, AU
    bool ok = false;
  };
  const Node &node(std::size_t k) const;
  double origin_ = 0.0;  // node 0, TaiSeconds
  std::size_t count_ = 0;
  std::unique_ptr<Node[]> nodes_;
  std::unique_ptr<std::once_flag[]> made_;
};

// The sun's elevation as written (sunElevationRounded), exactly what
// sunElevationRounded(sunElevationDeg(latitudeDeg, longitudeDeg, tai, leaps)) gives: from
// the ephemeris's estimate when every value within kSunEstimateErrorDeg of it is written
// the same, from the full computation otherwise (and without an ephemeris or a site, which
// must be sunSite's of the same point). NaN when the elevation cannot be computed.
double sunElevationWritten(const SunEphemeris *ephemeris, const SunSite *site, double latitudeDeg,
                           double longitudeDeg, TaiSeconds tai, const LeapSecondTable &leaps);

// The elevation as the outputs write it, to one decimal ("-8.7", "0.0"; never "-0.0"); empty
// for NaN.
std::string sunElevationText(double elevationDeg);
// The value sunElevationText writes, read back as a double (0.0 for "0.0"); NaN for NaN or
// an infinity. What a condition on the written column compares, without a text per pass.
double sunElevationRounded(double elevationDeg);

// ---- The window ------------------------------------------------------------------------------

// [start, end) in TaiSeconds.
struct TaiWindow {
  TaiSeconds start = 0.0;
  TaiSeconds end = 0.0;
};

// The window of the dates start .. stop: [start 00:00:00 UTC, stop + 1 day 00:00:00 UTC).
// Returns TIME_OK or TIME_PREDICTED_LEAPS with *window set; TIME_BAD_VALUE for a date that
// is not a day of the calendar or a stop before the start; the table's status when it
// cannot convert.
int windowFromDates(const LeapSecondTable &leaps, const date::year_month_day &start,
                    const date::year_month_day &stop, TaiWindow *window);

// Whether a crossing lies in the window: start <= crossingTai < end.
bool crossingInWindow(const TaiWindow &window, TaiSeconds crossingTai);

// ---- Figures of the window -------------------------------------------------------------------

// The number of UTC calendar days of the window holding at least one of the crossings
// (TaiSeconds, any order; those outside the window are not counted). Returns TIME_OK with
// *days set, or the table's status when it cannot convert an instant.
int daysWithPass(const LeapSecondTable &leaps, const std::vector<TaiSeconds> &crossings,
                 const TaiWindow &window, int *days);

// How long, from an instant of the window, until the next pass: its mean over every instant
// of the window and its longest value, hours (see responseFigures.cpp for the formulas).
struct ResponseFigures {
  double meanH = 0.0;
  double maxH = 0.0;
};
// False, with *figures untouched, when the window is empty or not finite.
bool responseFigures(const std::vector<TaiSeconds> &crossings, const TaiWindow &window,
                     ResponseFigures *figures);

// ---- Calendar lines --------------------------------------------------------------------------

// A text as an iCalendar TEXT value: backslash, semicolon and comma escaped, a line feed as
// "\n", other control characters as a space.
std::string icsTextValue(const std::string &text);

// The unfolded content lines of a display alarm minutesBefore minutes ahead of the event's
// start: BEGIN:VALARM, ACTION:DISPLAY, TRIGGER:-PT<n>M, DESCRIPTION:<text>, END:VALARM.
std::vector<std::string> icsAlarmLines(int minutesBefore, const std::string &description);

// The unfolded LOCATION and GEO lines of an event at a point: LOCATION the name, or the
// point's coordinates when the name is empty; GEO latitude;longitude, the longitude in
// -180 .. 180.
std::vector<std::string> icsLocationLines(const std::string &name, float latitude, float longitude);

}  // namespace kova

#endif  // KOVA_CONDITIONS_H
