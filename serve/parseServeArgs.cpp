// parseServeArgs: the command line of `overflights serve`, read strictly.
//
// Given:    argc, argv  the arguments from "serve" on (argv[0] is "serve")
// Returned: *options    every setting (filled as far as the reading got)
//           *error      on kBadUsage, one line saying which option or value is wrong and why
//           (function)  kRun, kHelp (--help or -h seen), or kBadUsage
// Notes:    The same rules as the planner's own options: long options only (and -h), each as
//           "--name value" or "--name=value", each at most once, the first fault ends the
//           reading. Numbers are whole decimal numbers within the option's range: --port
//           0 .. 65535 (0: any free port), --threads 0 .. 256 (0: one per core), the limits
//           1 .. their ceilings below. --host, --data and --www may not be empty.
#include "serve.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

enum class Opt {
  kHost,
  kPort,
  kData,
  kWww,
  kThreads,
  kMaxDays,
  kMaxSites,
  kMaxCells,
  kTimeLimit,
  kMaxBody,
  kHelp
};

struct OptionSpec {
  const char *name;
  Opt id;
  bool takesValue;
  long lo;
  long hi;
};

// The ceilings keep every product of the limits (days times sites, bytes) far from
// overflowing and a single query within what one machine answers in minutes.
const OptionSpec kOptions[] = {
    {"host", Opt::kHost, true, 0, 0},
    {"port", Opt::kPort, true, 0, 65535},
    {"data", Opt::kData, true, 0, 0},
    {"www", Opt::kWww, true, 0, 0},
    {"threads", Opt::kThreads, true, 0, 256},
    {"max-days", Opt::kMaxDays, true, 1, 36600},
    {"max-sites", Opt::kMaxSites, true, 1, 100000},
    {"max-cells", Opt::kMaxCells, true, 1, 1000000},
    {"time-limit", Opt::kTimeLimit, true, 1, 3600},
    {"max-body", Opt::kMaxBody, true, 1, 1048576},
    {"help", Opt::kHelp, false, 0, 0},
};
constexpr int kOptionCount = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);

bool readWhole(const OptionSpec &option, const std::string &value, long *out, std::string *error) {
  bool digits = !value.empty() && value.size() <= 9;
  for (char c : value) {
    digits = digits && c >= '0' && c <= '9';
  }
  const long v = digits ? std::strtol(value.c_str(), nullptr, 10) : -1;
  if (!digits || v < option.lo || v > option.hi) {
    *error = std::string("--") + option.name + ": '" + value + "' is not a whole number " +
             std::to_string(option.lo) + " .. " + std::to_string(option.hi);
    return false;
  }
  *out = v;
  return true;
}

}  // namespace

ServeArgsOutcome parseServeArgs(int argc, char **argv, ServeOptions *options, std::string *error) {
  bool seen[kOptionCount] = {};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h") {
      return ServeArgsOutcome::kHelp;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      *error = "serve: unexpected argument '" + arg +
               "' (every setting is an option, see "
               "'overflights serve --help')";
      return ServeArgsOutcome::kBadUsage;
    }
    const std::size_t equals = arg.find('=');
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    int index = -1;
    for (int k = 0; k < kOptionCount; ++k) {
      if (name == kOptions[k].name) {
        index = k;
      }
    }
    if (index < 0) {
      *error = "serve: unknown option '--" + name + "'";
      return ServeArgsOutcome::kBadUsage;
    }
    const OptionSpec &known = kOptions[index];
    std::string value;
    if (known.takesValue) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        *error = "serve: option '--" + name + "' needs a value";
        return ServeArgsOutcome::kBadUsage;
      }
    } else if (equals != std::string::npos) {
      *error = "serve: option '--" + name + "' takes no value";
      return ServeArgsOutcome::kBadUsage;
    }
    if (seen[index]) {
      *error = "serve: option '--" + name + "' given more than once";
      return ServeArgsOutcome::kBadUsage;
    }
    seen[index] = true;

    long number = 0;
    switch (known.id) {
      case Opt::kHelp:
        return ServeArgsOutcome::kHelp;
      case Opt::kHost:
      case Opt::kData:
      case Opt::kWww:
        if (value.empty()) {
          *error = "serve: --" + name + ": the value is empty";
          return ServeArgsOutcome::kBadUsage;
        }
        (known.id == Opt::kHost   ? options->host
         : known.id == Opt::kData ? options->dataDir
                                  : options->wwwDir) = value;
        break;
      default:
        if (!readWhole(known, value, &number, error)) {
          *error = "serve: " + *error;
          return ServeArgsOutcome::kBadUsage;
        }
        switch (known.id) {
          case Opt::kPort:
            options->port = static_cast<int>(number);
            break;
          case Opt::kThreads:
            options->threads = static_cast<int>(number);
            break;
          case Opt::kMaxDays:
            options->maxDays = static_cast<int>(number);
            break;
          case Opt::kMaxSites:
            options->maxSites = static_cast<int>(number);
            break;
          case Opt::kMaxCells:
            options->maxCells = static_cast<int>(number);
            break;
          case Opt::kTimeLimit:
            options->timeLimit = static_cast<int>(number);
            break;
          case Opt::kMaxBody:
            options->maxBodyKb = number;
            break;
          default:
            break;
        }
        break;
    }
  }
  return ServeArgsOutcome::kRun;
}
