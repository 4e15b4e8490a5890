// parseOptionList: options given by name and value, read exactly as the command line reads
// them.
//
// Given:    given     the options in order: name (without "--"), and the value for the
//                     options that take one
// Returned: *options  the settings (written as far as the reading got)
//           *error    when false, the command line's message for the first fault
//           (function) true when parseOverflightsArgs accepts them for a run
// Notes:    Each option becomes the argument "--name=value" (or "--name"), so that every
//           rule and every message is the command line's own, and a value that begins with
//           a minus sign or holds an equals sign is still read as the value. A NUL
//           character, which no argument can hold, is refused here with "--name: the value
//           holds a NUL character". --help and --version are not a run: false, with a
//           message saying so.
// Calls:    parseOverflightsArgs.
#include "search_query.h"

bool parseOptionList(const std::vector<OptionValue> &given, PlannerOptions *options,
                     std::string *error) {
  std::vector<std::string> args = {"overflights"};
  for (const OptionValue &option : given) {
    if (option.name.find('\0') != std::string::npos ||
        option.value.find('\0') != std::string::npos) {
      *error = "--" + option.name + ": the value holds a NUL character";
      return false;
    }
    args.push_back("--" + option.name + (option.hasValue ? "=" + option.value : ""));
  }
  std::vector<char *> argv;
  for (std::string &arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  switch (parseOverflightsArgs(static_cast<int>(args.size()), argv.data(), options, error)) {
    case ArgsOutcome::kRun:
      return true;
    case ArgsOutcome::kBadUsage:
      return false;
    case ArgsOutcome::kHelp:
    case ArgsOutcome::kVersion:
      break;
  }
  *error = "--help and --version are not a search";
  return false;
}
