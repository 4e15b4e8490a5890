// planner_test_support.h: running the programs in scratch directories with chosen data sets
// and environments, for the planner's end-to-end tests.
#ifndef KOVA_TESTS_PLANNER_TEST_SUPPORT_H
#define KOVA_TESTS_PLANNER_TEST_SUPPORT_H

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plannertest {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitStatus;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Environment changes for one run: a value sets the variable, nullopt unsets it. NDCFILES
// and SOURCE_DATE_EPOCH are always unset unless given here.
using Env = std::map<std::string, std::optional<std::string>>;

// Runs exe with args in cwd; standard output and error are captured in files there.
ProgramRun run(const fs::path &cwd, const std::string &exe, const std::vector<std::string> &args,
        const Env &env = {});

// A fresh, empty scratch directory of that name, within this process's own scratch area.
fs::path scratch(const std::string &name);

std::string readFile(const fs::path &path);
void writeFile(const fs::path &path, const std::string &text);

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

}  // namespace plannertest

#endif  // KOVA_TESTS_PLANNER_TEST_SUPPORT_H
