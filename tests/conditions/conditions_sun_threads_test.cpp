// One sun ephemeris shared by many threads (the tsan preset runs this): each node made once,
// whichever thread asks first, and every thread given what one thread alone is given.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "kova_conditions.h"

namespace {

TaiSeconds tai(const kova::LeapSecondTable &leaps, const char *utc) {
  TaiSeconds t = 0.0;
  EXPECT_EQ(leaps.utcToTai(utc, &t), TIME_OK) << utc;
  return t;
}

}  // namespace

// One ephemeris serves many threads at once: each node is made once, whichever thread asks
// first, and every thread gets the same values as one thread alone.
TEST(ConditionsSun, OneEphemerisServesManyThreads) {
  const auto leaps = kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
  const kova::TaiWindow window{tai(*leaps, "2010-01-01T00:00:00Z"),
                               tai(*leaps, "2011-01-01T00:00:00Z")};
  kova::SunSite site;
  ASSERT_TRUE(kova::sunSite(-12.0, 130.0, &site));
  std::vector<double> alone;
  {
    const kova::SunEphemeris ephemeris(window);
    for (double t = window.start; t < window.end; t += 7919.0) {
      alone.push_back(ephemeris.elevationDeg(site, t, *leaps));
    }
  }
  const kova::SunEphemeris shared(window);
  std::vector<std::vector<double>> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < seen.size(); ++k) {
    threads.emplace_back([&, k] {
      for (double t = window.start; t < window.end; t += 7919.0) {
        seen[k].push_back(shared.elevationDeg(site, t, *leaps));
      }
    });
  }
  for (std::thread &t : threads) t.join();
  for (const std::vector<double> &values : seen) EXPECT_EQ(values, alone);
}
