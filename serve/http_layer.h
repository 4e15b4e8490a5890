// http_layer.h: the server's HTTP layer: requests read and answered on one event loop
// (GNU libmicrohttpd), so that an idle, slow or kept-alive connection costs no thread; the
// slow answers (the queries) computed on the query pool and handed back to the loop piece by
// piece.
//
// The layer knows nothing of the planner: an HttpHandler answers the requests. Each request
// the layer lets through is complete (line, headers, body) and within the limits below; the
// handler answers at once on the loop (cheap answers: health, the page's files, refusals) or
// leaves the answer to answerQuery, which runs on a query thread with a stop flag that the
// layer sets when it gives up on the query (its time limit, its client gone).
#ifndef KOVA_SERVE_HTTP_LAYER_H
#define KOVA_SERVE_HTTP_LAYER_H

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A request's or an answer's header fields, in their order.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Everything the layer bounds. The defaults are the server's; the tests shorten the times.
struct HttpLimits {
  unsigned maxConnections = 1000;  // connections open at once, in all
  unsigned maxPerAddress = 128;    // from one client address
  // Loopback clients all share one address, so the per-address cap would let one local
  // client lock the others out: they are left to the total cap, unless this is set.
  bool capLoopback = false;
  unsigned idleTimeoutS = 5;  // a connection on which nothing moves this long is closed
  // The whole request (line, headers, body) must have come this long after the connection
  // became ready for it (accepted, or its previous answer sent); else it is closed.
  std::chrono::milliseconds requestDeadline{10000};
  std::size_t connectionMemory = 64 * 1024;    // the library's memory per connection
  std::size_t maxTarget = 8 * 1024;            // bytes of the request target (414 above)
  std::size_t maxHeaders = 100;                // header fields (431 above)
  std::size_t maxHeaderBytes = 16 * 1024;      // their names and values together (431 above)
  std::size_t maxHeaderField = 8 * 1024;       // one field's name and value (431 above)
  std::size_t maxBody = 1024 * 1024;           // bytes of a body, however sent (413 above)
  std::chrono::milliseconds timeLimit{30000};  // a query's answer must be made within (503)
  std::size_t answerBudget = 256 * 1024;       // answer bytes held between a query and its client
};

// Which Host header values name this server: the protection against DNS rebinding, by which
// a page of another site that a browser shows reaches a server on the browser's machine.
struct HostRule {
  bool check = true;               // false: any Host (the server listens beyond loopback)
  std::vector<std::string> names;  // the host names (lower case) that name the server
  std::string port;                // the port it listens on, in decimal
  std::string described;           // the accepted names with the port, for the message
};

// One request, complete, as the layer hands it to the handler.
struct HttpRequest {
  std::string method;   // as sent ("GET", "POST", ...)
  std::string target;   // the request target as sent ("/api/passes?lat=1&lon=2")
  std::string path;     // the target's path, percent-decoded (NUL bytes kept)
  std::string version;  // "HTTP/1.1", "HTTP/1.0"
  HeaderList headers;   // as received
  std::string body;     // at most HttpLimits::maxBody bytes

  // The value of the first header field of that name (any case), or "" when none.
  std::string header(const std::string &name) const {
    for (const auto &field : headers) {
      if (field.first.size() == name.size() &&
          std::equal(name.begin(), name.end(), field.first.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          })) {
        return field.second;
      }
    }
    return "";
  }
};

struct ApiAnswer;

// Where an answer made by `produce` goes, on the query's thread. begin: the answer's head
// (its body whole when streamed is false: an error found before the first piece), once,
// before any piece; send: the next piece of a streamed body, waiting while the layer holds
// its budget of bytes. Each returns false once the layer takes no more (it has given up on
// the query, the request was a HEAD, the head was a whole answer): the producer stops then.
struct AnswerSink {
  std::function<bool(ApiAnswer head, bool streamed)> begin;
  std::function<bool(std::string piece)> send;
};

// One answer. Its body is either whole in `body`, or made piece by piece by `next`, or the
// whole answer, head included, is made by `produce`.
struct ApiAnswer {
  int status = 500;
  std::string contentType;  // empty: no Content-Type (a 304, say)
  HeaderList headers;       // besides Content-Type and Content-Length
  std::string body;
  // When set (answers of answerQuery only): pulled on the query's thread until it returns
  // false, each call giving the next piece of the body in *chunk; it should return false
  // soon after the stop flag the handler was given becomes true.
  std::function<bool(std::string *chunk)> next;
  long long size = -1;  // with next: the body's size when known before (Content-Length),
                        // else -1 (HTTP/1.1 chunked; HTTP/1.0: the connection's end)
  // When set (answers of answerQuery only, the rest of this answer then unused): called
  // once on the query's thread, it makes the answer as its work goes on, handing the head
  // and then the body's pieces to the sink, so that the status can wait for the work's
  // first results and the body need never be whole; it returns false when the body broke
  // off after its head (the client must not take it whole). It should return soon after the
  // stop flag the handler was given becomes true.
  std::function<bool(const AnswerSink &sink)> produce;
};

// The application behind the layer.
class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // On the loop, once the line and the headers have passed the layer's checks: true with
  // *answer to refuse the request there and then (a method the path does not take, say);
  // its body is then not read.
  virtual bool refuseHead(const HttpRequest &head, ApiAnswer *answer) = 0;
  // On the loop, once the request is whole: true with *answer (its body whole) to answer it
  // at once; false to leave it to answerQuery on the query pool.
  virtual bool answerAtOnce(const HttpRequest &request, ApiAnswer *answer) = 0;
  // On a query thread. stop becomes true when the layer has given up on the answer.
  virtual ApiAnswer answerQuery(const HttpRequest &request, const std::atomic<bool> &stop) = 0;
};

// {"error": "<message>"} and a line break: every error answer's body, valid JSON whatever
// bytes the message holds (see jsonErrorBody.cpp).
std::string jsonErrorBody(const std::string &message);

// The layer's own checks of a request's line and headers (its body not yet read): 0 when it
// may go on, else the status that refuses it with *message: 414 a target above maxTarget;
// 400 a target that is not a path ("/..."), an HTTP/1.1 request without a Host, two Host
// fields, Content-Length fields that differ or are no number, Content-Length beside
// Transfer-Encoding; 421 a Host that does not name the server (HostRule); 431 more header
// fields than maxHeaders, or more bytes than maxHeaderBytes or maxHeaderField; 413 a
// Content-Length above maxBody.
int checkRequestHead(const HttpRequest &head, const HttpLimits &limits, const HostRule &hosts,
                     std::string *message);

// The request's path, the target up to its "?", percent-decoded ("%2e" is "."; "+" stays).
// A "%" not followed by two hexadecimal digits stays as it is; a NUL byte is decoded too.
std::string decodeUrlPath(const std::string &target);

// True when the address is one of this machine's loopback addresses: 127.0.0.0/8, ::1, or
// an IPv4-mapped 127.x.y.z; read from the address itself, not from its text.
bool isLoopbackAddress(const sockaddr *address);

// The Host rule of a server listening on `address` (the --host text as given) at `bound`
// (the address the socket is bound to) and `port`: no check unless bound is a loopback
// address; then the names: the --host text, the bound address's numeric text (IPv6 in
// brackets) and "localhost".
HostRule hostRuleFor(const std::string &address, const sockaddr *bound, int port);

// True when the value of an If-None-Match header lists the entity tag (which is quoted),
// also as a weak tag (W/"..."), or is "*".
bool entityTagMatches(const std::string &ifNoneMatch, const std::string &tag);

#endif  // KOVA_SERVE_HTTP_LAYER_H
