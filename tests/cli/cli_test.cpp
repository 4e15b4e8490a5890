// End-to-end runs of locatePasses and locateBandPasses: each test runs the real program in
// a scratch directory holding a data set, with NDCFILES naming that directory (or unset),
// and compares its whole standard output byte for byte with the expected text, source line
// numbers in messages masked. Standard error must stay empty.
//
// The expected reports in fixtures/expected/ were derived from the finder's rules by
// reference/expected_report.py, an independent restatement of them (not the programs'
// code); the messages below are the programs' fixed texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kova_test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the built executables as separate processes and judges them by exit status, standard output
// and standard error. A search test picks a file list with dataSet, copies it into a scratch
// directory, splits its argument string with words and hands both to runIn. Reports are compared
// with fixture files, while failures are compared with texts put together by the small message
// helpers. The closing tests turn to the data tool: they check the table and fit in the shipped
// data directory, then run the tool itself with other last orbits.
const char *const kFinder = KOVA_FINDER_EXE;
const char *const kBand = KOVA_BAND_EXE;

using kovatest::ProgramRun;
using kovatest::readFile;

// Source line numbers in the programs' and the parameter reader's messages.
std::string maskLines(const std::string &text) { return kovatest::maskLineNumbers(text); }

// Decides whether the child gets an NDCFILES entry. With kUnset the leap second file may lie in
// the working directory and still not be found, which one test relies on.
enum class Ndc { kScratchDir, kUnset };

// Runs exe with args in dir; NDCFILES names dir or is unset.
ProgramRun runIn(const fs::path &dir, const char *exe, const std::vector<std::string> &args,
                 Ndc ndc = Ndc::kScratchDir) {
  kovatest::Env env;
  if (ndc == Ndc::kScratchDir) env["NDCFILES"] = dir.string();
  return kovatest::run(dir, exe, args, env);
}

// A fresh scratch directory for one run, holding copies of the given files.
fs::path scratch(const std::string &name, const std::vector<fs::path> &files) {
  // The qualified call picks the support library's function, which makes the directory; this
  // overload only fills it.
  const fs::path dir = kovatest::scratch(name);
  for (const fs::path &f : files) {
    // copy_file without options throws when the target exists, so the directory has to come back
    // empty when a loop asks for the same name again, and no two listed files may share a file
    // name.
    fs::copy_file(f, dir / f.filename());
  }
  return dir;
}

const fs::path kFixtures = KOVA_FIXTURE_DIR;
const fs::path kShipped = KOVA_DATA_BUILD_DIR;

// The data sets: the shipped one, and small hand-made ones whose prediction fit holds every
// orbit's maximum-latitude longitude at one value.
std::vector<fs::path> dataSet(const std::string &set, bool withParams = true) {
  // Any set other than "shipped" names a fixture subdirectory with its own long.dat and
  // pred_fit.dat; the leap second and parameter files come from the fixture root and are shared.
  // With withParams false the parameter file is left out of the list, so the program runs without
  // it.
  std::vector<fs::path> files;
  if (set == "shipped") {
    files = {kShipped / "long.dat", kShipped / "pred_fit.dat", kShipped / "leapsec.dat"};
    if (withParams) {
      files.push_back(kShipped / "spa_model_params.dat");
    }
    return files;
  }
  files = {kFixtures / set / "long.dat", kFixtures / set / "pred_fit.dat",
           kFixtures / "leapsec.dat"};
  if (withParams) {
    files.push_back(kFixtures / "spa_model_params.dat");
  }
  return files;
}

// Splits at runs of whitespace, so an argument cannot itself contain a space, and an empty string
// gives an empty list. The "" row of the error table uses that to start a program with no
// arguments.
std::vector<std::string> words(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) {
    out.push_back(w);
  }
  return out;
}

struct ReportCase {
  const char *name;  // also the expected file, fixtures/expected/<name>.txt
  const char *exe;
  const char *set;  // data set
  bool withParams;  // whether spa_model_params.dat is there
  const char *args;
};

TEST(Programs, ReportsMatchTheDerivedExpectedOutput) {
  const ReportCase cases[] = {
      {"usage_example", kFinder, "shipped", true, "2011 11 15 2011 11 30 30.5 -80.5 780"},
      {"band_usage_example", kBand, "shipped", true, "2011 11 15 2011 11 30 30.5 -80.5 780"},
      {"start_on_mission_start", kFinder, "shipped", true, "1997 12 1 1997 12 10 30.5 -80.5 780"},
      {"stop_before_mission_start", kFinder, "shipped", true, "1997 11 1 1997 12 6 30 -33 800"},
      {"band_start_on_mission_start", kBand, "shipped", true, "1997 12 1 1997 12 8 30.5 -80.5 400"},
      {"band_latitude_80", kBand, "shipped", true, "2011 11 15 2011 11 16 80 -80.5 300"},
      {"nothing_found", kFinder, "nothing", true, "2011 11 15 2011 11 16 0 0 20"},
      {"band_nothing_found", kBand, "nothing", true, "2011 11 15 2011 11 16 0 0 20"},
      {"covered_at_20_km", kFinder, "covered", true, "2011 11 15 2011 11 16 0 0 100"},
      {"parameter_file_missing", kFinder, "covered", false, "2011 11 15 2011 11 15 0 0 60"},
  };
  for (const ReportCase &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = scratch(c.name, dataSet(c.set, c.withParams));
    const ProgramRun run = runIn(dir, c.exe, words(c.args));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(maskLines(run.out),
              readFile(kFixtures / "expected" / (std::string(c.name) + ".txt")));
    EXPECT_EQ(run.err, "");
  }
}

// ---- Messages that end a run -----------------------------------------------------------

const std::string kUsage =
    "\n\nUsage: <exe> <start year> <start month> <start day> \\"
    "\n             <stop year>  <stop month>  <stop day> \\"
    "\n             <latitude>   <longitude>   <search radius>"
    "\n"
    "\n - Year, month, and day input as integer"
    "\n - Start date must be >= December 7, 1997"
    "\n - Stop date must be >= start date"
    "\n - Start and stop year input in YYYY format"
    "\n - Start and stop month from 1 to 12"
    "\n - Start and stop day from 1 to 31"
    "\n - Overflights are found from 00:00:00 of the start date"
    "\n   to 23:59:59.999999 of the stop date"
    "\n - Latitude and longitude input in degrees (float)"
    "\n - Latitude from -90.0 to 90.0"
    "\n - Longitude from -360.0 to 360.0"
    "\n - Search radius is a maximum range from the lat/lon"
    "\n   in kilometers from 20 to 800 km rounded to the"
    "\n   nearest 20 km (float)"
    "\n - Example command line:"
    "\n   <exe> 2011 11 15 2011 11 30 30.5 -80.5 780"
    "\n - Make sure the files long.dat, pred_fit.dat, and"
    "\n   spa_model_params.dat are in the same directory"
    "\n   where you are running this executable"
    "\n\n";

std::string yearError(const char *start, const char *stop) {
  return std::string(
             "\n\nERROR: Year should be 4-digit and in the range\n1997-present.  Start year = ") +
         start + ",  Stop year = " + stop + "\n\n";
}
std::string monthError(const char *start, const char *stop) {
  return std::string("\n\nERROR: Month should be in the range 1-12\nStart month = ") + start +
         ",  Stop month = " + stop + "\n\n";
}
std::string dayError(const char *start, const char *stop) {
  return std::string("\n\nERROR: Day should be in the range 1-31\nStart day = ") + start +
         ",  Stop day = " + stop + "\n\n";
}
std::string latitudeError(const char *v) {
  return std::string("\n\nERROR: Latitude should be in the range -90.0 to 90.0\nLatitude = ") + v +
         "\n\n";
}
std::string longitudeError(const char *v) {
  return std::string("\n\nERROR: Longitude should be in the range -360.0 to 360.0\nLongitude = ") +
         v + "\n\n";
}
std::string radiusError(const char *v) {
  return std::string("\n\nERROR: Radius should be in the range 0.0 to 800.0\nRadius = ") + v +
         "\n\n";
}
std::string startConversion(const char *text) {
  return std::string("\nStart date UTCA to TAI conversion failed - UTCA = ") + text + "\n\n";
}
std::string stopConversion(const char *text) {
  return std::string("\nStop date UTCA to TAI conversion failed - UTCA = ") + text + "\n\n";
}

struct ErrorCase {
  const char *args;
  std::string expected;
};

// Both programs check their arguments and dates alike, word for word.
TEST(Programs, ArgumentAndDateErrorsEndTheRunWithTheirMessages) {
  const ErrorCase cases[] = {
      {"2011 11 15 2011 11 30 30.5 -80.5", kUsage},
      {"2011 11 15 2011 11 30 30.5 -80.5 780 1", kUsage},
      {"", kUsage},
      {"1996 11 15 2011 11 30 30.5 -80.5 780", yearError("1996", "2011")},
      {"2011 11 15 97 11 30 30.5 -80.5 780", yearError("2011", "97")},
      {"abc 11 15 2011 11 30 30.5 -80.5 780", yearError("0", "2011")},
      {"-99999999999 11 15 2011 11 30 30.5 -80.5 780", yearError("-2147483648", "2011")},
      {"2011 0 15 2011 11 30 30.5 -80.5 780", monthError("0", "11")},
      {"2011 11 15 2011 13 30 30.5 -80.5 780", monthError("11", "13")},
      {"2011 99999999999 15 2011 11 30 30.5 -80.5 780", monthError("2147483647", "11")},
      {"2011 11 0 2011 11 30 30.5 -80.5 780", dayError("0", "30")},
      {"2011 11 15 2011 11 32 30.5 -80.5 780", dayError("15", "32")},
      {"2011 11 15 2011 11 30 90.5 -80.5 780", latitudeError("90.500000")},
      {"2011 11 15 2011 11 30 -90.01 -80.5 780", latitudeError("-90.010002")},
      {"2011 11 15 2011 11 30 nan -80.5 780", latitudeError("nan")},
      {"2011 11 15 2011 11 30 30.5 360.5 780", longitudeError("360.500000")},
      {"2011 11 15 2011 11 30 30.5 -360.5 780", longitudeError("-360.500000")},
      {"2011 11 15 2011 11 30 30.5 NaN 780", longitudeError("nan")},
      {"2011 11 15 2011 11 30 30.5 -80.5 -1", radiusError("-1.000000")},
      {"2011 11 15 2011 11 30 30.5 -80.5 800.5", radiusError("800.500000")},
      {"2011 11 15 2011 11 30 30.5 -80.5 nan", radiusError("nan")},
      // the checks come in order: the year before the latitude
      {"1990 11 15 2011 11 30 nan -80.5 780", yearError("1990", "2011")},
      {"2011 2 31 2011 3 1 30.5 -80.5 780", startConversion("2011-02-31T00:00:00.000000Z")},
      {"2011 2 1 2011 4 31 30.5 -80.5 780", stopConversion("2011-04-31T01:00:00.000000Z")},
      {"12011 11 15 12011 11 30 30.5 -80.5 780", startConversion("12011-11-15T00:00:00.000000Z")},
      {"2011 11 15 99999999999 11 30 30.5 -80.5 780",
       stopConversion("2147483647-11-30T01:00:00.000000Z")},
      {"2011 11 16 2011 11 15 30.5 -80.5 780",
       "\n\nERROR: Start date greater than stop date!"
       "\nStart date = 11/16/2011,  Stop date = 11/15/2011.\n\n"},
  };
  for (const char *exe : {kFinder, kBand}) {
    for (const ErrorCase &c : cases) {
      SCOPED_TRACE(std::string(exe) + " " + c.args);
      const fs::path dir = scratch("errors", dataSet("nothing"));
      const ProgramRun run = runIn(dir, exe, words(c.args));
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out, c.expected);
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST(Programs, MissingLeapSecondDirectoryFailsTheStartConversion) {
  for (const char *exe : {kFinder, kBand}) {
    const fs::path dir = scratch("ndcfiles_unset", dataSet("nothing"));
    const ProgramRun run =
        runIn(dir, exe, words("2011 11 15 2011 11 30 30.5 -80.5 780"), Ndc::kUnset);
    EXPECT_EQ(run.exitStatus, 1) << exe;
    EXPECT_EQ(run.out, startConversion("2011-11-15T00:00:00.000000Z")) << exe;
    EXPECT_EQ(run.err, "");
  }
}

TEST(Programs, LimitValuesOfTheArgumentsPassTheChecks) {
  const char *const cases[] = {"2011 11 15 2011 11 15 90 360 0",
                               "2011 11 15 2011 11 15 -90 -360 800", "2011 11 15 2011 11 15 0 0 0"};
  for (const char *args : cases) {
    const fs::path dir = scratch("limits", dataSet("nothing"));
    const ProgramRun run = runIn(dir, kBand, words(args));
    EXPECT_EQ(run.exitStatus, 0) << args;
    EXPECT_EQ(run.err, "");
  }
}

TEST(Programs, PointBeyondTheNarrowestSwathEndsTheRunWhateverTheRadius) {
  const char *const cases[] = {"2011 11 15 2011 11 30 36 -80.5 780",
                               "2011 11 15 2011 11 30 -36 10 20", "2011 11 15 2011 11 30 90 0 0"};
  for (const char *args : cases) {
    const fs::path dir = scratch("beyond_reach", dataSet("nothing"));
    const ProgramRun run = runIn(dir, kFinder, words(args));
    EXPECT_EQ(run.exitStatus, 1) << args;
    EXPECT_EQ(maskLines(run.out),
              "\n\nERROR in file locatePasses, line #, returned from call"
              "\nto BNDspatialBound. Box N or S of swath boundaries.\n\n")
        << args;
    EXPECT_EQ(run.err, "");
  }
}

// ---- The data tool -------------------------------------------------------------------------

std::vector<std::string> lines(const std::string &text) {
  // A final newline adds no empty entry, so the size of the result is the number of table rows.
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    out.push_back(line);
  }
  return out;
}

TEST(DataTool, WritesTheReferenceOrbitInThirteenCharacterColumns) {
  const std::vector<std::string> table = lines(readFile(kShipped / "long.dat"));
  // Orbit n sits at index n - 158, which gives 79843 rows for 158 to 80000. The assertion stops
  // the test before the fixed indices below could run past a shorter table.
  ASSERT_EQ(table.size(), 80000u - 158u + 1u);
  // Orbit 158 begins 158 * 5479.0576 - 865785.71 = -94.6092 s from the reference instant;
  // 159 at 5384.4484 s, 21500 at 116933952.69 s, 21501 by the second relation at
  // 21501 * 5543.3398 - 2239310.616 = 116948038.4838 s, 80000 at 441227873.384 s. The
  // longitude drifts west by (0.004178 + 0.431 / 5478.8) deg/s from 0 at orbit 158:
  // 23.32245 deg over the first orbit.
  EXPECT_EQ(table[0], "          158          -95       0.0000");
  EXPECT_EQ(table[1], "          159         5384     -23.3225");
  // The first 26 characters are the orbit and time columns; the longitude is left out. Orbits
  // 21500 and 21501 lie on either side of the change from the first relation to the second.
  EXPECT_EQ(table[21500 - 158].substr(0, 26), "        21500    116933953");
  EXPECT_EQ(table[21501 - 158].substr(0, 26), "        21501    116948038");
  EXPECT_EQ(table.back().substr(0, 26), "        80000    441227873");
  for (const std::string &row : table) {
    // Three columns of 13 characters each; a value too wide for its column would lengthen the row.
    ASSERT_EQ(row.size(), 39u) << row;
  }
  // The fit continues the second relation from orbit 80000, on the TaiSeconds scale
  // (441227873.384 + 155681681.1), stepping 5543.3398 s and -23.5962 deg per orbit.
  const std::vector<std::string> fit = words(readFile(kShipped / "pred_fit.dat"));
  ASSERT_EQ(fit.size(), 5u);
  EXPECT_EQ(fit[0], "80000");
  EXPECT_EQ(fit[1], "5543.3398");
  EXPECT_EQ(fit[2], "596909554.4840");
  EXPECT_NEAR(std::stod(fit[3]), -(0.004178 + 0.431 / 5478.8) * 5543.3398, 1e-9);
  // orbit 80000's longitude, to ten decimals where the table keeps four
  EXPECT_NEAR(std::stod(fit[4]), std::stod(words(table.back())[2]), 0.00005);
}

TEST(DataTool, FullMissionOptionExtendsTheSameTableTo100000) {
  const fs::path dir = scratch("full_mission", {});
  const ProgramRun run =
      runIn(dir, KOVA_DATA_TOOL_EXE, {"--last-orbit", "100000", "--output-dir", dir.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string shipped = readFile(kShipped / "long.dat");
  const std::string full = readFile(dir / "long.dat");
  ASSERT_EQ(lines(full).size(), 100000u - 158u + 1u);
  EXPECT_EQ(full.substr(0, shipped.size()), shipped);
  EXPECT_EQ(lines(full).back().substr(0, 13), "       100000");
  EXPECT_EQ(words(readFile(dir / "pred_fit.dat"))[0], "100000");
}

TEST(DataTool, RefusesALastOrbitOutsideItsRange) {
  for (const char *value : {"21499", "100001", "abc", "80000x"}) {
    const fs::path dir = scratch("tool_refusal", {});
    const ProgramRun run =
        runIn(dir, KOVA_DATA_TOOL_EXE, {"--last-orbit", value, "--output-dir", dir.string()});
    EXPECT_EQ(run.exitStatus, 2) << value;  // bad usage
    EXPECT_FALSE(fs::exists(dir / "long.dat")) << value;
  }
}

}  // namespace
