// End-to-end runs of overflights, each checked against the finder (or the band program) run
// on the same data with the same query: the text format byte for byte, CSV, JSON and the
// map read back by Python's parsers (parse_back.py), the calendar by a strict reader of our
// own (ics_checker), and the command line's errors and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apps_test_support.h"
#include "ics_checker.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;

// The usage example, and other queries that exercise the fit, the band, a leap second.
const Query kUsageExample{"2011-11-15", "2011-11-30", "30.5", "-80.5", "780"};
const Query kUsageExampleBand{"2011-11-15", "2011-11-30", "30.5", "-80.5", "780", true};
const Query kSouthBeyondTheTable{"2011-12-15", "2012-01-10", "-20", "100", "200"};
const Query kBandAt178{"2011-11-15", "2011-11-20", "80", "178", "300", true};
const Query kLeapSecond{"2012-06-30", "2012-07-01", "0", "0", "20"};
const Query kNothingFound{"2012-06-30", "2012-07-01", "0", "0", "100"};

// The finder's report records: "  orbit    range    segment       direction ...".
std::vector<std::smatch> reportRecords(const std::string &report, std::vector<std::string> *keep) {
  static const std::regex record(
      "\n  ([ 0-9]{5})    ([ 0-9]{7})    (.{10})       (.{2})       "
      "([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2})     ([0-9]{2}:[0-9]{2})");
  keep->assign(1, report);
  std::vector<std::smatch> found;
  for (std::sregex_iterator it((*keep)[0].begin(), (*keep)[0].end(), record), end; it != end;
       ++it) {
    found.push_back(*it);
  }
  return found;
}

std::string trim(const std::string &s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

TEST(Overflights, TextFormatIsTheFindersOutputByteForByte) {
  struct Row {
    const char *what;
    Query query;
    const char *data;
    int exitStatus;
  };
  const Row rows[] = {
      {"usage example", kUsageExample, "shipped", 0},
      {"usage example, band", kUsageExampleBand, "shipped", 0},
      {"southern point beyond the table", kSouthBeyondTheTable, "shipped", 0},
      {"band at longitude 178, latitude 80", kBandAt178, "shipped", 0},
      {"crossing in a leap second", kLeapSecond, "leap_second", 0},
      {"nothing found", kNothingFound, "nothing", 0},
      {"parameter file warnings",
       {"2011-11-15", "2011-11-16", "30.5", "-80.5", "60"},
       "faulty_params",
       0},
      {"start before the mission start",
       {"1997-12-01", "1997-12-09", "10", "20", "100"},
       "shipped",
       0},
      {"both dates before the mission start",
       {"1997-01-01", "1997-11-30", "10", "20", "100"},
       "shipped",
       0},
      {"long.dat missing", {"2011-11-15", "2011-11-16", "30.5", "-80.5", "100"}, "no_long_dat", 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path data = dataSet(row.data);
    const ProgramRun finder = finderRun(row.query, data);
    const ProgramRun planner =
        run(scratch("text-run"), kOverflights, overflightsArgs(row.query, data));
    EXPECT_EQ(finder.exitStatus, row.exitStatus);
    EXPECT_EQ(planner.exitStatus, finder.exitStatus);
    // The search's messages name the library's source lines, not the program's.
    EXPECT_EQ(maskLineNumbers(planner.out), maskLineNumbers(finder.out));
    EXPECT_EQ(withoutRangeWarnings(planner.err), "");
    EXPECT_GT(planner.out.size(), 0u);
  }
}

// With csv, json and ics everything the finder prints besides its report goes to standard
// error: for a run with parameter-file warnings, standard error holds exactly the finder's
// output before its report header, and for a run the search ends, the finder's whole output.
TEST(Overflights, MachineFormatsKeepTheSearchsMessagesOffStandardOutput) {
  const Query warned{"2011-11-15", "2011-11-16", "30.5", "-80.5", "60"};
  const fs::path faulty = dataSet("faulty_params");
  const ProgramRun finder = finderRun(warned, faulty);
  const std::size_t header = finder.out.find("\n\n OVERFLIGHTS CALCULATED");
  ASSERT_NE(header, std::string::npos);
  const std::string warnings = finder.out.substr(0, header);
  ASSERT_NE(warnings.find("WARNING"), std::string::npos);
  const std::pair<const char *, const char *> formats[] = {{"csv", "orbit,range_km,"},
                                                           {"json", "{\n  \"search\": \"point\""},
                                                           {"ics", "BEGIN:VCALENDAR\r\n"}};
  for (const auto &[format, begins] : formats) {
    SCOPED_TRACE(format);
    const ProgramRun planner =
        run(scratch("quiet"), kOverflights, overflightsArgs(warned, faulty, {"--format", format}));
    EXPECT_EQ(planner.exitStatus, 0);
    EXPECT_EQ(planner.out.rfind(begins, 0), 0u) << planner.out.substr(0, 80);
    EXPECT_EQ(planner.out.find("WARNING"), std::string::npos);
    EXPECT_EQ(maskLineNumbers(planner.err), maskLineNumbers(warnings));
  }

  const Query failing{"2011-11-15", "2011-11-16", "30.5", "-80.5", "100"};
  const fs::path noLong = dataSet("no_long_dat");
  const ProgramRun finderFails = finderRun(failing, noLong);
  ASSERT_EQ(finderFails.exitStatus, 1);
  for (const char *format : {"csv", "json", "ics"}) {
    SCOPED_TRACE(format);
    const ProgramRun planner = run(scratch("quiet-fail"), kOverflights,
                                   overflightsArgs(failing, noLong, {"--format", format}));
    EXPECT_EQ(planner.exitStatus, 1);
    EXPECT_EQ(planner.out, "");
    EXPECT_EQ(maskLineNumbers(planner.err), maskLineNumbers(finderFails.out));
  }
}

// CSV, JSON and the map, read back by Python's csv, json and xml modules and checked pass by
// pass against the finder's report (parse_back.py says what is checked).
TEST(Overflights, CsvJsonAndMapReadBackAsTheFindersPasses) {
  const std::string python = KOVA_PYTHON3;
  if (python.empty()) {
    GTEST_SKIP() << "python3 was not found at configure time: the CSV, JSON and SVG "
                    "read-back checks need its csv, json and xml modules";
  }
  struct Row {
    const char *what;
    Query query;
    const char *data;
  };
  const Row rows[] = {
      {"usage example", kUsageExample, "shipped"},
      {"usage example, band", kUsageExampleBand, "shipped"},
      {"southern point beyond the table", kSouthBeyondTheTable, "shipped"},
      {"band at longitude 178", kBandAt178, "shipped"},
      {"crossing in a leap second", kLeapSecond, "leap_second"},
      {"nothing found", kNothingFound, "nothing"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path data = dataSet(row.data);
    const fs::path dir = scratch("read-back");
    const ProgramRun finder = finderRun(row.query, data);
    ASSERT_EQ(finder.exitStatus, 0);
    writeFile(dir / "report.txt", finder.out);
    for (const char *format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      const std::vector<std::string> more = {"--format", format, "--map", "map.svg"};
      const ProgramRun planner = run(dir, kOverflights, overflightsArgs(row.query, data, more));
      ASSERT_EQ(planner.exitStatus, 0) << planner.err;
      writeFile(dir / "output", planner.out);
      const ProgramRun check = run(dir, python,
                                   {KOVA_APPS_TEST_DIR "/parse_back.py", format, "output",
                                    "report.txt", (data / "leapsec.dat").string(), row.query.lon});
      EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
      // The fixtures' data directories hold no land files: their maps take the build tree's.
      const std::vector<std::string> mapCheck = {KOVA_APPS_TEST_DIR "/parse_back.py", "svg",
                                                 "map.svg", "report.txt"};
      const ProgramRun map = run(dir, python, mapCheck);
      EXPECT_EQ(map.exitStatus, 0) << map.out << map.err;
    }
  }
}

// UTC calendar fields of "YYYYMMDDTHHMMSSZ", rounded to the minute as "YYYY-MM-DD hh:mm":
// the second 30 and above rounds up (a leap second 60 included).
std::string minuteOf(const std::string &stamp, bool roundUp) {
  std::tm t{};
  t.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
  t.tm_mday = std::stoi(stamp.substr(6, 2));
  t.tm_hour = std::stoi(stamp.substr(9, 2));
  t.tm_min = std::stoi(stamp.substr(11, 2)) + (roundUp ? 1 : 0);
  const std::time_t seconds = timegm(&t);
  std::tm out{};
  gmtime_r(&seconds, &out);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &out);
  return text;
}

// The calendar read by the strict reader; its events against the finder's report.
TEST(Overflights, CalendarIsStrictlyValidAndHoldsTheFindersPasses) {
  struct Row {
    const char *what;
    Query query;
    const char *data;
  };
  const Row rows[] = {
      {"usage example", kUsageExample, "shipped"},
      {"usage example, band", kUsageExampleBand, "shipped"},
      {"crossing in a leap second", kLeapSecond, "leap_second"},
      {"nothing found", kNothingFound, "nothing"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path data = dataSet(row.data);
    const ProgramRun finder = finderRun(row.query, data);
    const ProgramRun planner =
        run(scratch("ics"), kOverflights, overflightsArgs(row.query, data, {"--format", "ics"}));
    ASSERT_EQ(planner.exitStatus, 0) << planner.err;
    ics::Calendar calendar;
    const std::vector<std::string> problems = ics::read(planner.out, &calendar);
    for (const std::string &p : problems) ADD_FAILURE() << p;

    std::vector<std::string> keep;
    const std::vector<std::smatch> records = reportRecords(finder.out, &keep);
    ASSERT_EQ(calendar.events.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      const std::smatch &r = records[k];
      const ics::Properties &event = calendar.events[k];
      const std::string orbit = trim(r[1].str());
      const std::string range = trim(r[2].str());
      const std::string segment = trim(r[3].str());
      const std::string direction = trim(r[4].str());
      SCOPED_TRACE("orbit " + orbit);
      const std::string start = event.at("DTSTART")[0];
      // The search rounds the crossing to the minute, the calendar to the second: the
      // minute of DTSTART rounded is the report's, or, for a second of exactly 30 (which
      // may come from 29.5 .. 29.99 s), the minute below.
      const bool thirty = start.substr(13, 2) == "30";
      const bool upper = start.substr(13, 2) >= "30";
      EXPECT_TRUE(minuteOf(start, upper) == r[5].str() ||
                  (thirty && minuteOf(start, false) == r[5].str()))
          << start << " vs " << r[5].str();
      EXPECT_EQ(event.at("UID")[0], orbit + (row.query.band ? "-band-" : "-point-") +
                                        row.query.lat + "_" + row.query.lon + "-" +
                                        row.query.radius + "km@kova");
      const std::string summary = event.at("SUMMARY")[0];
      const bool ascending = segment == "Ascending" || segment == "ascend";
      const std::string expected =
          "KOVA orbit " + orbit + ": " + (ascending ? "ascending" : "descending") + ", " +
          ((direction.empty() || direction == "--") ? "within " + range + " km"
                                                    : range + " km, track to the " + direction);
      EXPECT_EQ(summary, expected);
      EXPECT_EQ(event.at("DURATION")[0], "PT1M");
    }
  }
}

TEST(Overflights, CalendarIsByteForByteReproducibleWithSourceDateEpoch) {
  const fs::path data = dataSet("shipped");
  const std::vector<std::string> args = overflightsArgs(kUsageExample, data, {"--format", "ics"});
  const Env epoch = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  const ProgramRun first = run(scratch("ics-a"), kOverflights, args, epoch);
  const ProgramRun second = run(scratch("ics-b"), kOverflights, args, epoch);
  ASSERT_EQ(first.exitStatus, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("\r\nDTSTAMP:20231114T221320Z\r\n"), std::string::npos);
  // Without it the stamp is the clock's, and the events (UIDs included) are the same.
  const ProgramRun clock = run(scratch("ics-c"), kOverflights, args);
  ASSERT_EQ(clock.exitStatus, 0);
  const std::regex stamp("DTSTAMP:[0-9]{8}T[0-9]{6}Z");
  EXPECT_EQ(std::regex_replace(clock.out, stamp, "DTSTAMP:x"),
            std::regex_replace(first.out, stamp, "DTSTAMP:x"));
}

TEST(Overflights, BadUsageExitsTwoWithAMessageAndNoOutput) {
  struct Row {
    std::vector<std::string> args;
    const char *message;
  };
  const std::vector<std::string> ok = {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat",
                                       "30.5",    "--lon",      "-80.5",  "--radius",   "780"};
  const auto with = [&](std::vector<std::string> extra, int replace = -1) {
    std::vector<std::string> args = ok;
    if (replace >= 0) {
      args[static_cast<std::size_t>(replace)] = extra[0];
      return args;
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const Row rows[] = {
      {{}, "missing --start, --stop, --lat, --lon, --radius"},
      {with({"2011-11-15x"}, 1), "--start: '2011-11-15x' is not a date YYYY-MM-DD"},
      {with({"2011-11-5"}, 1), "--start: '2011-11-5' is not a date YYYY-MM-DD"},
      {with({"2011-02-29"}, 1), "--start: '2011-02-29' is not a date YYYY-MM-DD"},
      {with({"2011-13-01"}, 3), "--stop: '2011-13-01' is not a date YYYY-MM-DD"},
      {with({"1996-12-31"}, 1), "--start: 1996-12-31 lies before 1997"},
      {with({"2011-11-14"}, 3), "the start date follows the stop date"},
      {with({"30.5N"}, 5), "--lat: '30.5N' is not a number"},
      {with({"-80.5 "}, 7), "--lon: '-80.5 ' is not a number"},
      {with({"780km"}, 9), "--radius: '780km' is not a number"},
      {with({""}, 9), "--radius: '' is not a number"},
      {with({"0x10"}, 9), "--radius: '0x10' is not a number"},
      {with({"nan"}, 5), "--lat: 'nan' is not a number"},
      {with({"90.5"}, 5), "--lat: 90.5 is outside -90 .. 90"},
      {with({"-360.5"}, 7), "--lon: -360.5 is outside -360 .. 360"},
      {with({"800.1"}, 9), "--radius: 800.1 is outside 0 .. 800"},
      {with({"-1"}, 9), "--radius: -1 is outside 0 .. 800"},
      {with({"--format", "xml"}), "--format: 'xml' is not one of text, csv, json, ics, kml"},
      {with({"--format"}), "option '--format' needs a value"},
      {with({"--band=yes"}), "option '--band' takes no value"},
      {with({"--lat", "10"}), "option '--lat' given more than once"},
      {with({"--latitude", "10"}), "unknown option '--latitude'\n"},
      {with({"--radious", "10"}), "unknown option '--radious' (did you mean --radius?)\n"},
      {with({"--raduis=10"}), "unknown option '--raduis' (did you mean --radius?)\n"},
      {with({"--fromat", "csv"}), "unknown option '--fromat' (did you mean --format?)\n"},
      {with({"--stat"}), "unknown option '--stat' (did you mean --stats?)\n"},
      {with({"--la", "1"}), "unknown option '--la' (did you mean --lat?)\n"},
      {with({"--x"}), "unknown option '--x'\n"},
      {with({"--", "extra"}),
       "unexpected argument 'extra' after '--': overflights takes no operands"},
      {with({"--", "--help"}),
       "unexpected argument '--help' after '--': overflights takes no operands"},
      {with({"--", "-h"}), "unexpected argument '-h' after '--': overflights takes no operands"},
      {{"--start", "2011-11-15", "--stop", "2011-11-16", "--", "--lat", "1"},
       "unexpected argument '--lat' after '--'"},
      {with({"-x"}), "unexpected argument '-x'"},
      {with({"extra"}), "unexpected argument 'extra'"},
      {with({"--data="}), "--data: the directory name is empty"},
      {with({"--map", ""}), "--map: the file name is empty"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.message);
    const ProgramRun r = run(scratch("usage"), kOverflights, row.args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("overflights: ") + row.message, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Try 'overflights --help'"), std::string::npos);
  }
}

TEST(Overflights, OptionValuesReadTheSameInBothForms) {
  const fs::path data = dataSet("shipped");
  const ProgramRun spaced = run(scratch("forms-a"), kOverflights,
                                overflightsArgs(kUsageExample, data, {"--format", "csv"}));
  const ProgramRun joined =
      run(scratch("forms-b"), kOverflights,
          {"--start=2011-11-15", "--stop=2011-11-30", "--lat=30.5", "--lon=-80.5", "--radius=780",
           "--data=" + data.string(), "--format=csv"});
  // "--" ends the options; with nothing after it the run is the same.
  const ProgramRun ended = run(scratch("forms-c"), kOverflights,
                               overflightsArgs(kUsageExample, data, {"--format", "csv", "--"}));
  ASSERT_EQ(spaced.exitStatus, 0);
  EXPECT_EQ(joined.exitStatus, 0);
  EXPECT_EQ(joined.out, spaced.out);
  EXPECT_EQ(ended.exitStatus, 0);
  EXPECT_EQ(ended.out, spaced.out);
}

TEST(Overflights, FailedRunsExitOneWithAMessage) {
  const fs::path data = dataSet("shipped");
  const fs::path empty = scratch("no-leap-table");
  struct Row {
    const char *what;
    std::vector<std::string> more;
    Env env;
    const char *stdoutText;  // what standard output holds
    const char *message;     // the start of standard error
  };
  const Row rows[] = {
      {"data directory missing",
       {"--data", (empty / "absent").string()},
       {},
       "",
       "overflights: cannot use the data directory"},
      {"no leap-second table",
       {"--data", data.string()},
       {{"NDCFILES", empty.string()}},
       "\nStart date UTCA to TAI conversion failed - UTCA = 2011-11-15T00:00:00.000000Z\n\n",
       "overflights: the dates cannot be converted to TAI: no usable leap-second table"},
      {"map in a directory that does not exist",
       {"--data", data.string(), "--format", "csv", "--map",
        (empty / "absent" / "map.svg").string()},
       {},
       "",
       "overflights: cannot write the map"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::string> args = overflightsArgs(kUsageExample, "", row.more);
    const ProgramRun r = run(scratch("fails"), kOverflights, args, row.env);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, row.stdoutText);
    EXPECT_EQ(r.err.rfind(row.message, 0), 0u) << r.err;
  }
}

TEST(Overflights, HelpDescribesEveryOptionAndVersionNamesTheRelease) {
  const ProgramRun help = run(scratch("help"), kOverflights, {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.err, "");
  for (const char *option :
       {"--start", "--stop", "--lat", "--lon", "--radius", "--band", "--data", "--format", "--map",
        "--help", "--version", "NDCFILES", "text", "csv", "json", "ics", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run(scratch("help-h"), kOverflights, {"-h"}).out, help.out);
  const ProgramRun version = run(scratch("version"), kOverflights, {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "overflights (KOVA) " KOVA_VERSION "\n");
}

// --data, --map and a relative NDCFILES are taken from the directory the program starts in,
// although it runs the search inside the data directory.
TEST(Overflights, RelativePathsAreTakenFromTheStartingDirectory) {
  const fs::path shipped = dataSet("shipped");
  const fs::path top = scratch("relative");
  fs::create_directories(top / "data");
  fs::create_directories(top / "leap");
  fs::create_directories(top / "maps");
  for (const char *f : {"long.dat", "pred_fit.dat", "spa_model_params.dat"}) {
    fs::copy_file(shipped / f, top / "data" / f);
  }
  fs::copy_file(shipped / "leapsec.dat", top / "leap" / "leapsec.dat");
  const ProgramRun r =
      run(top, kOverflights,
          {"--start", "2011-11-15", "--stop", "2011-11-30", "--lat", "30.5", "--lon", "-80.5",
           "--radius", "780", "--data", "data", "--map", "maps/passes.svg"},
          {{"NDCFILES", "leap"}});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, finderRun(kUsageExample, shipped).out);
  EXPECT_TRUE(fs::exists(top / "maps" / "passes.svg"));
  EXPECT_FALSE(fs::exists(top / "data" / "maps"));
}

// Without --data: the installed data directory when it holds the prediction files, else the
// working directory, with the leap-second table from there too.
TEST(Overflights, WithoutDataOptionTheWorkingDirectoryServes) {
  const fs::path installed = KOVA_DATADIR_INSTALLED;
  if (fs::exists(installed / "long.dat") && fs::exists(installed / "pred_fit.dat")) {
    GTEST_SKIP() << "an installation at " << installed << " holds data, which comes first";
  }
  const fs::path data = dataSet("leap_second");
  const ProgramRun r = run(data, kOverflights,
                           {"--start", kLeapSecond.start, "--stop", kLeapSecond.stop, "--lat", "0",
                            "--lon", "0", "--radius", "20"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, finderRun(kLeapSecond, data).out);
}

// Installed with cmake --install into a fresh prefix, the program finds the installed data
// beside it (bin/../share/kova) with no --data and no NDCFILES.
TEST(Overflights, InstalledProgramFindsTheInstalledData) {
  const fs::path prefix = scratch("install");
  const ProgramRun install =
      run(prefix, KOVA_CMAKE_COMMAND, {"--install", KOVA_BINARY_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  const fs::path program = prefix / "bin" / "overflights";
  ASSERT_TRUE(fs::exists(program));
  ASSERT_TRUE(fs::exists(prefix / "share" / "kova" / "long.dat"));
  const ProgramRun r = run(scratch("install-run"), program.string(),
                           {"--start", "2011-11-15", "--stop", "2011-11-30", "--lat", "30.5",
                            "--lon", "-80.5", "--radius", "780", "--format", "csv"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const ProgramRun reference =
      run(scratch("install-ref"), kOverflights,
          overflightsArgs(kUsageExample, dataSet("shipped"), {"--format", "csv"}));
  EXPECT_EQ(r.out, reference.out);
  fs::remove_all(prefix);
}

}  // namespace
