// parseMatchupsArgs: the arguments of `overflights matchups`.
//
// Given:    argc, argv  the verb's arguments, argv[0] "matchups"
// Returned: kRun with *args filled; kHelp for --help or -h; kBadUsage with *error (one
//           line, no newline): an operand, an unknown option, a value that does not read,
//           an option given twice, --observations or --within missing ("missing
//           --observations, --within")
// Notes:    Options are "--name value" or "--name=value", as for a search. --data and
//           --output are the command line's own (file names); every other option is the
//           matchups request's, read here by kova::MatchupOptionReader on a request of its
//           own so that its faults are named before any file is opened, and kept by name
//           for the run, which reads them again into the request it fills with the file's
//           records.
// Calls:    kova::MatchupOptionReader, kova::validateMatchupRequest.
#include "overflights.h"

#if KOVA_HAVE_AREA
#include "plan_matchups.h"
#endif

ArgsOutcome parseMatchupsArgs(int argc, char **argv, MatchupsArgs *args, std::string *error) {
#if KOVA_HAVE_AREA
  kova::MatchupRequest request;
  kova::MatchupOptionReader reader(&request);
  bool haveData = false;
  bool haveOutput = false;
  for (int i = 1; i < argc;) {
    const std::string arg = argv[i++];
    if (arg == "-h" || arg == "--help") return ArgsOutcome::kHelp;
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      *error = "matchups: unexpected argument '" + arg +
               "' (every setting is an option, see "
               "'overflights matchups --help')";
      return ArgsOutcome::kBadUsage;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
    const bool own = name == "data" || name == "output";
    const bool takesValue =
        own || kova::MatchupOptionReader::kindOf(name) == kova::PlanOptionKind::kValue;
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (takesValue && i < argc) {
      value = std::string(argv[i++]);
    }
    if (own) {
      bool &given = name == "data" ? haveData : haveOutput;
      if (!value) {
        *error = "option '--" + name + "' needs a value";
      } else if (given) {
        *error = "option '--" + name + "' given more than once";
      } else if (value->empty()) {
        *error =
            "--" + name + ": the " + (name == "data" ? "directory" : "file") + " name is empty";
      } else {
        given = true;
        (name == "data" ? args->dataDir : args->outputFile) = *value;
        continue;
      }
      return ArgsOutcome::kBadUsage;
    }
    if (!reader.read(name, value ? &*value : nullptr, error)) return ArgsOutcome::kBadUsage;
    if (name == "observations") {
      args->observationsFile = *value;
    } else {
      args->options.push_back({name, value});
    }
  }
  // The records come with the file: a placeholder stands for them in this check.
  if (request.observations) request.observations->emplace_back();
  *error = kova::validateMatchupRequest(request);
  return error->empty() ? ArgsOutcome::kRun : ArgsOutcome::kBadUsage;
#else
  (void)argc;
  (void)argv;
  (void)args;
  *error =
      "matchups: this build has no matchups (the area library needs GEOS and "
      "nlohmann-json)";
  return ArgsOutcome::kBadUsage;
#endif
}
