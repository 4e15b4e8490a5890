// inputAtOutput: the input file of a run that writing an output file would overwrite.
//
// Given:    output  the path the run is to write (a map, say)
//           inputs  the paths of every file the run reads (the data files, the leap-second
//                   table, the land outlines); missing ones are passed over
// Returned: (value) the first of `inputs` that is the very file at `output`: the same device
//                   and inode, symbolic links followed on both sides, so that a link to an
//                   input, a hard link to it and a path spelt differently all count; empty
//                   when none is, or when nothing exists at `output`
// Notes:    Checked before the run reads anything, so that a refused output leaves every
//           file as it was. The output is written by replacing the file at its path
//           (writeFileAtomically), which would replace a link rather than its target; a
//           link to an input is refused all the same, as what it names is what the user
//           asked to write over.
// Calls:    stat.
#include <sys/stat.h>

#include "overflights.h"

std::string inputAtOutput(const std::string &output, const std::vector<std::string> &inputs) {
  struct stat out;
  if (output.empty() || stat(output.c_str(), &out) != 0) return "";
  for (const std::string &input : inputs) {
    struct stat in;
    if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      return input;
    }
  }
  return "";
}
