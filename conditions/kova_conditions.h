// kova_conditions.h: the planner's own window and conditions over the passes of a search.
//
// What a campaign planner asks of a list of passes beyond the search itself:
//   - the window: exactly the crossings in [start 00:00 UTC, stop + 1 day 00:00 UTC)
//     (windowFromDates, crossingInWindow);
//   - conditions on each pass: its segment, a window of local mean solar time and one of UT
//     (each HH:MM-HH:MM, possibly across midnight), bounds on the sun's elevation at the
//     point at the crossing (PassConditions, passMeetsConditions, sunElevationDeg,
//     utcSecondOfDay) and the readers of their values, which refuse bad ones with a code
//     and a message;
//   - the figures of the window: the days with a pass and the response time, how long from
//     any moment of the window until the next pass (daysWithPass, responseFigures);
//   - a calendar's reminders and places: the content lines of an alarm, of LOCATION and GEO
//     (icsAlarmLines, icsLocationLines, icsTextValue).
// Nothing here prints, exits or keeps state: every routine returns values and statuses, and
// any number of threads may call any of them at once (a LeapSecondTable is immutable).
#ifndef KOVA_CONDITIONS_H
#define KOVA_CONDITIONS_H

#include <date/date.h>

#include <cstdint>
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

// The costly, slowly changing part of the sun's direction at an instant (the Earth's
// position series, precession and nutation), for the elevations of many points at instants
// near it (sunElevationNearDeg): a region's cells share a state per hour.
struct SunSlowState {
  TaiSeconds tai = 0.0;                       // the instant it was taken at
  double apparent[3] = {0.0, 0.0, 0.0};       // the sun's apparent direction, GCRS, unit
  double distanceAu = 0.0;                    // the sun's geocentric distance, AU
  double celestialToIntermediate[3][3] = {};  // GCRS to CIRS
};
// How far from its instant a state may be used, seconds, and how far the elevation it gives
// may then be from sunElevationDeg's, degrees: the sun moves at most 0.0213 degree in half
// an hour (sunSlowState.cpp), so the bound holds with room to spare.
constexpr double kSunStateReachS = 1800.0;
constexpr double kSunNearErrorDeg = 0.04;
// The state at an instant; false when the instant is not finite.
bool sunSlowState(TaiSeconds tai, SunSlowState *state);
// A point as the sun's elevation takes it: its place on the WGS84 ellipsoid (metres, Earth
// fixed) and the unit normal there, made once for all the point's instants.
struct SunSite {
  double position[3] = {0.0, 0.0, 0.0};
  double up[3] = {0.0, 0.0, 0.0};
};
// The site of a point (geodetic latitude -90 .. 90, longitude east, degrees); false, *site
// untouched, for a latitude outside -90 .. 90 or a value that is not finite.
bool sunSite(double latitudeDeg, double longitudeDeg, SunSite *site);
// The elevation at a site from a state within kSunStateReachS of tai: within
// kSunNearErrorDeg of sunElevationDeg at the same point and instant (NaN where the instant
// cannot be converted, or for a state taken too far away).
double sunElevationNearDeg(const SunSlowState &state, const SunSite &site, TaiSeconds tai,
                           const LeapSecondTable &leaps);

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
