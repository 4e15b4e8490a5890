// QueryPool: the threads that run the server's queries, so that a request waits for its
// query at most a time limit.
//
// A query of the search cannot be interrupted. The request's thread therefore hands it to
// this pool and waits for it at most the time limit: a query that takes longer is left to
// finish on its pool thread (its answer dropped) while the request answers 503 at once. The
// queue is bounded, so that abandoned queries cannot pile up: a query that finds it full is
// refused at once (the server is busy). The destructor lets the queued and running queries
// finish, then joins the threads.
#ifndef KOVA_SERVE_QUERY_POOL_H
#define KOVA_SERVE_QUERY_POOL_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QueryPool {
 public:
  enum class Outcome { kDone, kTimedOut, kBusy };

  // threads: queries run at once (at least 1); maxQueued: queries waiting for a thread.
  QueryPool(std::size_t threads, std::size_t maxQueued);
  ~QueryPool();
  QueryPool(const QueryPool &) = delete;
  QueryPool &operator=(const QueryPool &) = delete;

  // Runs job on a pool thread and waits at most limit for it: kDone when it has ended,
  // kTimedOut when it has not (it goes on; whatever it writes must outlive this call, so
  // give it shared state), kBusy when the queue was full (the job never runs).
  Outcome run(std::function<void()> job, std::chrono::milliseconds limit);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t maxQueued_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

#endif  // KOVA_SERVE_QUERY_POOL_H
