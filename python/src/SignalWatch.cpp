// kovapy::SignalWatch: Python's signal handlers run while a run searches without the
// interpreter's lock, and a handler's exception stops the run through its stop token.
//
// Given:    (constructor) nothing; control() the run's control to hand to the planning
//           library (the watch outlives the run)
// Returned: control(): a RunControl whose stop token is the watch's, and whose progress
//           callback, at most every 100 ms between points, takes the interpreter's lock for
//           a moment and runs the handlers (PyErr_CheckSignals, which only the main thread
//           acts on); an exception they raise is kept and stops the run
// Statuses: raisePending() (with the lock): raises the kept exception (KeyboardInterrupt
//           for Ctrl-C), if any, as pybind11::error_already_set
// Notes:    So that Ctrl-C in a notebook or a script stops a long run within one point's
//           search, and the search object stays usable.
// Calls:    PyErr_CheckSignals, PyErr_Fetch, PyErr_Restore.
#include "kova_python.h"

namespace py = pybind11;

namespace kovapy {

namespace {
constexpr std::chrono::milliseconds kSignalCheckInterval{100};
}  // namespace

SignalWatch::SignalWatch() : lastCheck_(std::chrono::steady_clock::now()) {}

kova::RunControl SignalWatch::control() {
  kova::RunControl control;
  control.stop = kova::StopToken(&interrupted_);
  control.progress = [this](std::int64_t, std::int64_t) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheck_ < kSignalCheckInterval || type_ != nullptr) return;
    lastCheck_ = now;
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
      PyErr_Fetch(&type_, &value_, &traceback_);
      interrupted_ = true;
    }
  };
  return control;
}

void SignalWatch::raisePending() {
  if (type_ == nullptr) return;
  PyErr_Restore(type_, value_, traceback_);
  type_ = value_ = traceback_ = nullptr;
  throw py::error_already_set();
}

}  // namespace kovapy
