// ProgressMeter: a progress bar for long many-point runs.
//
// Given:    stream   where to draw (standard error)
//           enabled  whether to draw at all (the program passes: standard error is a
//                    terminal)
//           total    the number of items of the run
// Returned: nothing; update(done) redraws the bar "[#####     ]  52%  33696/64800  about 2 min left"
//           (timeLeftText, at the run's rate so far) in place
//           (carriage return, no line feed), at most ten times a second and not before the
//           run has lasted a second, so that a short run shows nothing; finish() erases a
//           bar that was drawn, leaving the line as it was.
// Notes:    Only the calling thread (the one consuming results in order) updates it.
#include "overflights.h"

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;
}  // namespace

ProgressMeter::ProgressMeter(std::FILE *stream, bool enabled, std::int64_t total)
    : stream_(stream),
      enabled_(enabled && total > 0),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

void ProgressMeter::update(std::int64_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawEvery)) return;
  lastDraw_ = now;
  drawn_ = true;
  const int filled = static_cast<int>(done * kBarWidth / total_);
  const int percent = static_cast<int>(done * 100 / total_);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kBarWidth, ' ');
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::string left = timeLeftText(elapsed, done, total_);
  // The line is cleared to its end: the estimate's text may be shorter than the last one.
  std::fprintf(stream_, "\r[%s] %3d%%  %lld/%lld%s%s\033[K", bar.c_str(), percent,
               static_cast<long long>(done), static_cast<long long>(total_),
               left.empty() ? "" : "  ", left.c_str());
  std::fflush(stream_);
}

void ProgressMeter::finish() {
  if (!drawn_) return;
  std::fprintf(stream_, "\r\033[K");
  std::fflush(stream_);
  drawn_ = false;
}
