// RequestJob: one query between the HTTP layer's loop and the query thread answering it.
//
// The query thread sets the answer's head (status, headers, and the body when it is whole),
// then hands the body over piece by piece; the loop takes the head, then the pieces as the
// client reads them. At most `budget` bytes wait between the two: a query thread that
// would hand over more waits until the client has read some (or the job is stopped), so
// that an answer's memory on the way is bounded whatever its size. The loop is told, by the
// callback given at construction and called on the query thread, whenever something it waits
// for has come: the head, a piece after the loop found none, or the end. The stop flag is
// the layer's: set when the time limit passes or the client goes away, it makes a waiting
// hand-over return false, and the answer's producer is to look at it.
#ifndef KOVA_SERVE_REQUEST_JOB_H
#define KOVA_SERVE_REQUEST_JOB_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "http_layer.h"

class RequestJob : public std::enable_shared_from_this<RequestJob> {
 public:
  using Notify = std::function<void(std::shared_ptr<RequestJob>)>;

  RequestJob(HttpRequest request, std::size_t budget, Notify notify);
  RequestJob(const RequestJob &) = delete;
  RequestJob &operator=(const RequestJob &) = delete;

  const HttpRequest &request() const { return request_; }
  const std::atomic<bool> &stopFlag() const { return stop_; }
  bool stopped() const { return stop_.load(); }
  // Sets the stop flag and wakes a waiting hand-over; from any thread.
  void stop();

  // ---- The query thread ----
  // The answer's head: everything but `next` (its body when whole, that is when not
  // streamed: its body then comes by push).
  void setHead(ApiAnswer head, bool streamed);
  // Hands a piece of the body over, waiting while `budget` bytes are held; false (the piece
  // dropped) once the job is stopped.
  bool push(std::string chunk);
  // The body is all handed over (failed: it broke off, the client must not take it whole).
  void finish(bool failed);

  // ---- The loop ----
  // True with the head once it is set (the call moves it out: once only), and whether its
  // body comes by push.
  bool takeHead(ApiAnswer *head, bool *streamed);
  enum class Take { kData, kEmpty, kEnd, kFailed };
  // Copies up to max waiting bytes: kData with *taken of them; kEmpty when none wait yet
  // (the loop is then told when some come); kEnd when all were taken; kFailed when the
  // body broke off or the job was stopped.
  Take take(char *buffer, std::size_t max, std::size_t *taken);
  // True once the query thread has handed everything over (or stopped).
  bool finished();

 private:
  void tellLoop(std::unique_lock<std::mutex> &lock);

  HttpRequest request_;
  std::size_t budget_;
  Notify notify_;
  std::atomic<bool> stop_{false};

  std::mutex mutex_;
  std::condition_variable drained_;
  bool loopWaiting_ = true;  // the loop waits for the head first
  bool headSet_ = false;
  bool streamed_ = false;
  ApiAnswer head_;
  std::deque<std::string> pieces_;
  std::size_t offset_ = 0;  // bytes of pieces_.front() taken already
  std::size_t held_ = 0;    // bytes in pieces_ not yet taken
  bool finished_ = false;
  bool failed_ = false;
};

#endif  // KOVA_SERVE_REQUEST_JOB_H
