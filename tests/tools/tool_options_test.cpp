// The tools' command lines: one convention for both (getopt_long), as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_test_support.h"

namespace {

using namespace tooltest;

// Runs both tools through the shell with one command line per table row and checks the exit
// status, the start of each output stream and that the working directory stays empty. Help and
// version requests answer on standard output with status 0; bad usage answers on standard error
// with status 2. A new option or message needs only a new row, as the loop treats all rows alike.
const std::string kLeapsecTool = KOVA_LEAPSEC_TOOL;
const std::string kPredictionTool = KOVA_PREDICTION_TOOL;
const std::string kVersion = KOVA_VERSION;

struct Row {
  // Points at one of the constants above, which outlive the table.
  const std::string *tool;
  std::vector<std::string> args;
  // 0 or 2 in this table.
  int exitStatus;
  std::string out;  // standard output begins with this ("" : is empty)
  std::string err;  // standard error begins with this ("" : is empty)
};

TEST(ToolOptions, HelpVersionAndBadUsageFollowOneConvention) {
  const std::string tryLeap = "\nTry 'leapsecFromList --help' for more information.\n";
  const std::string tryPred = "\nTry 'makePredictionData --help' for more information.\n";
  const Row rows[] = {
      {&kLeapsecTool, {"--help"}, 0, "Usage: leapsecFromList [-o FILE] [-b BASE] [LIST]\n", ""},
      {&kLeapsecTool, {"-h"}, 0, "Usage: leapsecFromList", ""},
      {&kLeapsecTool, {"--version"}, 0, "leapsecFromList (KOVA) " + kVersion + "\n", ""},
      {&kLeapsecTool, {"--x"}, 2, "", "leapsecFromList: unrecognized option '--x'" + tryLeap},
      {&kLeapsecTool, {"-x"}, 2, "", "leapsecFromList: invalid option -- 'x'" + tryLeap},
      {&kLeapsecTool, {"-o"}, 2, "", "leapsecFromList: option '-o' requires an argument" + tryLeap},
      {&kLeapsecTool,
       {"--output"},
       2,
       "",
       "leapsecFromList: option '--output' requires an argument" + tryLeap},
      {&kLeapsecTool,
       {"--base"},
       2,
       "",
       "leapsecFromList: option '--base' requires an argument" + tryLeap},
      {&kLeapsecTool,
       {"--version=1"},
       2,
       "",
       "leapsecFromList: unrecognized option '--version=1'" + tryLeap},
      {&kLeapsecTool,
       {"--output", ""},
       2,
       "",
       "leapsecFromList: option '--output' needs a file name, not an empty text" + tryLeap},
      {&kLeapsecTool,
       {"a.list", "b.list"},
       2,
       "",
       "leapsecFromList: one list at most: 'b.list' is one too many" + tryLeap},
      {&kPredictionTool,
       {"--help"},
       0,
       "Usage: makePredictionData [--last-orbit N] [--output-dir DIR]\n",
       ""},
      {&kPredictionTool, {"--version"}, 0, "makePredictionData (KOVA) " + kVersion + "\n", ""},
      {&kPredictionTool, {"--x"}, 2, "", "makePredictionData: unrecognized option '--x'" + tryPred},
      {&kPredictionTool, {"-o"}, 2, "", "makePredictionData: invalid option -- 'o'" + tryPred},
      {&kPredictionTool,
       {"--last-orbit"},
       2,
       "",
       "makePredictionData: option '--last-orbit' requires an argument" + tryPred},
      {&kPredictionTool,
       {"--output-dir"},
       2,
       "",
       "makePredictionData: option '--output-dir' requires an argument" + tryPred},
      {&kPredictionTool,
       {"--output-dir", ""},
       2,
       "",
       "makePredictionData: --output-dir: the directory's name is an empty text" + tryPred},
      {&kPredictionTool,
       {"--output-dir="},
       2,
       "",
       "makePredictionData: --output-dir: the directory's name is an empty text" + tryPred},
      {&kPredictionTool,
       {"--last-orbit", "21499"},
       2,
       "",
       "makePredictionData: --last-orbit: '21499' is not a whole number from 21500 to 100000" +
           tryPred},
      {&kPredictionTool,
       {"--last-orbit=9e4"},
       2,
       "",
       "makePredictionData: --last-orbit: '9e4' is not a whole number"},
      {&kPredictionTool, {"extra"}, 2, "", "makePredictionData: unexpected argument 'extra'"},
  };
  for (const Row &row : rows) {
    Scratch dir;
    const std::string line = commandLine(*row.tool, row.args);
    const ToolResult run = runShell(dir, line);
    EXPECT_EQ(run.exitStatus, row.exitStatus) << line << "\n" << run.err;
    if (row.out.empty()) {
      EXPECT_EQ(run.out, "") << line;
    } else {
      EXPECT_EQ(run.out.substr(0, row.out.size()), row.out) << line;
    }
    if (row.err.empty()) {
      EXPECT_EQ(run.err, "") << line;
    } else {
      EXPECT_EQ(run.err.substr(0, row.err.size()), row.err) << line;
    }
    EXPECT_TRUE(dir.entries().empty()) << line << ": bad usage wrote a file";
  }
}

}  // namespace
