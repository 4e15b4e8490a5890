// The conversions of erfa_time.h.
#include "erfa_time.h"

#include <cmath>
#include <cstdio>

#include "erfa.h"

namespace kova_bench {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kEpochTaiDay = 2448988.5;       // Julian date of 1993-01-01T00:00:00
constexpr double kEpochTaiMinusUtc = 0.0003125;  // 27 s in days

}  // namespace

bool erfaTaiToUtcFields(double tai, int *year, int *month, int *day, int hmsf[4]) {
  const double r = std::fmod(tai, kSecondsPerDay);
  double taiDay = (tai - r) / kSecondsPerDay + kEpochTaiDay;
  double fraction = r / kSecondsPerDay + kEpochTaiMinusUtc;
  if (fraction >= 1.0) {
    taiDay += 1.0;
    fraction -= 1.0;
  } else if (fraction < 0.0) {
    taiDay -= 1.0;
    fraction += 1.0;
  }
  double u1;
  double u2;
  if (eraTaiutc(taiDay, fraction, &u1, &u2) != 0) return false;
  return eraD2dtf("UTC", 6, u1, u2, year, month, day, hmsf) == 0;
}

bool erfaTaiToUtc(double tai, char *text, std::size_t size) {
  int year;
  int month;
  int day;
  int hmsf[4];
  if (!erfaTaiToUtcFields(tai, &year, &month, &day, hmsf)) return false;
  std::snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", year, month, day, hmsf[0],
                hmsf[1], hmsf[2], hmsf[3]);
  return true;
}

bool erfaUtcToTai(const char *text, double *tai) {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double second = 0.0;
  std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%lfZ", &year, &month, &day, &hour, &minute, &second);
  double u1;
  double u2;
  if (eraDtf2d("UTC", year, month, day, hour, minute, second, &u1, &u2) != 0) return false;
  double a1;
  double a2;
  if (eraUtctai(u1, u2, &a1, &a2) != 0) return false;
  *tai = (a1 - kEpochTaiDay) * kSecondsPerDay + (a2 - kEpochTaiMinusUtc) * kSecondsPerDay;
  return true;
}

}  // namespace kova_bench
