// tool_options.h: what the tools share of their getopt_long command lines.
#ifndef KOVA_TOOL_OPTIONS_H
#define KOVA_TOOL_OPTIONS_H

#include <string>

// The text of a bad option after getopt_long returned ':' (a missing value) or '?' (an
// option it does not know), for argv[optind - 1]: "option '--x' requires an argument",
// "invalid option -- 'x'" or "unrecognized option '--x'".
std::string toolOptionError(int result, char **argv);

#endif  // KOVA_TOOL_OPTIONS_H
