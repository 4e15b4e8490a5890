// Unit tests of the server's own readers: what a request's URL becomes before the command
// line's parser sees it, and which files the page's path resolver lets through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QueryPool.h"
#include "serve.h"

namespace fs = std::filesystem;

namespace {

const RouteParams kPasses = {
    {"start", "stop", "lat", "lon", "radius", "band", "format"}, {"band"}, {}};
const RouteParams kRenaming = {{"region", "figure"}, {}, {{"figure", "map-figure"}}};

TEST(ServeQuery, QueryStringKeepsTheOrderAndDecodes) {
  const struct {
    const char *target;
    QueryParams expected;
  } rows[] = {
      {"/api/passes", {}},
      {"/api/passes?", {}},
      {"/api/passes?lat=30.5&lon=-80.5", {{"lat", "30.5"}, {"lon", "-80.5"}}},
      // the order of the request, not sorted by name
      {"/x?radius=1&lat=2&radius=3", {{"radius", "1"}, {"lat", "2"}, {"radius", "3"}}},
      {"/x?lon=%2D80.5&a+b=c+d", {{"lon", "-80.5"}, {"a b", "c d"}}},
      {"/x?band&&lat=", {{"band", ""}, {"lat", ""}}},
      {"/x?v=a=b", {{"v", "a=b"}}},
      {"/x?v=%zz%4", {{"v", "%zz%4"}}},  // bad escapes stay
      {"/x?v=1%002",
       {{"v", std::string("1\0"
                          "2",
                          3)}}},  // a NUL is decoded, not cut
      {"/x?v=%E2%82%AC", {{"v", "\xE2\x82\xAC"}}},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(parseQueryString(row.target), row.expected) << row.target;
  }
}

// The options as (name, value) pairs; a flag set has no value ("band").
std::vector<std::string> shown(const std::vector<kova::PlanOption> &options) {
  std::vector<std::string> texts;
  for (const kova::PlanOption &o : options)
    texts.push_back(o.value ? o.name + "=" + *o.value : o.name);
  return texts;
}

TEST(ServeQuery, ParametersBecomeTheCommandLinesOptions) {
  const struct {
    QueryParams params;
    std::vector<std::string> expected;
  } rows[] = {
      {{}, {}},
      {{{"lat", "30.5"}, {"lon", "-80.5"}}, {"lat=30.5", "lon=-80.5"}},
      // a value that looks like an option stays the value of its own option
      {{{"lat", "--band"}}, {"lat=--band"}},
      {{{"lat", ""}}, {"lat="}},
      {{{"lat", "1"}, {"lat", "2"}}, {"lat=1", "lat=2"}},
      {{{"band", ""}}, {"band"}},
      {{{"band", "1"}}, {"band"}},
      {{{"band", "true"}}, {"band"}},
      {{{"band", "on"}}, {"band"}},
      {{{"band", "0"}}, {}},
      {{{"band", "false"}}, {}},
      {{{"band", "off"}}, {}},
  };
  for (const auto &row : rows) {
    std::vector<kova::PlanOption> options;
    std::string error;
    EXPECT_TRUE(apiOptions(row.params, kPasses, &options, &error)) << error;
    EXPECT_EQ(shown(options), row.expected);
  }
  // A parameter the route renames becomes the option of the other name.
  std::vector<kova::PlanOption> options;
  std::string error;
  EXPECT_TRUE(
      apiOptions({{"figure", "max_gap_h"}, {"region", "1,2,3,4"}}, kRenaming, &options, &error));
  EXPECT_EQ(shown(options), (std::vector<std::string>{"map-figure=max_gap_h", "region=1,2,3,4"}));
  // A parameter given twice is the option given twice, refused with the command line's words.
  kova::PlanRequest request;
  int status = 0;
  EXPECT_FALSE(
      readApiOptions({{"lat", "1"}, {"lat", "2"}}, kPasses, {}, 366, &request, &status, &error));
  EXPECT_EQ(error, "option '--lat' given more than once");
  EXPECT_EQ(status, 400);
}

TEST(ServeQuery, ParametersTheRouteDoesNotTakeAreRefused) {
  const struct {
    QueryParams params;
    const char *error;
  } rows[] = {
      {{{"data", "/etc"}},
       "unknown parameter 'data' (known: start, stop, lat, lon, radius, band, format)"},
      {{{"map", "/tmp/x.svg"}, {"lat", "1"}, {"help", ""}, {"map", "y"}},
       "unknown parameters 'map', 'help' (known: start, stop, lat, lon, radius, band, "
       "format)"},
      {{{"LAT", "1"}},
       "unknown parameter 'LAT' (known: start, stop, lat, lon, radius, band, format)"},
      {{{"band", "maybe"}},
       "parameter 'band': 'maybe' is not one of 1, true, on, yes (set) or 0, false, off, no "
       "(not set)"},
      {{{"lat", std::string("30.5\0x", 6)}}, "parameter 'lat': the value holds a NUL byte"},
  };
  for (const auto &row : rows) {
    std::vector<kova::PlanOption> options;
    std::string error;
    EXPECT_FALSE(apiOptions(row.params, kPasses, &options, &error));
    EXPECT_EQ(error, row.error);
  }
}

// A query can carry any byte: a name or value the message quotes is shown on one line.
TEST(ServeQuery, MessagesQuotingControlCharactersStayOnOneLine) {
  const struct {
    QueryParams params;
    const char *error;
  } rows[] = {
      {{{"a\r\nb", "1"}},
       "unknown parameter 'a\\r\\nb' (known: start, stop, lat, lon, radius, band, format)"},
      {{{"lat", "1\t\x01"}}, "--lat: '1\\t\\x01' is not a number"},
  };
  for (const auto &row : rows) {
    kova::PlanRequest request;
    int status = 0;
    std::string error;
    EXPECT_FALSE(readApiOptions(row.params, kPasses, {}, 366, &request, &status, &error));
    EXPECT_EQ(status, 400);
    EXPECT_EQ(error, row.error);
  }
}

TEST(ServeQuery, DaySpanCountsBothDates) {
  const struct {
    date::year_month_day start, stop;
    long days;
  } rows[] = {
      {date::year(2011) / 11 / 15, date::year(2011) / 11 / 15, 1},
      {date::year(2011) / 11 / 15, date::year(2011) / 11 / 17, 3},
      {date::year(2011) / 12 / 31, date::year(2012) / 1 / 1, 2},
      {date::year(2012) / 2 / 28, date::year(2012) / 3 / 1, 3},  // leap year
      {date::year(2011) / 2 / 28, date::year(2011) / 3 / 1, 2},
      {date::year(2000) / 1 / 1, date::year(2000) / 12 / 31, 366},  // divisible by 400
      {date::year(2100) / 1 / 1, date::year(2100) / 12 / 31, 365},  // divisible by 100 only
      {date::year(1997) / 12 / 7, date::year(2015) / 12 / 31, 6599},
      {date::year(2011) / 11 / 17, date::year(2011) / 11 / 15, -1},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(daySpan(row.start, row.stop), row.days) << kova::isoDateText(row.start);
  }
}

TEST(ServeQuery, ErrorBodiesEscapeWhatJsonRequires) {
  const struct {
    std::string message;
    const char *body;
  } rows[] = {
      {"--lat: '30.5x' is not a number", "{\"error\": \"--lat: '30.5x' is not a number\"}\n"},
      {"a \"quoted\" \\ back", "{\"error\": \"a \\\"quoted\\\" \\\\ back\"}\n"},
      {"two\nlines\r\tend", "{\"error\": \"two\\nlines\\r\\tend\"}\n"},
      {std::string("nul\0bell\x07", 9), "{\"error\": \"nul\\u0000bell\\u0007\"}\n"},
      {"caf\xC3\xA9", "{\"error\": \"caf\xC3\xA9\"}\n"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(jsonErrorBody(row.message), row.body);
  }
}

TEST(ServeOptionsParsing, OptionsAreReadStrictly) {
  const struct {
    std::vector<std::string> args;
    ServeArgsOutcome outcome;
    const char *error;
  } rows[] = {
      {{}, ServeArgsOutcome::kRun, ""},
      {{"--port", "0"}, ServeArgsOutcome::kRun, ""},
      {{"--port=65535", "--host", "::1", "--threads", "2"}, ServeArgsOutcome::kRun, ""},
      {{"--help"}, ServeArgsOutcome::kHelp, ""},
      {{"--port", "65536"},
       ServeArgsOutcome::kBadUsage,
       "serve: --port: '65536' is not a whole number 0 .. 65535"},
      {{"--port", "-1"},
       ServeArgsOutcome::kBadUsage,
       "serve: --port: '-1' is not a whole number 0 .. 65535"},
      {{"--port", "80x"},
       ServeArgsOutcome::kBadUsage,
       "serve: --port: '80x' is not a whole number 0 .. 65535"},
      {{"--max-days", "0"},
       ServeArgsOutcome::kBadUsage,
       "serve: --max-days: '0' is not a whole number 1 .. 36600"},
      {{"--time-limit", ""},
       ServeArgsOutcome::kBadUsage,
       "serve: --time-limit: '' is not a whole number 1 .. 3600"},
      {{"--threads", "99999999999"},
       ServeArgsOutcome::kBadUsage,
       "serve: --threads: '99999999999' is not a whole number 0 .. 256"},
      {{"--port"}, ServeArgsOutcome::kBadUsage, "serve: option '--port' needs a value"},
      {{"--help=1"}, ServeArgsOutcome::kBadUsage, "serve: option '--help' takes no value"},
      {{"--port", "1", "--port", "2"},
       ServeArgsOutcome::kBadUsage,
       "serve: option '--port' given more than once"},
      {{"--host="}, ServeArgsOutcome::kBadUsage, "serve: --host: the value is empty"},
      {{"--lat", "1"}, ServeArgsOutcome::kBadUsage, "serve: unknown option '--lat'"},
      {{"8080"},
       ServeArgsOutcome::kBadUsage,
       "serve: unexpected argument '8080' (every setting is an option, see 'overflights "
       "serve --help')"},
  };
  for (const auto &row : rows) {
    std::vector<std::string> text{"serve"};
    text.insert(text.end(), row.args.begin(), row.args.end());
    std::vector<char *> argv;
    for (std::string &a : text) argv.push_back(a.data());
    ServeOptions options;
    std::string error;
    EXPECT_EQ(parseServeArgs(static_cast<int>(argv.size()), argv.data(), &options, &error),
              row.outcome)
        << text.size();
    EXPECT_EQ(error, row.error);
  }
  std::vector<std::string> text{"serve", "--port=0", "--host", "::1", "--max-days",
                                "30",    "--data=d", "--www",  "w"};
  std::vector<char *> argv;
  for (std::string &a : text) argv.push_back(a.data());
  ServeOptions options;
  std::string error;
  ASSERT_EQ(parseServeArgs(static_cast<int>(argv.size()), argv.data(), &options, &error),
            ServeArgsOutcome::kRun);
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.host, "::1");
  EXPECT_EQ(options.maxDays, 30);
  EXPECT_EQ(options.dataDir, "d");
  EXPECT_EQ(options.wwwDir, "w");
}

// A page directory with a file, a sub-directory, a link inside it and links leaving it, and a
// secret beside it.
class ServeStaticFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::path(KOVA_SCRATCH_DIR) / ("static-" + std::to_string(getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "www" / "sub");
    fs::create_directories(base_ / "www-other");
    write(base_ / "www" / "index.html", "index");
    write(base_ / "www" / "app.js", "app");
    write(base_ / "www" / "sub" / "index.html", "sub index");
    write(base_ / "secret.txt", "secret");
    write(base_ / "www-other" / "x.txt", "other");
    fs::create_symlink("app.js", base_ / "www" / "inside-link.js");
    fs::create_symlink("../secret.txt", base_ / "www" / "outside-link.txt");
    fs::create_symlink("/etc", base_ / "www" / "etc-link");
    fs::create_symlink(base_ / "www-other", base_ / "www" / "prefix-link");
    root_ = fs::canonical(base_ / "www").string();
  }
  void TearDown() override { fs::remove_all(base_); }
  static void write(const fs::path &p, const std::string &text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path base_;
  std::string root_;
};

TEST_F(ServeStaticFiles, OnlyThePagesOwnFilesAreNamed) {
  const struct {
    const char *path;
    const char *file;  // relative to the page's directory; "" for none
  } rows[] = {
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"/app.js", "app.js"},
      {"/sub", "sub/index.html"},
      {"/sub/", "sub/index.html"},
      {"/inside-link.js", "app.js"},
      {"/missing.js", ""},
      {"/app.js/", ""},
      {"/../secret.txt", ""},
      {"/sub/../../secret.txt", ""},
      {"/sub/../app.js", ""},  // refused even though it would stay inside
      {"/./app.js", ""},
      {"//app.js", ""},
      {"/sub//index.html", ""},
      {"/..", ""},
      {"app.js", ""},
      {"", ""},
      {"/..\\secret.txt", ""},
      {"/outside-link.txt", ""},
      {"/etc-link/passwd", ""},
      {"/prefix-link/x.txt", ""},  // a sibling whose name begins like the root's
  };
  for (const auto &row : rows) {
    const std::string expected = *row.file == '\0' ? "" : root_ + "/" + row.file;
    EXPECT_EQ(resolveStaticFile(root_, row.path), expected) << row.path;
  }
  // A NUL byte would cut the name short for the system calls.
  EXPECT_EQ(resolveStaticFile(root_, std::string("/app.js\0.html", 13)), "");
}

TEST(ServeStatic, ContentTypesByExtension) {
  const struct {
    const char *path;
    const char *type;
  } rows[] = {
      {"/w/index.html", "text/html; charset=utf-8"},
      {"/w/app.JS", "text/javascript; charset=utf-8"},
      {"/w/a.mjs", "text/javascript; charset=utf-8"},
      {"/w/style.css", "text/css; charset=utf-8"},
      {"/w/land.json", "application/json"},
      {"/w/logo.svg", "image/svg+xml"},
      {"/w/shot.png", "image/png"},
      {"/w/README", "application/octet-stream"},
      {"/w.d/README", "application/octet-stream"},
      {"/w/a.exe", "application/octet-stream"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(contentTypeFor(row.path), row.type) << row.path;
  }
}

TEST(ServeQueryPool, ARequestWaitsForItsQueryAtMostTheLimit) {
  QueryPool pool(1, 1);
  // A query that ends answers.
  auto answer = std::make_shared<int>(0);
  EXPECT_EQ(pool.run([answer] { *answer = 42; }, std::chrono::seconds(30)),
            QueryPool::Outcome::kDone);
  EXPECT_EQ(*answer, 42);

  // A query held up (here until released) is given up on; the next one waits in the queue
  // and is given up on too; with the queue full a third is refused at once.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto ran = std::make_shared<std::atomic<int>>(0);
  EXPECT_EQ(pool.run(
                [released, ran] {
                  released.wait();
                  ++*ran;
                },
                std::chrono::milliseconds(20)),
            QueryPool::Outcome::kTimedOut);
  EXPECT_EQ(pool.run([ran] { ++*ran; }, std::chrono::milliseconds(20)),
            QueryPool::Outcome::kTimedOut);
  EXPECT_EQ(pool.run([ran] { *ran += 100; }, std::chrono::seconds(30)), QueryPool::Outcome::kBusy);
  release.set_value();

  // Both given-up queries still run; the refused one never does; the pool serves on, also
  // after a query that throws.
  for (int k = 0; k < 1000 && ran->load() < 2; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ran->load(), 2);
  EXPECT_EQ(pool.run([] { throw std::runtime_error("out of memory"); }, std::chrono::seconds(30)),
            QueryPool::Outcome::kDone);
  EXPECT_EQ(pool.run([answer] { *answer = 7; }, std::chrono::seconds(30)),
            QueryPool::Outcome::kDone);
  EXPECT_EQ(*answer, 7);
}

}  // namespace
