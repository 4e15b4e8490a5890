// `overflights matchups` end to end: the pairs of a small observations file against the
// single point's own csv rows, --output and --shard, and the bad input that exits 2 with
// nothing on standard output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps_test_support.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;

// Orbit 40699 crosses (30.5, -80.5) at 2005-01-05T04:30:50Z within 40 km, orbit 40717 at
// 2005-01-06T08:28:30Z; nothing else between 2005-01-02 and 2005-01-09.
const char *const kObservations =
    "name,lat,lon,time,radius_km\r\n"
    "before,30.5,-80.5,2005-01-05T04:00:00Z,40\r\n"
    "\"gauge, east\",30.5,-80.5,2005-01-05T10:00+05:00,\r\n"  // 05:00Z, the default radius
    "lonely,30.5,-80.5,2005-01-08T00:00:00Z,40\r\n";

std::vector<std::string> matchupsArgs(const fs::path &data, std::vector<std::string> more) {
  std::vector<std::string> args = {"matchups", "--data",   data.string(), "--observations",
                                   "obs.csv",  "--within", "60",          "--radius",
                                   "40"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(OverflightsMatchups, PairsAreThePointsRowsWithTheRecordsFieldsAndOffsets) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("matchups-pairs");
  writeFile(dir / "obs.csv", kObservations);
  const ProgramRun point =
      run(dir, kOverflights,
          {"--data", data.string(), "--start", "2005-01-05", "--stop", "2005-01-05", "--lat",
           "30.5", "--lon", "-80.5", "--radius", "40", "--format", "csv"});
  ASSERT_EQ(point.exitStatus, 0) << point.err;
  // The point's one pass of the day, without its line end.
  const std::size_t rowStart = point.out.find("\r\n") + 2;
  const std::string pass = point.out.substr(rowStart, point.out.find("\r\n", rowStart) - rowStart);
  ASSERT_EQ(pass.compare(0, 6, "40699,"), 0) << point.out;

  // 2005-01-05T04:00:00Z is 4387 days and 4 hours after 1993-01-01 with the five leap seconds
  // of 1993 .. 1998: 379051205 TAI seconds, 1849.825 s before the crossing 379053054.825.
  const ProgramRun r = run(dir, kOverflights, matchupsArgs(data, {"--all"}));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "name,lat,lon,time,radius_km,orbit,range_km,segment,direction,crossing_utc,"
            "crossing_tai,lmst,lon_max_lat,sun_elevation_deg,offset_min\r\n"
            "before,30.5,-80.5,2005-01-05T04:00:00Z,40," +
                pass + ",30.830\r\n" + "\"gauge, east\",30.5,-80.5,2005-01-05T10:00+05:00,40," +
                pass + ",-29.170\r\n" + "lonely,30.5,-80.5,2005-01-08T00:00:00Z,40,,,,,,,,,,\r\n");

  // The same bytes to a file; the shards concatenated are the whole (without --all: no row
  // for the record without a pass).
  const ProgramRun toFile =
      run(dir, kOverflights, matchupsArgs(data, {"--all", "--output", "m.csv"}));
  ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(readFile(dir / "m.csv"), r.out);
  const ProgramRun pairs = run(dir, kOverflights, matchupsArgs(data, {}));
  ASSERT_EQ(pairs.exitStatus, 0) << pairs.err;
  std::string joined;
  for (const char *shard : {"1/3", "2/3", "3/3"}) {
    const ProgramRun part =
        run(dir, kOverflights, matchupsArgs(data, {"--shard", shard, "--threads", "2"}));
    ASSERT_EQ(part.exitStatus, 0) << part.err;
    joined += part.out;
  }
  EXPECT_EQ(joined, pairs.out);
  EXPECT_EQ(pairs.out.find("lonely"), std::string::npos);
}

TEST(OverflightsMatchups, BadInputExitsTwoWithNothingOnStandardOutput) {
  struct Row {
    const char *what;
    std::string file;  // the observations file's bytes
    std::vector<std::string> more;
    std::string err;  // standard error's first line
  };
  const Row rows[] = {
      {"a bad time",
       "lat,lon,time\n30,-80,2005-01-05T04:00Z\n30,-80,2005-02-30T00:00Z\n",
       {},
       "overflights: --observations obs.csv: line 3, column 3 (time): '2005-02-30T00:00Z': "
       "2005-02 has no day 30"},
      {"a time without its zone",
       "lat,lon,time\n30,-80,2005-01-05T04:00\n",
       {},
       "overflights: --observations obs.csv: line 2, column 3 (time): '2005-01-05T04:00' has no "
       "zone: end it with Z for UTC or an offset such as +02:00"},
      {"no time column",
       "name,lat,lon\nx,30,-80\n",
       {},
       "overflights: --observations obs.csv: line 1: the header row has no column time; it "
       "must name at least lat, lon and time"},
      {"a row short of a column",
       "lat,lon,time\n30,-80\n",
       {},
       "overflights: --observations obs.csv: line 2, column 3 (time): the row ends after 2 "
       "fields, but the header row has 3 columns"},
      {"a latitude out of range",
       "lat,lon,time\n91,-80,2005-01-05T04:00Z\n",
       {},
       "overflights: --observations obs.csv: line 2, column 1 (lat): 91 is outside -90 .. 90"},
      {"a window past the years of the leap-second table, after a good record",
       "lat,lon,time\n30,-80,2005-01-05T04:00Z\n30,-80,9999-12-31T23:00Z\n",
       {},
       "overflights: --observations: record 2 (line 3): the window of 60 minutes around the "
       "record's time cannot be converted to UTC dates"},
      {"a missing file",
       "",
       {"--observations", "none.csv"},
       "overflights: --observations none.csv: cannot be opened: No such file or directory"},
      {"no window", "lat,lon,time\n", {"--within"}, "overflights: option '--within' needs a value"},
      {"a format of another run",
       "lat,lon,time\n",
       {"--format", "ics"},
       "overflights: --format: 'ics' is not one of csv, json (a matchups run)"},
  };
  const fs::path data = dataSet("shipped");
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path dir = scratch("matchups-bad");
    writeFile(dir / "obs.csv", row.file);
    std::vector<std::string> args = {"matchups", "--data", data.string(), "--radius", "40"};
    const bool ownFile = !row.more.empty() && row.more.front() == "--observations";
    if (!ownFile) args.insert(args.end(), {"--observations", "obs.csv"});
    if (row.more.empty() || row.more.front() != "--within")
      args.insert(args.end(), {"--within", "60"});
    args.insert(args.end(), row.more.begin(), row.more.end());
    const ProgramRun r = run(dir, kOverflights, args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), row.err);
  }
}

// The observations file is held to the sites file's limits: 64 MiB in all, 64 KiB a line.
TEST(OverflightsMatchups, ObservationsFileKeepsTheSitesFilesLimits) {
  struct Row {
    const char *what;
    std::string file;     // the file's first bytes
    std::uintmax_t size;  // then extended with NULs to this size (0: as written)
    std::string err;
  };
  const std::string header = "lat,lon,time,name\n30,-80,2005-01-05T04:00Z,";
  const Row rows[] = {
      {"a line of 64 KiB and one byte",
       header + std::string(65537 - header.size() + header.find('\n') + 1, 'x') + "\n", 0,
       "overflights: --observations obs.csv: line 2: longer than 65536 bytes (is this an "
       "observations file?)"},
      {"a file of 64 MiB and one byte", header + "x\n", 64u * 1024u * 1024u + 1u,
       "overflights: --observations obs.csv: is larger than 64 MiB"},
  };
  const fs::path data = dataSet("shipped");
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path dir = scratch("matchups-limits");
    writeFile(dir / "obs.csv", row.file);
    if (row.size != 0) fs::resize_file(dir / "obs.csv", row.size);  // sparse
    const ProgramRun r = run(dir, kOverflights, matchupsArgs(data, {}));
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), row.err);
  }
}

}  // namespace
