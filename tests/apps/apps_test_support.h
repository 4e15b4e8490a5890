// apps_test_support.h: running the programs in scratch directories with chosen data sets
// and environments, for the command line's end-to-end tests.
#ifndef KOVA_TESTS_APPS_TEST_SUPPORT_H
#define KOVA_TESTS_APPS_TEST_SUPPORT_H

#include <filesystem>
#include <string>
#include <vector>

#include "kova_test_args.h"
#include "kova_test_support.h"

namespace appstest {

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
// the scratch area from tests/apps/fixtures/<set>, with the shipped parameter file and
// leap-second table (or, for "faulty_params", the shipped prediction data with the
// fixture's faulty parameter file; for "no_long_dat", the shipped data without long.dat).
fs::path dataSet(const std::string &set);

// One query, as the finder's nine arguments and as overflights' options (tests/support).
using kovatest::finderArgs;
using kovatest::overflightsArgs;
using kovatest::Query;

// The finder (or band program, for a band query) run in the data directory, NDCFILES
// naming it: the reference the planner's output is checked against.
ProgramRun finderRun(const Query &q, const fs::path &data);

// Standard error without overflights' warnings of a range reaching past the prediction
// table's last orbit or the mission's ("overflights: warning: the range reaches past ..."
// lines), for the checks of everything else it says.
std::string withoutRangeWarnings(const std::string &err);

}  // namespace appstest

#endif  // KOVA_TESTS_APPS_TEST_SUPPORT_H
