// fuzz_serve_http: the server's HTTP layer fed raw request bytes, in process.
//
// The input is what a client sends on one connection (any bytes: one request, several
// pipelined, or none that parse). An HttpServer without a listening socket takes one end of
// a socket pair as a connection from 127.0.0.1 (the Host rule of a server on
// 127.0.0.1:8080, checked), the input is written to the other end, and the loop is turned
// until the server has nothing more to say; then the client's side is shut down and the
// server must close the connection. The handler is the test's own: paths under /q are
// queries answered on the query pool, streamed in pieces (with a known size under /q/sized),
// every other path answers at once with a JSON echo of what the layer read (its decoded path
// and the raw target, through jsonErrorBody).
// Properties, for any input:
//   - the server never crashes, and closes the connection within a bounded time;
//   - what it sends is a sequence of answers, each beginning "HTTP/1.x NNN " with a status
//     100 .. 599, header lines "Name: value", and a body framed by Content-Length or chunked;
//   - no answer carries an Access-Control-* header;
//   - every body of type application/json is valid JSON.
// Answers after one to a HEAD request are not read (its Content-Length frames no body), nor
// after one the library makes by itself for a request it cannot parse (no Content-Type, a
// status of 400 or more, the connection closed after it): libmicrohttpd 0.9.75 sends the
// head of such an answer twice for some malformed Content-Length values, which frames
// nothing after it, and that answer is its own, not the server's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "HttpServer.h"
#include "QueryPool.h"
#include "fuzz_support.h"
#include "serve.h"

namespace {

using Clock = std::chrono::steady_clock;

class EchoHandler : public HttpHandler {
 public:
  bool refuseHead(const HttpRequest &head, ApiAnswer *answer) override {
    if (head.path != "/refused") return false;
    answer->status = 405;
    answer->contentType = "application/json";
    answer->headers = {{"Allow", "GET"}};
    answer->body = jsonErrorBody("refused: " + head.method);
    return true;
  }
  bool answerAtOnce(const HttpRequest &request, ApiAnswer *answer) override {
    if (request.path.compare(0, 2, "/q") == 0) return false;
    answer->status = 200;
    answer->contentType = "application/json";
    answer->body = jsonErrorBody(request.path + " " + request.target + " " +
                                 std::to_string(request.body.size()));
    return true;
  }
  ApiAnswer answerQuery(const HttpRequest &request, const std::atomic<bool> &stop) override {
    ApiAnswer answer;
    answer.status = 200;
    answer.contentType = "application/json";
    auto text = std::make_shared<std::string>(jsonErrorBody(request.target + request.body));
    auto at = std::make_shared<std::size_t>(0);
    if (request.path == "/q/sized") answer.size = static_cast<long long>(text->size());
    answer.next = [text, at, &stop](std::string *chunk) {
      if (stop.load() || *at >= text->size()) return false;
      *chunk = text->substr(*at, 7);
      *at += chunk->size();
      return true;
    };
    return answer;
  }
};

struct Layer {
  EchoHandler handler;
  QueryPool pool{2, 4, 2};
  HttpServer server;

  Layer() : server(handler, pool, limits(), hosts()) {
    std::string error;
    FUZZ_CHECK(server.start(-1, &error));
  }
  static HttpLimits limits() {
    HttpLimits limits;
    limits.maxBody = 4096;
    limits.maxHeaders = 20;
    limits.maxHeaderBytes = 2048;
    limits.maxHeaderField = 1024;
    limits.maxTarget = 1024;
    limits.timeLimit = std::chrono::milliseconds(2000);
    limits.requestDeadline = std::chrono::milliseconds(2000);
    return limits;
  }
  static HostRule hosts() {
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return hostRuleFor("127.0.0.1", reinterpret_cast<const sockaddr *>(&bound), 8080);
  }
};

Layer &layer() {
  static Layer *instance = new Layer;  // kept to the end of the process
  return *instance;
}

// Reads what is there (without waiting) into *out; false once the other end has closed.
bool drain(int fd, std::string *out) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      out->append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

std::string lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Checks the answers in `sent` as far as they can be framed.
void checkAnswers(const std::string &sent, bool head) {
  std::size_t at = 0;
  while (at < sent.size()) {
    const std::size_t end = sent.find("\r\n\r\n", at);
    if (end == std::string::npos) {
      std::fprintf(stderr, "an answer's head without its end: %s\n", sent.substr(at, 200).c_str());
      FUZZ_CHECK(false);
    }
    const std::string line = sent.substr(at, sent.find("\r\n", at) - at);
    FUZZ_CHECK(line.size() >= 13 && line.compare(0, 7, "HTTP/1.") == 0 && line[12] == ' ');
    const int status = std::atoi(line.c_str() + 9);
    FUZZ_CHECK(status >= 100 && status <= 599);
    long long length = -1;
    bool chunked = false;
    bool json = false;
    bool typed = false;
    std::size_t fieldAt = sent.find("\r\n", at) + 2;
    while (fieldAt < end + 2) {
      const std::size_t fieldEnd = sent.find("\r\n", fieldAt);
      const std::string field = sent.substr(fieldAt, fieldEnd - fieldAt);
      const std::size_t colon = field.find(": ");
      FUZZ_CHECK(colon != std::string::npos && colon > 0);
      const std::string name = lower(field.substr(0, colon));
      const std::string value = field.substr(colon + 2);
      FUZZ_CHECK(name.compare(0, 15, "access-control-") != 0);
      if (name == "content-length") length = std::atoll(value.c_str());
      if (name == "transfer-encoding") chunked = lower(value) == "chunked";
      if (name == "content-type") {
        typed = true;
        json = value == "application/json";
      }
      fieldAt = fieldEnd + 2;
    }
    at = end + 4;
    if (head) return;  // what follows cannot be framed
    if (!typed) {
      FUZZ_CHECK(status >= 400);
      return;
    }
    std::string body;
    if (chunked) {
      for (;;) {
        const std::size_t eol = sent.find("\r\n", at);
        if (eol == std::string::npos) return;  // cut: the connection broke it off
        const std::size_t size = std::strtoul(sent.c_str() + at, nullptr, 16);
        at = eol + 2;
        if (size == 0) {
          at += 2;
          break;
        }
        if (at + size + 2 > sent.size()) return;
        body += sent.substr(at, size);
        at += size + 2;
      }
    } else if (length >= 0) {
      if (at + static_cast<std::size_t>(length) > sent.size()) return;
      body = sent.substr(at, static_cast<std::size_t>(length));
      at += static_cast<std::size_t>(length);
    } else if (status >= 200 && status != 204 && status != 304) {
      body = sent.substr(at);
      at = sent.size();
    }
    if (json && status != 304) {
      if (!nlohmann::json::accept(body)) {
        std::fprintf(stderr, "not JSON: %s\n", body.substr(0, 300).c_str());
        FUZZ_CHECK(false);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 32768) return 0;  // within a socket pair's buffer
  Layer &server = layer();
  int ends[2];
  FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
  sockaddr_in client{};
  client.sin_family = AF_INET;
  client.sin_port = htons(40000);
  client.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  FUZZ_CHECK(
      server.server.addConnection(ends[0], reinterpret_cast<sockaddr *>(&client), sizeof client));
  const int fd = ends[1];
  FUZZ_CHECK(send(fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size));

  // Turn the loop until nothing has come for 10 quiet turns with the pool idle, then say
  // the client is done; the server must then close within the bound.
  std::string sent;
  const auto bound = Clock::now() + std::chrono::seconds(4);
  int quiet = 0;
  bool open = true;
  bool shut = false;
  while (open && Clock::now() < bound) {
    server.server.runOnce(std::chrono::milliseconds(1));
    const std::size_t before = sent.size();
    open = drain(fd, &sent);
    const bool idle = server.pool.busySlots() == 0 && server.pool.queued() == 0;
    quiet = sent.size() == before && idle ? quiet + 1 : 0;
    if (!shut && quiet >= 10) {
      shutdown(fd, SHUT_WR);
      shut = true;
    }
  }
  if (open) {
    std::fprintf(stderr, "the connection is still open after 4 s\n");
    FUZZ_CHECK(false);
  }
  close(fd);
  const std::string input(reinterpret_cast<const char *>(data), size);
  checkAnswers(sent, input.find("HEAD") != std::string::npos);
  return 0;
}
