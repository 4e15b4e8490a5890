// apiArguments: a request's parameters as the command line's arguments.
//
// Given:    params  the request's query parameters (or form fields), in their order
//           route   the parameter names the route knows, and which of them are flags
// Returned: *args   "overflights", then "--option=value" for each parameter in the
//                   request's order, or "--option" for a flag that is set (none for one that
//                   is not); the option is the parameter's name unless the route renames it
//           *error  when the function is false: which parameters are unknown (all of them,
//                   with the names the route knows), or which value is wrong
//           (function) true when every parameter was taken
// Notes:    The value is joined to its option with "=", so that a value beginning with "-"
//           (a western longitude) stays the option's value and nothing in it can read as
//           another option. A parameter given twice becomes the option given twice, which
//           the command line refuses with its own message. A value holding a NUL byte
//           would be cut short by the C-string parser, so it is refused here.
#include "serve.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string quotedList(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names) {
    text += (text.empty() ? "'" : ", '") + name + "'";
  }
  return text;
}

}  // namespace

bool apiArguments(const QueryParams &params, const RouteParams &route,
                  std::vector<std::string> *args, std::string *error) {
  std::vector<std::string> unknown;
  for (const auto &param : params) {
    if (!contains(route.names, param.first) && !contains(unknown, param.first)) {
      unknown.push_back(param.first);
    }
  }
  if (!unknown.empty()) {
    std::string known;
    for (const std::string &name : route.names) {
      known += (known.empty() ? "" : ", ") + name;
    }
    *error = std::string(unknown.size() == 1 ? "unknown parameter " : "unknown parameters ") +
             quotedList(unknown) + " (known: " + known + ")";
    return false;
  }

  args->assign(1, "overflights");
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
        args->push_back("--" + option);
      } else if (!(value == "0" || value == "false" || value == "off" || value == "no")) {
        *error = "parameter '" + name + "': '" + value +
                 "' is not one of 1, true, on, yes (set) or 0, false, off, no (not set)";
        return false;
      }
      continue;
    }
    args->push_back("--" + option + "=" + value);
  }
  return true;
}
