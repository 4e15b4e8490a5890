// apiOptions: a request's parameters as the options of a run.
//
// Given:    params  the request's query parameters (or form fields), in their order
//           route   the parameter names the route knows, and which of them are flags
// Returned: *options  for each parameter in the request's order, the option of the planning
//                     library (kova::PlanOption) of the parameter's name (or the name the
//                     route renames it to) with its value; a flag that is set gives the
//                     option without a value, one that is not set gives none
//           *error    when the function is false: which parameters are unknown (all of
//                     them, with the names the route knows), or which value is wrong
//           (function) true when every parameter was taken
// Notes:    A parameter given twice becomes the option given twice, which the option reader
//           refuses with the command line's own message. A value holding a NUL byte is
//           refused here, as no command-line argument can hold one.
// Calls:    nothing.
#include <algorithm>

#include "serve.h"

namespace {

bool contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string quotedList(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names) text += (text.empty() ? "'" : ", '") + name + "'";
  return text;
}

}  // namespace

bool apiOptions(const QueryParams &params, const RouteParams &route,
                std::vector<kova::PlanOption> *options, std::string *error) {
  std::vector<std::string> unknown;
  for (const auto &param : params) {
    if (!contains(route.names, param.first) && !contains(unknown, param.first)) {
      unknown.push_back(param.first);
    }
  }
  if (!unknown.empty()) {
    std::string known;
    for (const std::string &name : route.names) known += (known.empty() ? "" : ", ") + name;
    *error = std::string(unknown.size() == 1 ? "unknown parameter " : "unknown parameters ") +
             quotedList(unknown) + " (known: " + known + ")";
    return false;
  }

  options->clear();
  for (const auto &param : params) {
    const std::string &name = param.first;
    const std::string &value = param.second;
    if (value.find('\0') != std::string::npos) {
      *error = "parameter '" + name + "': the value holds a NUL byte";
      return false;
    }
    std::string option = name;
    for (const auto &rename : route.renamed) {
      if (rename.first == name) option = rename.second;
    }
    if (contains(route.flags, name)) {
      if (value.empty() || value == "1" || value == "true" || value == "on" || value == "yes") {
        options->push_back({option, std::nullopt});
      } else if (!(value == "0" || value == "false" || value == "off" || value == "no")) {
        *error = "parameter '" + name + "': '" + value +
                 "' is not one of 1, true, on, yes (set) or 0, false, off, no (not set)";
        return false;
      }
      continue;
    }
    options->push_back({option, value});
  }
  return true;
}
