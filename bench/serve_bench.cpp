// serve_bench: `overflights serve` under 64 clients at once, on kept-alive connections
// against a new connection per request, over loopback.
//
// Two requests: GET /api/health (answered on the server's event loop) and a 30-day
// GET /api/passes (a query, answered on its query pool). For each, 64 client threads send
// their requests one after the other, first each on one kept-alive connection, then each on
// a connection of its own; every request's time (send to last byte) is kept. Printed per
// run: requests per second, the median and the 99th percentile, p99 / median; then per
// request kind the ratios kept-alive / new connections (median, p99, whole run). Goals
// (issue 24): kept-alive no slower than new connections; p99 within 5 x the median.
//
// Usage: serve_bench [requests per client for health, default 200] [for passes, default 20]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;

struct Figures {
  double perSecond = 0;
  double medianMs = 0;
  double p99Ms = 0;
  double wallS = 0;
  int failed = 0;
};

// `overflights serve --port 0` on the build's data; its port, or 0.
int startServer(pid_t *pid) {
  int out[2];
  if (pipe(out) != 0) return 0;
  *pid = fork();
  if (*pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execl(KOVA_BENCH_OVERFLIGHTS, KOVA_BENCH_OVERFLIGHTS, "serve", "--port", "0", "--data",
          KOVA_BENCH_SERVE_DATA, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  pollfd fd{out[0], POLLIN, 0};
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (line.find('\n') == std::string::npos && Clock::now() < end && poll(&fd, 1, 1000) >= 0) {
    if (fd.revents == 0) continue;
    char c[256];
    const ssize_t got = read(out[0], c, sizeof c);
    if (got <= 0) break;
    line.append(c, static_cast<std::size_t>(got));
  }
  close(out[0]);
  const std::string prefix = "overflights: serving on http://127.0.0.1:";
  return line.compare(0, prefix.size(), prefix) == 0 ? std::atoi(line.c_str() + prefix.size()) : 0;
}

Figures measure(int port, const std::string &target, int perClient, bool keepAlive) {
  std::vector<std::vector<double>> times(kClients);
  std::atomic<int> failed{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      kovatest::HttpClient client(port, 60);
      client.setKeepAlive(keepAlive);
      if (keepAlive) client.Get("/api/health");  // the connection made before the clock runs
      ++ready;
      while (!go.load()) std::this_thread::yield();
      for (int k = 0; k < perClient; ++k) {
        const auto begin = Clock::now();
        const auto res = client.Get(target);
        times[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (!res || res->status != 200) ++failed;
      }
    });
  }
  while (ready.load() < kClients) std::this_thread::yield();
  const auto begin = Clock::now();
  go = true;
  for (std::thread &t : clients) t.join();
  Figures figures;
  figures.wallS = std::chrono::duration<double>(Clock::now() - begin).count();
  std::vector<double> all;
  for (const auto &some : times) all.insert(all.end(), some.begin(), some.end());
  std::sort(all.begin(), all.end());
  figures.perSecond = static_cast<double>(all.size()) / figures.wallS;
  figures.medianMs = all[all.size() / 2];
  figures.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  figures.failed = failed.load();
  return figures;
}

void print(const char *what, const Figures &f) {
  std::printf("  %-34s %9.0f req/s  median %8.3f ms  p99 %8.3f ms  p99/median %5.2f%s\n", what,
              f.perSecond, f.medianMs, f.p99Ms, f.p99Ms / f.medianMs,
              f.failed > 0 ? "  (FAILED requests)" : "");
}

std::string loadText() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char **argv) {
  const int healthEach = argc > 1 ? std::atoi(argv[1]) : 200;
  const int passesEach = argc > 2 ? std::atoi(argv[2]) : 20;
  signal(SIGPIPE, SIG_IGN);
  pid_t server = -1;
  const int port = startServer(&server);
  if (port <= 0) {
    std::fprintf(stderr, "serve_bench: the server did not start\n");
    return 1;
  }
  std::printf(
      "serve_bench: %d clients at once, overflights serve on port %d, %u cores, load "
      "%s\n",
      kClients, port, std::thread::hardware_concurrency(), loadText().c_str());
  const struct {
    const char *name;
    std::string target;
    int each;
  } kinds[] = {
      {"/api/health", "/api/health", healthEach},
      {"30-day /api/passes",
       "/api/passes?start=2011-11-01&stop=2011-11-30&lat=30.5&lon=-80.5&radius=300", passesEach},
  };
  bool met = true;
  for (const auto &kind : kinds) {
    measure(port, kind.target, 2, true);  // warm
    const Figures kept = measure(port, kind.target, kind.each, true);
    const Figures fresh = measure(port, kind.target, kind.each, false);
    std::printf("%s, %d requests per client:\n", kind.name, kind.each);
    print("kept-alive connections", kept);
    print("a new connection per request", fresh);
    const double ratio = kept.wallS / fresh.wallS;
    std::printf("  kept-alive / new: median %.2f, p99 %.2f, whole run %.2f   (goal <= 1%s)\n",
                kept.medianMs / fresh.medianMs, kept.p99Ms / fresh.p99Ms, ratio,
                ratio <= 1.0 ? "" : ", MISSED");
    std::printf("  kept-alive p99 / median %.2f   (goal <= 5%s)\n", kept.p99Ms / kept.medianMs,
                kept.p99Ms <= 5 * kept.medianMs ? "" : ", MISSED");
    met = met && ratio <= 1.0 && kept.p99Ms <= 5 * kept.medianMs && kept.failed == 0 &&
          fresh.failed == 0;
  }
  std::printf("serve_bench: %s; load after %s\n", met ? "every goal met" : "a goal MISSED",
              loadText().c_str());
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  return 0;  // the figures are the result: a missed goal is printed, not an error
}
