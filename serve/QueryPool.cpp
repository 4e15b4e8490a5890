// QueryPool: see QueryPool.h.
//
// Notes:    Each job carries a small shared state (done flag, mutex, condition) held by
//           both the waiting request and the pool thread, so that a request that stops
//           waiting leaves nothing dangling behind: the last of the two to let go frees it.
#include "QueryPool.h"

#include <memory>

namespace {

struct JobState {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

}  // namespace

QueryPool::QueryPool(std::size_t threads, std::size_t maxQueued) : maxQueued_(maxQueued) {
  for (std::size_t k = 0; k < (threads > 0 ? threads : 1); ++k) {
    threads_.emplace_back([this] { work(); });
  }
}

QueryPool::~QueryPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread &t : threads_) t.join();
}

void QueryPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to run
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

QueryPool::Outcome QueryPool::run(std::function<void()> job, std::chrono::milliseconds limit) {
  auto state = std::make_shared<JobState>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.size() >= maxQueued_) return Outcome::kBusy;
    queue_.push_back([state, job = std::move(job)] {
      try {
        job();
      } catch (...) {
        // The job's answer stays what the caller set before (an error); the thread goes on.
      }
      std::lock_guard<std::mutex> done(state->mutex);
      state->done = true;
      state->ended.notify_all();
    });
  }
  wake_.notify_one();
  std::unique_lock<std::mutex> lock(state->mutex);
  return state->ended.wait_for(lock, limit, [&] { return state->done; }) ? Outcome::kDone
                                                                         : Outcome::kTimedOut;
}
