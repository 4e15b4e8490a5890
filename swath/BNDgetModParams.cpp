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
//           A value text of "nan" converts to a NaN, which no tolerance test accepts: it
//           gets the tolerance warning (the value printed as nan) like any value out of
//           tolerance, so a NaN never reaches the swath geometry.
//
//           A line that ends right after its colon (the last line of a file without a final
//           line break) loses the colon as its last character and has no value text; its
//           value reads as 0.

#include "bnd_swath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Name printed after "File:" in the warnings.
const char kModuleName[] = "BNDgetModParams";

// The lines are held in twelve slots of 100 characters; one read takes at most 84
// characters (fgets stores at most size - 1 characters plus the NUL).
constexpr int kLineCount = 12;
constexpr int kFreeLineCount = 6;
constexpr int kParamCount = kLineCount - kFreeLineCount;
constexpr int kSlotSize = 100;
constexpr int kReadSize = 85;
// The colon is the 55th character (index 54); the value starts at the 56th (index 55).
constexpr std::size_t kColonIndex = 54;
constexpr std::size_t kValueIndex = 55;

constexpr std::size_t kPathBufferSize = 4096;
constexpr std::size_t kPathPrefixLength = 2;  // "./"
constexpr std::size_t kMaxFileNameLength = kPathBufferSize - kPathPrefixLength - 1;

// Defaults and tolerances, single precision, in the order of the file's lines 7 to 12.
// The defaults describe the nominal orbit: 34.968 deg inclination, 111.2 km per degree of
// arc on a mean Earth sphere, a flattening of about 1/298.25, a 91.3 minute period, a westward
// nodal precession of 0.431 deg per orbit and the sidereal rotation rate in deg/s.
struct ParamSpec {
  float defaultValue;
  float tolerance;
  int status;
  const char *label;  // label text of the tolerance warning
};

const ParamSpec kParams[kParamCount] = {
    {34.968f, 2.0f, BND_BAD_INCLINATION, "Out-of-tolerance orbit_inclination value ="},
    {111.2f, 2.0f, BND_BAD_KM_PER_DEG, "Out-of-tolerance kilometers_per_deg value ="},
    {0.003353f, 0.01f, BND_BAD_FLATTENING, "Out-of-tolerance flatcoeff value ="},
    {5478.8f, 30.0f, BND_BAD_PERIOD, "Out-of-tolerance orbit_period value ="},
    {-0.431f, 1.0f, BND_BAD_PRECESSION, "Out-of-tolerance orbit_precession value ="},
    {0.004178f, 0.00004f, BND_BAD_EARTH_RATE, "Out-of-tolerance earth_rate value ="},
};

void printReadWarning(const char *what, const char *fileName, int line) {
  std::printf("\n\n%s \"%s\" %s.  %s.  %s %s,  %s %d\n\n", what, fileName,
              "has invalid format or got corrupted", "DEFAULT VALUES WILL BE USED", "File:",
              kModuleName, "Line #:", line);
}

}  // namespace

extern "C" int BNDgetModParams(const char *fileName, float *inclination, float *kmPerDeg,
                               float *flattening, float *period, float *precession,
                               float *earthRate) {
  float *const outputs[kParamCount] = {inclination, kmPerDeg,   flattening,
                                       period,      precession, earthRate};

  // 1. The defaults go out first, so every return leaves usable values behind.
  for (int i = 0; i < kParamCount; ++i) {
    *outputs[i] = kParams[i].defaultValue;
  }

  // 2. Open "./" + name; a name that cannot fit the path buffer cannot be opened either.
  const char *const shownName = (fileName != nullptr) ? fileName : "";
  std::FILE *fp = nullptr;
  if (fileName != nullptr && std::strlen(fileName) <= kMaxFileNameLength) {
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, "./%s", fileName);
    fp = std::fopen(path, "r");
  }
  if (fp == nullptr) {
    std::printf("\n\n%s %s \"%s\".  %s.  %s %s,  %s %d\n\n", "WARNING:",
                "fopen failed.  Could not open the file", shownName,
                "DEFAULT VALUES WILL BE USED", "File:", kModuleName, "Line #:", __LINE__);
    return BND_OPEN_FAILED;
  }

  // 3. Read the twelve lines; lines 7 to 12 must carry the colon in character 55.
  char lines[kLineCount][kSlotSize];
  for (int i = 0; i < kLineCount; ++i) {
    if (std::fgets(lines[i], kReadSize, fp) == nullptr) {
      printReadWarning("WARNING: fgets failed.  The file", shownName, __LINE__);
      std::fclose(fp);
      return BND_READ_FAILED;
    }
    std::size_t length = std::strlen(lines[i]);
    if (i >= kFreeLineCount && (length <= kColonIndex || lines[i][kColonIndex] != ':')) {
      printReadWarning("WARNING: Colon missed.  The file", shownName, __LINE__);
      std::fclose(fp);
      return BND_COLON_MISSING;
    }
    // Drop the last character read (normally the line break).
    if (length > 0) {
      --length;
      lines[i][length] = '\0';
    }
  }

  // 4. Everything needed is in the slots.
  std::fclose(fp);

  // 5. Convert each value (double, then single) and check it against its default; the
  //    difference is formed in single precision and a difference equal to the tolerance
  //    passes. A value that is not a number ("nan") is never within tolerance. The first
  //    failing line ends the checking.
  float values[kParamCount];
  for (int i = 0; i < kParamCount; ++i) {
    const char *const line = lines[kFreeLineCount + i];
    const char *const valueText = (std::strlen(line) > kValueIndex) ? line + kValueIndex : "";
    values[i] = static_cast<float>(std::strtod(valueText, nullptr));
    const float difference = values[i] - kParams[i].defaultValue;
    if (!(std::fabs(difference) <= kParams[i].tolerance)) {
      std::printf("\n\n%s %s %f.  %s \"%s\".  %s.  %s %s,  %s %d\n\n", "WARNING:",
                  kParams[i].label, static_cast<double>(values[i]), "Check the file", shownName,
                  "DEFAULT VALUES WILL BE USED", "File:", kModuleName, "Line #:", __LINE__);
      return kParams[i].status;
    }
  }

  // 6. All six passed: they replace the defaults together.
  for (int i = 0; i < kParamCount; ++i) {
    *outputs[i] = values[i];
  }
  return BND_OK;
}
