// QueryPool: the threads that run the server's queries, at most a fixed number at once.
//
// A query takes one of the pool's slots while it runs. The server gives up on a query (its
// time limit passed, its client gone) with abandon(): a query still waiting never runs, and
// a running one gives its slot back at once, so that the next query need not wait for it.
// The abandoned query is asked to stop (the server sets its stop flag); until it does, it
// goes on on its thread, one of the pool's spare threads: the pool has as many threads as
// slots and spares together, so queries that do not stop at once can hold at most the
// spares, never the slots. The queue is bounded: a query that finds it full is refused at
// once (the server is busy). The destructor drops the queries still waiting, lets the
// running ones end, and joins the threads.
#ifndef KOVA_SERVE_QUERY_POOL_H
#define KOVA_SERVE_QUERY_POOL_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QueryPool {
 public:
  // One query handed to the pool, for abandon().
  struct Task;
  using Ticket = std::shared_ptr<Task>;

  // slots: queries run at once (at least 1); maxQueued: queries waiting for a slot;
  // spares: threads beyond the slots for the abandoned queries that still run.
  QueryPool(std::size_t slots, std::size_t maxQueued, std::size_t spares);
  ~QueryPool();
  QueryPool(const QueryPool &) = delete;
  QueryPool &operator=(const QueryPool &) = delete;

  // Queues the job; null when the queue is full (the job never runs). A job that throws
  // ends as if it had returned.
  Ticket submit(std::function<void()> job);

  // Gives the job up: a waiting job never runs; a running job's slot is free at once.
  void abandon(const Ticket &ticket);

  // The slots taken now (running jobs not abandoned), and the jobs waiting.
  std::size_t busySlots();
  std::size_t queued();

  // Waits at most `limit` until no job runs (abandoned ones included); whether none does.
  bool waitIdle(std::chrono::milliseconds limit);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Ticket> queue_;
  std::size_t slots_;
  std::size_t maxQueued_;
  std::size_t busy_ = 0;
  std::size_t running_ = 0;  // jobs on a thread now, abandoned or not
  std::condition_variable idle_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

#endif  // KOVA_SERVE_QUERY_POOL_H
