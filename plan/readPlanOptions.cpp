// kova::readPlanOptions: a run's options given as names and values, read and validated.
//
// Given:    options   the options in order: name (without "--"), and the value for the
//                     options that take one
// Returned: *request  the request (written as far as the reading got)
//           (function) empty when the request may run; else the first fault, one line
//                     without a newline or a program's name
// Notes:    For callers that hold options as values (the Python module): each is read by a
//           PlanOptionReader, so that every rule and every word is the command line's, then
//           the request is validated (validatePlanRequest). A NUL character, which no
//           command-line argument can hold, is refused with "--NAME: the value holds a NUL
//           character". --help and --version are not a run.
// Calls:    PlanOptionReader::read, validatePlanRequest.
#include "plan.h"

namespace kova {

std::string readPlanOptions(const std::vector<PlanOption> &options, PlanRequest *request) {
  PlanOptionReader reader(request);
  std::string error;
  for (const PlanOption &option : options) {
    if (option.name.find('\0') != std::string::npos ||
        (option.value && option.value->find('\0') != std::string::npos)) {
      return "--" + option.name + ": the value holds a NUL character";
    }
    if (!reader.read(option.name, option.value ? &*option.value : nullptr, &error)) return error;
  }
  return validatePlanRequest(*request);
}

}  // namespace kova
