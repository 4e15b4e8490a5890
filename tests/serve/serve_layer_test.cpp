// The HTTP layer in process: HttpServer on a loopback port of its own, its loop on a thread,
// with handlers of the test's own, so that the layer's bounds can be shortened and what the
// layer does to a query (its stop flag, its slot) can be seen from the query's side.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "QueryPool.h"
#include "http_client.h"
#include "kova_test_support.h"
#include "loopback_socket.h"
#include "serve.h"

namespace {

using kovatest::closedWithin;
using kovatest::connectTo;
using kovatest::eventually;
using kovatest::HttpClient;
using namespace std::chrono_literals;

// The resident memory of this process (VmRSS of /proc/self/status), in bytes.
long long residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}

// Paths beginning with /q are queries (answerQuery, the test's `query`); others answer
// "ok <path>" at once.
class TestHandler : public HttpHandler {
 public:
  std::function<ApiAnswer(const HttpRequest &, const std::atomic<bool> &)> query;

  bool refuseHead(const HttpRequest &, ApiAnswer *) override { return false; }
  bool answerAtOnce(const HttpRequest &request, ApiAnswer *answer) override {
    if (request.path.compare(0, 2, "/q") == 0) return false;
    answer->status = 200;
    answer->contentType = "text/plain";
    answer->body = "ok " + request.path;
    return true;
  }
  ApiAnswer answerQuery(const HttpRequest &request, const std::atomic<bool> &stop) override {
    return query(request, stop);
  }
};

// The layer on 127.0.0.1 (a free port), its loop on a thread of its own.
class Layer {
 public:
  explicit Layer(const HttpLimits &limits, std::size_t slots = 1)
      : pool_(slots, 2, slots), server_(handler, pool_, limits, HostRule{false, {}, "", ""}) {
    sockaddr_storage bound{};
    std::string error;
    const int fd = openListenSocket("127.0.0.1", 0, &bound, &error);
    port_ = fd >= 0 ? ntohs(reinterpret_cast<sockaddr_in *>(&bound)->sin_port) : 0;
    if (fd < 0 || !server_.start(fd, &error)) {
      ADD_FAILURE() << error;
      port_ = 0;
      return;
    }
    loop_ = std::thread([this] { server_.run(200ms); });
  }
  ~Layer() {
    server_.stop();
    if (loop_.joinable()) loop_.join();
  }
  int port() const { return port_; }
  QueryPool &pool() { return pool_; }

  TestHandler handler;

 private:
  QueryPool pool_;
  HttpServer server_;
  int port_ = 0;
  std::thread loop_;
};

// A query that waits for its stop flag (at most 30 s), saying when it began and what it saw.
struct Waiter {
  std::atomic<bool> began{false};
  std::atomic<bool> sawStop{false};
  std::function<ApiAnswer(const HttpRequest &, const std::atomic<bool> &)> query() {
    return [this](const HttpRequest &, const std::atomic<bool> &stop) {
      began = true;
      eventually([&] { return stop.load(); }, 30s);
      sawStop = stop.load();
      ApiAnswer answer;
      answer.status = 200;
      answer.body = "too late";
      return answer;
    };
  }
};

TEST(ServeLayer, AQueryPastItsTimeLimitIsStoppedAndItsSlotIsFreeAtOnce) {
  HttpLimits limits;
  limits.timeLimit = 300ms;
  Layer layer(limits);
  ASSERT_GT(layer.port(), 0);
  Waiter waiter;
  layer.handler.query = waiter.query();
  HttpClient client(layer.port());
  const auto res = client.Get("/q/slow");
  ASSERT_TRUE(res) << res.error();
  EXPECT_EQ(res->status, 503);
  EXPECT_EQ(res->body, jsonErrorBody("the query took longer than 0.3 s, this server's limit; "
                                     "ask for fewer days"));
  // Given up before the refusal was sent: the slot is free already; the query saw its flag.
  EXPECT_EQ(layer.pool().busySlots(), 0u);
  EXPECT_TRUE(eventually([&] { return waiter.sawStop.load(); }));
  // The next query runs, on the slot given back.
  layer.handler.query = [](const HttpRequest &request, const std::atomic<bool> &) {
    ApiAnswer answer;
    answer.status = 200;
    answer.contentType = "text/plain";
    answer.body = "answer to " + request.target;
    return answer;
  };
  const auto next = client.Get("/q/fast?x=1");
  ASSERT_TRUE(next) << next.error();
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(next->body, "answer to /q/fast?x=1");
}

TEST(ServeLayer, AClientThatGoesAwayStopsItsQuery) {
  HttpLimits limits;
  limits.timeLimit = 60s;
  Layer layer(limits);
  ASSERT_GT(layer.port(), 0);
  Waiter waiter;
  layer.handler.query = waiter.query();
  const int fd = connectTo(layer.port());
  ASSERT_GE(fd, 0);
  const std::string request = "GET /q/slow HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  ASSERT_TRUE(eventually([&] { return waiter.began.load(); }));
  EXPECT_EQ(layer.pool().busySlots(), 1u);
  close(fd);
  EXPECT_TRUE(eventually([&] { return waiter.sawStop.load(); }));
  EXPECT_TRUE(eventually([&] { return layer.pool().busySlots() == 0; }));
}

TEST(ServeLayer, StreamedAnswersHoldABoundedPartOfThemselves) {
  HttpLimits limits;
  limits.answerBudget = 256 * 1024;
  Layer layer(limits);
  ASSERT_GT(layer.port(), 0);
  // 256 MiB in 64 KiB pieces, of a size not told beforehand (sent chunked): byte k is
  // k mod 251.
  constexpr long long kTotal = 256LL << 20;
  constexpr std::size_t kPiece = 64 * 1024;
  // What each of the two queries below has made so far.
  std::atomic<long long> madeUnread{0};
  std::atomic<long long> madeRead{0};
  layer.handler.query = [&](const HttpRequest &request, const std::atomic<bool> &stop) {
    std::atomic<long long> &made = request.target == "/q/unread" ? madeUnread : madeRead;
    ApiAnswer answer;
    answer.status = 200;
    answer.contentType = "application/octet-stream";
    answer.next = [&made, &stop](std::string *chunk) {
      const long long at = made.load();
      if (stop.load() || at >= kTotal) return false;
      chunk->resize(kPiece);
      for (std::size_t k = 0; k < kPiece; ++k) {
        (*chunk)[k] = static_cast<char>((at + static_cast<long long>(k)) % 251);
      }
      made += static_cast<long long>(kPiece);
      return true;
    };
    return answer;
  };

  // A client that sends the request and does not read: the query stops making pieces once
  // the budget and the sockets' buffers are full, far short of the whole.
  const int fd = connectTo(layer.port());
  ASSERT_GE(fd, 0);
  const std::string unread = "GET /q/unread HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(send(fd, unread.data(), unread.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(unread.size()));
  ASSERT_TRUE(eventually([&] { return madeUnread.load() > 0; }));
  // The count comes to rest (unchanged over 300 ms) within a generous bound, however slowly
  // a loaded or instrumented machine runs the producer.
  long long stalled = -1;
  for (int tries = 0; tries < 60; ++tries) {
    const long long now = madeUnread.load();
    if (now == stalled) break;
    stalled = now;
    std::this_thread::sleep_for(300ms);
  }
  EXPECT_EQ(madeUnread.load(), stalled) << "the query went on making pieces nobody read";
  EXPECT_LT(stalled, 32LL << 20);
  close(fd);

  // Read whole, the answer is every byte, and the memory of this process (server and client
  // together) grows by far less than the answer.
  const long long before = residentBytes();
  const int reader = connectTo(layer.port());
  ASSERT_GE(reader, 0);
  const std::string request = "GET /q/read HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(send(reader, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && recv(reader, &c, 1, 0) == 1) head += c;
  EXPECT_EQ(head.compare(0, 15, "HTTP/1.1 200 OK"), 0) << head;
  EXPECT_NE(head.find("Transfer-Encoding: chunked"), std::string::npos) << head;
  long long bodyBytes = 0;
  bool rightBytes = true;
  std::string pending;
  std::vector<char> buffer(1 << 16);
  long long peak = before;
  for (;;) {
    // chunk size line
    while (pending.find("\r\n") == std::string::npos) {
      const ssize_t got = recv(reader, buffer.data(), buffer.size(), 0);
      if (got <= 0) break;
      pending.append(buffer.data(), static_cast<std::size_t>(got));
    }
    const std::size_t eol = pending.find("\r\n");
    if (eol == std::string::npos) break;
    const std::size_t size = std::stoul(pending.substr(0, eol), nullptr, 16);
    pending.erase(0, eol + 2);
    if (size == 0) break;
    while (pending.size() < size + 2) {
      const ssize_t got = recv(reader, buffer.data(), buffer.size(), 0);
      if (got <= 0) break;
      pending.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (pending.size() < size + 2) break;
    for (std::size_t k = 0; k < size && rightBytes; k += 4093) {
      rightBytes = pending[k] == static_cast<char>((bodyBytes + static_cast<long long>(k)) % 251);
    }
    bodyBytes += static_cast<long long>(size);
    pending.erase(0, size + 2);
    if ((bodyBytes & ((16LL << 20) - 1)) < static_cast<long long>(size)) {
      peak = std::max(peak, residentBytes());
    }
  }
  close(reader);
  EXPECT_EQ(bodyBytes, kTotal);
  EXPECT_TRUE(rightBytes);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine (256 MB) rather than reuse it, so the
  // resident memory tells the volume allocated, not what is held at once; the budget is
  // shown above by the query that stops making pieces.
  (void)peak;
#else
  EXPECT_LT(peak - before, 48LL << 20) << "resident memory grew from " << before << " to " << peak;
#endif
}

TEST(ServeLayer, AnAnswerThatBreaksOffIsNotTakenForAWholeOne) {
  Layer layer(HttpLimits{});
  ASSERT_GT(layer.port(), 0);
  layer.handler.query = [](const HttpRequest &, const std::atomic<bool> &) {
    ApiAnswer answer;
    answer.status = 200;
    answer.contentType = "text/plain";
    answer.size = 1000;
    auto pieces = std::make_shared<int>(0);
    answer.next = [pieces](std::string *chunk) -> bool {
      if (++*pieces > 1) throw std::runtime_error("the engine failed");
      *chunk = std::string(100, 'x');
      return true;
    };
    return answer;
  };
  HttpClient client(layer.port());
  const auto res = client.Get("/q/broken");
  EXPECT_FALSE(res) << "a whole answer of " << res->body.size() << " bytes";
  // The layer serves on.
  const auto health = client.Get("/health");
  ASSERT_TRUE(health) << health.error();
  EXPECT_EQ(health->body, "ok /health");
}

TEST(ServeLayer, ARequestStillComingAtItsDeadlineIsCut) {
  HttpLimits limits;
  limits.requestDeadline = 600ms;
  Layer layer(limits);
  ASSERT_GT(layer.port(), 0);
  // One byte of a header every 100 ms: never idle, never whole.
  const int fd = connectTo(layer.port());
  ASSERT_GE(fd, 0);
  const std::string start = "GET /x HTTP/1.1\r\nHost: x\r\nX-Slow: ";
  ASSERT_GT(send(fd, start.data(), start.size(), MSG_NOSIGNAL), 0);
  bool cut = false;
  for (int k = 0; k < 50 && !cut; ++k) {
    std::this_thread::sleep_for(100ms);
    cut = send(fd, "a", 1, MSG_NOSIGNAL) != 1 || closedWithin(fd, 1ms);
  }
  EXPECT_TRUE(cut || closedWithin(fd, 2s)) << "the slow request was never cut";
  close(fd);
  // A request that comes whole in time is answered.
  HttpClient client(layer.port());
  const auto res = client.Get("/after");
  ASSERT_TRUE(res) << res.error();
  EXPECT_EQ(res->body, "ok /after");
}

TEST(ServeLayer, ConnectionsAreCappedInAllAndPerAddress) {
  // In all: a connection beyond the cap waits (in the system's queue of the listening socket)
  // until one closes. Per address: it is closed at once, without an answer.
  const struct {
    const char *name;
    unsigned total;
    unsigned perAddress;
    bool waits;
  } rows[] = {{"in all", 3, 100, true}, {"per address", 100, 3, false}};
  const std::string request = "GET /extra HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    HttpLimits limits;
    limits.maxConnections = row.total;
    limits.maxPerAddress = row.perAddress;
    limits.capLoopback = true;
    Layer layer(limits);
    ASSERT_GT(layer.port(), 0);
    // Three kept-alive connections, each answered once: the cap is reached.
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int k = 0; k < 3; ++k) {
      clients.push_back(std::make_unique<HttpClient>(layer.port()));
      const auto res = clients.back()->Get("/held");
      ASSERT_TRUE(res) << res.error();
    }
    const int extra = connectTo(layer.port());
    ASSERT_GE(extra, 0);
    send(extra, request.data(), request.size(), MSG_NOSIGNAL);
    char answer[400];
    pollfd p{extra, POLLIN, 0};
    if (row.waits) {
      EXPECT_EQ(poll(&p, 1, 500), 0) << "answered beyond the cap";
      clients.pop_back();
      const ssize_t got = recv(extra, answer, sizeof answer, 0);
      EXPECT_NE(std::string(answer, got > 0 ? static_cast<std::size_t>(got) : 0).find("ok /extra"),
                std::string::npos);
    } else {
      const ssize_t got = recv(extra, answer, sizeof answer, 0);
      EXPECT_LE(got, 0) << std::string(answer, got > 0 ? static_cast<std::size_t>(got) : 0);
      clients.pop_back();
      EXPECT_TRUE(eventually([&] {
        HttpClient again(layer.port(), 1);
        const auto res = again.Get("/again");
        return res && res->body == "ok /again";
      }));
    }
    close(extra);
  }
}

}  // namespace
