// A run asked to stop ends promptly: a region query given a deadline of 50 ms returns
// Failure::kStopped long before the whole run would end, on one thread and on several, and
// the points before the stop were handed over in order. Labelled threads (the tsan preset).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "plan.h"
#include "search_data.h"

namespace {

using Clock = std::chrono::steady_clock;

kova::PlanRequest wholeMissionRegion(int threads) {
  kova::PlanRequest r;
  r.start = date::year(1997) / 12 / 7;
  r.stop = date::year(2015) / 12 / 31;
  r.radius = 800;
  r.region = kova::RegionBounds{-30, -180, 30, 180};
  r.cellDeg = 0.5;  // 86,400 cells of the whole mission: minutes of work
  r.threads = threads;
  return r;
}

TEST(PlanStop, ARegionRunGivenADeadlineOf50msEndsStoppedWithinABoundedTime) {
  const auto search = kova::Search::open({searchtest::dataSet("shipped").string(), ""});
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    kova::RunControl control;
    const Clock::time_point begun = Clock::now();
    control.stop = kova::StopToken(begun + std::chrono::milliseconds(50));
    std::int64_t handed = 0;
    std::int64_t expected = 0;
    bool inOrder = true;
    const kova::PlanResult result =
        kova::runPlan(*search, wholeMissionRegion(threads), control, [&](const kova::PlanPoint &p) {
          inOrder = inOrder && p.index == expected;
          ++expected;
          ++handed;
        });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun);
    EXPECT_EQ(result.failure, kova::Failure::kStopped);
    EXPECT_EQ(result.failureText, "the run was stopped before its end");
    EXPECT_TRUE(inOrder);
    EXPECT_LT(handed, result.total);
    // Generous: the whole run takes minutes; a stopped one ends within one point's search
    // (milliseconds) of the deadline, however loaded the machine.
    EXPECT_LT(took.count(), 10000) << took.count() << " ms";
  }
}

// A flag set from another thread stops a run the same way, and the search object serves
// the next run as before.
TEST(PlanStop, AFlagSetFromAnotherThreadStopsTheRun) {
  const auto search = kova::Search::open({searchtest::dataSet("shipped").string(), ""});
  std::atomic<bool> flag{false};
  kova::RunControl control;
  control.stop = kova::StopToken(&flag);
  std::thread setter([&flag] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    flag = true;
  });
  const kova::PlanResult stopped = kova::runPlan(*search, wholeMissionRegion(2), control);
  setter.join();
  EXPECT_EQ(stopped.failure, kova::Failure::kStopped);

  kova::PlanRequest small = wholeMissionRegion(2);
  small.stop = date::year(1997) / 12 / 20;
  small.region = kova::RegionBounds{20, -90, 22, -88};
  small.cellDeg = 1;
  const kova::PlanResult after = kova::runPlan(*search, small, {});
  ASSERT_TRUE(after.ok()) << after.failureText;
  EXPECT_EQ(after.points.size(), 4u);
}

}  // namespace
