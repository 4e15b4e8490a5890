// RequestJob: see RequestJob.h.
#include "RequestJob.h"

#include <algorithm>
#include <cstring>

RequestJob::RequestJob(HttpRequest request, std::size_t budget, Notify notify)
    : request_(std::move(request)), budget_(budget > 0 ? budget : 1), notify_(std::move(notify)) {}

void RequestJob::stop() {
  stop_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  drained_.notify_all();
}

void RequestJob::tellLoop(std::unique_lock<std::mutex> &lock) {
  if (!loopWaiting_) return;
  loopWaiting_ = false;
  lock.unlock();
  notify_(shared_from_this());
}

void RequestJob::setHead(ApiAnswer head, bool streamed) {
  std::unique_lock<std::mutex> lock(mutex_);
  head_ = std::move(head);
  head_.next = nullptr;
  headSet_ = true;
  streamed_ = streamed;
  tellLoop(lock);
}

bool RequestJob::push(std::string chunk) {
  if (chunk.empty()) return !stop_.load();
  std::unique_lock<std::mutex> lock(mutex_);
  drained_.wait(lock, [this] { return stop_.load() || held_ < budget_; });
  if (stop_.load()) return false;
  held_ += chunk.size();
  pieces_.push_back(std::move(chunk));
  tellLoop(lock);
  return true;
}

void RequestJob::finish(bool failed) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_ = true;
  failed_ = failed_ || failed;
  tellLoop(lock);
}

bool RequestJob::takeHead(ApiAnswer *head, bool *streamed) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!headSet_) {
    loopWaiting_ = true;
    return false;
  }
  *streamed = streamed_;
  *head = std::move(head_);
  head_ = ApiAnswer();
  return true;
}

RequestJob::Take RequestJob::take(char *buffer, std::size_t max, std::size_t *taken) {
  std::lock_guard<std::mutex> lock(mutex_);
  *taken = 0;
  if (stop_.load() || failed_) return Take::kFailed;
  while (*taken < max && !pieces_.empty()) {
    const std::string &front = pieces_.front();
    const std::size_t n = std::min(max - *taken, front.size() - offset_);
    std::memcpy(buffer + *taken, front.data() + offset_, n);
    *taken += n;
    offset_ += n;
    if (offset_ == front.size()) {
      held_ -= front.size();
      pieces_.pop_front();
      offset_ = 0;
    }
  }
  if (*taken > 0) {
    drained_.notify_all();
    return Take::kData;
  }
  if (finished_) return Take::kEnd;
  loopWaiting_ = true;
  return Take::kEmpty;
}

bool RequestJob::finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_ || stop_.load();
}
