// The runs of cases.txt against their recorded outputs: both programs and every format of
// overflights, byte for byte (standard output, standard error, exit status, and the map),
// with only the source line numbers inside messages and the scratch paths masked.
//
// KOVA_REGRESSION_RECORD=1 in the environment writes the outputs into expected/ instead of
// comparing them; that is how the expected files were made, before the search became a
// library, and it is never needed to run the test. KOVA_REGRESSION_PROGRAMS=<build dir>
// runs that build's programs instead of this build's (to record a new case with the
// programs as they were).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kova_test_support.h"

namespace {

using namespace kovatest;

// Replays each case as a real process and checks what it leaves behind. readCases turns the text
// table into Case values, dataSet maps a case's set name to a directory of input files, and the
// test builds the environment, working directory and arguments from both before starting the
// program. The results then pass through expectFile, which either compares or writes, so recording
// and checking share one path. Set directories are shared between cases, while each case has its
// own work directory.
const fs::path kHere = KOVA_REGRESSION_DIR;
const fs::path kShipped = KOVA_DATA_BUILD_DIR;
const fs::path kSource = KOVA_SOURCE_DIR;

struct Case {
  std::string name, program, dataSet, ndc;
  std::vector<std::string> args;
};

// Strips spaces only, so tabs stay. For "  a b ", a is 2 and b is 4, and substr(2, 3) gives "a b";
// a text of spaces alone gives "".
std::string trim(const std::string &s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<Case> readCases() {
  std::ifstream in(kHere / "cases.txt");
  std::vector<Case> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string f; std::getline(parts, f, '|');) fields.push_back(trim(f));
    // std::getline yields no field after a final '|', so a case without arguments that ends in '|'
    // splits into four; the empty fifth stands for no arguments.
    if (fields.size() == 4) fields.emplace_back();
    if (fields.size() != 5) {
      ADD_FAILURE() << "bad line in cases.txt: " << line;
      continue;
    }
    cases.push_back({fields[0], fields[1], fields[2], fields[3], words(fields[4])});
  }
  return cases;
}

void copyInto(const fs::path &dir, const fs::path &from, const char *name) {
  fs::copy_file(from / name, dir / name, fs::copy_options::overwrite_existing);
}

// A data set of cases.txt, made once per test process.
fs::path dataSet(const std::string &set) {
  if (set == "shipped") return kShipped;
  const fs::path dir = scratchRoot() / ("data-" + set);
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  const fs::path cli = kSource / "tests/cli/fixtures";
  const fs::path planner = kSource / "tests/apps/fixtures";
  auto shippedExcept = [&](const char *missing) {
    for (const char *f : {"long.dat", "pred_fit.dat", "spa_model_params.dat", "leapsec.dat"}) {
      if (std::string(f) != missing) copyInto(dir, kShipped, f);
    }
  };
  auto fixture = [&](const fs::path &from) {
    copyInto(dir, from, "long.dat");
    copyInto(dir, from, "pred_fit.dat");
    copyInto(dir, kSource / "data", "spa_model_params.dat");
    copyInto(dir, kSource / "data", "leapsec.dat");
  };
  if (set == "nothing" || set == "covered") {
    fixture(cli / set);
  } else if (set == "leap_second") {
    fixture(planner / set);
  } else if (set == "faulty_params") {
    shippedExcept("spa_model_params.dat");
    copyInto(dir, planner / set, "spa_model_params.dat");
  } else if (set == "no_params") {
    shippedExcept("spa_model_params.dat");
  } else if (set == "no_long") {
    shippedExcept("long.dat");
  } else if (set == "no_pred_fit") {
    shippedExcept("pred_fit.dat");
  } else if (set == "no_leapsec") {
    shippedExcept("leapsec.dat");
  } else if (set == "broken_long") {
    fixture(cli / "covered");
    writeFile(dir / "long.dat",
              "          158          -95       0.0000\n"
              "          159         53x4     -23.3225\n");
  } else if (set == "empty_long") {
    shippedExcept("long.dat");
    writeFile(dir / "long.dat", "");
  } else if (set == "broken_pred_fit") {
    fixture(cli / "covered");
    writeFile(dir / "pred_fit.dat", "79000\n5543.3398\n");
  } else {
    ADD_FAILURE() << "unknown data set " << set;
  }
  return dir;
}

// A missing expected file ends only this function, so the case's other outputs are still compared.
void expectFile(const fs::path &expected, const std::string &actual, bool record) {
  if (record) {
    writeFile(expected, actual);
    return;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected;
  EXPECT_EQ(actual, readFile(expected)) << expected;
}

TEST(Regression, EveryRunGivesItsRecordedOutput) {
  const char *recordFlag = std::getenv("KOVA_REGRESSION_RECORD");
  const bool record = recordFlag != nullptr && std::string(recordFlag) == "1";
  const char *programsDir = std::getenv("KOVA_REGRESSION_PROGRAMS");
  const std::string programs = programsDir != nullptr ? programsDir : "";
  const std::vector<Case> cases = readCases();
  ASSERT_FALSE(cases.empty());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dataSet(c.dataSet);
    const fs::path work = scratch("run-" + c.name);
    const fs::path map = work / "map.svg";
    Env env;
    if (c.ndc == "data") env["NDCFILES"] = data.string();
    if (c.ndc == "empty") env["NDCFILES"] = "";
    std::string exe;
    fs::path cwd = data;
    if (c.program == "finder") {
      exe = programs.empty() ? KOVA_FINDER_EXE : programs + "/finder/locatePasses";
    } else if (c.program == "band") {
      exe = programs.empty() ? KOVA_BAND_EXE : programs + "/band/locateBandPasses";
    } else {
      // The program's place in a build tree: apps/overflights, or planner/ in older trees.
      exe = programs.empty() ? KOVA_OVERFLIGHTS_EXE : programs + "/apps/overflights/overflights";
      if (!programs.empty() && !fs::exists(exe)) exe = programs + "/planner/overflights";
      cwd = work;
      env["SOURCE_DATE_EPOCH"] = "1700000000";
    }
    std::vector<std::string> args = c.args;
    bool withMap = false;
    for (std::string &a : args) {
      if (a == "@DATA") a = data.string();
      if (a == "@ABSENT") a = (work / "absent").string();
      if (a == "@MAP") {
        a = map.string();
        withMap = true;
      }
    }
    const ProgramRun run = kovatest::run(cwd, exe, args, env);
    const fs::path base = kHere / "expected" / c.name;
    auto masked = [&](const std::string &text) {
      return replaceAll(replaceAll(maskLineNumbers(text), data.string(), "@DATA"), work.string(),
                        "@WORK");
    };
    expectFile(base.string() + ".status", std::to_string(run.exitStatus) + "\n", record);
    expectFile(base.string() + ".out", masked(run.out), record);
    expectFile(base.string() + ".err", masked(run.err), record);
    if (withMap) expectFile(base.string() + ".svg", readFile(map), record);
  }
}

}  // namespace
