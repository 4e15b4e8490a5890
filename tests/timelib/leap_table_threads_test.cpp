// Many threads converting through one kova::LeapSecondTable at once get exactly what one
// thread gets: the table holds no state that a conversion changes. Run under
// ThreadSanitizer by the tsan preset (label "threads").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "leap_second_table.h"
#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova::LeapSecondTable;

constexpr int kThreads = 8;

// TAI seconds of 1961-01-01 to 2030-12-31, every 2.3 days and a few odd seconds, and the
// seconds around a few leap seconds of the shipped table in quarter seconds.
std::vector<double> instants(const LeapSecondTable &table) {
  std::vector<double> v;
  for (double tai = -1009843200.0; tai <= 1199145600.0; tai += 2.3 * 86400.0 + 3.141593) {
    v.push_back(tai);
  }
  for (const char *leap : {"1972-06-30T23:59:60Z", "1998-12-31T23:59:60Z", "2005-12-31T23:59:60Z",
                           "2016-12-31T23:59:60Z"}) {
    TaiSeconds t = 0.0;
    EXPECT_EQ(table.utcToTai(leap, &t), TIME_OK) << leap;
    for (int k = -8; k <= 8; ++k) v.push_back(t + 0.25 * k);
  }
  return v;
}

// Everything one instant gives through the table, compared as bytes.
struct Answer {
  int textStatus;
  char text[28];
  int pairStatus;
  double pair[2];
  int backStatus;
  double back;
  int taiJdStatus;
  double taiJd[2];
};

Answer convert(const LeapSecondTable &table, double tai) {
  Answer a;
  std::memset(&a, 0, sizeof a);
  a.textStatus = table.taiToUtc(tai, a.text);
  a.pairStatus = table.taiToUtcJd(tai, a.pair);
  a.backStatus = table.utcToTai(a.text, &a.back);
  a.taiJdStatus = table.utcJdToTaiJd(a.pair, a.pairStatus == TIME_IN_LEAP_SECOND, a.taiJd);
  return a;
}

std::vector<Answer> convertAll(const LeapSecondTable &table, const std::vector<double> &at) {
  std::vector<Answer> out;
  out.reserve(at.size());
  for (double tai : at) out.push_back(convert(table, tai));
  return out;
}

TEST(LeapSecondTableThreads, EightThreadsOnOneTableGetWhatOneThreadGets) {
  const std::shared_ptr<const LeapSecondTable> table =
      LeapSecondTable::load(kova_test::shippedDataDir() + "/leapsec.dat");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->status(), TIME_OK);
  const std::vector<double> at = instants(*table);
  const std::vector<Answer> alone = convertAll(*table, at);
  int leapSeconds = 0;
  for (const Answer &a : alone) {
    ASSERT_EQ(a.textStatus, TIME_OK);
    ASSERT_EQ(a.backStatus, TIME_OK);
    if (a.pairStatus == TIME_IN_LEAP_SECOND) ++leapSeconds;
  }
  EXPECT_GT(leapSeconds, 0);

  std::vector<std::vector<Answer>> together(kThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      // Each thread starts at a different place, so that they meet on different entries.
      std::vector<double> rotated(at.begin() + k * at.size() / kThreads, at.end());
      rotated.insert(rotated.end(), at.begin(), at.begin() + k * at.size() / kThreads);
      std::vector<Answer> mine = convertAll(*table, rotated);
      std::rotate(mine.begin(), mine.end() - k * at.size() / kThreads, mine.end());
      together[k] = std::move(mine);
    });
  }
  for (std::thread &t : threads) t.join();

  for (int k = 0; k < kThreads; ++k) {
    ASSERT_EQ(together[k].size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      ASSERT_EQ(std::memcmp(&together[k][i], &alone[i], sizeof(Answer)), 0)
          << "thread " << k << ", instant " << at[i];
    }
  }
}

}  // namespace
