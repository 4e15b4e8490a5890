// mission.h: the KOVA mission's constants, the one place every component, the data tool and
// the tests take them from.
#ifndef KOVA_MISSION_H
#define KOVA_MISSION_H

namespace kova {
namespace mission {

// First official orbit of the mission (7 December 1997) and the highest orbit searched.
constexpr int kFirstOrbit = 158;
constexpr int kLastOrbit = 100000;

// TaiSeconds (seconds since 1993-01-01T00:00:00 UTC) of 20:54:37.1 UTC on 7 December 1997,
// the reference instant of the orbit numbers and of long.dat's times (time 0).
constexpr double kReferenceTai = 155681681.1;

// The two orbit-number relations, t seconds after the reference instant:
//   first (up to orbit 21500):  orbit = (t + 865785.71) / 5479.0576
//   second (after it):          orbit = ((t - 116980969.384) + 119220280) / 5543.3398
constexpr double kOffset1 = 865785.71;
constexpr double kPeriod1 = 5479.0576;
constexpr double kRelationSwitchOrbit = 21500.0;
constexpr double kEpoch2 = 116980969.384;
constexpr double kOffset2 = 119220280.0;
constexpr double kPeriod2 = 5543.3398;

// The search's steps of swath half-width: 20 km each, at most 40 (800 km).
constexpr double kStepKm = 20.0;
constexpr int kMaxSteps = 40;

// The band search's box: latitudes 24 .. 37 degrees, the point's longitude +- 5 degrees
// (single precision, as the search passes them to the swath bounds).
constexpr float kBandMinLat = 24.0f;
constexpr float kBandMaxLat = 37.0f;
constexpr float kBandHalfWidth = 5.0f;

// ---- The limits of a run's values, the one place every front end takes them from -------

// Dates from 1997 (the mission began on 7 December 1997; earlier dates of 1997 start the
// search at orbit 158).
constexpr int kFirstYear = 1997;
// A point: latitude and longitude, degrees (the longitude not normalised); radius, km.
constexpr float kMinLatitude = -90.0f;
constexpr float kMaxLatitude = 90.0f;
constexpr float kMinLongitude = -360.0f;
constexpr float kMaxLongitude = 360.0f;
constexpr float kMinRadiusKm = 0.0f;
constexpr float kMaxRadiusKm = 800.0f;
// Threads of one run, and the shards one run may be split into.
constexpr int kMaxThreads = 4096;
constexpr int kMaxShards = 1000000;
// The cells one region run searches, and the cells one heat map or KML draws (a global grid
// at 0.5 degrees is 259,200; beyond the limit the file would be too large to open).
constexpr long long kMaxGridCells = 10000000;
constexpr long long kMaxMapCells = 300000;
// A sites file: its size, and the length of one physical line (without its line end), both
// far beyond any real site list, so that a wrong file cannot fill memory.
constexpr unsigned long kMaxSitesFileBytes = 64ul * 1024ul * 1024ul;  // 64 MiB
constexpr unsigned long kMaxSitesLineBytes = 64ul * 1024ul;           // 64 KiB
// The same limits hold for an observations file (matchups), which is read as a sites file.
// A matchup window's half-width, minutes: at most 30 days either side of a record, so that
// one record's search stays within two months of orbits.
constexpr double kMaxMatchupWindowMinutes = 43200.0;

}  // namespace mission
}  // namespace kova

#endif  // KOVA_MISSION_H
