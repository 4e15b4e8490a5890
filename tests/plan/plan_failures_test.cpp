// kova::runPlan's failures, one row per code: each comes back as its code with the text the
// front ends print, and the messages of the search that failed; nothing is thrown, printed
// or left half done.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "plan.h"
#include "search_data.h"

namespace {

using kova::Failure;
using searchtest::dataSet;
namespace fs = std::filesystem;

// One Search per data set, opened once per test process.
const kova::Search &searchOn(const fs::path &data, const std::string &leapFile = "") {
  static std::map<std::string, std::shared_ptr<const kova::Search>> opened;
  auto &search = opened[data.string() + "|" + leapFile];
  if (!search) search = kova::Search::open({data.string(), leapFile});
  return *search;
}

kova::PlanRequest pointRequest(float lat, float lon, float radius) {
  kova::PlanRequest r;
  r.start = date::year(2011) / 11 / 15;
  r.stop = date::year(2011) / 11 / 16;
  r.latitude = lat;
  r.longitude = lon;
  r.radius = radius;
  return r;
}

// A leap-second table of an absurd offset (TAI-UTC of -3e11 s, some 9500 years): the dates
// convert (to instants before the mission, so the search starts at orbit 158), but the UTC
// of the passes' instants lies past the year 9999, which the time code cannot write.
fs::path tableOfAnAbsurdOffset() {
  const fs::path file = kovatest::scratch("absurd_table") / "leapsec.dat";
  kovatest::writeFile(file,
                      "KOVA leap-second table: TAI-UTC = A + (MJD - B) X C seconds from the date "
                      "given; status word last\n"
                      " 1972 JAN  1 =JD 2441317.5  TAI-UTC=  -300000000000.0 S + (MJD - 41317.) X "
                      "0.0       S OBSERVED\n");
  return file;
}

TEST(PlanFailures, EachCodeComesBackWithItsTextAndTheSearchesMessages) {
  kova::PlanRequest startAfterStop = pointRequest(30.5f, -80.5f, 100);
  startAfterStop.start = date::year(2011) / 11 / 17;
  kova::PlanRequest stopped = pointRequest(30.5f, -80.5f, 780);
  stopped.stop = date::year(2015) / 12 / 31;
  const kova::Search &shipped = searchOn(dataSet("shipped"));
  const kova::Search &absurd = searchOn(dataSet("shipped"), tableOfAnAbsurdOffset().string());
  const std::string noLeapFile = (dataSet("no_leapsec") / "leapsec.dat").string();
  struct Row {
    const char *what;
    const kova::Search &search;
    kova::PlanRequest request;
    kova::StopToken stop;
    Failure failure;
    std::string text;         // the run's own text ("" when the search's messages say it)
    const char *lastMessage;  // a piece of the failed search's last message, or ""
  };
  const Row rows[] = {
      {"none: the usage example",
       shipped,
       pointRequest(30.5f, -80.5f, 780),
       {},
       Failure::kNone,
       "",
       ""},
      {"values: the request is refused with the command line's words",
       shipped,
       startAfterStop,
       {},
       Failure::kValues,
       "the start date follows the stop date",
       ""},
      {"dates: no usable leap-second table, named",
       searchOn(dataSet("no_leapsec")),
       pointRequest(30.5f, -80.5f, 100),
       {},
       Failure::kDates,
       "the dates cannot be converted to TAI: no usable leap-second table " + noLeapFile,
       "Start date UTCA to TAI conversion failed"},
      {"beyond reach: refused naming the reach",
       shipped,
       pointRequest(80.0f, 0.0f, 100),
       {},
       Failure::kBeyondReach,
       "--lat 80: the swath reaches no farther than 35.3 degrees from the equator (the "
       "narrowest step's reach in the swath model), so no pass covers this latitude",
       "Box N or S of swath boundaries"},
      {"tables: long.dat missing",
       searchOn(dataSet("no_long")),
       pointRequest(30.5f, -80.5f, 100),
       {},
       Failure::kTables,
       "",
       "long.dat"},
      {"conversion: an instant past the year 9999",
       absurd,
       pointRequest(30.5f, -80.5f, 780),
       {},
       Failure::kConversion,
       "",
       "when converting TAI"},
      {"stopped: a deadline already past", shipped, stopped,
       kova::StopToken(kova::StopToken::Clock::now()), Failure::kStopped,
       "the run was stopped before its end", ""},
  };
  // Failure::kBounds has no row: the searches' boxes always pass the bounds' argument checks
  // (a width, a box whose minimum is not above its maximum), so no request can end with it.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    kova::RunControl control;
    control.stop = row.stop;
    const kova::PlanResult result = kova::runPlan(row.search, row.request, control);
    EXPECT_EQ(result.failure, row.failure)
        << kova::failureName(result.failure) << " " << result.failureText;
    EXPECT_EQ(result.failureText, row.text);
    EXPECT_EQ(result.ok(), row.failure == Failure::kNone);
    EXPECT_EQ(result.points.size(), row.failure == Failure::kNone ? 1u : 0u);
    EXPECT_EQ(result.reachDeg, row.failure == Failure::kBeyondReach ? 35.3 : 0.0);
    if (*row.lastMessage != '\0') {
      ASSERT_FALSE(result.failedSearch.empty());
      EXPECT_NE(result.failedSearch.back().text.find(row.lastMessage), std::string::npos)
          << result.failedSearch.back().text;
    }
  }
}

// A many-point run goes on past a point the swath never reaches, and says how many there
// were; it fails as the single point does for anything else.
TEST(PlanFailures, ManyPointsCountThePointsBeyondTheReachAndFailOnTheRest) {
  kova::PlanRequest sites;
  sites.start = date::year(2011) / 11 / 15;
  sites.stop = date::year(2011) / 11 / 16;
  sites.radius = 100;
  sites.sites = std::vector<kova::Site>{{"north", 80.0f, 0.0f, 100.0f, 2},
                                        {"cape", 28.5f, -80.6f, 300.0f, 3}};
  sites.threads = 2;
  const kova::PlanResult result = kova::runPlan(searchOn(dataSet("shipped")), sites, {});
  ASSERT_TRUE(result.ok()) << result.failureText;
  ASSERT_EQ(result.points.size(), 2u);
  EXPECT_TRUE(result.points[0].beyondReach);
  EXPECT_TRUE(result.points[0].passes.empty());
  EXPECT_TRUE(result.points[0].messages.empty());  // no bounds error among them
  EXPECT_FALSE(result.points[1].beyondReach);
  EXPECT_FALSE(result.points[1].passes.empty());
  EXPECT_EQ(result.beyondReach, 1);
  EXPECT_EQ(result.notices,
            std::vector<std::string>{"1 of the 2 sites lie north or south of the swath's reach and "
                                     "have no passes"});

  const kova::PlanResult noTable = kova::runPlan(searchOn(dataSet("no_leapsec")), sites, {});
  EXPECT_EQ(noTable.failure, Failure::kDates);
  EXPECT_EQ(noTable.failureText.rfind("the dates cannot be converted to TAI: no usable "
                                      "leap-second table ",
                                      0),
            0u);
}

// A request built from values goes through the same validator as a typed one, with the
// command line's words (the value shown in its shortest form).
TEST(PlanFailures, ARequestOfValuesIsRefusedWithTheCommandLinesWords) {
  const auto with = [](void (*change)(kova::PlanRequest *)) {
    kova::PlanRequest r = pointRequest(30.5f, -80.5f, 100);
    change(&r);
    return kova::validatePlanRequest(r);
  };
  struct Row {
    std::string message;
    std::string expected;
  };
  const Row rows[] = {
      {with([](kova::PlanRequest *) {}), ""},
      {with([](kova::PlanRequest *r) { r->latitude = 95.5f; }), "--lat: 95.5 is outside -90 .. 90"},
      {with([](kova::PlanRequest *r) { r->radius = 800.5f; }),
       "--radius: 800.5 is outside 0 .. 800"},
      {with([](kova::PlanRequest *r) { r->start = date::year(1996) / 12 / 1; }),
       "--start: 1996-12-01 lies before 1997 (the mission began on 1997-12-07)"},
      {with([](kova::PlanRequest *r) { r->stop = date::year(2011) / 2 / 30; }),
       "--stop: '2011-02-30' is not a date YYYY-MM-DD (such as 2011-11-15)"},
      {with([](kova::PlanRequest *r) { r->longitude.reset(); }), "missing --lon"},
      {with([](kova::PlanRequest *r) { r->threads = -1; }),
       "--threads: '-1' is not a whole number from 1 to 4096"},
      {with([](kova::PlanRequest *r) { r->stats = true; }), "--stats needs --sites or --region"},
      {with([](kova::PlanRequest *r) { r->timeZone = "Mars/Olympus"; }),
       "--tz: 'Mars/Olympus' is not a time zone of the system's database (an IANA name such as "
       "America/New_York or Europe/Paris)"},
      {with([](kova::PlanRequest *r) {
         r->latitude.reset();
         r->longitude.reset();
         r->sites = std::vector<kova::Site>{{"far", 0.0f, 361.0f, 10.0f, 2}};
       }),
       "--sites: site 'far': longitude 361 is outside -360 .. 360"},
  };
  for (const Row &row : rows) EXPECT_EQ(row.message, row.expected);
}

}  // namespace
