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
//           hand, leave the rest of their take and take no more), and the first such exception is thrown again here
//           once every worker has ended.
// Notes:    Workers take the next items from a shared counter, a few at a time (up to 16,
//           fewer when the items are few, so that fast and slow items still balance out
//           over the threads), and hand them over together: one lock per take rather than
//           per item, which matters when an item takes microseconds. They may run at most a
//           window of items ahead of the item being consumed (64 per thread), so that the
//           results waiting to be consumed stay few however long the run: a region of
//           millions of cells is written as it goes. The results wait in a ring of window
//           slots (no allocation per item), and the consumer takes every result ready in
//           order at once, moving the window on a take at a time.
//           The output is the same for every number of threads because only the order of
//           consumption is observable, and it is fixed. With one thread no thread is
//           started: each item is produced and consumed in turn on the calling thread.
//           A template over the item's type, so that a run hands its own values over
//           (kova::runPlan its points, the tests texts) without converting them.
#ifndef KOVA_PLAN_RUN_ORDERED_H
#define KOVA_PLAN_RUN_ORDERED_H

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kova {

// The cores this process may run on (its affinity mask), at least 1: a run's threads when
// none are asked for (usableCores.cpp).
int usableCores();

// Items a worker may run ahead of the item being consumed, per thread.
constexpr std::int64_t kRunOrderedWindowPerThread = 64;

// Items a worker takes at once, at most.
constexpr std::int64_t kRunOrderedMostPerTake = 16;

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
  const std::int64_t batch = std::max<std::int64_t>(
      1, std::min<std::int64_t>(kRunOrderedMostPerTake, (end - begin) / (workers * 16)));

  std::mutex mutex;
  std::condition_variable readyForWorkers;   // the window moved, or the run stopped
  std::condition_variable readyForConsumer;  // the next result arrived, or the run stopped
  std::int64_t nextItem = begin;             // the next item a worker takes
  std::int64_t nextConsumed = begin;         // the next item to consume
  int waitingWorkers = 0;
  // Results waiting to be consumed: item i in slot (i - begin) % window, which is free again
  // by the time a worker may take item i (the item window before it was consumed).
  std::vector<Item> slots(static_cast<std::size_t>(window));
  std::vector<unsigned char> filled(static_cast<std::size_t>(window), 0);
  const auto slotOf = [&](std::int64_t item) {
    return static_cast<std::size_t>((item - begin) % window);
  };
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  const auto fail = [&](std::exception_ptr e) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failure) failure = e;
    stop = true;
    readyForWorkers.notify_all();
    readyForConsumer.notify_all();
  };

  auto work = [&](int worker) {
    std::vector<Item> results;  // the worker's own, reused from take to take
    results.reserve(static_cast<std::size_t>(batch));
    for (;;) {
      std::int64_t first = 0;
      std::int64_t last = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        ++waitingWorkers;
        readyForWorkers.wait(
            lock, [&] { return stop || nextItem >= end || nextItem < nextConsumed + window; });
        --waitingWorkers;
        if (stop || nextItem >= end) return;
        first = nextItem;
        last = std::min({end, first + batch, nextConsumed + window});
        nextItem = last;
      }
      results.clear();
      try {
        for (std::int64_t item = first; item < last && !stop; ++item) {
          results.push_back(produce(item, worker));
        }
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      if (stop) return;
      std::lock_guard<std::mutex> lock(mutex);
      for (std::int64_t item = first; item < last; ++item) {
        const std::size_t slot = slotOf(item);
        slots[slot] = std::move(results[static_cast<std::size_t>(item - first)]);
        filled[slot] = 1;
      }
      if (first <= nextConsumed && nextConsumed < last) readyForConsumer.notify_one();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(workers));
  for (int t = 0; t < workers; ++t) pool.emplace_back(work, t);

  try {
    std::vector<Item> ready;  // the results taken at once, in order
    while (nextConsumed < end) {
      ready.clear();
      {
        std::unique_lock<std::mutex> lock(mutex);
        readyForConsumer.wait(lock, [&] { return stop || filled[slotOf(nextConsumed)] != 0; });
        if (stop) break;
        for (std::int64_t item = nextConsumed; item < end && filled[slotOf(item)] != 0; ++item) {
          const std::size_t slot = slotOf(item);
          ready.push_back(std::move(slots[slot]));
          filled[slot] = 0;
        }
      }
      // The window moves a take at a time (and at the end of what was taken), so that the
      // workers waiting for it are woken once per take, not once per item.
      std::int64_t consumed = 0;
      for (Item &result : ready) {
        consume(nextConsumed + consumed, result);
        if (++consumed == batch || &result == &ready.back()) {
          std::lock_guard<std::mutex> lock(mutex);
          nextConsumed += consumed;
          consumed = 0;
          if (waitingWorkers > 0) readyForWorkers.notify_all();
        }
      }
    }
  } catch (...) {
    fail(std::current_exception());
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;  // every item consumed (or the run failed): the workers end
    readyForWorkers.notify_all();
  }
  for (std::thread &t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kova

#endif  // KOVA_PLAN_RUN_ORDERED_H
