// toolOptionError: the message for an option getopt_long refused, as the tools word it.
//
// Given:    result   what getopt_long returned: ':' for an option missing its value (the
//                    option string starts with ':'), anything else for an unknown option
//           argv     the command line; argv[optind - 1] is the word that was refused
// Returned: the message without the program's name or a line break
// Notes:    getopt_long sets optopt to the letter of an unknown short option and to 0 (or
//           the option's value) for an unknown long one, so the word itself tells which:
//           a word starting with "--" is a long option.
// Calls:    the C library only.
#include "tool_options.h"

#include <getopt.h>

#include <cstring>

std::string toolOptionError(int result, char **argv) {
  const char *word = argv[optind - 1];
  if (result == ':') {
    return std::string("option '") + word + "' requires an argument";
  }
  if (optopt != 0 && std::strncmp(word, "--", 2) != 0) {
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
  }
  return std::string("unrecognized option '") + word + "'";
}
