// QueryPool: see QueryPool.h.
//
// Notes:    A thread takes the first waiting job when a slot is free; the job's state
//           (waiting, running, abandoned, done) is read and written under the pool's mutex
//           only, so that abandon() and the job's end agree on who gives the slot back: a
//           running job gives it back when it ends, unless it was abandoned, which gave it
//           back already.
#include "QueryPool.h"

#include <algorithm>

struct QueryPool::Task {
  enum class State { kWaiting, kRunning, kAbandoned, kDone };
  std::function<void()> job;
  State state = State::kWaiting;
};

QueryPool::QueryPool(std::size_t slots, std::size_t maxQueued, std::size_t spares)
    : slots_(slots > 0 ? slots : 1), maxQueued_(maxQueued) {
  for (std::size_t k = 0; k < slots_ + spares; ++k) {
    threads_.emplace_back([this] { work(); });
  }
}

QueryPool::~QueryPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread &t : threads_) t.join();
}

void QueryPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && busy_ < slots_); });
    if (stopping_) return;
    Ticket task = std::move(queue_.front());
    queue_.pop_front();
    task->state = Task::State::kRunning;
    ++busy_;
    ++running_;
    std::function<void()> job = std::move(task->job);
    lock.unlock();
    try {
      job();
    } catch (...) {
      // The job's answer stays what it set before (an error); the thread goes on.
    }
    job = nullptr;  // what the job holds is let go outside the lock
    lock.lock();
    if (task->state == Task::State::kRunning) {
      --busy_;
      wake_.notify_one();
    }
    task->state = Task::State::kDone;
    if (--running_ == 0) idle_.notify_all();
  }
}

QueryPool::Ticket QueryPool::submit(std::function<void()> job) {
  auto task = std::make_shared<Task>();
  task->job = std::move(job);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || queue_.size() >= maxQueued_) return nullptr;
    queue_.push_back(task);
  }
  wake_.notify_one();
  return task;
}

void QueryPool::abandon(const Ticket &ticket) {
  if (!ticket) return;
  std::function<void()> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticket->state == Task::State::kWaiting) {
      const auto at = std::find(queue_.begin(), queue_.end(), ticket);
      if (at != queue_.end()) queue_.erase(at);
      ticket->state = Task::State::kAbandoned;
      dropped = std::move(ticket->job);
    } else if (ticket->state == Task::State::kRunning) {
      ticket->state = Task::State::kAbandoned;
      --busy_;
    } else {
      return;
    }
  }
  wake_.notify_one();
}

std::size_t QueryPool::busySlots() {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

std::size_t QueryPool::queued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool QueryPool::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}
