// The window, the conditions and their refusals through the real program (overflights):
// every list holds the crossings of [start 00:00 UTC, stop + 1 day 00:00 UTC), each
// condition keeps exactly the rows of the unconditioned list that meet it, and a bad value
// names its option, the value and what was expected, with exit status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kova_test_support.h"

namespace {

namespace fs = std::filesystem;
using kovatest::ProgramRun;
using kovatest::run;
using kovatest::scratch;

const std::string kExe = KOVA_OVERFLIGHTS_EXE;
const std::string kData = KOVA_DATA_BUILD_DIR;

std::vector<std::vector<std::string>> csvRows(const std::string &text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream fs(line);
    std::string f;
    while (std::getline(fs, f, ',')) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

ProgramRun csvRun(const std::vector<std::string> &extra) {
  std::vector<std::string> args = {"--data", kData, "--format", "csv"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run(scratch("conditions-cli"), kExe, args);
}

TEST(ConditionsCli, ListsHoldExactlyTheCrossingsOfTheDatesWindow) {
  struct Row {
    std::vector<std::string> args;
    std::string first, last;  // the window's dates
  };
  const Row rows[] = {
      {{"--start", "2011-11-20", "--stop", "2011-11-20", "--lat", "30.5", "--lon", "-80.5",
        "--radius", "800"},
       "2011-11-20",
       "2011-11-20"},
      {{"--start", "2011-11-29", "--stop", "2011-11-30", "--lat", "22.5", "--lon", "-87.5",
        "--radius", "800"},
       "2011-11-29",
       "2011-11-30"},
  };
  for (const Row &row : rows) {
    const ProgramRun r = csvRun(row.args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto rows2 = csvRows(r.out);
    ASSERT_GT(rows2.size(), 1u);
    EXPECT_EQ(rows2[0].back(), "sun_elevation_deg");
    for (std::size_t i = 1; i < rows2.size(); ++i) {
      const std::string day = rows2[i].at(4).substr(0, 10);
      EXPECT_GE(day, row.first) << rows2[i].at(4);
      EXPECT_LE(day, row.last) << rows2[i].at(4);
    }
    // The text report is the finder's: it keeps the passes outside the window.
    std::vector<std::string> text = row.args;
    text.insert(text.end(), {"--data", kData});
    const ProgramRun report = run(scratch("conditions-cli"), kExe, text);
    ASSERT_EQ(report.exitStatus, 0);
    EXPECT_TRUE(report.out.find("2011-11-19 23:02") != std::string::npos ||
                report.out.find("2011-12-01 00:1") != std::string::npos)
        << report.out;
  }
}

// Each condition against the unconditioned list filtered here, column by column.
TEST(ConditionsCli, EachConditionKeepsTheRowsOfTheWholeListThatMeetIt) {
  const std::vector<std::string> base = {"--start", "2011-11-01", "--stop", "2011-11-30", "--lat",
                                         "30.5",    "--lon",      "-80.5",  "--radius",   "800"};
  const ProgramRun whole = csvRun(base);
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;
  const auto all = csvRows(whole.out);
  ASSERT_GT(all.size(), 50u);
  const auto inClock = [](const std::string &hhmmss, int from, int to) {
    const int m = std::stoi(hhmmss.substr(0, 2)) * 60 + std::stoi(hhmmss.substr(3, 2));
    return from < to ? (m >= from && m < to) : (m >= from || m < to);
  };
  struct Row {
    std::vector<std::string> args;
    std::function<bool(const std::vector<std::string> &)> keep;
  };
  const Row rows[] = {
      {{"--segment", "descending"}, [](const auto &f) { return f.at(2) == "descending"; }},
      {{"--segment", "ascending"}, [](const auto &f) { return f.at(2) == "ascending"; }},
      {{"--lmst", "18:00-06:00"}, [&](const auto &f) { return inClock(f.at(6), 1080, 360); }},
      {{"--ut", "03:00-09:30"},
       [&](const auto &f) { return inClock(f.at(4).substr(11, 8), 180, 570); }},
      {{"--sun-above", "0"}, [](const auto &f) { return std::stod(f.back()) > 0.0; }},
      {{"--sun-below", "-18"}, [](const auto &f) { return std::stod(f.back()) < -18.0; }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    std::vector<std::string> args = base;
    args.insert(args.end(), row.args.begin(), row.args.end());
    const ProgramRun r = csvRun(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("overflights: conditions: "), std::string::npos) << r.err;
    std::vector<std::vector<std::string>> expected = {all[0]};
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (row.keep(all[i])) expected.push_back(all[i]);
    }
    const auto got = csvRows(r.out);
    EXPECT_EQ(got, expected);
    EXPECT_LT(got.size(), all.size());
    EXPECT_GT(got.size(), 1u);
  }
}

// A region's figures decide the sun as the pass lists write it: each cell's sunlit_passes,
// and its passes under a sun bound, are the rows of the same centre's pass list (a site)
// whose sun_elevation_deg is above 0, or meets the bound.
TEST(ConditionsCli, RegionFiguresCountTheSunAsThePassListsWriteIt) {
  const std::vector<std::string> dates = {"--start",    "2011-11-01", "--stop",
                                          "2011-11-30", "--radius",   "300"};
  const std::vector<std::string> region = {"--region", "-10,-90,10,-70", "--cell", "4"};
  const auto withArgs = [&](std::vector<std::string> a, const std::vector<std::string> &more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const ProgramRun cells = csvRun(withArgs(dates, region));
  ASSERT_EQ(cells.exitStatus, 0) << cells.err;
  const auto grid = csvRows(cells.out);
  ASSERT_EQ(grid[0].at(0), "lat");
  ASSERT_EQ(grid[0].at(11), "sunlit_passes");
  ASSERT_EQ(grid.size(), 26u);
  std::string sitesCsv = "name,lat,lon\n";
  for (std::size_t i = 1; i < grid.size(); ++i) {
    sitesCsv += "c" + std::to_string(i) + "," + grid[i].at(0) + "," + grid[i].at(1) + "\n";
  }
  const fs::path sites = scratch("conditions-sun-sites") / "centres.csv";
  kovatest::writeFile(sites, sitesCsv);
  const ProgramRun passes = csvRun(withArgs(dates, {"--sites", sites.string()}));
  ASSERT_EQ(passes.exitStatus, 0) << passes.err;
  const auto rows = csvRows(passes.out);
  ASSERT_EQ(rows[0].back(), "sun_elevation_deg");
  // Per site: the written elevations of its passes.
  std::vector<std::vector<double>> sun(grid.size());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    sun.at(std::stoul(rows[i].at(0).substr(1))).push_back(std::stod(rows[i].back()));
  }
  const auto count = [](const std::vector<double> &values, const std::function<bool(double)> &f) {
    return std::to_string(std::count_if(values.begin(), values.end(), f));
  };
  for (std::size_t i = 1; i < grid.size(); ++i) {
    EXPECT_EQ(grid[i].at(11), count(sun[i], [](double e) { return e > 0.0; })) << "cell " << i;
  }
  const struct {
    std::vector<std::string> args;
    std::function<bool(double)> meets;
  } bounds[] = {
      {{"--sun-above", "12.5"}, [](double e) { return e > 12.5; }},
      {{"--sun-below", "-0.5"}, [](double e) { return e < -0.5; }},
      {{"--sun-above", "-40", "--sun-below", "40"}, [](double e) { return e > -40 && e < 40; }},
  };
  std::size_t kept = 0;
  for (const auto &bound : bounds) {
    SCOPED_TRACE(bound.args[0] + " " + bound.args[1]);
    const ProgramRun r = csvRun(withArgs(withArgs(dates, region), bound.args));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto got = csvRows(r.out);
    ASSERT_EQ(got.size(), grid.size());
    for (std::size_t i = 1; i < got.size(); ++i) {
      EXPECT_EQ(got[i].at(2), count(sun[i], bound.meets)) << "cell " << i;
      kept += std::stoul(got[i].at(2));
    }
  }
  EXPECT_GT(kept, 0u);
}

TEST(ConditionsCli, BadValuesNameTheOptionTheValueAndWhatWasExpected) {
  const std::vector<std::string> base = {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat",
                                         "30.5",    "--lon",      "-80.5",  "--radius",   "300"};
  struct Row {
    std::vector<std::string> args;
    std::string says;
  };
  const Row rows[] = {
      {{"--lmst", "25:00-03:00"}, "--lmst: '25:00-03:00' is not a window HH:MM-HH:MM"},
      {{"--ut", "6-18"}, "--ut: '6-18' is not a window HH:MM-HH:MM"},
      {{"--lmst", "06:00-06:00"}, "--lmst: '06:00-06:00' is not a window HH:MM-HH:MM"},
      {{"--segment", "both"}, "--segment: 'both' is not one of ascending, descending"},
      {{"--sun-above", "95"}, "--sun-above: 95 is outside -90 .. 90"},
      {{"--sun-below", "low"}, "--sun-below: 'low' is not a number of degrees"},
      {{"--sun-above", "10", "--sun-below", "5"}, "no elevation is both"},
      {{"--format", "ics", "--remind", "-5"}, "--remind: -5 is outside 0 .. 10080"},
      {{"--format", "ics", "--remind", "99999"}, "--remind: "},
      {{"--format", "ics", "--remind", "15m"}, "--remind: '15m' is not a whole number"},
      {{"--remind", "15"}, "--remind needs --format ics"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    std::vector<std::string> args = {"--data", kData};
    args.insert(args.end(), base.begin(), base.end());
    args.insert(args.end(), row.args.begin(), row.args.end());
    const ProgramRun r = run(scratch("conditions-cli"), kExe, args);
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
