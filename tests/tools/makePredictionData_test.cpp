// makePredictionData: both files written together, or neither changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tool_test_support.h"

namespace {

using namespace tooltest;

const std::string kTool = KOVA_PREDICTION_TOOL;
const fs::path kBuildData = KOVA_DATA_BUILD_DIR;

TEST(MakePredictionData, WritesTheBuildsDataAndReplacesAnOldPair) {
  Scratch dir;
  writeFile(dir / "long.dat", "old table\n");
  writeFile(dir / "pred_fit.dat", "old fit\n");
  const ToolResult run = runShell(dir, commandLine(kTool, {"--output-dir", dir.path().string()}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(dir / "long.dat"), readFile(kBuildData / "long.dat"));
  EXPECT_EQ(readFile(dir / "pred_fit.dat"), readFile(kBuildData / "pred_fit.dat"));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"long.dat", "pred_fit.dat"}));
}

TEST(MakePredictionData, LinksAreFollowedAndStreamsWrittenDirectly) {
  Scratch dir;
  fs::create_directory(dir / "tables");
  writeFile(dir / "tables" / "long-2011.dat", "old table\n");
  fs::create_symlink("tables/long-2011.dat", dir / "long.dat");
  fs::create_symlink("/dev/null", dir / "pred_fit.dat");
  const ToolResult run = runShell(dir, commandLine(kTool, {"--output-dir", dir.path().string()}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_symlink(dir / "long.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "pred_fit.dat"));
  EXPECT_EQ(readFile(dir / "tables" / "long-2011.dat"), readFile(kBuildData / "long.dat"));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"long.dat", "pred_fit.dat", "tables"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "tables"), fs::directory_iterator()), 1);
}

TEST(MakePredictionData, AFailedWriteLeavesBothOldFilesByteForByte) {
  struct Row {
    const char *what;
    std::string prefix;   // shell commands before the run
    const char *blocked;  // a file made a directory or FIFO first ("" : none)
    bool fifo;
    const char *complaint;
  };
  // A file size limit of 64 blocks (32 or 64 KiB, by the shell's block size) stops
  // long.dat, some 3 MB, part way: the disk-full case as root can meet it. SIGXFSZ
  // ignored turns it into EFBIG.
  const Row rows[] = {
      {"long.dat cut short", "trap '' XFSZ; ulimit -f 64; ", "", false, "cannot write"},
      {"pred_fit.dat is a directory", "", "pred_fit.dat", false, "is a directory"},
      {"long.dat is a FIFO no one reads", "", "long.dat", true,
       "is a FIFO that no process is reading; no file was changed"},
  };
  for (const Row &row : rows) {
    Scratch dir;
    std::vector<std::string> before;
    for (const char *name : {"long.dat", "pred_fit.dat"}) {
      if (std::string(name) == row.blocked) {
        if (row.fifo) {
          ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
        } else {
          fs::create_directory(dir / name);
        }
      } else {
        writeFile(dir / name, std::string("old ") + name + "\n");
      }
    }
    before = dir.entries();
    const ToolResult run = runShell(
        dir, row.prefix + "exec " + commandLine(kTool, {"--output-dir", dir.path().string()}));
    EXPECT_EQ(run.exitStatus, 1) << row.what << ": " << run.err;
    EXPECT_NE(run.err.find("makePredictionData: cannot write the prediction data: "),
              std::string::npos)
        << row.what << ": " << run.err;
    EXPECT_NE(run.err.find(row.complaint), std::string::npos) << row.what << ": " << run.err;
    for (const char *name : {"long.dat", "pred_fit.dat"}) {
      if (std::string(name) != row.blocked) {
        EXPECT_EQ(readFile(dir / name), std::string("old ") + name + "\n") << row.what;
      }
    }
    EXPECT_EQ(dir.entries(), before) << row.what;  // no temporary left
  }
}

TEST(MakePredictionData, RunsAtOnceWithDifferentTablesLeaveAMatchingPair) {
  Scratch dir;
  // Ten runs at once, half writing orbits to 80000 and half to 100000: whichever finishes
  // last, long.dat must end at the orbit with which pred_fit.dat begins.
  std::string script;
  for (int k = 0; k < 10; ++k) {
    script += commandLine(kTool, {"--last-orbit", k % 2 == 0 ? "80000" : "100000", "--output-dir",
                                  dir.path().string()}) +
              " || echo failed >>" + quoted((dir / "failures").string()) + " & ";
  }
  script += "wait";
  const ToolResult run = runShell(dir, script, 120);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir / "failures")) << run.err;
  const std::string table = readFile(dir / "long.dat");
  const std::string fit = readFile(dir / "pred_fit.dat");
  ASSERT_GT(table.size(), 40u);
  const std::string lastRow = table.substr(table.rfind('\n', table.size() - 2) + 1);
  const std::string fitOrbit = fit.substr(0, fit.find('\n'));
  EXPECT_EQ(std::stoi(lastRow.substr(0, 13)), std::stoi(fitOrbit)) << lastRow << " / " << fitOrbit;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"long.dat", "pred_fit.dat"}));
}

}  // namespace
