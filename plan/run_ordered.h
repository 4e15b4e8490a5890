// run_ordered.h: runOrdered, work spread over threads, its results taken in order.
//
// Given:    begin, end  the items [begin, end)
//           threads     the number of worker threads, at least 1
//           produce     the work of one item, returning its result (an Item); called on the workers,
//                       any number at once, with the item and the worker's number (0 ..
//                       threads - 1), so that each worker can keep state of its own
//           consume     called on the calling thread with each item's result, strictly in
//                       order of the items, whatever order they finished in
// Returned: nothing; every item was produced and consumed, or an exception thrown by
//           produce or consume was caught, the run stopped (workers finish the item in
//           hand and take no more), and the first such exception is thrown again here
//           once every worker has ended.
// Notes:    Workers take the next item from a shared counter, so that fast and slow items
//           balance out. They may run at most a window of items ahead of the item being
//           consumed (64 per thread), so that the results waiting to be consumed stay few
//           however long the run: a region of millions of cells is written as it goes.
//           The output is the same for every number of threads because only the order of
//           consumption is observable, and it is fixed. With one thread no thread is
//           started: each item is produced and consumed in turn on the calling thread.
//           A template over the item's type, so that a run hands its own values over
//           (kova::runPlan its points, the tests texts) without converting them.
#ifndef KOVA_PLAN_RUN_ORDERED_H
#define KOVA_PLAN_RUN_ORDERED_H

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace kova {

// The cores this process may run on (its affinity mask), at least 1: a run's threads when
// none are asked for (usableCores.cpp).
int usableCores();

// Items a worker may run ahead of the item being consumed, per thread.
constexpr std::int64_t kRunOrderedWindowPerThread = 64;

template <typename Item>
void runOrdered(std::int64_t begin, std::int64_t end, int threads,
                const std::function<Item(std::int64_t, int)> &produce,
                const std::function<void(std::int64_t, Item &)> &consume) {
  if (begin >= end) return;
  const int workers = threads < 1 ? 1 : threads;
  if (workers == 1) {
    for (std::int64_t item = begin; item < end; ++item) {
      Item result = produce(item, 0);
      consume(item, result);
    }
    return;
  }
  const std::int64_t window = kRunOrderedWindowPerThread * workers;

  std::mutex mutex;
  std::condition_variable readyForWorkers;   // the window moved, or the run stopped
  std::condition_variable readyForConsumer;  // a result arrived, or the run stopped
  std::int64_t nextItem = begin;             // the next item a worker takes
  std::int64_t nextConsumed = begin;         // the next item to consume
  std::map<std::int64_t, Item> done;         // results waiting to be consumed
  std::exception_ptr failure;
  bool stop = false;

  auto work = [&](int worker) {
    for (;;) {
      std::int64_t item = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        readyForWorkers.wait(
            lock, [&] { return stop || nextItem >= end || nextItem < nextConsumed + window; });
        if (stop || nextItem >= end) return;
        item = nextItem++;
      }
      Item result;
      try {
        result = produce(item, worker);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        readyForWorkers.notify_all();
        readyForConsumer.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      done.emplace(item, std::move(result));
      if (item == nextConsumed) readyForConsumer.notify_one();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(workers));
  for (int t = 0; t < workers; ++t) pool.emplace_back(work, t);

  try {
    while (nextConsumed < end) {
      Item result;
      {
        std::unique_lock<std::mutex> lock(mutex);
        readyForConsumer.wait(lock, [&] { return stop || done.count(nextConsumed) != 0; });
        if (stop) break;
        auto found = done.find(nextConsumed);
        result = std::move(found->second);
        done.erase(found);
      }
      consume(nextConsumed, result);
      std::lock_guard<std::mutex> lock(mutex);
      ++nextConsumed;
      readyForWorkers.notify_all();
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failure) failure = std::current_exception();
    stop = true;
    readyForWorkers.notify_all();
  }
  for (std::thread &t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kova

#endif  // KOVA_PLAN_RUN_ORDERED_H
