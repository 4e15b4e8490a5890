// The window's exact edges and the response figures through the real program, on a data set
// made here so that a crossing falls exactly on a midnight: the leap-second fixture's
// long.dat (every orbit but 158 and 159 from the fit), the shipped swath parameters and
// leap seconds, and a pred_fit.dat whose fit keeps every orbit's maximum-latitude longitude
// at 84.17 degrees (0 degrees per orbit), so that every orbit crosses the point (0, 0)
// ascending, one period A = 5543.3398 s after the previous one, and whose time of orbit
// 79816 is chosen so that its crossing is 2011-11-20T00:00:00 UTC to the last bit.
//
// The searches of 2011-11-19 and of 2011-11-20 examine orbits 79801 .. 79818 and
// 79816 .. 79833: the first reaches three orbits into the next day (the finder's report
// lists them), the second starts at the midnight crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kova_conditions.h"
#include "kova_search.h"
#include "kova_test_support.h"

namespace {

namespace fs = std::filesystem;
using kovatest::ProgramRun;
using kovatest::run;
using kovatest::scratch;

const std::string kExe = KOVA_OVERFLIGHTS_EXE;
const fs::path kShipped = KOVA_DATA_BUILD_DIR;
const fs::path kLeapFixture = KOVA_LEAP_FIXTURE_DIR;

constexpr int kMidnightOrbit = 79816;
constexpr double kPeriodS = 5543.3398;

std::string fitText(double timeOfOrbit) {
  char text[256];
  std::snprintf(text, sizeof text, "%d\n%.4f\n%.17g\n0.0\n84.17\n", kMidnightOrbit, kPeriodS,
                timeOfOrbit);
  return text;
}

// The crossing of the midnight orbit over (0, 0) as the library finds it; NaN when none.
double crossingOf(const fs::path &dir) {
  const auto search = kova::Search::open({dir.string(), ""});
  kova::Query query;
  query.byOrbit = true;
  query.firstOrbit = kMidnightOrbit;
  query.lastOrbit = kMidnightOrbit;
  query.radius = 20.0f;
  const kova::Result result = search->find(query);
  if (!result.ok || result.passes.size() != 1) return std::nan("");
  return result.passes[0].crossingTai;
}

// The data set, made once: the fit's time moved until the crossing is the midnight itself.
struct MidnightData {
  fs::path dir;
  double midnightTai = 0.0;  // 2011-11-20T00:00:00 UTC, TaiSeconds
  bool exact = false;
};

const MidnightData &midnightData() {
  static const MidnightData data = [] {
    MidnightData d;
    d.dir = scratch("midnight-data");
    fs::copy_file(kLeapFixture / "long.dat", d.dir / "long.dat");
    for (const char *file : {"spa_model_params.dat", "leapsec.dat"}) {
      fs::copy_file(kShipped / file, d.dir / file);
    }
    kova::TaiWindow day;
    const auto table = kova::Search::open({d.dir.string(), ""});
    if (kova::windowFromDates(table->leapSeconds(), date::year{2011} / 11 / 20,
                              date::year{2011} / 11 / 20, &day) != TIME_OK) {
      return d;
    }
    d.midnightTai = day.start;
    double time = d.midnightTai - 1370.0;  // about the crossing's minutes after the orbit
    for (int step = 0; step < 200 && !d.exact; ++step) {
      kovatest::writeFile(d.dir / "pred_fit.dat", fitText(time));
      const double crossing = crossingOf(d.dir);
      if (std::isnan(crossing)) break;
      d.exact = crossing == d.midnightTai;
      const double off = d.midnightTai - crossing;
      time = std::fabs(off) > 1e-6 ? time + off : std::nextafter(time, off > 0 ? 1e300 : -1e300);
    }
    return d;
  }();
  return data;
}

std::vector<std::vector<std::string>> csvRows(const std::string &text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream fs(line);
    for (std::string f; std::getline(fs, f, ',');) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

ProgramRun overflights(const std::vector<std::string> &args) {
  std::vector<std::string> all = {"--data", midnightData().dir.string(), "--radius", "20"};
  all.insert(all.end(), args.begin(), args.end());
  return run(scratch("midnight-runs"), kExe, all);
}

TEST(ConditionsEdgesCli, ACrossingAtMidnightBelongsToTheDayItStarts) {
  const MidnightData &data = midnightData();
  ASSERT_TRUE(data.exact) << "no fit puts the crossing on 2011-11-20T00:00:00 UTC";
  const struct {
    const char *start, *stop;
    std::size_t passes;
    const char *first, *last;  // crossing_utc of the first and last rows
  } rows[] = {
      // The midnight crossing opens its day's window...
      {"2011-11-20", "2011-11-20", 16, "2011-11-20T00:00:00Z", "2011-11-20T23:05:50Z"},
      // ...and is left out of the day before, which the finder's orbits reach past.
      {"2011-11-19", "2011-11-19", 15, "2011-11-19T00:54:10Z", "2011-11-19T22:27:37Z"},
      {"2011-11-19", "2011-11-20", 31, "2011-11-19T00:54:10Z", "2011-11-20T23:05:50Z"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.start) + " .. " + row.stop);
    const std::vector<std::string> dates = {"--start", row.start, "--stop", row.stop};
    std::vector<std::string> point = dates;
    point.insert(point.end(), {"--lat", "0", "--lon", "0", "--format", "csv"});
    const ProgramRun r = overflights(point);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto got = csvRows(r.out);
    ASSERT_EQ(got.size(), row.passes + 1) << r.out;
    EXPECT_EQ(got[1].at(4), row.first);
    EXPECT_EQ(got.back().at(4), row.last);
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].at(2), "ascending");
  }
  // The finder's report (the text format) keeps its whole orbit range: the day before lists
  // the midnight crossing that its csv leaves out.
  const ProgramRun report =
      overflights({"--start", "2011-11-19", "--stop", "2011-11-19", "--lat", "0", "--lon", "0"});
  ASSERT_EQ(report.exitStatus, 0) << report.err;
  EXPECT_NE(report.out.find("2011-11-20 00:00"), std::string::npos) << report.out;
}

// Passes every A from the window's start: the response figures by hand.
TEST(ConditionsEdgesCli, ResponseFiguresOfEvenlySpacedPassesAreTheHandComputation) {
  ASSERT_TRUE(midnightData().exact);
  const fs::path sites = midnightData().dir / "edge.csv";
  kovatest::writeFile(sites, "name,lat,lon\nedge,0,0\n");
  // The day of 2011-11-20 holds the crossings k A after its midnight, k = 0 .. 15 (15 A =
  // 83150.097 s; 16 A is past the day). The waits: g_0 = 0 (a pass at the start), fifteen
  // gaps of A, then r = 86400 - 15 A = 3249.903 s to the window's end. So
  //   response_mean_h = (15 A^2 + r^2) / (2 * 86400) / 3600
  //                   = (460929242.074 + 10561869.512) / 172800 / 3600 = 0.75792681260 h
  //   response_max_h  = A / 3600 = 1.53981661111 h.
  // The day before holds k A before the midnight, k = 1 .. 15: r first, fourteen A, then A
  // to the window's end (the midnight crossing is not its own), the same figures with one
  // pass fewer. Both days: r, thirty A, r over 172800 s: the mean is again 0.7579268126 h.
  const struct {
    const char *start, *stop;
    int passes, days;
  } rows[] = {
      {"2011-11-20", "2011-11-20", 16, 1},
      {"2011-11-19", "2011-11-19", 15, 1},
      {"2011-11-19", "2011-11-20", 31, 2},
  };
  const double meanH = 0.75792681260;
  const double maxH = 1.53981661111;
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.start) + " .. " + row.stop);
    const ProgramRun r = overflights({"--start", row.start, "--stop", row.stop, "--sites",
                                      sites.string(), "--stats", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto got = csvRows(r.out);
    ASSERT_EQ(got.size(), 2u) << r.out;
    const auto &header = got[0];
    const auto field = [&](const std::string &name) {
      for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return got[1].at(i);
      }
      ADD_FAILURE() << "no column " << name;
      return std::string();
    };
    EXPECT_EQ(field("passes"), std::to_string(row.passes));
    EXPECT_EQ(field("days_with_pass"), std::to_string(row.days));
    EXPECT_NEAR(std::stod(field("response_mean_h")), meanH, 1e-10);
    EXPECT_NEAR(std::stod(field("response_max_h")), maxH, 1e-10);
  }
}

}  // namespace
