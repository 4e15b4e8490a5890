// The run's leap-second table (runLeapSecondTable, runTaiToUtc, runUtcToTai): the file read
// once per run, the routines' answers, and the routines themselves still following an edit.
// Each case runs in a child process of its own, since the run's table is kept for the life
// of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "finder.h"
#include "kova_test_support.h"
#include "leap_second_table.h"
#include "qtk_time.h"

namespace {

namespace fs = std::filesystem;

// TAI-UTC `seconds` from 1999-01-01 (JD 2451179.5) on, after 27 s from 1992-07-01.
std::string tableWith(double seconds) {
  char last[160];
  std::snprintf(last, sizeof last,
                " 1999 JAN  1 =JD 2451179.5  TAI-UTC= %.1f       S + (MJD - 41317.) X 0.0      "
                "S OBSERVED\n",
                seconds);
  return std::string("test table\n") +
         " 1992 JUL  1 =JD 2448804.5  TAI-UTC=  27.0       S + (MJD - 41317.) X 0.0      S "
         "OBSERVED\n" +
         last;
}

// 2005-01-01T00:00:00 UTC while TAI-UTC is 32 s.
constexpr double kInstant = 4383.0 * 86400.0 + 5.0;
constexpr const char *kText = "2005-01-01T00:00:00.000000Z";

// "status text" of runTaiToUtc and of QTK_TD_TAItoUTC for the instant, then "status value"
// of runUtcToTai and of QTK_TD_UTCtoTAI for kText.
std::string conversions() {
  char run[64] = {};
  char routine[64] = {};
  const int runStatus = runTaiToUtc(kInstant, run);
  const int routineStatus = QTK_TD_TAItoUTC(kInstant, routine);
  double runTai = -1.0;
  double routineTai = -1.0;
  const int runBack = runUtcToTai(kText, &runTai);
  const int routineBack = QTK_TD_UTCtoTAI(kText, &routineTai);
  char line[256];
  std::snprintf(line, sizeof line, "run %d %s | routine %d %s | run %d %.1f | routine %d %.1f\n",
                runStatus, runStatus == TIME_OK ? run : "-", routineStatus,
                routineStatus == TIME_OK ? routine : "-", runBack, runTai, routineBack, routineTai);
  return line;
}

TEST(RunLeapSecondTable, IsReadOnceAndAnEditIsSeenByTheNextRunWhileTheRoutinesFollowItAtOnce) {
  const kovatest::TempDir dir("kova-run-leap");
  const std::string path = (dir / "leapsec.dat").string();
  kovatest::writeFile(path, tableWith(32.0));
  const kovatest::ChildRun during = kovatest::runInChild([&] {
    setenv("NDCFILES", dir.path().c_str(), 1);
    std::fputs(conversions().c_str(), stdout);
    const kova::LeapSecondTable *first = runLeapSecondTable();
    kovatest::writeFile(path, tableWith(33.0));  // one second more from 1999 on
    std::fputs(conversions().c_str(), stdout);
    std::remove(path.c_str());
    std::fputs(conversions().c_str(), stdout);
    std::fputs(first != nullptr && runLeapSecondTable() == first ? "same table\n" : "another\n",
               stdout);
  });
  EXPECT_EQ(during.exitStatus, 0);
  const std::string fail = std::to_string(TIME_FAILED);
  EXPECT_EQ(during.out,
            "run 0 2005-01-01T00:00:00.000000Z | routine 0 2005-01-01T00:00:00.000000Z"
            " | run 0 378691205.0 | routine 0 378691205.0\n"
            "run 0 2005-01-01T00:00:00.000000Z | routine 0 2004-12-31T23:59:59.000000Z"
            " | run 0 378691205.0 | routine 0 378691206.0\n"
            "run 0 2005-01-01T00:00:00.000000Z | routine " +
                fail + " - | run 0 378691205.0 | routine " + fail +
                " -1.0\n"
                "same table\n");

  // The next run reads the edited file.
  kovatest::writeFile(path, tableWith(33.0));
  const kovatest::ChildRun next = kovatest::runInChild([&] {
    setenv("NDCFILES", dir.path().c_str(), 1);
    std::fputs(conversions().c_str(), stdout);
  });
  EXPECT_EQ(next.out,
            "run 0 2004-12-31T23:59:59.000000Z | routine 0 2004-12-31T23:59:59.000000Z"
            " | run 0 378691206.0 | routine 0 378691206.0\n");
}

// Without a usable table the run's conversions fail as the routines do (the programs then
// print the start date's message, as they always have).
TEST(RunLeapSecondTable, WithoutAUsableTableEveryConversionFailsAsTheRoutinesDo) {
  const kovatest::TempDir dir("kova-run-leap");
  fs::create_directories(dir / "not-a-table");
  kovatest::writeFile(dir / "not-a-table" / "leapsec.dat", "header only\n");
  fs::create_directories(dir / "directory" / "leapsec.dat");
  const std::string fail = std::to_string(TIME_FAILED);
  const std::string failed = "run " + fail + " - | routine " + fail + " - | run " + fail +
                             " -1.0 | routine " + fail + " -1.0\n";
  struct Case {
    const char *what;
    bool set;
    std::string ndcfiles;
  };
  const Case cases[] = {
      {"NDCFILES unset", false, ""},
      {"NDCFILES empty", true, ""},
      {"no leapsec.dat", true, dir.path().string()},
      {"a table without entries", true, (dir / "not-a-table").string()},
      {"a directory in its place", true, (dir / "directory").string()},
  };
  for (const Case &c : cases) {
    const kovatest::ChildRun child = kovatest::runInChild([&] {
      if (c.set) {
        setenv("NDCFILES", c.ndcfiles.c_str(), 1);
      } else {
        unsetenv("NDCFILES");
      }
      std::fputs(conversions().c_str(), stdout);
      std::fputs(runLeapSecondTable() == nullptr ? "no table\n" : "a table\n", stdout);
    });
    EXPECT_EQ(child.out, failed + (c.set ? "a table\n" : "no table\n")) << c.what;
  }
}

}  // namespace
