// passMeetsConditions: whether one pass meets every condition of a set.
//
// Given:    conditions           the conditions; an absent member sets none
//           segment              the pass's segment as the report names it
//           lmstSecondOfDay      its local mean solar time at the point, seconds of the day
//                                (utcSecondOfDay of kova::localMeanSolarTai(lon, crossing))
//           utSecondOfDay        its UTC at the crossing, seconds of the day
//                                (utcSecondOfDay of the crossing)
//           sunElevationDegrees  the sun's elevation at the point at the crossing, degrees
//                                (sunElevationDeg)
// Returned: (function) true when the segment is the one asked for, both clocks lie in their
//           windows (timeWindowHolds: start in, end out), and the elevation is strictly
//           above sunAbove and strictly below sunBelow
// Notes:    1. Values that no condition asks for are not looked at: a caller without a sun
//              bound may pass NaN for the elevation. A NaN elevation meets no sun bound.
//           2. The bounds compare the elevation given. A front end that prints the elevation
//              rounded (one decimal) and wants its list to agree with a reader filtering the
//              printed column gives the rounded value here.
// Calls:    timeWindowHolds.
#include "kova_conditions.h"

namespace kova {

bool passMeetsConditions(const PassConditions &conditions, Segment segment, double lmstSecondOfDay,
                         double utSecondOfDay, double sunElevationDegrees) {
  if (conditions.segment && *conditions.segment != segment) return false;
  if (conditions.lmst && !timeWindowHolds(*conditions.lmst, lmstSecondOfDay)) return false;
  if (conditions.ut && !timeWindowHolds(*conditions.ut, utSecondOfDay)) return false;
  if (conditions.sunAbove && !(sunElevationDegrees > *conditions.sunAbove)) return false;
  if (conditions.sunBelow && !(sunElevationDegrees < *conditions.sunBelow)) return false;
  return true;
}

}  // namespace kova
