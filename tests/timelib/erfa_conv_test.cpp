// UTC text to TAI seconds and back around every leap second from 1972 to 2017, against
// ERFA (eraDtf2d, eraUtctai, eraTaiutc, eraD2dtf), using the shipped leap-second table.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cstdio>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

constexpr double kEpochDay = 2448988.5;     // 1993-01-01T00:00:00
constexpr double kEpochOffset = 0.0003125;  // 27 s in days

// The dates from which TAI-UTC grew by one second: each leap second ends the day before.
const struct {
  int year;
  int month;
} kLeapSeconds[] = {
    {1972, 7}, {1973, 1}, {1974, 1}, {1975, 1}, {1976, 1}, {1977, 1}, {1978, 1},
    {1979, 1}, {1980, 1}, {1981, 7}, {1982, 7}, {1983, 7}, {1985, 7}, {1988, 1},
    {1990, 1}, {1991, 1}, {1992, 7}, {1993, 7}, {1994, 7}, {1996, 1}, {1997, 7},
    {1999, 1}, {2006, 1}, {2009, 1}, {2012, 7}, {2015, 7}, {2017, 1},
};

std::string formA(int iy, int im, int id, int h, int mi, int s, int micro) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", iy, im, id, h, mi, s,
                micro);
  return text;
}

// ERFA's TAI seconds for a UTC calendar time, and its text for those seconds.
double erfaTaiSeconds(int iy, int im, int id, int h, int mi, double sec) {
  double u1 = 0.0;
  double u2 = 0.0;
  EXPECT_GE(eraDtf2d("UTC", iy, im, id, h, mi, sec, &u1, &u2), 0);
  double a1 = 0.0;
  double a2 = 0.0;
  EXPECT_GE(eraUtctai(u1, u2, &a1, &a2), 0);
  return (a1 - kEpochDay) * 86400.0 + (a2 - kEpochOffset) * 86400.0;
}

std::string erfaUtcText(double tai) {
  const double a1 = kEpochDay;
  const double a2 = kEpochOffset + tai / 86400.0;
  double u1 = 0.0;
  double u2 = 0.0;
  EXPECT_GE(eraTaiutc(a1, a2, &u1, &u2), 0);
  int iy = 0;
  int im = 0;
  int id = 0;
  int ihmsf[4] = {0, 0, 0, 0};
  EXPECT_GE(eraD2dtf("UTC", 6, u1, u2, &iy, &im, &id, ihmsf), 0);
  return formA(iy, im, id, ihmsf[0], ihmsf[1], ihmsf[2], ihmsf[3]);
}

TEST(ErfaConv, UtcTextToTaiSecondsAndBackAgreesAroundEveryLeapSecond) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  // Times of the day before each change, then of the change day itself (dayAfter 1).
  const struct {
    int dayAfter;
    int h;
    int mi;
    int s;
    int micro;
  } times[] = {
      {0, 12, 0, 0, 0},        {0, 23, 59, 58, 500000}, {0, 23, 59, 59, 0},
      {0, 23, 59, 59, 750000}, {0, 23, 59, 60, 0},      {0, 23, 59, 60, 250000},
      {0, 23, 59, 60, 999000}, {1, 0, 0, 0, 0},         {1, 0, 0, 0, 500000},
      {1, 0, 0, 1, 0},
  };
  int compared = 0;
  for (const auto &leap : kLeapSeconds) {
    double m0 = 0.0;
    double changeDay = 0.0;
    eraCal2jd(leap.year, leap.month, 1, &m0, &changeDay);
    int iy = 0;
    int im = 0;
    int id = 0;
    double fd = 0.0;
    eraJd2cal(m0, changeDay - 1.0, &iy, &im, &id, &fd);  // the day that ends in the leap second
    for (const auto &t : times) {
      const int y = t.dayAfter ? leap.year : iy;
      const int mo = t.dayAfter ? leap.month : im;
      const int d = t.dayAfter ? 1 : id;
      const std::string text = formA(y, mo, d, t.h, t.mi, t.s, t.micro);
      SCOPED_TRACE(text);
      const double erfaSeconds = erfaTaiSeconds(y, mo, d, t.h, t.mi, t.s + t.micro * 1e-6);

      TaiSeconds ours = 0.0;
      ASSERT_EQ(QTK_TD_UTCtoTAI(text.c_str(), &ours), TIME_OK);
      EXPECT_NEAR(ours, erfaSeconds, 1e-6);

      char back[28];
      ASSERT_EQ(QTK_TD_TAItoUTC(ours, back), TIME_OK);
      EXPECT_EQ(std::string(back), text);
      ASSERT_EQ(QTK_TD_TAItoUTC(erfaSeconds, back), TIME_OK);
      EXPECT_EQ(std::string(back), erfaUtcText(erfaSeconds));
      ++compared;
    }
  }
  EXPECT_EQ(compared, 27 * 10);
}

TEST(ErfaConv, SecondSixtyIsRefusedByBothOnDaysWithoutALeapSecond) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  const struct {
    int year;
    int month;
    int day;
  } days[] = {{1973, 6, 30}, {1998, 6, 30}, {2016, 6, 30}, {2016, 12, 30}, {2020, 12, 31}};
  for (const auto &d : days) {
    const std::string text = formA(d.year, d.month, d.day, 23, 59, 60, 500000);
    SCOPED_TRACE(text);
    double u1 = 0.0;
    double u2 = 0.0;
    // ERFA's status 2: the time lies after the end of that day.
    EXPECT_EQ(eraDtf2d("UTC", d.year, d.month, d.day, 23, 59, 60.5, &u1, &u2), 2);
    TaiSeconds ours = -1.0;
    EXPECT_EQ(QTK_TD_UTCtoTAI(text.c_str(), &ours), TIME_FAILED);
    EXPECT_EQ(ours, -1.0);
  }
}

}  // namespace
