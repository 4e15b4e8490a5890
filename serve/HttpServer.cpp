// HttpServer: see HttpServer.h.
//
// Notes:    The library runs in its "external polling" mode with epoll: the loop polls the
//           library's epoll descriptor, a wake-up descriptor (an eventfd the query threads
//           and stop() write to) and the sockets of the suspended connections (for their
//           clients' hang-up only, POLLRDHUP, never for data), then lets the library do its
//           work (MHD_run). Every call into the library and every callback from it happens
//           on that one thread, so the loop's own bookkeeping (connections, requests,
//           suspended requests) needs no lock, and a socket the loop shuts down or watches
//           is always one the library still holds open.
//           Per request, the library's "URI" callback makes the Exchange (it sees the raw
//           target, before any decoding), the access callback reads and checks it, the
//           "completed" callback ends it; per connection, the connection callback keeps a
//           Connection (its socket, its client's address for the per-address cap, and when
//           it became ready for its next request, for the request deadline).
//           A body is read into the request up to HttpLimits::maxBody; past it the rest is
//           read and dropped, and the whole request answers 413 (the library can answer
//           only once a request is whole, or before its body), so that a chunked body of
//           any size costs no memory; the request deadline bounds its time.
// Calls:    checkRequestHead, decodeUrlPath, isLoopbackAddress, jsonErrorBody, the
//           handler, QueryPool, RequestJob, libmicrohttpd.
#include "HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

using Clock = std::chrono::steady_clock;

struct HttpServer::Connection {
  int fd = -1;
  std::string address;  // the client's address, for its count; "" for a loopback client
  bool reading = true;  // waiting for (the rest of) a request
  Clock::time_point readySince;
  bool cut = false;  // shut down for its request deadline
  Exchange *current = nullptr;
};

struct HttpServer::Exchange {
  HttpServer *server = nullptr;
  MHD_Connection *connection = nullptr;
  Connection *conn = nullptr;
  HttpRequest request;
  bool headSeen = false;
  bool answered = false;  // a response is queued
  bool tooLarge = false;
  std::shared_ptr<RequestJob> job;
  QueryPool::Ticket ticket;
  bool suspended = false;
  bool headSent = false;  // the job's answer (or the refusal that replaced it) is queued
  Clock::time_point deadline;
};

struct HttpServer::WakeQueue {
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::mutex mutex;
  std::vector<std::shared_ptr<RequestJob>> jobs;

  ~WakeQueue() {
    if (fd >= 0) close(fd);
  }
  void ring() {
    const std::uint64_t one = 1;
    if (write(fd, &one, sizeof one) < 0) {
      // Full (2^64 - 1 wake-ups unread) or closed: the loop is awake anyway.
    }
  }
  void push(std::shared_ptr<RequestJob> job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
    }
    ring();
  }
  std::vector<std::shared_ptr<RequestJob>> takeAll() {
    std::uint64_t count = 0;
    if (read(fd, &count, sizeof count) < 0) {
      // Nothing written since the last read (EAGAIN).
    }
    std::vector<std::shared_ptr<RequestJob>> taken;
    std::lock_guard<std::mutex> lock(mutex);
    taken.swap(jobs);
    return taken;
  }
};

namespace {

// The client's address as the key of its connection count; "" for loopback clients, which
// the per-address cap leaves alone unless capLoopback (every local client shares one
// address).
std::string addressKey(const sockaddr *address, bool capLoopback) {
  if (address == nullptr || (!capLoopback && isLoopbackAddress(address))) return "";
  char text[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
  } else {
    return "";
  }
  return text;
}

ApiAnswer errorAnswer(int status, const std::string &message) {
  ApiAnswer answer;
  answer.status = status;
  answer.contentType = "application/json";
  answer.headers = {{"Cache-Control", "no-store"}};
  answer.body = jsonErrorBody(message);
  return answer;
}

std::string secondsText(std::chrono::milliseconds time) {
  const long long ms = time.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ms) / 1000.0);
  return text;
}

MHD_Response *wholeResponse(std::string body) {
  auto *held = new std::string(std::move(body));
  MHD_Response *response = MHD_create_response_from_buffer_with_free_callback_cls(
      held->size(), held->data(), [](void *cls) { delete static_cast<std::string *>(cls); }, held);
  if (response == nullptr) delete held;
  return response;
}

void addHeaders(MHD_Response *response, const ApiAnswer &answer) {
  if (!answer.contentType.empty()) {
    MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
  }
  for (const auto &field : answer.headers) {
    MHD_add_response_header(response, field.first.c_str(), field.second.c_str());
  }
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
}

// An answer made by its producer: the head it begins with, then its pieces (none for HEAD,
// whose body is never sent); a 500 when it throws before its head or never gives one.
void produceOnPool(std::function<bool(const AnswerSink &)> produce, RequestJob &job) {
  const bool head = job.request().method == "HEAD";
  bool begun = false;
  bool streaming = false;
  AnswerSink sink;
  sink.begin = [&](ApiAnswer answer, bool streamed) {
    if (begun) return false;
    begun = true;
    streaming = streamed;
    job.setHead(std::move(answer), streamed);
    return streamed && !head && !job.stopped();
  };
  sink.send = [&](std::string piece) {
    if (!streaming || head || job.stopped()) return false;
    return job.push(std::move(piece));
  };
  bool whole = true;
  try {
    whole = produce(sink);
  } catch (const std::exception &e) {
    if (!begun) sink.begin(errorAnswer(500, std::string("internal error: ") + e.what()), false);
    whole = false;
  } catch (...) {
    if (!begun) sink.begin(errorAnswer(500, "internal error"), false);
    whole = false;
  }
  if (!begun) sink.begin(errorAnswer(500, "internal error: the answer has no head"), false);
  produce = nullptr;  // what the producer holds is let go before the loop is told
  job.finish(streaming && !whole);
}

// A query's answer, on a pool thread: the handler's head, then its body handed over piece
// by piece (none for HEAD, whose body is never sent).
void answerOnPool(HttpHandler &handler, RequestJob &job) {
  if (job.stopped()) {
    job.finish(true);
    return;
  }
  ApiAnswer answer;
  try {
    answer = handler.answerQuery(job.request(), job.stopFlag());
  } catch (const std::exception &e) {
    answer = errorAnswer(500, std::string("internal error: ") + e.what());
  } catch (...) {
    answer = errorAnswer(500, "internal error");
  }
  if (answer.produce) {
    produceOnPool(std::move(answer.produce), job);
    return;
  }
  std::function<bool(std::string *)> next = std::move(answer.next);
  answer.next = nullptr;
  const bool streamed = static_cast<bool>(next);
  job.setHead(std::move(answer), streamed);
  bool failed = false;
  if (streamed && job.request().method != "HEAD") {
    try {
      while (!job.stopped()) {
        std::string chunk;
        if (!next(&chunk)) break;
        if (!job.push(std::move(chunk))) break;
      }
    } catch (...) {
      failed = true;
    }
  }
  next = nullptr;  // what the producer holds is let go before the loop is told
  job.finish(failed);
}

}  // namespace

struct HttpServer::Callbacks {
  static void *uri(void *cls, const char *uri, MHD_Connection *connection) {
    auto *server = static_cast<HttpServer *>(cls);
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    Connection *conn = info != nullptr ? static_cast<Connection *>(info->socket_context) : nullptr;
    auto *exchange = new Exchange;
    exchange->server = server;
    exchange->connection = connection;
    exchange->conn = conn;
    exchange->request.target = uri != nullptr ? uri : "";
    server->exchanges_.insert(exchange);
    if (conn != nullptr) {
      // A request the library refused by itself (never shown to the access callback) is
      // never completed: its exchange ends here, with the next one.
      if (conn->current != nullptr) server->releaseExchange(conn->current);
      conn->current = exchange;
    }
    return exchange;
  }

  static MHD_Result access(void *cls, MHD_Connection *connection, const char *url,
                           const char *method, const char *version, const char *uploadData,
                           std::size_t *uploadSize, void **requestContext) {
    auto *exchange = static_cast<Exchange *>(*requestContext);
    if (exchange == nullptr) {
      exchange = static_cast<Exchange *>(Callbacks::uri(cls, url, connection));
      *requestContext = exchange;
    }
    return exchange->server->access(exchange, method, version, uploadData, uploadSize) == MHD_YES
               ? MHD_YES
               : MHD_NO;
  }

  static void completed(void *cls, MHD_Connection *, void **requestContext,
                        enum MHD_RequestTerminationCode) {
    auto *exchange = static_cast<Exchange *>(*requestContext);
    *requestContext = nullptr;
    if (exchange != nullptr) static_cast<HttpServer *>(cls)->releaseExchange(exchange);
  }

  static void connection(void *cls, MHD_Connection *connection, void **socketContext,
                         enum MHD_ConnectionNotificationCode code) {
    auto *server = static_cast<HttpServer *>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto *conn = new Connection;
      const MHD_ConnectionInfo *fd =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (fd != nullptr) conn->fd = fd->connect_fd;
      const MHD_ConnectionInfo *client =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      conn->address = addressKey(client != nullptr ? client->client_addr : nullptr,
                                 server->limits_.capLoopback);
      if (!conn->address.empty()) ++server->perAddress_[conn->address];
      conn->readySince = Clock::now();
      // Small answers go out at once, not after the client's delayed acknowledgement of
      // the previous segment (a socket pair, as the fuzz target uses, has no such option).
      const int yes = 1;
      setsockopt(conn->fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      server->connections_.insert(conn);
      *socketContext = conn;
      return;
    }
    auto *conn = static_cast<Connection *>(*socketContext);
    *socketContext = nullptr;
    if (conn == nullptr) return;
    if (conn->current != nullptr) server->releaseExchange(conn->current);
    if (!conn->address.empty()) {
      const auto count = server->perAddress_.find(conn->address);
      if (count != server->perAddress_.end() && --count->second == 0) {
        server->perAddress_.erase(count);
      }
    }
    server->connections_.erase(conn);
    delete conn;
  }

  static MHD_Result accept(void *cls, const sockaddr *address, socklen_t) {
    auto *server = static_cast<HttpServer *>(cls);
    const std::string key = addressKey(address, server->limits_.capLoopback);
    if (key.empty()) return MHD_YES;
    const auto count = server->perAddress_.find(key);
    return count == server->perAddress_.end() || count->second < server->limits_.maxPerAddress
               ? MHD_YES
               : MHD_NO;
  }

  static ssize_t read(void *cls, std::uint64_t, char *buffer, std::size_t max) {
    auto *exchange = static_cast<Exchange *>(cls);
    std::size_t taken = 0;
    switch (exchange->job->take(buffer, max, &taken)) {
      case RequestJob::Take::kData:
        return static_cast<ssize_t>(taken);
      case RequestJob::Take::kEnd:
        return MHD_CONTENT_READER_END_OF_STREAM;
      case RequestJob::Take::kFailed:
        return MHD_CONTENT_READER_END_WITH_ERROR;
      case RequestJob::Take::kEmpty:
        break;
    }
    exchange->server->suspend(exchange);
    return 0;
  }

  static MHD_Result header(void *cls, enum MHD_ValueKind, const char *key, std::size_t keySize,
                           const char *value, std::size_t valueSize) {
    auto *headers = static_cast<HeaderList *>(cls);
    headers->emplace_back(
        std::string(key != nullptr ? key : "", key != nullptr ? keySize : 0),
        std::string(value != nullptr ? value : "", value != nullptr ? valueSize : 0));
    return MHD_YES;
  }
};

HttpServer::HttpServer(HttpHandler &handler, QueryPool &pool, const HttpLimits &limits,
                       HostRule hosts)
    : handler_(handler),
      pool_(pool),
      limits_(limits),
      hosts_(std::move(hosts)),
      wake_(std::make_shared<WakeQueue>()) {}

HttpServer::~HttpServer() {
  if (daemon_ == nullptr) return;
  stopping_ = true;
  // The library must not be stopped with a connection suspended.
  std::vector<Exchange *> held;
  for (const auto &entry : suspended_) held.push_back(entry.second);
  for (Exchange *exchange : held) giveUp(exchange, 503, "the server is stopping");
  MHD_run(daemon_);
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

bool HttpServer::start(int listenFd, std::string *error) {
  if (wake_->fd < 0) {
    *error = std::string("cannot make the loop's wake-up descriptor: ") + std::strerror(errno);
    if (listenFd >= 0) close(listenFd);
    return false;
  }
  using Fn = intptr_t;
  std::vector<MHD_OptionItem> options = {
      {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(limits_.maxConnections), nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(limits_.idleTimeoutS), nullptr},
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(limits_.connectionMemory),
       nullptr},
      {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<Fn>(&Callbacks::uri), this},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<Fn>(&Callbacks::completed), this},
      {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<Fn>(&Callbacks::connection), this},
  };
  unsigned int flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  if (listenFd >= 0) {
    options.push_back({MHD_OPTION_LISTEN_SOCKET, static_cast<intptr_t>(listenFd), nullptr});
  } else {
    flags |= MHD_USE_NO_LISTEN_SOCKET;
  }
  options.push_back({MHD_OPTION_END, 0, nullptr});
  daemon_ = MHD_start_daemon(flags, 0, &Callbacks::accept, this, &Callbacks::access, this,
                             MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
  if (daemon_ == nullptr) {
    *error = "the HTTP library (libmicrohttpd) cannot start";
    if (listenFd >= 0) close(listenFd);
    return false;
  }
  const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_EPOLL_FD);
  epollFd_ = info != nullptr ? info->epoll_fd : -1;
  return true;
}

bool HttpServer::addConnection(int fd, const sockaddr *address, socklen_t length) {
  return MHD_add_connection(daemon_, fd, address, length) == MHD_YES;
}

std::size_t HttpServer::requestsInProgress() const {
  std::size_t count = 0;
  for (const Exchange *exchange : exchanges_) {
    if (exchange->answered || exchange->job) ++count;
  }
  return count;
}

void HttpServer::stop() {
  stopping_ = true;
  wake_->ring();
}

void HttpServer::run(std::chrono::milliseconds stopGrace) {
  while (!stopping_.load()) runOnce(std::chrono::seconds(1));
  const MHD_socket listening = MHD_quiesce_daemon(daemon_);
  if (listening != MHD_INVALID_SOCKET) close(listening);
  const auto graceEnd = Clock::now() + stopGrace;
  while (requestsInProgress() > 0 && Clock::now() < graceEnd) {
    runOnce(std::chrono::milliseconds(50));
  }
  std::vector<Exchange *> left(pending_.begin(), pending_.end());
  for (Exchange *exchange : left) giveUp(exchange, 503, "the server is stopping");
  for (int turn = 0; turn < 50 && requestsInProgress() > 0; ++turn) {
    runOnce(std::chrono::milliseconds(10));
  }
}

void HttpServer::runOnce(std::chrono::milliseconds maxWait) {
  long long wait = maxWait.count();
  MHD_UNSIGNED_LONG_LONG libraryWait = 0;
  if (MHD_get_timeout(daemon_, &libraryWait) == MHD_YES &&
      libraryWait < static_cast<MHD_UNSIGNED_LONG_LONG>(wait)) {
    wait = static_cast<long long>(libraryWait);
  }
  // The deadlines are looked at every 100 ms while there is anything they could cut.
  if ((!pending_.empty() || !connections_.empty()) && wait > 100) wait = 100;

  std::vector<pollfd> fds = {{epollFd_, POLLIN, 0}, {wake_->fd, POLLIN, 0}};
  std::vector<Exchange *> watched;
  for (const auto &entry : suspended_) {
    fds.push_back({entry.second->conn != nullptr ? entry.second->conn->fd : -1, POLLRDHUP, 0});
    watched.push_back(entry.second);
  }
  poll(fds.data(), fds.size(), static_cast<int>(wait));
  for (std::size_t k = 0; k < watched.size(); ++k) {
    if ((fds[k + 2].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0 && watched[k]->suspended) {
      giveUp(watched[k], 503, "the client went away");
    }
  }
  takeWakeUps();
  checkDeadlines();
  MHD_run(daemon_);
}

int HttpServer::access(Exchange *exchange, const char *method, const char *version,
                       const char *uploadData, std::size_t *uploadSize) {
  if (exchange->answered || exchange->job) {
    // Called again once the answer is on its way: nothing more to read or do.
    if (*uploadSize > 0) *uploadSize = 0;
    if (exchange->job && !exchange->answered && !exchange->suspended) suspend(exchange);
    return MHD_YES;
  }
  HttpRequest &request = exchange->request;
  if (!exchange->headSeen) {
    exchange->headSeen = true;
    request.method = method != nullptr ? method : "";
    request.version = version != nullptr ? version : "";
    MHD_get_connection_values_n(exchange->connection, MHD_HEADER_KIND, &Callbacks::header,
                                &request.headers);
    request.path = decodeUrlPath(request.target);
    std::string message;
    const int status = checkRequestHead(request, limits_, hosts_, &message);
    if (status != 0) return refuse(exchange, status, message);
    ApiAnswer answer;
    bool refused = false;
    try {
      refused = handler_.refuseHead(request, &answer);
    } catch (const std::exception &e) {
      return refuse(exchange, 500, std::string("internal error: ") + e.what());
    }
    if (refused) return queueWhole(exchange, answer);
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    if (!exchange->tooLarge) {
      if (request.body.size() + *uploadSize > limits_.maxBody) {
        exchange->tooLarge = true;
        std::string().swap(request.body);
      } else {
        request.body.append(uploadData, *uploadSize);
      }
    }
    *uploadSize = 0;
    return MHD_YES;
  }

  // The request is whole.
  if (exchange->conn != nullptr) exchange->conn->reading = false;
  if (exchange->tooLarge) {
    return refuse(exchange, 413,
                  "the request body is larger than " + std::to_string(limits_.maxBody / 1024) +
                      " KiB, this server's limit");
  }
  ApiAnswer answer;
  bool atOnce = true;
  try {
    atOnce = handler_.answerAtOnce(request, &answer);
  } catch (const std::exception &e) {
    return refuse(exchange, 500, std::string("internal error: ") + e.what());
  }
  if (atOnce) return queueWhole(exchange, answer);
  if (stopping_.load()) return refuse(exchange, 503, "the server is stopping");

  // The job holds its wake-up queue weakly: the queue holds the jobs that are ready, so a
  // strong hold would make a cycle that outlives the server when a job is ready after the
  // loop's last look.
  std::weak_ptr<WakeQueue> wake = wake_;
  auto job = std::make_shared<RequestJob>(std::move(request), limits_.answerBudget,
                                          [wake](std::shared_ptr<RequestJob> ready) {
                                            if (std::shared_ptr<WakeQueue> queue = wake.lock())
                                              queue->push(std::move(ready));
                                          });
  HttpHandler *handler = &handler_;
  exchange->ticket = pool_.submit([handler, job] { answerOnPool(*handler, *job); });
  if (!exchange->ticket) {
    return refuse(exchange, 503, "the server is busy with other queries; try again shortly");
  }
  exchange->job = job;
  exchange->deadline = Clock::now() + limits_.timeLimit;
  pending_.insert(exchange);
  suspend(exchange);
  return MHD_YES;
}

int HttpServer::queueWhole(Exchange *exchange, const ApiAnswer &answer) {
  if (exchange->conn != nullptr) exchange->conn->reading = false;
  exchange->answered = true;
  MHD_Response *response = wholeResponse(answer.body);
  if (response == nullptr) return MHD_NO;
  addHeaders(response, answer);
  const MHD_Result queued =
      MHD_queue_response(exchange->connection, static_cast<unsigned>(answer.status), response);
  MHD_destroy_response(response);
  return queued;
}

int HttpServer::refuse(Exchange *exchange, int status, const std::string &message) {
  return queueWhole(exchange, errorAnswer(status, message));
}

void HttpServer::queueJobHead(Exchange *exchange, const ApiAnswer &head, bool streamed) {
  exchange->headSent = true;
  exchange->answered = true;
  MHD_Response *response =
      streamed ? MHD_create_response_from_callback(
                     head.size >= 0 ? static_cast<std::uint64_t>(head.size) : MHD_SIZE_UNKNOWN,
                     32 * 1024, &Callbacks::read, exchange, nullptr)
               : wholeResponse(head.body);
  if (response == nullptr) return;  // resumed without an answer, the library closes it
  addHeaders(response, head);
  MHD_queue_response(exchange->connection, static_cast<unsigned>(head.status), response);
  MHD_destroy_response(response);
}

void HttpServer::suspend(Exchange *exchange) {
  if (exchange->suspended) return;
  MHD_suspend_connection(exchange->connection);
  exchange->suspended = true;
  suspended_[exchange->job.get()] = exchange;
}

void HttpServer::resume(Exchange *exchange) {
  if (!exchange->suspended) return;
  suspended_.erase(exchange->job.get());
  exchange->suspended = false;
  MHD_resume_connection(exchange->connection);
}

void HttpServer::giveUp(Exchange *exchange, int status, const std::string &message) {
  exchange->job->stop();
  pool_.abandon(exchange->ticket);
  pending_.erase(exchange);
  if (!exchange->headSent) queueJobHead(exchange, errorAnswer(status, message), false);
  resume(exchange);
}

void HttpServer::releaseExchange(Exchange *exchange) {
  if (exchange->job) {
    exchange->job->stop();
    pool_.abandon(exchange->ticket);
    if (exchange->suspended) suspended_.erase(exchange->job.get());
  }
  pending_.erase(exchange);
  exchanges_.erase(exchange);
  if (exchange->conn != nullptr) {
    if (exchange->conn->current == exchange) exchange->conn->current = nullptr;
    exchange->conn->reading = true;
    exchange->conn->readySince = Clock::now();
  }
  delete exchange;
}

void HttpServer::takeWakeUps() {
  for (const std::shared_ptr<RequestJob> &job : wake_->takeAll()) {
    const auto found = suspended_.find(job.get());
    if (found == suspended_.end()) continue;
    Exchange *exchange = found->second;
    if (!exchange->headSent) {
      ApiAnswer head;
      bool streamed = false;
      if (!job->takeHead(&head, &streamed)) continue;
      queueJobHead(exchange, head, streamed);
    }
    resume(exchange);
  }
}

void HttpServer::checkDeadlines() {
  const auto now = Clock::now();
  if (now - lastCheck_ < std::chrono::milliseconds(100)) return;
  lastCheck_ = now;
  std::vector<Exchange *> late;
  for (auto at = pending_.begin(); at != pending_.end();) {
    if ((*at)->job->finished()) {
      at = pending_.erase(at);
      continue;
    }
    if (now >= (*at)->deadline) late.push_back(*at);
    ++at;
  }
  for (Exchange *exchange : late) {
    giveUp(exchange, 503,
           "the query took longer than " + secondsText(limits_.timeLimit) +
               " s, this server's limit; ask for fewer days");
  }
  for (Connection *conn : connections_) {
    if (conn->reading && !conn->cut && now - conn->readySince > limits_.requestDeadline) {
      shutdown(conn->fd, SHUT_RDWR);
      conn->cut = true;
    }
  }
}
