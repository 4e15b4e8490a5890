// HttpServer: the HTTP layer's event loop: GNU libmicrohttpd driven from one thread, with
// the queries answered on a QueryPool.
//
// Every connection is served by the loop, none holds a thread: a connection that is idle,
// sends slowly or is kept alive between requests costs its socket and the library's memory
// for it (HttpLimits::connectionMemory), nothing more. A request is read and checked on the
// loop (checkRequestHead, then the handler's refuseHead); once whole, the handler answers it
// at once, or it becomes a query: a RequestJob given to the pool, its connection suspended
// (the loop no longer reads or writes it) until the head of the answer has come, and again
// whenever the client has read all that the query has handed over so far.
//
// The loop watches what the library cannot see on its own: a suspended connection whose
// client has gone away (its query is then given up), the time limit of each query (given up
// when it passes: 503 if nothing was sent yet, else the connection is cut so the client
// cannot take a partial answer for a whole one) and the deadline of a request that is still
// being read (its connection is closed). Giving up a query sets its stop flag and frees its
// slot of the pool at once (QueryPool::abandon).
//
// Threads: run()/runOnce(), addConnection() and the destructor are called from one thread,
// the loop's; stop() from any thread. The handler's refuseHead and answerAtOnce run on the
// loop, its answerQuery on the pool's threads. The handler and the pool must outlive the
// server.
#ifndef KOVA_SERVE_HTTP_SERVER_H
#define KOVA_SERVE_HTTP_SERVER_H

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "QueryPool.h"
#include "RequestJob.h"
#include "http_layer.h"

struct MHD_Daemon;
struct MHD_Connection;

class HttpServer {
 public:
  HttpServer(HttpHandler &handler, QueryPool &pool, const HttpLimits &limits, HostRule hosts);
  ~HttpServer();
  HttpServer(const HttpServer &) = delete;
  HttpServer &operator=(const HttpServer &) = delete;

  // Starts serving on listenFd, a bound and listening socket that the server takes over; with
  // -1, without a listening socket (connections then come by addConnection). False with
  // *error when the library cannot start.
  bool start(int listenFd, std::string *error);

  // The loop, on the calling thread, until stop(): then no connection is taken any more,
  // the requests in progress get stopGrace to end, the rest are given up, and it returns.
  void run(std::chrono::milliseconds stopGrace = std::chrono::seconds(5));
  // One turn of the loop, waiting at most maxWait for something to do.
  void runOnce(std::chrono::milliseconds maxWait);
  // Makes run() return; from any thread (it only writes to the loop's wake-up descriptor).
  void stop();

  // Serves an already connected socket (taken over; closed on failure), as if accepted
  // from `address`.
  bool addConnection(int fd, const sockaddr *address, socklen_t length);

  // Connections open now, and requests whose answer is being made or sent.
  std::size_t connections() const { return connections_.size(); }
  std::size_t requestsInProgress() const;

 private:
  struct Connection;
  struct Exchange;
  struct WakeQueue;

  struct Callbacks;  // the library's callbacks, which call the members below

  int access(Exchange *exchange, const char *method, const char *version, const char *uploadData,
             std::size_t *uploadSize);
  int queueWhole(Exchange *exchange, const ApiAnswer &answer);
  int refuse(Exchange *exchange, int status, const std::string &message);
  void queueJobHead(Exchange *exchange, const ApiAnswer &head, bool streamed);
  void suspend(Exchange *exchange);
  void resume(Exchange *exchange);
  void giveUp(Exchange *exchange, int status, const std::string &message);
  void releaseExchange(Exchange *exchange);
  void takeWakeUps();
  void checkDeadlines();

  HttpHandler &handler_;
  QueryPool &pool_;
  HttpLimits limits_;
  HostRule hosts_;
  MHD_Daemon *daemon_ = nullptr;
  int epollFd_ = -1;
  std::shared_ptr<WakeQueue> wake_;
  std::atomic<bool> stopping_{false};
  std::chrono::steady_clock::time_point lastCheck_{};

  std::unordered_set<Connection *> connections_;
  std::unordered_map<std::string, unsigned> perAddress_;
  std::unordered_set<Exchange *> exchanges_;                // every request alive
  std::unordered_set<Exchange *> pending_;                  // queries not yet all handed over
  std::unordered_map<RequestJob *, Exchange *> suspended_;  // suspended, by their job
};

#endif  // KOVA_SERVE_HTTP_SERVER_H
