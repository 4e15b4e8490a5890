// planner_test_support.h: running the programs in scratch directories with chosen data sets
// and environments, for the planner's end-to-end tests.
#ifndef KOVA_TESTS_PLANNER_TEST_SUPPORT_H
#define KOVA_TESTS_PLANNER_TEST_SUPPORT_H

#include <filesystem>
#include <string>
#include <vector>

#include "kova_test_support.h"

namespace plannertest {

namespace fs = std::filesystem;

// The process runner, scratch directories, files and masking of every suite.
using kovatest::Env;
using kovatest::maskLineNumbers;
using kovatest::ProgramRun;
using kovatest::readFile;
using kovatest::run;
using kovatest::scratch;
using kovatest::writeFile;

// A data directory: "shipped" is the build's data directory itself; the others are made in
// the scratch area from tests/planner/fixtures/<set>, with the shipped parameter file and
// leap-second table (or, for "faulty_params", the shipped prediction data with the
// fixture's faulty parameter file; for "no_long_dat", the shipped data without long.dat).
fs::path dataSet(const std::string &set);

// One query, as the finder's nine arguments and as overflights' options (with --data when
// data is not empty).
struct Query {
  std::string start, stop;  // YYYY-MM-DD
  std::string lat, lon, radius;
  bool band = false;
};
std::vector<std::string> finderArgs(const Query &q);
std::vector<std::string> overflightsArgs(const Query &q, const fs::path &data,
                                         const std::vector<std::string> &more = {});

// The finder (or band program, for a band query) run in the data directory, NDCFILES
// naming it: the reference the planner's output is checked against.
ProgramRun finderRun(const Query &q, const fs::path &data);

// Standard error without overflights' warnings of a range reaching past the prediction
// table's last orbit or the mission's ("overflights: warning: the range reaches past ..."
// lines), for the checks of everything else it says.
std::string withoutRangeWarnings(const std::string &err);

}  // namespace plannertest

#endif  // KOVA_TESTS_PLANNER_TEST_SUPPORT_H
