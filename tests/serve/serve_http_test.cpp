// overflights serve end to end: the real program serving on 127.0.0.1 (a port the system
// picks), queried over HTTP, its answers compared byte for byte with the command line's for
// the same queries.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "http_client.h"
#include "http_layer.h"
#include "kova_gis_config.h"
#include "kova_test_support.h"
#include "loopback_socket.h"
#include "serve.h"

namespace {

using namespace kovatest;

// The build's data directory: the shipped reference-orbit data.
fs::path shipped() { return KOVA_DATA_BUILD_DIR; }

// The server's environment and the runs made by cli() both get this value. With two different
// values the ics answers would differ in their time stamps and the byte for byte comparison would
// fail.
const char *const kEpoch = "1700000000";  // SOURCE_DATE_EPOCH: the calendars' DTSTAMP

// One `overflights serve --port 0 ...` process; its standard error goes to a file.
class Server {
 public:
  // Starts it with --port 0 and the options, unless the options name a port; epoch is its
  // SOURCE_DATE_EPOCH.
  explicit Server(const std::vector<std::string> &options, const std::string &epoch = kEpoch) {
    const fs::path dir = scratch("server-" + std::to_string(++count_));
    errPath_ = dir / "stderr.txt";
    std::vector<std::string> argText{KOVA_OVERFLIGHTS_EXE, "serve"};
    argText.insert(argText.end(), options.begin(), options.end());
    if (std::find(options.begin(), options.end(), "--port") == options.end()) {
      argText.insert(argText.end(), {"--port", "0"});
    }
    std::vector<char *> argv;
    for (std::string &a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A small environment of its own: the calendars' DTSTAMP fixed, and the sanitizers'
    // settings of the test run passed on.
    std::vector<std::string> envText = {"SOURCE_DATE_EPOCH=" + epoch};
    for (const char *name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
      if (const char *value = getenv(name)) envText.push_back(std::string(name) + "=" + value);
    }
    std::vector<char *> envp;
    for (std::string &e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      if (!freopen(errPath_.c_str(), "w", stderr)) _exit(127);
      execve(argText[0].c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    // The first line on standard output names the address; wait at most 20 s for it.
    std::string line;
    pollfd fd{out[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           poll(&fd, 1, 1000) >= 0) {
      if (fd.revents == 0) continue;
      char c[256];
      const ssize_t got = read(out[0], c, sizeof c);
      if (got <= 0) break;
      line.append(c, static_cast<std::size_t>(got));
    }
    close(out[0]);
    firstLine_ = line;
    const std::string prefix = "overflights: serving on http://127.0.0.1:";
    if (line.compare(0, prefix.size(), prefix) == 0) {
      port_ = std::atoi(line.c_str() + prefix.size());
    }
  }
  ~Server() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string &firstLine() const { return firstLine_; }
  std::string err() const { return readFile(errPath_); }

  // Sends the signal and waits (at most 20 s) for the exit status; -1 when it did not exit.
  int stop(int signalNumber) {
    kill(pid_, signalNumber);
    return exitStatus();
  }
  // Waits (at most 20 s) for the exit status; -1 when it did not exit.
  int exitStatus() {
    // A process can be waited for only once. After that the stored status is the answer, so
    // calling this again is harmless.
    if (reaped_) return status_;
    // 2000 rounds with a sleep of 10 ms each make the 20 seconds. WNOHANG keeps a server that
    // hangs from blocking the whole test run.
    for (int k = 0; k < 2000; ++k) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        // A server ended by a signal gives -1 as well, so a crash cannot pass for an exit with
        // status 0. Unlike after a timeout, reaped_ is then true and the destructor leaves the pid
        // alone.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  std::unique_ptr<HttpClient> client() const { return std::make_unique<HttpClient>(port_); }

 private:
  // A plain int is enough because the tests construct their servers one after another on the
  // test's own thread.
  static inline int count_ = 0;
  // -1 until the fork; the destructor signals only a pid above 0.
  pid_t pid_ = -1;
  // 0 means that no address line was read, which the tests take as a server that did not start.
  int port_ = 0;
  // Set once waitpid has collected the process. From then on pid_ must not be signalled or waited
  // for.
  bool reaped_ = false;
  int status_ = -1;
  std::string firstLine_;
  fs::path errPath_;
};

// The bytes of a raw request, and the raw answer: up to the end of its body (by its
// Content-Length), or what came before the connection closed.
std::string rawRequest(int port, const std::string &request, int timeoutS = 10) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{timeoutS, 0};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    close(sock);
    return "";
  }
  send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = recv(sock, buffer, sizeof buffer, 0)) > 0) {
    answer.append(buffer, static_cast<std::size_t>(got));
    const std::size_t end = answer.find("\r\n\r\n");
    const std::size_t length = answer.find("Content-Length: ");
    if (end != std::string::npos && length != std::string::npos && length < end) {
      const std::size_t bodyLength = std::stoul(answer.substr(length + 16));
      if (answer.size() >= end + 4 + bodyLength) break;
    }
  }
  close(sock);
  return answer;
}

// In "HTTP/1.1 404 Not Found" the status starts at offset 9 and ends at offset 12, so an answer of
// 12 bytes or less is not parsed. It gives 0, as does an empty answer.
int statusOf(const std::string &raw) { return raw.size() > 12 ? std::atoi(raw.c_str() + 9) : 0; }

// The body of a raw answer (after its head), and the value of one of its header fields.
std::string bodyOf(const std::string &raw) {
  const std::size_t end = raw.find("\r\n\r\n");
  return end == std::string::npos ? "" : raw.substr(end + 4);
}
std::string headerOf(const std::string &raw, const std::string &name) {
  const std::string head = raw.substr(0, raw.find("\r\n\r\n")) + "\r\n";
  const std::size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  const std::size_t begin = at + name.size() + 4;
  return head.substr(begin, head.find("\r\n", begin) - begin);
}

// A sites CSV of `count` sites spread over the swath's reach (the same list each time).
std::string manySitesCsv(int count) {
  std::string csv = "name,lat,lon\n";
  for (int k = 0; k < count; ++k) {
    csv += "s" + std::to_string(k) + "," + std::to_string(-30 + (k * 7) % 61) + "," +
           std::to_string(-179 + (k * 37) % 359) + "\n";
  }
  return csv;
}

// A query that takes this machine minutes: 1000 sites over a year, as KML.
std::string heavyQuery(int port) {
  const std::string csv = manySitesCsv(1000);
  return "POST /api/sites?start=2011-01-01&stop=2011-12-31&radius=800&format=kml HTTP/1.1\r\n"
         "Host: 127.0.0.1:" +
         std::to_string(port) +
         "\r\nContent-Type: text/csv\r\nContent-Length: " + std::to_string(csv.size()) +
         "\r\n\r\n" + csv;
}

// A process's resident memory (VmRSS, KiB) and CPU time (user and system, clock ticks),
// read from /proc; -1 when unreadable.
long long rssKb(pid_t pid) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

long long cpuTicks(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long ticks = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k >= 14) ticks += std::atoll(field.c_str());
  }
  return ticks;
}

// Whether the process's CPU time comes to rest: some half second within ten in which it
// uses at most 15 clock ticks (a thread computing all along uses about 50), however slowly
// a loaded or instrumented build winds a stopped run down.
bool cpuComesToRest(pid_t pid) {
  for (int window = 0; window < 20; ++window) {
    const long long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (cpuTicks(pid) - before <= 15) return true;
  }
  return false;
}

// The query of the README's example and its options for the command line.
struct ApiCase {
  // Shown by SCOPED_TRACE, so that a failure inside the loop tells which case it belongs to.
  const char *name;
  std::string target;                // the API request
  std::vector<std::string> cliArgs;  // the same query on the command line (without --data)
  const char *contentType;
  // httplib gives "" for a header that is not there, so "" here checks that the answer has no
  // Content-Disposition.
  const char *disposition;  // "" for none
};

// This string and kPointArgs state one query in two forms. A change to one needs the same change
// to the other, and to the dates in the expected file names of apiCases().
const std::string kPoint = "start=2011-11-15&stop=2011-11-17&lat=30.5&lon=-80.5&radius=300";
const std::vector<std::string> kPointArgs = {"--start",  "2011-11-15", "--stop", "2011-11-17",
                                             "--lat",    "30.5",       "--lon",  "-80.5",
                                             "--radius", "300"};

// The first list is taken by value, so shared constants such as kPointArgs stay as they are and
// the additions go to the copy.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<ApiCase> apiCases() {
  return {
      {"json by default", "/api/passes?" + kPoint, with(kPointArgs, {"--format", "json"}),
       "application/json", ""},
      {"json", "/api/passes?" + kPoint + "&format=json", with(kPointArgs, {"--format", "json"}),
       "application/json", ""},
      {"csv", "/api/passes?" + kPoint + "&format=csv", with(kPointArgs, {"--format", "csv"}),
       "text/csv; charset=utf-8", "attachment; filename=\"kova-passes-2011-11-15-2011-11-17.csv\""},
      {"ics", "/api/passes?" + kPoint + "&format=ics", with(kPointArgs, {"--format", "ics"}),
       "text/calendar; charset=utf-8",
       "attachment; filename=\"kova-passes-2011-11-15-2011-11-17.ics\""},
      {"text", "/api/passes?" + kPoint + "&format=text", with(kPointArgs, {"--format", "text"}),
       "text/plain; charset=utf-8", ""},
      {"kml", "/api/passes?" + kPoint + "&format=kml", with(kPointArgs, {"--format", "kml"}),
       "application/vnd.google-earth.kml+xml",
       "attachment; filename=\"kova-passes-2011-11-15-2011-11-17.kml\""},
      {"geojson", "/api/passes?" + kPoint + "&format=geojson",
       with(kPointArgs, {"--format", "geojson"}), "application/geo+json", ""},
      {"local times", "/api/passes?" + kPoint + "&format=csv&tz=Europe/Paris",
       with(kPointArgs, {"--format", "csv", "--tz", "Europe/Paris"}), "text/csv; charset=utf-8",
       "attachment; filename=\"kova-passes-2011-11-15-2011-11-17.csv\""},
      {"band, parameters in another order, encoded",
       "/api/passes?band=1&radius=780&lon=%2D80.5&lat=30.5&stop=2011-11-30&start=2011-11-15",
       {"--start", "2011-11-15", "--stop", "2011-11-30", "--lat", "30.5", "--lon", "-80.5",
        "--radius", "780", "--band", "--format", "json"},
       "application/json",
       ""},
      {"mission start clamp",
       "/api/passes?start=1997-12-01&stop=1997-12-08&lat=-10&lon=100&radius=800&format=csv",
       {"--start", "1997-12-01", "--stop", "1997-12-08", "--lat", "-10", "--lon", "100", "--radius",
        "800", "--format", "csv"},
       "text/csv; charset=utf-8",
       "attachment; filename=\"kova-passes-1997-12-01-1997-12-08.csv\""},
      {"no pass",
       "/api/passes?start=2011-11-15&stop=2011-11-15&lat=0&lon=0&radius=0",
       {"--start", "2011-11-15", "--stop", "2011-11-15", "--lat", "0", "--lon", "0", "--radius",
        "0", "--format", "json"},
       "application/json",
       ""},
  };
}

// One server answers all the tests of this fixture, so none of them may stop it or change the
// page's files. Tests that need a server to stop or to fail belong to ServeProcess, where each
// starts its own.
class ServeHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    www_ = new fs::path(scratch("www"));
    writeFile(*www_ / "index.html", "<!doctype html><title>page</title>\n");
    writeFile(*www_ / "app.js", "console.log('page');\n");
    fs::create_directories(*www_ / "assets");
    writeFile(*www_ / "assets" / "style.css", "body { margin: 0 }\n");
    // This file lies directly beside the page's directory, where a request for "/../secret.txt"
    // would arrive if the server followed it. Its text is the marker that
    // NothingOutsideThePageIsReachable looks for in the answers.
    writeFile(www_->parent_path() / "secret.txt", "SECRET-BESIDE-THE-PAGE\n");
    // A relative link target is resolved from the directory that holds the link, so this one leads
    // from the page's directory to the secret file. Together with the link to /etc it gives
    // requests without any ".." a real way out of the directory.
    fs::create_symlink("../secret.txt", *www_ / "leak.txt");
    fs::create_symlink("/etc", *www_ / "etc");
    // The limit of 400 days is set here on purpose: WorkAboveTheLimitsAnswers422 and
    // HealthSaysOkAndTheLimits both rely on that number.
    server_ = new Server({"--data", shipped().string(), "--www", www_->string(), "--threads", "8",
                          "--max-days", "400"});
  }
  static void TearDownTestSuite() {
    // The destructor kills the process if it is still running and collects it.
    delete server_;
    delete www_;
  }
  // Pointers, because the server is to start in SetUpTestSuite and not while the program's static
  // objects are being initialised.
  static Server *server_;
  static fs::path *www_;

  // The command line's run of the same query on the same data, SOURCE_DATE_EPOCH as the
  // server's.
  static ProgramRun cli(const std::vector<std::string> &args) {
    // The data directory is appended here, so the callers' lists leave it out. The server was
    // started on the same directory; with other data the two outputs would not be comparable.
    return run(fs::current_path(), KOVA_OVERFLIGHTS_EXE, with(args, {"--data", shipped().string()}),
               {{"SOURCE_DATE_EPOCH", kEpoch}});
  }
};
Server *ServeHttp::server_ = nullptr;
fs::path *ServeHttp::www_ = nullptr;

TEST_F(ServeHttp, PrintsItsAddressOnStart) {
  // The first line and the server's messages go into the failure text, since without a port they
  // are the only sign of what went wrong at the start.
  ASSERT_GT(server_->port(), 0) << server_->firstLine() << server_->err();
  // firstLine() holds everything read up to and including the chunk with the newline, so this
  // equality also fails if the server prints something else along with the address.
  EXPECT_EQ(server_->firstLine(),
            "overflights: serving on http://127.0.0.1:" + std::to_string(server_->port()) + "/\n");
}

TEST_F(ServeHttp, AnswersAreTheCommandLinesByteForByte) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  for (const ApiCase &c : apiCases()) {
    SCOPED_TRACE(c.name);
    const ProgramRun expected = cli(c.cliArgs);
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    ASSERT_FALSE(expected.out.empty());
    const auto res = client->Get(c.target);
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, expected.out);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
    EXPECT_EQ(res->get_header_value("Content-Disposition"), c.disposition);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=3600");
    EXPECT_FALSE(res->get_header_value("ETag").empty());
  }
}

TEST_F(ServeHttp, MapIsTheCommandLinesMapByteForByte) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const fs::path dir = scratch("map");
  const ProgramRun expected =
      cli(with(kPointArgs, {"--format", "csv", "--map", (dir / "map.svg").string()}));
  ASSERT_EQ(expected.exitStatus, 0) << expected.err;
  const std::string map = readFile(dir / "map.svg");
  // This makes sure that there is a drawing to compare with, and not an empty or missing file.
  ASSERT_NE(map.find("<svg"), std::string::npos);
  // The client is a temporary that is gone after this statement. The result owns its response, so
  // it can still be read below.
  const auto res = server_->client()->Get("/api/map.svg?" + kPoint);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_EQ(res->body, map);
}

// The JSON string of a message, for the expected bodies (only quotes and backslashes occur).
std::string jsonError(const std::string &message) {
  std::string body = "{\"error\": \"";
  for (char c : message) {
    // A message with 3"x in it, as in one of the bad latitude rows, appears in the body as 3\"x.
    if (c == '"' || c == '\\') body += '\\';
    body += c;
  }
  return body + "\"}\n";
}

// The same bytes reach the command line as a file and the server as the body of a POST. They hold
// CRLF line ends, a quoted name with a comma, a name that is only a digit, and both an empty and a
// filled radius field.
const char *const kSitesCsv =
    "name,latitude,longitude,radius_km\r\nCape,28.4,-80.6,\r\n\"Lima, Peru\",-12.05,-77.04,500\r\n"
    "3,30.5,-80.5,\r\n";
// The query form of kRegionArgs; the two must be changed together. The same holds for kSitesArgs
// and the sitesQuery string in the tests below.
const std::string kRegion =
    "region=15,-100,45,-60&cell=2&start=2011-11-14&stop=2011-11-30"
    "&radius=300";
const std::vector<std::string> kRegionArgs = {
    "--region",   "15,-100,45,-60", "--cell",     "2",        "--start",
    "2011-11-14", "--stop",         "2011-11-30", "--radius", "300"};
const std::vector<std::string> kSitesArgs = {"--start",    "2011-11-14", "--stop",
                                             "2011-11-30", "--radius",   "300"};

TEST_F(ServeHttp, ManyPointAnswersAreTheCommandLinesByteForByte) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const fs::path dir = scratch("many-points");
  const fs::path sitesFile = dir / "sites.csv";
  writeFile(sitesFile, kSitesCsv);
  const std::string sitesQuery = "start=2011-11-14&stop=2011-11-30&radius=300";
  const struct {
    const char *name;
    bool post;  // POST /api/sites with the sites CSV
    std::string target;
    std::vector<std::string> cliArgs;
    const char *contentType;
    const char *disposition;
  } rows[] = {
      {"coverage, json by default", false, "/api/coverage?" + kRegion,
       with(kRegionArgs, {"--format", "json"}), "application/json", ""},
      {"coverage geojson", false, "/api/coverage?" + kRegion + "&format=geojson",
       with(kRegionArgs, {"--format", "geojson"}), "application/geo+json", ""},
      {"coverage csv", false, "/api/coverage?" + kRegion + "&format=csv",
       with(kRegionArgs, {"--format", "csv"}), "text/csv; charset=utf-8",
       "attachment; filename=\"kova-coverage-2011-11-14-2011-11-30.csv\""},
      {"coverage kml by a figure", false,
       "/api/coverage?" + kRegion + "&format=kml&figure=max_gap_h",
       with(kRegionArgs, {"--format", "kml", "--map-figure", "max_gap_h"}),
       "application/vnd.google-earth.kml+xml",
       "attachment; filename=\"kova-coverage-2011-11-14-2011-11-30.kml\""},
      {"sites, json by default", true, "/api/sites?" + sitesQuery,
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "json"}), "application/json",
       ""},
      {"sites csv", true, "/api/sites?" + sitesQuery + "&format=csv",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "csv"}),
       "text/csv; charset=utf-8", "attachment; filename=\"kova-sites-2011-11-14-2011-11-30.csv\""},
      {"sites ics", true, "/api/sites?" + sitesQuery + "&format=ics",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "ics"}),
       "text/calendar; charset=utf-8",
       "attachment; filename=\"kova-sites-2011-11-14-2011-11-30.ics\""},
      {"sites kml", true, "/api/sites?" + sitesQuery + "&format=kml",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "kml"}),
       "application/vnd.google-earth.kml+xml",
       "attachment; filename=\"kova-sites-2011-11-14-2011-11-30.kml\""},
      {"sites geojson", true, "/api/sites?" + sitesQuery + "&format=geojson",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "geojson"}),
       "application/geo+json", ""},
      {"sites text", true, "/api/sites?" + sitesQuery + "&format=text",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "text"}),
       "text/plain; charset=utf-8", ""},
      {"sites with local times", true, "/api/sites?" + sitesQuery + "&format=json&tz=Asia/Tokyo",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--format", "json", "--tz", "Asia/Tokyo"}),
       "application/json", ""},
      {"sites stats", true, "/api/sites?" + sitesQuery + "&stats=1&format=csv",
       with(kSitesArgs, {"--sites", sitesFile.string(), "--stats", "--format", "csv"}),
       "text/csv; charset=utf-8", "attachment; filename=\"kova-sites-2011-11-14-2011-11-30.csv\""},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const ProgramRun expected = cli(row.cliArgs);
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    ASSERT_FALSE(expected.out.empty());
    const auto res =
        row.post ? client->Post(row.target, kSitesCsv, "text/csv") : client->Get(row.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, expected.out);
    EXPECT_EQ(res->get_header_value("Content-Type"), row.contentType);
    EXPECT_EQ(res->get_header_value("Content-Disposition"), row.disposition);
    EXPECT_EQ(res->get_header_value("Cache-Control"),
              row.post ? "no-store" : "public, max-age=3600");
  }

  // A region's heat map: the --map file of the same run.
  const ProgramRun heat = cli(with(kRegionArgs, {"--format", "csv", "--map-figure", "day_passes",
                                                 "--map", (dir / "heat.svg").string()}));
  ASSERT_EQ(heat.exitStatus, 0) << heat.err;
  const auto map = client->Get("/api/map.svg?" + kRegion + "&figure=day_passes");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->status, 200) << map->body;
  EXPECT_EQ(map->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_EQ(map->body, readFile(dir / "heat.svg"));

  // The region's GeoTIFF and NetCDF: the --output file of the same run, made in memory.
  const struct {
    const char *format;
    const char *file;
    const char *contentType;
    bool built;
  } grids[] = {{"geotiff", "grid.tif", "image/tiff", KOVA_HAVE_GEOTIFF == 1},
               {"netcdf", "grid.nc", "application/x-netcdf", KOVA_HAVE_NETCDF == 1}};
  for (const auto &g : grids) {
    SCOPED_TRACE(g.format);
#if defined(__SANITIZE_THREAD__)
    // GDAL and netCDF are Debian's uninstrumented builds: ThreadSanitizer cannot see their
    // own locks and stops the server on them. The files are compared in the other builds.
    break;
#endif
    const auto res = client->Get("/api/coverage?" + kRegion + "&format=" + g.format);
    ASSERT_TRUE(res);
    if (!g.built) {
      EXPECT_EQ(res->status, 501) << res->body;
      continue;
    }
    const ProgramRun file =
        cli(with(kRegionArgs, {"--format", g.format, "--output", (dir / g.file).string()}));
    ASSERT_EQ(file.exitStatus, 0) << file.err;
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), g.contentType);
    EXPECT_EQ(res->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"kova-coverage-2011-11-14-2011-11-30.") +
                  (g.file + 5) + "\"");
    EXPECT_EQ(res->body, readFile(dir / g.file));
  }
}

// The width of a PNG's bytes (its header chunk's first field), or -1 for bytes that are not a
// PNG.
long pngWidth(const std::string &png) {
  if (png.size() < 24 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0 ||
      png.compare(12, 4, "IHDR") != 0) {
    return -1;
  }
  long width = 0;
  for (int k = 16; k < 20; ++k) width = width * 256 + static_cast<unsigned char>(png[k]);
  return width;
}

// /api/map.png: the --map FILE.png of the same query, byte for byte (the same SVG drawn by
// the same renderer), for a point's map and a region's heat map, at width or at the default;
// a width the command line would refuse is 400 with its message, and /api/map.svg takes none.
TEST_F(ServeHttp, MapPngIsTheCommandLinesPngMap) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  if (KOVA_HAVE_PNG != 1) {
    const auto res = client->Get("/api/map.png?" + kPoint);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 501);
    EXPECT_NE(res->body.find("PNG output is not available"), std::string::npos) << res->body;
    return;
  }
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "librsvg's text layout (pango, fontconfig, GLib) takes locks of its own "
                  "that ThreadSanitizer cannot see; the default and asan runs test this";
#endif
  const fs::path dir = scratch("map-png");
  const struct {
    const char *what;
    std::string target;
    std::vector<std::string> cliArgs;  // the command line's, but --map
    fs::path file;                     // its --map
    long width;
  } rows[] = {
      {"a point's map", "/api/map.png?" + kPoint + "&width=400",
       with(kPointArgs, {"--format", "csv", "--map-width", "400"}), dir / "point.png", 400},
      {"a point's map at the default width", "/api/map.png?" + kPoint,
       with(kPointArgs, {"--format", "csv"}), dir / "default.png", 1600},
      {"a region's heat map", "/api/map.png?" + kRegion + "&figure=day_passes&width=300",
       with(kRegionArgs, {"--format", "csv", "--map-figure", "day_passes", "--map-width", "300"}),
       dir / "heat.png", 300},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const ProgramRun expected = cli(with(row.cliArgs, {"--map", row.file.string()}));
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    const auto res = client->Get(row.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(pngWidth(res->body), row.width);
    EXPECT_TRUE(res->body == readFile(row.file)) << "the answer is not " << row.file;
  }

  const struct {
    std::string target;
    std::string message;
  } refused[] = {
      {"/api/map.png?" + kPoint + "&width=99",
       "--map-width: '99' is not a whole number of pixels from 100 to 8192"},
      {"/api/map.png?" + kPoint + "&width=wide",
       "--map-width: 'wide' is not a whole number of pixels from 100 to 8192"},
      {"/api/map.png?" + kPoint + "&width=400&width=500",
       "option '--map-width' given more than once"},
      {"/api/map.png?" + kPoint + "&width=8192",
       "width 8192: the map would be more than 8192 pixels high; give a smaller width"},
  };
  for (const auto &row : refused) {
    SCOPED_TRACE(row.target);
    const auto res = client->Get(row.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->body, jsonError(row.message));
  }
  const auto svg = client->Get("/api/map.svg?" + kPoint + "&width=400");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->status, 400);
  EXPECT_NE(svg->body.find("width"), std::string::npos) << svg->body;
}

// The lines the command line writes on standard error after "overflights: " + prefix.
std::vector<std::string> errLines(const std::string &err, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  const std::string lead = "overflights: " + prefix;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, lead.size(), lead) == 0) lines.push_back(line.substr(lead.size()));
  }
  return lines;
}

std::vector<std::string> headerValues(const HttpResponse &response, const std::string &name) {
  std::vector<std::string> values;
  for (const auto &field : response.headers) {
    if (strcasecmp(field.first.c_str(), name.c_str()) == 0) values.push_back(field.second);
  }
  return values;
}

// The streamed answers say in their head what the command line says on standard error for
// the same run: the range's warnings (the dates reach past the prediction table's last
// orbit, 80000, on 2011-12-01, or past the mission's) and the conditions applied.
TEST_F(ServeHttp, StreamedAnswersCarryTheRunsWarningsAndConditionsInTheirHead) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const fs::path dir = scratch("streamed-heads");
  const fs::path sitesFile = dir / "sites.csv";
  writeFile(sitesFile, kSitesCsv);
  const std::string region = "region=20,-90,24,-86&cell=2&radius=300";
  const std::vector<std::string> regionArgs = {"--region", "20,-90,24,-86", "--cell",
                                               "2",        "--radius",      "300"};
  const struct {
    const char *name;
    bool post;
    std::string target;
    std::vector<std::string> cliArgs;
    std::size_t warnings;  // how many the run has
  } rows[] = {
      {"coverage past the table, with conditions", false,
       "/api/coverage?" + region +
           "&start=2011-11-25&stop=2011-12-05&format=csv"
           "&segment=descending&sun-above=-6",
       with(regionArgs, {"--start", "2011-11-25", "--stop", "2011-12-05", "--format", "csv",
                         "--segment", "descending", "--sun-above", "-6"}),
       1},
      {"coverage within the table, no condition", false,
       "/api/coverage?" + region + "&start=2011-11-15&stop=2011-11-20&format=json",
       with(regionArgs, {"--start", "2011-11-15", "--stop", "2011-11-20", "--format", "json"}), 0},
      {"sites past the mission's end",
       true,
       "/api/sites?start=2015-05-21&stop=2015-06-26&radius=300&format=json&ut=22:00-04:00",
       {"--start", "2015-05-21", "--stop", "2015-06-26", "--radius", "300", "--sites",
        sitesFile.string(), "--format", "json", "--ut", "22:00-04:00"},
       2},
      {"sites stats past the table",
       true,
       "/api/sites?start=2011-11-28&stop=2011-12-02&radius=300&stats=1&format=csv",
       {"--start", "2011-11-28", "--stop", "2011-12-02", "--radius", "300", "--sites",
        sitesFile.string(), "--stats", "--format", "csv"},
       1},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const ProgramRun expected = cli(row.cliArgs);
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    const std::vector<std::string> warnings = errLines(expected.err, "warning: ");
    const std::vector<std::string> conditions = errLines(expected.err, "conditions: ");
    ASSERT_EQ(warnings.size(), row.warnings) << expected.err;
    const auto res =
        row.post ? client->Post(row.target, kSitesCsv, "text/csv") : client->Get(row.target);
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_TRUE(res->chunked);  // streamed: no Content-Length, so no whole body first
    EXPECT_EQ(res->body, expected.out);
    EXPECT_EQ(headerValues(*res, "X-Kova-Warning"), warnings);
    EXPECT_EQ(headerValues(*res, "X-Kova-Conditions"), conditions);
  }
}

TEST_F(ServeHttp, BadManyPointQueriesAnswerTheirMessages) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  std::string manySites = "lat,lon\n";
  for (int k = 0; k < 1001; ++k) manySites += "10,10\n";
  const std::string sitesQuery = "start=2011-11-14&stop=2011-11-30&radius=300";
  const struct {
    bool post;
    std::string target;
    std::string body;
    int status;
    std::string message;
  } rows[] = {
      {false, "/api/coverage?cell=2&start=2011-11-14&stop=2011-11-30&radius=300", "", 400,
       "missing --region"},
      {false, "/api/coverage?" + kRegion + "&format=text", "", 400,
       "--format text cannot be used with --region (the figures are written as csv, json, "
       "geojson, kml)"},
      {false, "/api/coverage?region=15,-100,45,-60&start=2011-11-14&stop=2011-11-30&radius=300", "",
       400, "--region needs --cell DEG, the size of the grid's cells"},
      {false, "/api/coverage?" + kRegion + "&lat=1", "", 400,
       "unknown parameter 'lat' (known: region, cell, start, stop, radius, format, figure, "
       "segment, lmst, ut, sun-above, sun-below)"},
      {false,
       "/api/coverage?region=-90,-180,90,180&cell=1&start=2011-11-14&stop=2011-11-30"
       "&radius=300",
       "", 422,
       "the region with --cell 1 makes 64800 cells; this server answers at most "
       "20000 in one query"},
      {false,
       "/api/map.svg?start=2011-11-14&stop=2011-11-30&lat=1&lon=1&radius=300"
       "&figure=passes",
       "", 400,
       "--map-figure needs --region (it chooses the figure a region's cells are "
       "coloured by, on the --map heat map and in --format kml)"},
      {true, "/api/sites?" + sitesQuery, "name,latitude\nX,abc\n", 400,
       "--sites (the request body): line 1: the header row has no column lon (or "
       "longitude); it must name at least lat and lon"},
      {true, "/api/sites?" + sitesQuery + "&sites=/etc/passwd", kSitesCsv, 400,
       "unknown parameter 'sites' (known: start, stop, radius, stats, format, tz, segment, lmst, "
       "ut, sun-above, sun-below, remind)"},
      {true, "/api/sites?" + sitesQuery, manySites, 422,
       "the list holds 1001 sites; this server answers at most 1000 in one query"},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.target);
    const auto res =
        row.post ? client->Post(row.target, row.body, "text/csv") : client->Get(row.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status);
    EXPECT_EQ(res->body, jsonError(row.message));
  }
  // The other method on the API's paths.
  const auto get = client->Get("/api/sites?" + sitesQuery);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->get_header_value("Allow"), "POST");
  const auto post = client->Post("/api/passes?" + kPoint, "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
}

// POST /api/matchups: the observations CSV as the body, the command line's bytes for the
// same file and options; its faults with the command line's words.
TEST_F(ServeHttp, MatchupsAreTheCommandLinesByteForByte) {
  ASSERT_GT(server_->port(), 0) << server_->err();
#if !KOVA_HAVE_AREA
  GTEST_SKIP() << "no area library in this build";
#endif
  const fs::path dir = scratch("matchups");
  const std::string observations =
      "name,lat,lon,time\n"
      "before,30.5,-80.5,2005-01-05T04:00:00Z\n"
      "lonely,30.5,-80.5,2005-01-08T00:00:00Z\n"
      "polar,89,0,2005-01-05T04:00:00Z\n";
  writeFile(dir / "obs.csv", observations);
  const std::vector<std::string> args = {
      "matchups", "--observations", (dir / "obs.csv").string(), "--within", "60", "--radius", "40"};
  const struct {
    const char *target;
    std::vector<std::string> more;
    const char *contentType;
  } rows[] = {
      {"/api/matchups?within=60&radius=40", {"--format", "json"}, "application/json"},
      {"/api/matchups?within=60&radius=40&all=1&format=csv",
       {"--all", "--format", "csv"},
       "text/csv; charset=utf-8"},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.target);
    const ProgramRun expected = cli(with(args, row.more));
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    ASSERT_NE(expected.out.find("40699"), std::string::npos) << expected.out;
    const auto res = client->Post(row.target, observations, "text/csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, expected.out);
    EXPECT_EQ(res->get_header_value("Content-Type"), row.contentType);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  }
  const struct {
    std::string target;
    std::string body;
    int status;
    std::string message;
  } bad[] = {
      {"/api/matchups?within=60&radius=40", "lat,lon,time\n30,-80,2005-01-05 04:00Z\n", 400,
       "--observations (the request body): line 2, column 3 (time): '2005-01-05 04:00Z' is not "
       "an ISO 8601 date and time (YYYY-MM-DDThh:mm[:ss[.fff]] with Z or an offset such as "
       "+02:00 was expected)"},
      {"/api/matchups?within=60", "lat,lon\n30,-80\n", 400,
       "--observations (the request body): line 1: the header row has no column time; it must "
       "name at least lat, lon and time"},
      {"/api/matchups?radius=40", observations, 400, "missing --within"},
      {"/api/matchups?within=60&lat=3", observations, 400,
       "unknown parameter 'lat' (known: within, radius, all, format)"},
      {"/api/matchups?within=300000", observations, 400, "--within: 300000 is outside 0 .. 43200"},
  };
  for (const auto &row : bad) {
    SCOPED_TRACE(row.target);
    const auto res = client->Post(row.target, row.body, "text/csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status);
    EXPECT_EQ(res->body, jsonError(row.message));
  }
  const auto get = client->Get("/api/matchups?within=60");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->get_header_value("Allow"), "POST");
}

TEST_F(ServeHttp, AnEntityTagThatMatchesAnswersNotModified) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  const auto first = client->Get("/api/passes?" + kPoint);
  ASSERT_TRUE(first);
  const std::string tag = first->get_header_value("ETag");
  // With an empty tag the second request would not test anything.
  ASSERT_FALSE(tag.empty());
  const auto again = client->Get("/api/passes?" + kPoint, {{"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // A tag that does not match must bring the full answer again, or a client would keep a stale
  // copy.
  const auto other = client->Get("/api/passes?" + kPoint, {{"If-None-Match", "\"0\""}});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
}

// Each bad query is also given to the command line, and the message it prints is what the server
// must answer. The wording is therefore not repeated here and may change, as long as both sides
// change together.
TEST_F(ServeHttp, BadParametersAnswerTheCommandLinesMessage) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string point = "start=2011-11-15&stop=2011-11-17&lat=30.5&lon=-80.5";
  const struct {
    std::string query;                 // after /api/passes?
    // Written as --name=value, so that an empty value ("--lat=") and a negative one ("--lon=-400")
    // stay attached to their option. In the query %22 stands for the double quote of --lat=3"x.
    std::vector<std::string> cliArgs;  // the same on the command line
  } rows[] = {
      {point + "&radius=780km",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=30.5", "--lon=-80.5", "--radius=780km"}},
      {point + "&radius=900",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=30.5", "--lon=-80.5", "--radius=900"}},
      {"start=2011-02-29&stop=2011-03-01&lat=1&lon=1&radius=1",
       {"--start=2011-02-29", "--stop=2011-03-01", "--lat=1", "--lon=1", "--radius=1"}},
      {"start=2011-11-5&stop=2011-11-17&lat=1&lon=1&radius=1",
       {"--start=2011-11-5", "--stop=2011-11-17", "--lat=1", "--lon=1", "--radius=1"}},
      {"start=1996-01-01&stop=2011-11-17&lat=1&lon=1&radius=1",
       {"--start=1996-01-01", "--stop=2011-11-17", "--lat=1", "--lon=1", "--radius=1"}},
      {"start=2011-11-17&stop=2011-11-15&lat=1&lon=1&radius=1",
       {"--start=2011-11-17", "--stop=2011-11-15", "--lat=1", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=91&lon=1&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=91", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=nan&lon=1&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=nan", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=&lon=1&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=3%22x&lon=1&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=3\"x", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=1&lon=-400&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=1", "--lon=-400", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17&lat=1&lat=2&lon=1&radius=1",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=1", "--lat=2", "--lon=1", "--radius=1"}},
      {"start=2011-11-15&stop=2011-11-17", {"--start=2011-11-15", "--stop=2011-11-17"}},
      {"", {}},
      {point + "&radius=300&format=xml",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=30.5", "--lon=-80.5", "--radius=300",
        "--format=xml"}},
      // the checks after the options: a latitude the swath never reaches, an unknown zone
      {"start=2011-11-15&stop=2011-11-15&lat=89&lon=0&radius=0",
       {"--start=2011-11-15", "--stop=2011-11-15", "--lat=89", "--lon=0", "--radius=0"}},
      {point + "&radius=300&tz=Mars/Olympus_Mons",
       {"--start=2011-11-15", "--stop=2011-11-17", "--lat=30.5", "--lon=-80.5", "--radius=300",
        "--tz=Mars/Olympus_Mons"}},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.query);
    const ProgramRun line = cli(row.cliArgs);
    // Status 2 is how the command line reports wrong usage. The rows at the end of the table,
    // which pass the options' own checks, must end with it too.
    ASSERT_EQ(line.exitStatus, 2) << line.err;
    const std::string prefix = "overflights: ";
    ASSERT_EQ(line.err.compare(0, prefix.size(), prefix), 0) << line.err;
    // The message is the first line without the program's name; a hint on a second line is left
    // out. The prefix is 13 characters long, so with the line end at 40 the message is the 27
    // characters from offset 13.
    const std::string message = line.err.substr(prefix.size(), line.err.find('\n') - prefix.size());
    const auto res = client->Get("/api/passes?" + row.query);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->body, jsonError(message));
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // An error must not stay in a cache, unlike the good answers to the same path.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  }
}

TEST_F(ServeHttp, ParametersTheCommandLineWouldNotTakeFromAUserAreRefused) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string known =
      " (known: start, stop, lat, lon, radius, band, format, tz, segment, lmst, ut, sun-above, "
      "sun-below, remind)";
  const struct {
    std::string target;
    std::string message;
  } rows[] = {
      {"/api/passes?" + kPoint + "&data=/etc", "unknown parameter 'data'" + known},
      {"/api/passes?" + kPoint + "&map=/tmp/x.svg&help",
       "unknown parameters 'map', 'help'" + known},
      {"/api/passes?" + kPoint + "&band=maybe",
       "parameter 'band': 'maybe' is not one of 1, true, on, yes (set) or 0, false, off, no "
       "(not set)"},
      {"/api/passes?start=2011-11-15&stop=2011-11-17&lat=30.5%00x&lon=1&radius=1",
       "parameter 'lat': the value holds a NUL byte"},
      {"/api/map.svg?" + kPoint + "&format=csv",
       "unknown parameter 'format' (known: start, stop, lat, lon, radius, band, figure, "
       "cell, segment, lmst, ut, sun-above, sun-below)"},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.target);
    const auto res = client->Get(row.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(res->body, jsonError(row.message));
  }
}

TEST_F(ServeHttp, WorkAboveTheLimitsAnswers422) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  // --max-days 400: 2011-01-01 .. 2012-02-04 is 400 days, one more is over.
  const auto atLimit =
      client->Get("/api/passes?start=2011-01-01&stop=2012-02-04&lat=1&lon=1&radius=20");
  ASSERT_TRUE(atLimit);
  // Both end days count: 365 days of 2011, 31 of January and 4 of February make 400. The limit
  // itself is still allowed.
  EXPECT_EQ(atLimit->status, 200);
  const auto over =
      client->Get("/api/passes?start=2011-01-01&stop=2012-02-05&lat=1&lon=1&radius=20");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 422);
  EXPECT_EQ(over->body, jsonError("the dates 2011-01-01 .. 2012-02-05 span 401 days; this "
                                  "server answers at most 400 days in one query"));
  const auto map =
      client->Get("/api/map.svg?start=1997-12-07&stop=2015-12-31&lat=1&lon=1&radius=20");
  ASSERT_TRUE(map);
  // The map request is held to the same limit on days as the list of passes.
  EXPECT_EQ(map->status, 422);
}

TEST_F(ServeHttp, UnknownPathsAnswer404InJson) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  // A path that only begins like a known one is unknown too, as "/api" and "/api/passes/x" show.
  // Missing page files get the same JSON body as missing API paths.
  for (const char *path :
       {"/api/nothing", "/api/passes/x", "/api", "/nothing.html", "/assets/missing.css"}) {
    SCOPED_TRACE(path);
    const auto res = client->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->body, jsonError(std::string("not found: ") + path));
  }
  const auto post = client->Post("/api/nothing", "x", "text/plain");
  ASSERT_TRUE(post);
  // 404 and not 405: there is no method that this path would take.
  EXPECT_EQ(post->status, 404);
  EXPECT_EQ(post->get_header_value("Content-Type"), "application/json");
}

TEST_F(ServeHttp, RequestsAboveTheSizeLimitsAreRefused) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  // A body above --max-body (1024 KiB by default) is refused, and not kept.
  const std::string body =
      rawRequest(server_->port(),
                 "POST /api/passes HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                 "Content-Type: text/csv\r\nContent-Length: 2000000\r\n\r\n" +
                     std::string(2000000, 'x'));
  EXPECT_EQ(statusOf(body), 413) << body;
  EXPECT_NE(body.find(jsonError("the request body is larger than 1024 KiB, this server's "
                                "limit")),
            std::string::npos)
      << body;
  // The URL and each header field are bounded (8 KiB): 414 and 431.
  const std::string url =
      rawRequest(server_->port(), "GET /api/passes?lat=" + std::string(9000, '1') +
                                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(url), 414) << url.substr(0, 200);
  const std::string header =
      rawRequest(server_->port(), "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " +
                                      std::string(9000, 'x') + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(header), 431) << header.substr(0, 200);
  const auto health = server_->client()->Get("/api/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

TEST_F(ServeHttp, ThePagesFilesAreServedWithTheirTypes) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  // The path "/" stands for index.html; the other paths name their file directly below the page's
  // directory.
  const struct {
    const char *path;
    const char *file;
    const char *type;
  } rows[] = {
      {"/", "index.html", "text/html; charset=utf-8"},
      {"/app.js", "app.js", "text/javascript; charset=utf-8"},
      {"/assets/style.css", "assets/style.css", "text/css; charset=utf-8"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.path);
    const auto res = client->Get(row.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, readFile(*www_ / row.file));
    EXPECT_EQ(res->get_header_value("Content-Type"), row.type);
    // no-cache lets a browser keep the file but makes it ask again before each use, so a rebuilt
    // page shows at once. The answers to queries may be reused for an hour.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
  }
}

// The targets try the ways out of the page's directory: plain "..", percent encoded dots and
// slashes, a backslash, the two symbolic links, a doubled slash, a NUL byte, a full URL and a
// target without a leading slash. "%252e" becomes "%2e" when decoded once and a dot only when
// decoded twice, so that row would catch a second decoding.
TEST_F(ServeHttp, NothingOutsideThePageIsReachable) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  // Sent as raw bytes, so that no client normalises them first.
  const char *const targets[] = {
      "/../secret.txt",
      "/assets/../../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E/secret.txt",
      "/%2e%2e%2fsecret.txt",
      "/assets/%2e%2e/%2e%2e/secret.txt",
      "/..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2fetc%2fpasswd",
      "/..%5csecret.txt",
      "/%252e%252e/secret.txt",
      "/leak.txt",
      "/etc/passwd",
      "//etc/passwd",
      "/%2fetc%2fpasswd",
      "/etc/hostname",
      "/app.js%00.html",
      "http://127.0.0.1/../secret.txt",
      "../secret.txt",
      "/api/../../secret.txt",
  };
  for (const char *target : targets) {
    SCOPED_TRACE(target);
    const std::string raw = rawRequest(
        server_->port(),
        std::string("GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The server has to answer; a connection closed without a word does not count as a refusal
    // here.
    ASSERT_FALSE(raw.empty());
    const int status = statusOf(raw);
    // Either status will do, as it depends on whether the request is rejected as malformed or the
    // path is looked up and not found.
    EXPECT_TRUE(status == 404 || status == 400) << raw.substr(0, 200);
    EXPECT_EQ(raw.find("SECRET-BESIDE-THE-PAGE"), std::string::npos);
    // The start of a usual line in /etc/passwd. With the other marker it catches a leaked file
    // whatever the status says.
    EXPECT_EQ(raw.find("root:"), std::string::npos);
  }
}

TEST_F(ServeHttp, TwoHundredConcurrentRequestsAllAnswerRight) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  std::vector<ApiCase> cases = apiCases();
  cases.push_back({"coverage", "/api/coverage?" + kRegion + "&format=geojson",
                   with(kRegionArgs, {"--format", "geojson"}), "application/geo+json", ""});
  // Filled completely before the threads start and only read by them, so it needs no lock. The
  // index is the same as in cases.
  std::vector<std::string> expected;
  for (const ApiCase &c : cases) {
    const ProgramRun r = cli(c.cliArgs);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    expected.push_back(r.out);
  }
  // 40 clients at once, each with 5 requests on its own connection: 200 in all.
  constexpr int kClients = 40;
  constexpr int kEach = 5;
  // The threads only count, and the checks are made on the test's own thread after they have
  // ended. A request without an answer, with another status or with other bytes counts as wrong.
  std::atomic<int> right{0};
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run. The rest
    // is captured by reference, which holds because the threads are joined before these variables
    // go away.
    clients.emplace_back([&, t] {
      auto client = server_->client();
      for (int k = 0; k < kEach; ++k) {
        // The 200 requests are numbered 0 to 199 and spread over the 11 cases, so different
        // queries run side by side. Client 2 in its request 3 has number 13 and takes case 2. Each
        // case is asked for at least 18 times.
        const std::size_t which = static_cast<std::size_t>(t * kEach + k) % cases.size();
        const auto res = client->Get(cases[which].target);
        if (res && res->status == 200 && res->body == expected[which]) {
          ++right;
        } else {
          ++wrong;
        }
      }
    });
  }
  for (std::thread &t : clients) t.join();
  EXPECT_EQ(right.load(), kClients * kEach) << server_->err();
  EXPECT_EQ(wrong.load(), 0);
  // And the server is still there.
  const auto health = server_->client()->Get("/api/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

TEST_F(ServeHttp, HealthSaysOkAndTheLimits) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const auto res = server_->client()->Get("/api/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  // rfind with position 0 tests only the start of the body, so fields may be added after the
  // status.
  EXPECT_EQ(res->body.rfind("{\"status\": \"ok\"", 0), 0u) << res->body;
  // The number is the --max-days given in SetUpTestSuite.
  EXPECT_NE(res->body.find("\"max_days\": 400"), std::string::npos) << res->body;
}

TEST_F(ServeHttp, RequestsTheHttpLayerRefusesAnswerInJson) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string port = std::to_string(server_->port());
  const std::string host = "Host: 127.0.0.1:" + port + "\r\n";
  const std::string sites = "/api/sites?start=2011-11-14&stop=2011-11-15";
  std::string chunked;  // 2 MiB in 32 chunks of 64 KiB
  for (int k = 0; k < 32; ++k) chunked += "10000\r\n" + std::string(65536, 'x') + "\r\n";
  chunked += "0\r\n\r\n";
  std::string manyFields;
  for (int k = 0; k < 101; ++k) manyFields += "X-F" + std::to_string(k) + ": v\r\n";
  std::string bigFields;
  for (int k = 0; k < 20; ++k)
    bigFields += "X-B" + std::to_string(k) + ": " + std::string(1000, 'b') + "\r\n";
  const std::string tooLarge = "the request body is larger than 1024 KiB, this server's limit";
  const struct {
    const char *name;
    std::string request;
    int status;
    std::string message;  // the {"error"} message; "" for a 200
    const char *allow;
  } rows[] = {
      {"conflicting Content-Length",
       "POST " + sites + " HTTP/1.1\r\n" + host +
           "Content-Length: 5\r\nContent-Length: 6\r\n\r\nabcdef",
       400, "the request has conflicting Content-Length header fields ('5', '6')", ""},
      {"Content-Length beside Transfer-Encoding",
       "POST " + sites + " HTTP/1.1\r\n" + host +
           "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
       400, "the request has both Transfer-Encoding and Content-Length header fields", ""},
      {"another transfer coding",
       "POST " + sites + " HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n", 501,
       "the Transfer-Encoding 'gzip' is not taken (only chunked is)", ""},
      {"a chunked body over the limit",
       "POST " + sites + " HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + chunked,
       413, tooLarge, ""},
      {"a form body over the limit",
       "POST " + sites + " HTTP/1.1\r\n" + host +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 2000000\r\n\r\n" +
           std::string(2000000, 'x'),
       413, tooLarge, ""},
      {"101 header fields", "GET /api/health HTTP/1.1\r\n" + host + manyFields + "\r\n", 431,
       "the request has 102 header fields; this server takes at most 100", ""},
      {"20 KB of header fields", "GET /api/health HTTP/1.1\r\n" + host + bigFields + "\r\n", 431,
       "the request's header fields hold " +
           std::to_string(20090 + std::string("Host127.0.0.1:" + port).size()) +
           " bytes; this server takes at most 16384",
       ""},
      {"a Host of another site",
       "GET /api/health HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n", 421,
       "the Host 'rebound.example:" + port + "' is not this server's address (127.0.0.1:" + port +
           " or localhost:" + port + ")",
       ""},
      {"the server's name on another port", "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n",
       421,
       "the Host '127.0.0.1:1' is not this server's address (127.0.0.1:" + port +
           " or localhost:" + port + ")",
       ""},
      {"an address inside 127/8 that is not the one served",
       "GET /api/health HTTP/1.1\r\nHost: 127.0.0.2:" + port + "\r\n\r\n", 421,
       "the Host '127.0.0.2:" + port + "' is not this server's address (127.0.0.1:" + port +
           " or localhost:" + port + ")",
       ""},
      {"localhost with the port",
       "GET /api/health HTTP/1.1\r\nHost: LocalHost:" + port + "\r\n\r\n", 200, "", ""},
      {"the address without a port", "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 200, "",
       ""},
      {"HTTP/1.1 without Host", "GET /api/health HTTP/1.1\r\n\r\n", 400,
       "an HTTP/1.1 request must name the server in a Host header field", ""},
      {"two Hosts", "GET /api/health HTTP/1.1\r\n" + host + host + "\r\n", 400,
       "the request has 2 Host header fields", ""},
      {"the absolute form",
       "GET http://127.0.0.1:" + port + "/api/health HTTP/1.1\r\n" + host + "\r\n", 400,
       "the request target 'http://127.0.0.1:" + port +
           "/api/health' is not a path beginning with /",
       ""},
      {"OPTIONS", "OPTIONS /api/passes HTTP/1.1\r\n" + host + "\r\n", 405,
       "/api/passes answers GET", "GET, HEAD"},
      {"PUT", "PUT /api/coverage HTTP/1.1\r\n" + host + "Content-Length: 1\r\n\r\nx", 405,
       "/api/coverage answers GET", "GET, HEAD"},
      {"DELETE", "DELETE /api/health HTTP/1.1\r\n" + host + "\r\n", 405, "/api/health answers GET",
       "GET, HEAD"},
      {"PATCH", "PATCH /api/map.svg HTTP/1.1\r\n" + host + "\r\n", 405, "/api/map.svg answers GET",
       "GET, HEAD"},
      {"OPTIONS on the sites", "OPTIONS /api/sites HTTP/1.1\r\n" + host + "\r\n", 405,
       "POST the sites CSV as the request's body to /api/sites", "POST"},
      {"PUT on a page file", "PUT /app.js HTTP/1.1\r\n" + host + "Content-Length: 1\r\n\r\nx", 405,
       "/app.js answers GET", "GET, HEAD"},
      {"a POST without Content-Length, answered at once",
       "POST " + sites + " HTTP/1.1\r\n" + host + "Content-Type: text/csv\r\n\r\n", 400,
       "--sites (the request body): the file is empty; a header row naming lat and lon, then one "
       "row per site, was expected",
       ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // 5 s: an answer that waited for more of the request would not come in time.
    const std::string raw = rawRequest(server_->port(), row.request, 5);
    EXPECT_EQ(statusOf(raw), row.status) << raw.substr(0, 300);
    if (!row.message.empty()) {
      EXPECT_EQ(bodyOf(raw), jsonError(row.message));
      EXPECT_EQ(headerOf(raw, "Content-Type"), "application/json");
    }
    EXPECT_EQ(headerOf(raw, "Allow"), row.allow);
  }
  // Refused by the library itself, before the server sees the request (with a short HTML
  // text of its own): a Content-Length that is a list, and header fields beyond what its
  // memory for a connection holds (50,000 of them, 500 KB).
  const std::string list = rawRequest(
      server_->port(),
      "POST " + sites + " HTTP/1.1\r\n" + host + "Content-Length: 6, 5\r\n\r\nabcdef", 5);
  EXPECT_EQ(statusOf(list), 400) << list.substr(0, 300);
  std::string flood = "GET /api/health HTTP/1.1\r\n" + host;
  for (int k = 0; k < 50000; ++k) flood += "X-" + std::to_string(k) + ": v\r\n";
  const std::string raw = rawRequest(server_->port(), flood + "\r\n", 5);
  EXPECT_EQ(statusOf(raw), 431) << raw.substr(0, 300);
  const auto health = server_->client()->Get("/api/health");
  ASSERT_TRUE(health) << health.error();
  EXPECT_EQ(health->status, 200);
}

TEST_F(ServeHttp, ErrorBodiesAreJsonWhateverBytesTheRequestHolds) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string target;
    int status;
    std::string message;  // the message as a JSON parser reads it
  } rows[] = {
      {"/%c0%ae", 404, "not found: /" + replacement + replacement},
      {"/api/%ff%fe", 404, "not found: /api/" + replacement + replacement},
      {"/api/passes?" + kPoint + "&%80name=1", 400,
       "unknown parameter '" + replacement +
           "name' (known: start, stop, lat, lon, radius, band, "
           "format, tz, segment, lmst, ut, sun-above, sun-below, remind)"},
      {"/api/passes?start=2011-11-15&stop=2011-11-17&lat=%ed%a0%80&lon=1&radius=1", 400,
       "--lat: '" + replacement + replacement + replacement + "' is not a number"},
      {"/api/passes?start=2011-11-15&stop=2011-11-17&lat=%f4%90%80%80&lon=1&radius=1", 400,
       "--lat: '" + replacement + replacement + replacement + replacement + "' is not a number"},
      {"/api/passes?start=2011-11-15&stop=2011-11-17&lat=%e2%82&lon=1&radius=1", 400,
       "--lat: '" + replacement + replacement + "' is not a number"},
      // well-formed UTF-8 stays as it is
      {"/api/passes?start=2011-11-15&stop=2011-11-17&lat=%e2%82%ac&lon=1&radius=1", 400,
       "--lat: '\xE2\x82\xAC' is not a number"},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.target);
    const auto res = client->Get(row.target);
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, row.status);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    ASSERT_TRUE(nlohmann::json::accept(res->body)) << res->body;
    EXPECT_EQ(nlohmann::json::parse(res->body).at("error").get<std::string>(), row.message);
  }
}

TEST_F(ServeHttp, NoAnswerCarriesCorsHeaders) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  const kovatest::HeaderFields origin = {{"Origin", "http://rebound.example"},
                                         {"Access-Control-Request-Method", "GET"}};
  for (const char *method : {"GET", "OPTIONS", "POST"}) {
    for (const std::string &target :
         std::vector<std::string>{"/api/health", "/api/passes?" + kPoint, "/"}) {
      SCOPED_TRACE(std::string(method) + " " + target);
      const auto res = client->Send(method, target, origin, "");
      ASSERT_TRUE(res) << res.error();
      for (const auto &field : res->headers) {
        EXPECT_NE(field.first.compare(0, 15, "Access-Control-"), 0) << field.first;
      }
    }
  }
}

TEST_F(ServeHttp, AKeptAliveClientGetsFiftyRightAnswersOnOneConnection) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::vector<ApiCase> cases = apiCases();
  std::vector<std::string> expected;
  for (const ApiCase &c : cases) {
    const ProgramRun r = cli(c.cliArgs);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    expected.push_back(r.out);
  }
  HttpClient client(server_->port());
  int right = 0;
  for (int k = 0; k < 50; ++k) {
    SCOPED_TRACE(k);
    const bool health = k % 5 == 0;
    const std::size_t which = static_cast<std::size_t>(k) % cases.size();
    const auto res = client.Get(health ? std::string("/api/health") : cases[which].target);
    ASSERT_TRUE(res) << res.error();
    EXPECT_FALSE(res->closed);
    if (res->status == 200 &&
        (health ? res->body.rfind("{\"status\": \"ok\"", 0) == 0 : res->body == expected[which])) {
      ++right;
    }
  }
  EXPECT_EQ(right, 50);
  EXPECT_EQ(client.connectionsOpened(), 1);
}

TEST_F(ServeHttp, TheEntityTagIsTheBodysHashAndWeakTagsMatchToo) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  auto client = server_->client();
  const auto first = client->Get("/api/passes?" + kPoint);
  ASSERT_TRUE(first) << first.error();
  const std::string tag = "\"" + fnv1aHex(first->body) + "\"";
  EXPECT_EQ(first->get_header_value("ETag"), tag);
  const struct {
    std::string ifNoneMatch;
    int status;
  } rows[] = {
      {tag, 304},
      {"W/" + tag, 304},
      {"\"0000000000000000\", W/" + tag, 304},
      {"*", 304},
      {"\"" + fnv1aHex("a") + "\"", 200},
      {"W/\"0000000000000000\"", 200},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.ifNoneMatch);
    const auto res = client->Get("/api/passes?" + kPoint, {{"If-None-Match", row.ifNoneMatch}});
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, row.status);
    EXPECT_EQ(res->get_header_value("ETag"), tag);
    EXPECT_EQ(res->body, row.status == 304 ? "" : first->body);
  }
}

TEST_F(ServeHttp, ExactlyMaxSitesSitesAreAccepted) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string query = "/api/sites?start=2011-11-14&stop=2011-11-14&radius=10&format=csv";
  const auto atLimit = server_->client()->Post(query, manySitesCsv(1000), "text/csv");
  ASSERT_TRUE(atLimit) << atLimit.error();
  EXPECT_EQ(atLimit->status, 200) << atLimit->body.substr(0, 300);
  const auto over = server_->client()->Post(query, manySitesCsv(1001), "text/csv");
  ASSERT_TRUE(over) << over.error();
  EXPECT_EQ(over->status, 422);
  EXPECT_EQ(over->body,
            jsonError("the list holds 1001 sites; this server answers at most 1000 in one query"));
}

// POST /api/area: the --area run of the command line over the posted GeoJSON, its pass list,
// its figures (--stats) and its curve (--curve) in one document, held to the window and the
// conditions.
TEST_F(ServeHttp, AnAreaAnswersTheCommandLinesPassesFiguresAndCurve) {
#if !KOVA_HAVE_AREA
  GTEST_SKIP() << "this build has no area support";
#endif
  ASSERT_GT(server_->port(), 0) << server_->err();
  const fs::path dir = scratch("area");
  // A box over the point of the README's example, and one day: the orbit range reaches into
  // the day before, whose passes the window leaves out.
  const std::string box =
      R"({"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": )"
      R"([[[-82, 29], [-79, 29], [-79, 32], [-82, 32], [-82, 29]]]}})";
  writeFile(dir / "box.json", box);
  const std::vector<std::string> args = {"--area",   (dir / "box.json").string(),
                                         "--cell",   "1",
                                         "--radius", "800",
                                         "--start",  "2011-11-20",
                                         "--stop",   "2011-11-21",
                                         "--format", "json"};
  const std::string query = "/api/area?start=2011-11-20&stop=2011-11-21&radius=800&cell=1";
  const auto curveRows = [](const std::string &csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      std::string field;
      while (std::getline(cells, field, ',')) fields.push_back(field);
      rows.push_back(fields);
    }
    return rows;
  };
  auto client = server_->client();
  for (const std::string segment : {"", "descending"}) {
    SCOPED_TRACE("segment '" + segment + "'");
    std::vector<std::string> condition;
    if (!segment.empty()) condition = {"--segment", segment};
    const ProgramRun passes =
        cli(with(with(args, condition), {"--curve", (dir / "curve.csv").string()}));
    ASSERT_EQ(passes.exitStatus, 0) << passes.err;
    const ProgramRun stats = cli(with(with(args, condition), {"--stats"}));
    ASSERT_EQ(stats.exitStatus, 0) << stats.err;

    const auto res = client->Post(query + (segment.empty() ? "" : "&segment=" + segment), box,
                                  "application/geo+json");
    ASSERT_TRUE(res) << res.error();
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(res->get_header_value("X-Kova-Conditions"),
              segment.empty() ? "" : "segment " + segment);
    const nlohmann::json answer = nlohmann::json::parse(res->body);
    const nlohmann::json list = nlohmann::json::parse(passes.out);
    ASSERT_FALSE(list["passes"].empty());
    EXPECT_EQ(answer["passes"], list["passes"]);
    EXPECT_EQ(answer["cells"], list["cells"]);
    EXPECT_EQ(answer["fraction_seen"], list["fraction_seen"]);
    EXPECT_EQ(answer["figures"], nlohmann::json::parse(stats.out));
    const auto expectedCurve = curveRows(readFile(dir / "curve.csv"));
    ASSERT_EQ(answer["curve"].size(), expectedCurve.size());
    for (std::size_t i = 0; i < expectedCurve.size(); ++i) {
      const nlohmann::json &row = answer["curve"][i];
      EXPECT_EQ(row["time_utc"], expectedCurve[i][0]);
      EXPECT_EQ(row["orbit"].get<int>(), std::stoi(expectedCurve[i][2]));
      EXPECT_EQ(row["segment"], expectedCurve[i][3]);
      EXPECT_EQ(row["new_cells"].get<int>(), std::stoi(expectedCurve[i][4]));
      EXPECT_DOUBLE_EQ(row["fraction_seen"].get<double>(), std::stod(expectedCurve[i][5]));
    }
    EXPECT_EQ(answer["curve"].back()["fraction_seen"], answer["fraction_seen"]);
    for (const nlohmann::json &pass : answer["passes"]) {
      const std::string first = pass["first_crossing_utc"];
      EXPECT_TRUE(first >= "2011-11-20T00:00:00Z" && first < "2011-11-22T00:00:00Z") << first;
      if (!segment.empty()) {
        EXPECT_EQ(pass["segment"], segment);
      }
    }
    const nlohmann::json conditions =
        segment.empty() ? nlohmann::json::object() : nlohmann::json{{"segment", segment}};
    EXPECT_EQ(answer["conditions"], conditions);
  }
}

// An area no pass sees within the dates: a document all the same, its lists empty, and the
// run's notice as a warning.
// POST /api/area with a format: the command line's pass list in that format byte for byte
// (the passes' shapes in geojson and kml), labelled as the other routes' answers.
TEST_F(ServeHttp, AnAreaAnswersTheCommandLinesPassListInTheFormatAsked) {
#if !KOVA_HAVE_AREA
  GTEST_SKIP() << "this build has no area support";
#endif
  ASSERT_GT(server_->port(), 0) << server_->err();
  const fs::path dir = scratch("area-formats");
  const std::string box =
      R"({"type": "Polygon", "coordinates": [[[-82, 29], [-79, 29], [-79, 32], [-82, 32], [-82, 29]]]})";
  writeFile(dir / "box.json", box);
  const struct {
    const char *format;
    const char *contentType;
    const char *disposition;
  } rows[] = {
      {"csv", "text/csv; charset=utf-8",
       "attachment; filename=\"kova-area-2011-11-20-2011-11-21.csv\""},
      {"geojson", "application/geo+json", ""},
      {"kml", "application/vnd.google-earth.kml+xml",
       "attachment; filename=\"kova-area-2011-11-20-2011-11-21.kml\""},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.format);
    const ProgramRun expected =
        cli({"--area", (dir / "box.json").string(), "--cell", "1", "--radius", "800", "--start",
             "2011-11-20", "--stop", "2011-11-21", "--format", row.format});
    ASSERT_EQ(expected.exitStatus, 0) << expected.err;
    const auto res = client->Post(
        std::string("/api/area?start=2011-11-20&stop=2011-11-21&radius=800&cell=1&format=") +
            row.format,
        box, "application/geo+json");
    ASSERT_TRUE(res) << res.error();
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), row.contentType);
    EXPECT_EQ(res->get_header_value("Content-Disposition"), row.disposition);
    EXPECT_EQ(res->body, expected.out);
  }
  const auto res =
      client->Post("/api/area?start=2011-11-20&stop=2011-11-21&radius=800&cell=1&format=ics", box,
                   "application/geo+json");
  ASSERT_TRUE(res) << res.error();
  EXPECT_EQ(res->status, 400);
  EXPECT_NE(res->body.find("--format ics cannot be used with --area"), std::string::npos)
      << res->body;
}

TEST_F(ServeHttp, AnAreaNoPassSeesAnswersEmptyListsAndSaysSo) {
#if !KOVA_HAVE_AREA
  GTEST_SKIP() << "this build has no area support";
#endif
  ASSERT_GT(server_->port(), 0) << server_->err();
  const auto res = server_->client()->Post(
      "/api/area?start=2011-11-14&stop=2011-11-14&radius=0&cell=1",
      R"({"type": "Polygon", "coordinates": [[[10, 0], [11, 0], [11, 1], [10, 1], [10, 0]]]})",
      "application/geo+json");
  ASSERT_TRUE(res) << res.error();
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->get_header_value("X-Kova-Warning"),
            "no pass covers any part of the area between the dates");
  const nlohmann::json answer = nlohmann::json::parse(res->body);
  EXPECT_EQ(answer["cells"], 1);
  EXPECT_EQ(answer["fraction_seen"], 0);
  EXPECT_EQ(answer["passes"], nlohmann::json::array());
  EXPECT_EQ(answer["curve"], nlohmann::json::array());
  EXPECT_EQ(answer["figures"]["passes"], 0);
  EXPECT_TRUE(answer["figures"]["time_to_full_h"].is_null());
  EXPECT_EQ(answer["conditions"], nlohmann::json::object());
}

TEST_F(ServeHttp, BadAreasAnswerTheirMessages) {
#if !KOVA_HAVE_AREA
  GTEST_SKIP() << "this build has no area support";
#endif
  ASSERT_GT(server_->port(), 0) << server_->err();
  const std::string query = "/api/area?start=2011-11-14&stop=2011-11-16&radius=300&cell=1";
  const std::string box =
      R"({"type": "Polygon", "coordinates": [[[-82, 29], [-79, 29], [-79, 32], [-82, 32], [-82, 29]]]})";
  const struct {
    std::string target;
    std::string body;
    int status;
    std::string message;
  } rows[] = {
      {query, "area", 400,
       "--area (the request body): not JSON (GeoJSON was expected): parse error at line 1, "
       "column 1: syntax error while parsing value - invalid literal; last read: 'a'"},
      {query, R"({"type": "Polygon", "coordinates": [[[0, 0], [2, 2], [2, 0], [0, 2], [0, 0]]]})",
       400,
       "--area (the request body): the Polygon is not a valid polygon: Self-intersection at "
       "longitude 1, latitude 1"},
      {query, R"({"type": "Point", "coordinates": [0, 0]})", 400,
       "--area (the request body): the Point is not an area; a Polygon or a MultiPolygon was "
       "expected"},
      {query, R"({"name": "box"})", 400,
       "--area (the request body): the JSON is not GeoJSON: it has no \"type\" string; a "
       "Polygon, a MultiPolygon, a Feature or a FeatureCollection was expected"},
      {query, "", 400,
       "--area (the request body): not JSON (GeoJSON was expected): parse error at line 1, "
       "column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"/api/area?start=2011-11-14&stop=2011-11-16&radius=300", box, 400,
       "--area needs --cell DEG, the size of the cells laid over the area"},
      {query + "&lat=1", box, 400,
       "unknown parameter 'lat' (known: start, stop, radius, cell, format, segment, lmst, ut, "
       "sun-above, sun-below)"},
      {query + "&segment=up", box, 400, "--segment: 'up' is not one of ascending, descending"},
      {"/api/area?start=2011-11-14&stop=2011-11-16&radius=300&cell=0.01", box, 422,
       "the area's bounding box with --cell 0.01 makes 90000 cells; this server answers at most "
       "20000 in one query"},
      {query, R"({"type": "Polygon", "coordinates": [[[0, 85], [10, 85], [10, 89], [0, 85]]]})",
       400, "--area: the area lies north or south of the swath's reach: no pass covers any of it"},
  };
  auto client = server_->client();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.target + " " + row.body);
    const auto res = client->Post(row.target, row.body, "application/geo+json");
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, row.status) << res->body;
    EXPECT_EQ(res->body, jsonError(row.message));
  }
  const auto get = client->Get(query);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->get_header_value("Allow"), "POST");
  // A body above --max-body (1024 KiB) is refused before the area is read.
  const std::string big = rawRequest(
      server_->port(), "POST " + query +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                           "Content-Type: application/geo+json\r\nContent-Length: 1100000\r\n\r\n" +
                           std::string(1100000, ' '));
  EXPECT_EQ(statusOf(big), 413) << big.substr(0, 300);
}

TEST_F(ServeHttp, HealthGivesTheRangesTheCommandLineTakes) {
  ASSERT_GT(server_->port(), 0) << server_->err();
  const auto res = server_->client()->Get("/api/health");
  ASSERT_TRUE(res) << res.error();
  const nlohmann::json limits = nlohmann::json::parse(res->body).at("limits");
  EXPECT_EQ(limits.at("max_days"), 400);
  EXPECT_EQ(limits.at("max_sites"), 1000);
  EXPECT_EQ(limits.at("max_cells"), 20000);
  EXPECT_EQ(limits.at("time_limit_s"), 30);
  EXPECT_EQ(limits.at("max_body_kib"), 1024);
  const RouteParams route = {{"start", "stop", "lat", "lon", "radius"}, {}, {}};
  const auto takes = [&](const std::string &name, const std::string &value) {
    QueryParams params = {{"start", "2011-11-15"},
                          {"stop", "2011-11-16"},
                          {"lat", "1"},
                          {"lon", "1"},
                          {"radius", "1"}};
    for (auto &param : params) {
      // a first day is given as the start and the stop
      if (param.first == name || (name == "start" && param.first == "stop")) {
        param.second = value;
      }
    }
    kova::PlanRequest options;
    int status = 0;
    std::string error;
    return readApiOptions(params, route, {}, 400, &options, &status, &error);
  };
  const auto number = [](double value) {
    std::ostringstream text;
    text.precision(10);
    text << value;
    return text.str();
  };
  for (const auto &[key, name] : std::vector<std::pair<std::string, std::string>>{
           {"radius_km", "radius"}, {"latitude", "lat"}, {"longitude", "lon"}}) {
    SCOPED_TRACE(key);
    const double lo = limits.at(key).at("min");
    const double hi = limits.at(key).at("max");
    EXPECT_TRUE(takes(name, number(lo)));
    EXPECT_TRUE(takes(name, number(hi)));
    EXPECT_FALSE(takes(name, number(lo - 0.001)));
    EXPECT_FALSE(takes(name, number(hi + 0.001)));
  }
  const std::string first = limits.at("first_date");
  EXPECT_TRUE(takes("start", first));
  EXPECT_FALSE(takes("start", "1996-12-31"));
  EXPECT_EQ(first, "1997-01-01");
  EXPECT_EQ(limits.at("mission_start"), "1997-12-07");
}

// ---- Hostile clients: each attack bounded in count and time, on loopback ---------------

enum class Attack { kSlowloris, kIdle, kKeptAlive };

class ServeUnderAttack : public ::testing::TestWithParam<Attack> {};

// While the attack runs (6 s), a prober asks for /api/health every 250 ms on a new
// connection and must have each answer within 2 s; afterwards the server has closed the
// attack's connections where it should (slow requests at their deadline, 10 s; idle ones
// after 5 s without traffic) and answered the kept-alive clients right.
TEST_P(ServeUnderAttack, HealthStaysReachable) {
  Server server({"--data", shipped().string(), "--threads", "2"});
  ASSERT_GT(server.port(), 0) << server.err();
  const int port = server.port();
  const Attack attack = GetParam();
  std::atomic<bool> attacking{true};
  std::vector<int> sockets;
  std::vector<std::thread> attackers;
  std::atomic<int> keptRight{0};
  std::atomic<int> keptWrong{0};
  const auto started = std::chrono::steady_clock::now();
  if (attack == Attack::kSlowloris || attack == Attack::kIdle) {
    const int count = attack == Attack::kSlowloris ? 15 : 500;
    for (int k = 0; k < count; ++k) {
      const int fd = connectTo(port);
      ASSERT_GE(fd, 0) << "connection " << k;
      sockets.push_back(fd);
    }
  }
  if (attack == Attack::kSlowloris) {
    // One byte of a request every second, the whole attack long.
    attackers.emplace_back([&] {
      const std::string request = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
      for (std::size_t at = 0; attacking.load(); ++at) {
        for (int fd : sockets) {
          send(fd, at < request.size() ? &request[at] : "a", 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    });
  }
  if (attack == Attack::kKeptAlive) {
    // 15 clients, each on one kept-alive connection, asking every 1.8 s.
    for (int k = 0; k < 15; ++k) {
      attackers.emplace_back([&] {
        HttpClient client(port, 10);
        while (attacking.load()) {
          const auto res = client.Get("/api/health");
          ++(res && res->status == 200 ? keptRight : keptWrong);
          std::this_thread::sleep_for(std::chrono::milliseconds(1800));
        }
      });
    }
  }
  int probes = 0;
  int answered = 0;
  while (std::chrono::steady_clock::now() - started < std::chrono::seconds(6)) {
    HttpClient prober(port, 2);
    const auto res = prober.Get("/api/health");
    ++probes;
    if (res && res->status == 200) ++answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_GE(probes, 10);
  EXPECT_EQ(answered, probes) << server.err();
  if (attack == Attack::kSlowloris || attack == Attack::kIdle) {
    // Deadline 10 s from the connection, idle timeout 5 s: both well within 15 s.
    int closed = 0;
    for (int fd : sockets) {
      const auto left = std::chrono::seconds(15) - (std::chrono::steady_clock::now() - started);
      if (closedWithin(fd, std::chrono::duration_cast<std::chrono::milliseconds>(left))) ++closed;
    }
    EXPECT_EQ(closed, static_cast<int>(sockets.size()));
  }
  attacking = false;
  for (std::thread &t : attackers) t.join();
  for (int fd : sockets) close(fd);
  if (attack == Attack::kKeptAlive) {
    EXPECT_GE(keptRight.load(), 15 * 3);
    EXPECT_EQ(keptWrong.load(), 0);
  }
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Attacks, ServeUnderAttack,
                         ::testing::Values(Attack::kSlowloris, Attack::kIdle, Attack::kKeptAlive),
                         [](const ::testing::TestParamInfo<Attack> &info) {
                           switch (info.param) {
                             case Attack::kSlowloris:
                               return std::string("Slowloris");
                             case Attack::kIdle:
                               return std::string("FiveHundredIdleConnections");
                             case Attack::kKeptAlive:
                               return std::string("FifteenKeptAliveClients");
                           }
                           return std::string("Unknown");
                         });

TEST(ServeProcess, AQueryOverItsTimeLimitFreesItsSlotAtOnce) {
  Server server({"--data", shipped().string(), "--threads", "1", "--time-limit", "1"});
  ASSERT_GT(server.port(), 0) << server.err();
  // The answer is streamed from its first site on, so its head is out before the limit: at
  // the limit the body breaks off (the chunked body never gets its last chunk) and the run
  // stops. The client reads at most 8 MB, so that the run is not held up by the budget.
  const int fd = connectTo(server.port(), 20);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(sendAll(fd, heavyQuery(server.port())));
  std::string heavy;
  char buffer[65536];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    if (heavy.size() < 8 * 1024 * 1024) heavy.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  EXPECT_EQ(statusOf(heavy), 200) << heavy.substr(0, 300);
  EXPECT_LT(std::chrono::steady_clock::now(), until) << "the answer did not break off";
  EXPECT_EQ(heavy.find("\r\n0\r\n\r\n"), std::string::npos) << "the answer came whole";
  // The run has stopped: the server's CPU time stands still once the slot is free.
  EXPECT_TRUE(cpuComesToRest(server.pid())) << "the query goes on computing";
  // The one slot is free again at once: the next query runs now, not after the heavy one
  // (which takes minutes).
  HttpClient client(server.port(), 20);
  const auto next = client.Get("/api/passes?" + kPoint);
  ASSERT_TRUE(next) << next.error();
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
  EXPECT_NE(server.err().find("overflights: stopped"), std::string::npos) << server.err();
}

TEST(ServeProcess, AClientThatGoesAwayFreesItsQuerysSlot) {
  Server server({"--data", shipped().string(), "--threads", "1", "--time-limit", "600"});
  ASSERT_GT(server.port(), 0) << server.err();
  const int fd = connectTo(server.port());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(sendAll(fd, heavyQuery(server.port())));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  close(fd);
  HttpClient client(server.port(), 20);
  const auto next = client.Get("/api/passes?" + kPoint);
  ASSERT_TRUE(next) << next.error();
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

// The 1000-site year-long answers (several GB of KML, hundreds of MB of calendar) are
// streamed: read for a while, the server's memory stays within a bound whatever the bytes
// sent; a client that goes away in the middle stops the run (the CPU time stands still).
TEST(ServeProcess, AThousandSitesYearLongAnswerIsStreamedInBoundedMemory) {
  Server server({"--data", shipped().string(), "--threads", "1", "--time-limit", "600"});
  ASSERT_GT(server.port(), 0) << server.err();
  const std::string csv = manySitesCsv(1000);
  for (const std::string format : {"kml", "ics"}) {
    SCOPED_TRACE(format);
    const long long rssBefore = rssKb(server.pid());
    ASSERT_GT(rssBefore, 0);
    const int fd = connectTo(server.port(), 20);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendAll(
        fd, "POST /api/sites?start=2011-01-01&stop=2011-12-31&radius=800&format=" + format +
                " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                "\r\nContent-Type: text/csv\r\nContent-Length: " + std::to_string(csv.size()) +
                "\r\n\r\n" + csv));
    std::string head;
    long long received = 0;
    long long rssMax = rssBefore;
    char buffer[65536];
    // 160 MB read, more than the bound on the memory, so that a server holding them would
    // show; within a generous time whatever the machine's load.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (received < 160LL * 1024 * 1024 && std::chrono::steady_clock::now() < until) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      if (head.size() < 512) head.append(buffer, static_cast<std::size_t>(got));
      received += got;
      if (received % (16 * 65536) < got) rssMax = std::max(rssMax, rssKb(server.pid()));
    }
    rssMax = std::max(rssMax, rssKb(server.pid()));
    EXPECT_EQ(statusOf(head), 200) << head.substr(0, 300);
    EXPECT_NE(head.find("Transfer-Encoding: chunked"), std::string::npos) << head;
    EXPECT_GE(received, 160LL * 1024 * 1024);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(rssMax - rssBefore, 100 * 1024) << "RSS grew from " << rssBefore << " to " << rssMax
                                              << " KiB while " << received << " bytes were sent";
#endif
    close(fd);
    // The client is gone: its run stops within moments.
    EXPECT_TRUE(cpuComesToRest(server.pid())) << "the query goes on computing";
  }
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

TEST(ServeProcess, HealthAnswersWhileEverySlotIsBusyAndAFullQueueRefusesAtOnce) {
  Server server({"--data", shipped().string(), "--threads", "1", "--time-limit", "600"});
  ASSERT_GT(server.port(), 0) << server.err();
  // One query running, eight waiting (8 x --threads): the tenth is refused at once. Each
  // request gets 1 s to be refused before the next is sent.
  std::vector<int> held;
  int taken = 0;
  std::string refused;
  std::atomic<bool> done{false};
  std::thread reader;
  while (taken < 12 && refused.empty()) {
    // The first query runs at once: its head is waited for however loaded the machine.
    const int fd = connectTo(server.port(), held.empty() ? 30 : 1);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendAll(fd, heavyQuery(server.port())));
    held.push_back(fd);
    char answer[512];
    const ssize_t got = recv(fd, answer, sizeof answer, 0);
    // The running query's streamed answer begins at once with 200; the refusal is 503. The
    // running answer is read on (a client that reads nothing for the idle timeout is cut,
    // which would free the slot).
    if (got > 0 && statusOf(std::string(answer, static_cast<std::size_t>(got))) == 200) {
      reader = std::thread([fd, &done] {
        char sink[65536];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done.load() && std::chrono::steady_clock::now() < until &&
               recv(fd, sink, sizeof sink, 0) > 0) {
        }
      });
      ++taken;
    } else if (got > 0) {
      refused.assign(answer, static_cast<std::size_t>(got));
    } else {
      ++taken;
    }
  }
  EXPECT_EQ(taken, 9);
  EXPECT_EQ(statusOf(refused), 503) << refused.substr(0, 300);
  EXPECT_NE(refused.find(jsonError("the server is busy with other queries; try again shortly")),
            std::string::npos)
      << refused;
  HttpClient client(server.port(), 2);
  const auto health = client.Get("/api/health");
  ASSERT_TRUE(health) << health.error();
  EXPECT_EQ(health->status, 200);
  done = true;
  for (int fd : held) shutdown(fd, SHUT_RDWR);
  if (reader.joinable()) reader.join();
  for (int fd : held) close(fd);
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

TEST(ServeProcess, AnUnusableSourceDateEpochIsSaidOnceAtStart) {
  Server server({"--data", shipped().string()}, "next-tuesday");
  ASSERT_GT(server.port(), 0) << server.err();
  HttpClient client(server.port());
  for (int k = 0; k < 3; ++k) {
    const auto res = client.Get("/api/passes?" + kPoint + "&format=ics");
    ASSERT_TRUE(res) << res.error();
    EXPECT_EQ(res->status, 200);
  }
  EXPECT_EQ(server.stop(SIGTERM), 0);
  const std::string warning =
      "overflights: warning: SOURCE_DATE_EPOCH='next-tuesday' is not a whole number of seconds "
      "from 1970 to 9999 (0 .. 253402300799); the time of the run is used\n";
  const std::string err = server.err();
  const std::size_t first = err.find(warning);
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find(warning, first + 1), std::string::npos) << err;
}

TEST(ServeProcess, StopsWithStatusZeroOnSigtermAndSigint) {
  for (int signalNumber : {SIGTERM, SIGINT}) {
    // A fresh server for each signal, since the first one has ended by then.
    Server server({"--data", shipped().string()});
    ASSERT_GT(server.port(), 0) << server.err();
    // a request before, so that the pool's threads exist
    auto client = server.client();
    const auto res = client->Get("/api/health");
    ASSERT_TRUE(res);
    // stop() gives -1 for a process killed by the signal, so 0 shows that the server caught it and
    // ended by itself.
    EXPECT_EQ(server.stop(signalNumber), 0) << strsignal(signalNumber) << server.err();
    EXPECT_NE(server.err().find("overflights: stopped"), std::string::npos) << server.err();
  }
}

// The directory exists but is empty, which is no reason not to start; a directory that does not
// exist is one, see StartingFailuresExitWithAMessage. The root then answers 503 with a notice,
// while the API works as usual.
TEST(ServeProcess, WithoutThePageTheRootSaysItIsNotBuilt) {
  const fs::path empty = scratch("empty-www");
  Server server({"--data", shipped().string(), "--www", empty.string()});
  ASSERT_GT(server.port(), 0) << server.err();
  auto client = server.client();
  const auto root = client->Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 503);
  EXPECT_EQ(root->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(root->body.find("The page is not built"), std::string::npos);
  const auto api = client->Get("/api/passes?" + kPoint);
  ASSERT_TRUE(api);
  EXPECT_EQ(api->status, 200);
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

// In these rows the program must end by itself, with nothing on standard output. A wrong option
// gives status 2 and a hint to the help; a directory that cannot be used gives status 1.
TEST(ServeProcess, StartingFailuresExitWithAMessage) {
  const fs::path here = fs::current_path();
  const struct {
    std::vector<std::string> args;
    int status;
    const char *message;
  } rows[] = {
      {{"serve", "--port", "70000"},
       2,
       "overflights: serve: --port: '70000' is not a whole number 0 .. 65535\n"
       "Try 'overflights serve --help' for more information.\n"},
      {{"serve", "--data", "/nonexistent-kova-data"},
       1,
       "overflights: serve: cannot use the data directory '/nonexistent-kova-data': No such "
       "file or directory\n"},
      {{"serve", "--data", shipped().string(), "--www", "/nonexistent-kova-www"},
       1,
       "overflights: serve: --www: '/nonexistent-kova-www' is not a directory\n"},
  };
  for (const auto &row : rows) {
    const ProgramRun r = run(here, KOVA_OVERFLIGHTS_EXE, row.args);
    EXPECT_EQ(r.exitStatus, row.status) << r.err;
    EXPECT_EQ(r.err, row.message);
    EXPECT_EQ(r.out, "");
  }
  // Data the search cannot use stop the start, with the search's own messages.
  const fs::path noTable = scratch("no-long-dat");
  // Three of the data files are copied and long.dat is left out, so the start fails on exactly
  // that file.
  for (const char *file : {"pred_fit.dat", "spa_model_params.dat", "leapsec.dat"}) {
    fs::copy_file(shipped() / file, noTable / file);
  }
  const ProgramRun missing = run(here, KOVA_OVERFLIGHTS_EXE, {"serve", "--data", noTable});
  EXPECT_EQ(missing.exitStatus, 1);
  // The expected text has "#" in place of the line number, so that edits to the source file named
  // in the message do not break the test.
  EXPECT_EQ(maskLineNumbers(missing.err),
            "overflights: serve: the data in '" + noTable.string() + "' (leap seconds from '" +
                (noTable / "leapsec.dat").string() +
                "') cannot be used:\n"
                "  ERROR in file getLonMaxLatA, line #, when opening file, long.dat\n");
  EXPECT_EQ(missing.out, "");

  const ProgramRun help = run(here, KOVA_OVERFLIGHTS_EXE, {"serve", "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: overflights serve", 0), 0u);
  for (const char *option : {"--host", "--port", "--data", "--www", "--threads", "--max-days",
                             "--max-sites", "--max-cells", "--time-limit", "--max-body"}) {
    // The two spaces before and the one after keep an option from being found inside a longer word
    // or in running text; it has to stand as an entry of its own.
    EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
}

TEST(ServeProcess, APortInUseIsAStartingFailure) {
  Server first({"--data", shipped().string()});
  ASSERT_GT(first.port(), 0) << first.err();
  // The port is passed as an option of its own, so the constructor does not add "--port 0". The
  // first server must stay alive for as long as the second one tries.
  Server second({"--data", shipped().string(), "--port", std::to_string(first.port())});
  // 0 because the second server ends without printing an address line; the constructor sees its
  // output close and returns without waiting out the deadline.
  EXPECT_EQ(second.port(), 0) << "a second server shares the port";
  // No signal is sent here: the process has to end by itself, and exitStatus() only collects it.
  EXPECT_EQ(second.exitStatus(), 1);
  EXPECT_NE(second.err().find("overflights: serve: cannot listen on 127.0.0.1 port " +
                              std::to_string(first.port())),
            std::string::npos)
      << second.err();
  // The failed start of the second server must not have disturbed the first, which still stops in
  // the normal way.
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

}  // namespace
