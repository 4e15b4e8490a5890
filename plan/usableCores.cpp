// usableCores: the cores this process may run on, the default number of a run's threads.
//
// Given:    nothing
// Returned: (value) the CPUs of the process's affinity mask, else the hardware's count of
//           them, else 1 (always at least 1)
// Notes:    The affinity mask is what a container's or a scheduler's CPU set leaves the
//           process; the hardware's count alone would start more threads than may run.
// Calls:    sched_getaffinity, std::thread::hardware_concurrency.
#include <sched.h>

#include <thread>

#include "run_ordered.h"

namespace kova {

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return CPU_COUNT(&set);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace kova
