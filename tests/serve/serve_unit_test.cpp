// Unit tests of the server's own readers: what a request's URL becomes before the command
// line's parser sees it, and which files the page's path resolver lets through.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QueryPool.h"
#include "kova_test_support.h"
#include "serve.h"

namespace fs = std::filesystem;

namespace {

using kovatest::eventually;

// These table-driven tests check the server's readers, mostly by calling each one with fixed input
// and comparing the exact result. The query tests follow a request in steps: the URL becomes
// ordered name and value pairs, the pairs become command-line arguments, and a refused pair
// becomes an error text. The two route tables here are shared by those tests, and the order of
// names in this one is also the order the expected messages list them in. Later tests cover the
// server's own options, the page's files, which need a directory tree on disk, and the query pool,
// which needs threads.
const RouteParams kPasses = {
    {"start", "stop", "lat", "lon", "radius", "band", "format"}, {"band"}, {}};
// The parameter is listed under the name the request uses, and the third member maps it to the
// option's name, so figure=x comes out as --map-figure=x.
const RouteParams kRenaming = {{"region", "figure"}, {}, {{"figure", "map-figure"}}};

TEST(ServeQuery, QueryStringKeepsTheOrderAndDecodes) {
  const struct {
    const char *target;
    // Pairs are compared in sequence, so order and repeats count. An empty piece between two
    // ampersands gives no pair, a name without "=" gets an empty value, and only the first "="
    // splits. In the NUL row the literal is written in two parts because "\02" would be a single
    // octal escape, and the length 3 keeps the bytes after the NUL.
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
      // well-formed UTF-8 of 3 and 4 bytes is kept; every byte of what is not becomes \ufffd
      {"\xE2\x82\xAC \xF0\x9F\x9B\xB0", "{\"error\": \"\xE2\x82\xAC \xF0\x9F\x9B\xB0\"}\n"},
      {"/\xC0\xAE", "{\"error\": \"/\\ufffd\\ufffd\"}\n"},           // never in UTF-8
      {"a\x80z", "{\"error\": \"a\\ufffdz\"}\n"},                    // a lone continuation
      {"\xE0\x80\x80", "{\"error\": \"\\ufffd\\ufffd\\ufffd\"}\n"},  // overlong
      {"\xED\xA0\x80", "{\"error\": \"\\ufffd\\ufffd\\ufffd\"}\n"},  // a surrogate
      {"\xF4\x90\x80\x80", "{\"error\": \"\\ufffd\\ufffd\\ufffd\\ufffd\"}\n"},  // above U+10FFFF
      {"\xE2\x82", "{\"error\": \"\\ufffd\\ufffd\"}\n"},                        // cut short
      {"\xFF", "{\"error\": \"\\ufffd\"}\n"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(jsonErrorBody(row.message), row.body);
  }
}

TEST(ServeQuery, EntityTagsAreTheBodysHashAndMatchWeakOrStrong) {
  // 64-bit FNV-1a: the published values of "" and "a".
  EXPECT_EQ(fnv1aHex(""), "cbf29ce484222325");
  EXPECT_EQ(fnv1aHex("a"), "af63dc4c8601ec8c");
  const std::string tag = "\"af63dc4c8601ec8c\"";
  const struct {
    const char *ifNoneMatch;
    bool matches;
  } rows[] = {
      {"\"af63dc4c8601ec8c\"", true},
      {"W/\"af63dc4c8601ec8c\"", true},
      {"\"1\", W/\"af63dc4c8601ec8c\" ,\"2\"", true},
      {" *", true},
      {"", false},
      {"af63dc4c8601ec8c", false},  // not quoted
      {"\"af63dc4c8601ec8d\"", false},
      {"w/\"af63dc4c8601ec8c\"", false},  // the weak prefix is W/
      {"\"1\",,\"2\"", false},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(entityTagMatches(row.ifNoneMatch, tag), row.matches) << row.ifNoneMatch;
  }
}

TEST(ServeQuery, TheRequestPathIsDecodedOnce) {
  const struct {
    std::string target;
    std::string path;
  } rows[] = {
      {"/", "/"},
      {"/a%20b/c.js?x=%2e", "/a b/c.js"},
      {"/%2e%2E/x", "/../x"},
      {"/%252e", "/%2e"},  // once only
      {"/a+b", "/a+b"},
      {"/%zz%4", "/%zz%4"},
      {"/app.js%00.html", std::string("/app.js\0.html", 13)},
      {"/x#frag", "/x"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(decodeUrlPath(row.target), row.path) << row.target;
  }
}

sockaddr_storage addressOf(const char *text) {
  sockaddr_storage storage{};
  if (std::strchr(text, ':') != nullptr) {
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
    v6->sin6_family = AF_INET6;
    EXPECT_EQ(inet_pton(AF_INET6, text, &v6->sin6_addr), 1) << text;
  } else {
    auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
    v4->sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, text, &v4->sin_addr), 1) << text;
  }
  return storage;
}

TEST(ServeHttpLayer, LoopbackIsReadFromTheAddressAndSetsTheHostRule) {
  const struct {
    const char *given;  // --host
    const char *bound;  // the address bound
    bool loopback;
    const char *described;  // the names the Host rule takes, "" when it takes any
  } rows[] = {
      {"127.0.0.1", "127.0.0.1", true, "127.0.0.1:8080 or localhost:8080"},
      {"localhost", "127.0.0.1", true, "127.0.0.1:8080 or localhost:8080"},
      {"127.7.8.9", "127.7.8.9", true, "127.7.8.9:8080 or localhost:8080"},
      {"::1", "::1", true, "[::1]:8080 or localhost:8080"},
      {"::ffff:127.0.0.1", "::ffff:127.0.0.1", true, "[::ffff:127.0.0.1]:8080 or localhost:8080"},
      {"0.0.0.0", "0.0.0.0", false, ""},
      {"::", "::", false, ""},
      {"192.0.2.7", "192.0.2.7", false, ""},
      {"::ffff:10.0.0.1", "::ffff:10.0.0.1", false, ""},
      {"128.0.0.1", "128.0.0.1", false, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.given);
    const sockaddr_storage bound = addressOf(row.bound);
    const sockaddr *address = reinterpret_cast<const sockaddr *>(&bound);
    EXPECT_EQ(isLoopbackAddress(address), row.loopback);
    const HostRule rule = hostRuleFor(row.given, address, 8080);
    EXPECT_EQ(rule.check, row.loopback);
    EXPECT_EQ(rule.described, row.described);
  }
  EXPECT_FALSE(isLoopbackAddress(nullptr));
}

TEST(ServeHttpLayer, TheRequestHeadIsChecked) {
  HttpLimits limits;
  limits.maxBody = 1000;
  limits.maxTarget = 40;
  limits.maxHeaders = 4;
  limits.maxHeaderBytes = 100;
  limits.maxHeaderField = 60;
  const sockaddr_storage bound = addressOf("127.0.0.1");
  const HostRule hosts = hostRuleFor("127.0.0.1", reinterpret_cast<const sockaddr *>(&bound), 8080);
  HostRule open = hosts;
  open.check = false;
  const std::string taken = "127.0.0.1:8080 or localhost:8080";
  const struct {
    const char *name;
    std::string target;
    std::string version;
    HeaderList headers;
    bool checkHost;
    int status;
    std::string message;
  } rows[] = {
      {"a plain request", "/api/health", "HTTP/1.1", {{"Host", "127.0.0.1:8080"}}, true, 0, ""},
      {"localhost in any case", "/", "HTTP/1.1", {{"host", "LOCALHOST:8080"}}, true, 0, ""},
      {"no port", "/", "HTTP/1.1", {{"Host", "localhost"}}, true, 0, ""},
      {"HTTP/1.0 without Host", "/", "HTTP/1.0", {}, true, 0, ""},
      {"the target too long",
       "/" + std::string(40, 'a'),
       "HTTP/1.1",
       {},
       true,
       414,
       "the URL is too long: 41 bytes; this server takes at most 40"},
      {"not a path",
       "*",
       "HTTP/1.1",
       {{"Host", "localhost"}},
       true,
       400,
       "the request target '*' is not a path beginning with /"},
      {"too many fields",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}},
       true,
       431,
       "the request has 5 header fields; this server takes at most 4"},
      {"one field too long",
       "/",
       "HTTP/1.1",
       {{"X-Big", std::string(56, 'x')}},
       true,
       431,
       "the header field 'X-Big' holds 61 bytes; this server takes at most 60"},
      {"all fields too long",
       "/",
       "HTTP/1.1",
       {{"A", std::string(50, 'a')}, {"B", std::string(50, 'b')}},
       true,
       431,
       "the request's header fields hold 102 bytes; this server takes at most 100"},
      {"HTTP/1.1 without Host",
       "/",
       "HTTP/1.1",
       {},
       true,
       400,
       "an HTTP/1.1 request must name the server in a Host header field"},
      {"two Hosts",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Host", "localhost"}},
       true,
       400,
       "the request has 2 Host header fields"},
      {"a rebound name",
       "/",
       "HTTP/1.1",
       {{"Host", "attacker.example:8080"}},
       true,
       421,
       "the Host 'attacker.example:8080' is not this server's address (" + taken + ")"},
      {"a rebound name, no check",
       "/",
       "HTTP/1.1",
       {{"Host", "attacker.example:8080"}},
       false,
       0,
       ""},
      {"another port",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost:80"}},
       true,
       421,
       "the Host 'localhost:80' is not this server's address (" + taken + ")"},
      {"a name ending in the address",
       "/",
       "HTTP/1.1",
       {{"Host", "x.127.0.0.1:8080"}},
       true,
       421,
       "the Host 'x.127.0.0.1:8080' is not this server's address (" + taken + ")"},
      {"an unclosed bracket",
       "/",
       "HTTP/1.1",
       {{"Host", "[::1:8080"}},
       true,
       421,
       "the Host '[::1:8080' is not this server's address (" + taken + ")"},
      {"equal lengths",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "5"}, {"Content-Length", "5"}},
       true,
       0,
       ""},
      {"lengths that differ",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "5"}, {"Content-Length", "6"}},
       true,
       400,
       "the request has conflicting Content-Length header fields ('5', '6')"},
      {"a length list that differs",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "5, 6"}},
       true,
       400,
       "the request has conflicting Content-Length header fields ('5', '6')"},
      {"a length that is no number",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "-1"}},
       true,
       400,
       "the Content-Length '-1' is not a number of bytes"},
      {"both framings",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Transfer-Encoding", "chunked"}, {"Content-Length", "5"}},
       true,
       400,
       "the request has both Transfer-Encoding and Content-Length header fields"},
      {"chunked",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Transfer-Encoding", "Chunked"}},
       true,
       0,
       ""},
      {"another coding",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Transfer-Encoding", "gzip, chunked"}},
       true,
       501,
       "the Transfer-Encoding 'gzip, chunked' is not taken (only chunked is)"},
      {"a body at the limit",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "1000"}},
       true,
       0,
       ""},
      {"a body over the limit",
       "/",
       "HTTP/1.1",
       {{"Host", "localhost"}, {"Content-Length", "1001"}},
       true,
       413,
       "the request body is larger than 0 KiB, this server's limit"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    HttpRequest head;
    head.method = "GET";
    head.target = row.target;
    head.version = row.version;
    head.headers = row.headers;
    std::string message;
    EXPECT_EQ(checkRequestHead(head, limits, row.checkHost ? hosts : open, &message), row.status);
    EXPECT_EQ(message, row.message);
  }
}

// A value may follow as the next argument or after "=", and what follows an option is taken as its
// value even if it starts with a dash: "-1" is reported as a bad port, not as an unknown option.
// The port rows test both ends of the range, 0 and 65535, and the first value beyond each.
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
    // The first element stands where a program's name would and isn't read as a setting, whereas a
    // bare word after it, such as 8080, is refused.
    std::vector<std::string> text{"serve"};
    text.insert(text.end(), row.args.begin(), row.args.end());
    std::vector<char *> argv;
    // The pointers are taken only once text has its final size, since a later insertion could move
    // the strings and leave argv dangling.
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
  // An ASSERT, because the field checks below mean nothing if parsing failed.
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
    // Canonical, because the expected paths are built from it and a resolved file has its links
    // followed; a link anywhere above the scratch directory would otherwise make them differ.
    root_ = fs::canonical(base_ / "www").string();
  }
  // Removal deletes the symbolic links themselves and doesn't follow them, so /etc is not touched.
  void TearDown() override { fs::remove_all(base_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next step. The parent directory must already exist.
  static void write(const fs::path &p, const std::string &text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path base_;
  std::string root_;
};

// A directory resolves to its index.html, and a link is answered with its target's path. The
// prefix-link row guards the containment check: ".../www-other/x.txt" begins with ".../www", so
// comparing without the separator would let it through.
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
    // An empty file means that a refusal is expected, which is an empty string and not the root
    // with a slash after it.
    const std::string expected = *row.file == '\0' ? "" : root_ + "/" + row.file;
    EXPECT_EQ(resolveStaticFile(root_, row.path), expected) << row.path;
  }
  // A NUL byte would cut the name short for the system calls.
  EXPECT_EQ(resolveStaticFile(root_, std::string("/app.js\0.html", 13)), "");
}

// The extension is matched without regard to case and taken from the last path component, so the
// dot in "/w.d/README" doesn't count. An unknown or absent extension gets the generic binary type.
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

TEST(ServeQueryPool, AnAbandonedQueryGivesItsSlotBackAtOnce) {
  QueryPool pool(1, 1, 1);  // one slot, one waiting, one spare thread
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<int> ended{0};
  const auto held = [&] {
    ++started;
    released.wait();
    ++ended;
  };

  // A holds the slot; B waits; with the queue full C is refused at once and never runs.
  const QueryPool::Ticket a = pool.submit(held);
  ASSERT_TRUE(a);
  ASSERT_TRUE(eventually([&] { return started.load() == 1; }));
  EXPECT_EQ(pool.busySlots(), 1u);
  std::atomic<bool> bRan{false};
  const QueryPool::Ticket b = pool.submit([&] {
    bRan = true;
    held();
  });
  ASSERT_TRUE(b);
  EXPECT_EQ(pool.queued(), 1u);
  std::atomic<bool> cRan{false};
  EXPECT_FALSE(pool.submit([&] { cRan = true; }));

  // A given up: its slot is B's at once (on the spare thread), while A goes on.
  pool.abandon(a);
  EXPECT_TRUE(eventually([&] { return bRan.load(); }));
  EXPECT_EQ(pool.busySlots(), 1u);
  EXPECT_EQ(ended.load(), 0);

  // B given up too: both threads hold abandoned queries, so D waits although no slot is
  // taken, until one of them ends.
  pool.abandon(b);
  EXPECT_EQ(pool.busySlots(), 0u);
  std::atomic<bool> dRan{false};
  ASSERT_TRUE(pool.submit([&] { dRan = true; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(dRan.load());
  release.set_value();
  EXPECT_TRUE(eventually([&] { return dRan.load(); }));
  EXPECT_TRUE(eventually([&] { return ended.load() == 2; }));
  EXPECT_FALSE(cRan.load());
}

TEST(ServeQueryPool, AQueryGivenUpWhileWaitingNeverRunsAndAThrowingOneEnds) {
  QueryPool pool(1, 2, 0);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> holding{false};
  ASSERT_TRUE(pool.submit([&] {
    holding = true;
    released.wait();
  }));
  ASSERT_TRUE(eventually([&] { return holding.load(); }));
  std::atomic<bool> ran{false};
  const QueryPool::Ticket waiting = pool.submit([&] { ran = true; });
  ASSERT_TRUE(waiting);
  pool.abandon(waiting);
  EXPECT_EQ(pool.queued(), 0u);
  ASSERT_TRUE(pool.submit([] { throw std::runtime_error("out of memory"); }));
  std::atomic<int> after{0};
  ASSERT_TRUE(pool.submit([&] { after = 7; }));
  release.set_value();
  EXPECT_TRUE(eventually([&] { return after.load() == 7; }));
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(pool.busySlots(), 0u);
}

}  // namespace
