// BNDgetModParams: the six orbit and Earth parameters of the swath model, from a small
// text file in the working directory or from the built-in defaults.
//
// Given:    fileName    name of the parameter file relative to the working directory
//                       (the file opened is "./" followed by the name)
// Returned: inclination orbit inclination, degrees
//           kmPerDeg    kilometres per degree of great-circle arc
//           flattening  flattening of the Earth, no unit
//           period      orbit period, seconds
//           precession  precession of the orbit plane, degrees per orbit
//           earthRate   rotation rate of the Earth, degrees per second
//           (all single precision)
// Status:   BND_OK               all six values read and within tolerance; outputs hold them
//           BND_OPEN_FAILED      the file cannot be opened (or its name is too long to be a
//                                path, see Notes)
//           BND_READ_FAILED      the file ends, or cannot be read, before line 12
//           BND_COLON_MISSING    one of lines 7 to 12 has no colon as its 55th character
//           BND_BAD_INCLINATION .. BND_BAD_EARTH_RATE
//                                the value of line 7 .. 12 differs from its default by more
//                                than its tolerance (the first such line decides)
// Notes:    The file layout: lines 1 to 6 are free text (they must exist); lines 7 to 12 hold
//           one parameter each in the order above, characters 1 to 54 a free label, character
//           55 a colon and the value from character 56 on. The position alone says which
//           parameter a line holds. Anything after line 12 is ignored.
//
//           Each read takes at most 84 characters, the line break included, so a longer line
//           is cut and its remainder is read as the next line. The last character of every
//           line read (normally its line break) is dropped before the line is used.
//
//           The defaults are written to the outputs first and replaced only when all six
//           values have passed, so the outputs never mix read and default values and never
//           hold a rejected value. Every problem is a warning on standard output, never a
//           stop: the caller goes on with the defaults. The file is closed on every path.
//
//           The longest file name accepted is kMaxFileNameLength (4093) characters, which
//           with the "./" prefix and the terminating NUL fills the 4096-character path buffer
//           (the system's own limit on a path). A longer name cannot name a file: it gets the
//           open warning and BND_OPEN_FAILED. A null name is treated the same way and printed
//           as an empty name.
//
//           The reading is BNDreadModParams', which the search library also calls;
//           this routine prints its warning on standard output.
//
//           A value text of "nan" converts to a NaN, which no tolerance test accepts: it
//           gets the tolerance warning (the value printed as nan) like any value out of
//           tolerance, so a NaN never reaches the swath geometry.
//
//           A line that ends right after its colon (the last line of a file without a final
//           line break) loses the colon as its last character and has no value text; its
//           value reads as 0.
// Calls:    BNDreadModParams, BNDopenWarning.
#include "swath_model.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kPathBufferSize = 4096;
constexpr std::size_t kPathPrefixLength = 2;  // "./"
constexpr std::size_t kMaxFileNameLength = kPathBufferSize - kPathPrefixLength - 1;
}  // namespace

extern "C" int BNDgetModParams(const char *fileName, float *inclination, float *kmPerDeg,
                               float *flattening, float *period, float *precession,
                               float *earthRate) {
  // "./" + name; a name that cannot fit the path buffer cannot be opened either.
  const char *const shownName = (fileName != nullptr) ? fileName : "";
  char path[kPathBufferSize];
  const bool named = fileName != nullptr && std::strlen(fileName) <= kMaxFileNameLength;
  if (named) {
    std::snprintf(path, sizeof path, "./%s", fileName);
  }
  if (!named) {
    // A name that cannot be a path: the open warning, whatever its length.
    const int length = BNDopenWarning(nullptr, 0, shownName);
    char *text = length >= 0
                     ? static_cast<char *>(std::malloc(static_cast<std::size_t>(length) + 1))
                     : nullptr;
    if (text != nullptr) {
      BNDopenWarning(text, static_cast<unsigned long>(length) + 1, shownName);
      std::fputs(text, stdout);
      std::free(text);
    }
  }
  const SwathParamsRead read = BNDreadModParams(named ? path : nullptr, shownName);
  *inclination = read.params.inclination;
  *kmPerDeg = read.params.kmPerDeg;
  *flattening = read.params.flattening;
  *period = read.params.period;
  *precession = read.params.precession;
  *earthRate = read.params.earthRate;
  if (named && read.warning[0] != '\0') {
    std::fputs(read.warning, stdout);
  }
  return read.status;
}
