// BNDreadModParams: the swath model's parameter file read into values and a warning text.
//
// Given:    path        the file to open
//           shownName   the name the warnings print (BNDgetModParams: the name it was given)
// Returned: status      as BNDgetModParams returns it (see there): BND_OK, or the status of
//                       the first problem
//           params      the six values read when the status is BND_OK, the built-in
//                       defaults otherwise (never a mix, never a rejected value)
//           warning     for any other status the warning BNDgetModParams prints, else empty
// Notes:    The file layout and the reading rules are BNDgetModParams'. The file is closed
//           on every path. Only a regular file of at most 1 MiB is read, opened without
//           blocking: a directory, a device (such as /dev/zero), a FIFO or a larger file
//           gets the opening warning and BND_OPEN_FAILED, as a missing file does. A value
//           text of "nan" converts to a NaN, which no tolerance test accepts.
// Calls:    kova_io::openDataFile, fgets, strtod, BNDopenWarning.

#include "swath_model.h"

#include "data_file.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The most the file may hold: twelve lines of 84 characters are about 1 KiB.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 20;  // 1 MiB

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

void formatWarning(SwathParamsRead *result, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void formatWarning(SwathParamsRead *result, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(result->warning, sizeof result->warning, format, args);
  va_end(args);
}

void readWarning(SwathParamsRead *result, const char *what, const char *fileName, int line) {
  formatWarning(result, "\n\n%s \"%s\" %s.  %s.  %s %s,  %s %d\n\n", what, fileName,
                "has invalid format or got corrupted", "DEFAULT VALUES WILL BE USED",
                "File:", kModuleName, "Line #:", line);
}

}  // namespace

SwathParamsRead BNDreadModParams(const char *path, const char *shownName) {
  SwathParamsRead result;
  result.warning[0] = '\0';
  float *const outputs[kParamCount] = {&result.params.inclination, &result.params.kmPerDeg,
                                       &result.params.flattening,  &result.params.period,
                                       &result.params.precession,  &result.params.earthRate};
  result.status = BND_OK;

  // 1. The defaults go in first, so every return leaves usable values behind.
  for (int i = 0; i < kParamCount; ++i) {
    *outputs[i] = kParams[i].defaultValue;
  }

  // 2. Open the file: only a regular file of at most kMaxFileBytes, without blocking.
  kova_io::DataFileFault fault;
  std::FILE *fp = kova_io::openDataFile(path, kMaxFileBytes, &fault);
  if (fp == nullptr) {
    BNDopenWarning(result.warning, sizeof result.warning, shownName);
    result.status = BND_OPEN_FAILED;
    return result;
  }

  // 3. Read the twelve lines; lines 7 to 12 must carry the colon in character 55.
  char lines[kLineCount][kSlotSize];
  for (int i = 0; i < kLineCount; ++i) {
    if (std::fgets(lines[i], kReadSize, fp) == nullptr) {
      readWarning(&result, "WARNING: fgets failed.  The file", shownName, __LINE__);
      result.status = BND_READ_FAILED;
      std::fclose(fp);
      return result;
    }
    std::size_t length = std::strlen(lines[i]);
    if (i >= kFreeLineCount && (length <= kColonIndex || lines[i][kColonIndex] != ':')) {
      readWarning(&result, "WARNING: Colon missed.  The file", shownName, __LINE__);
      result.status = BND_COLON_MISSING;
      std::fclose(fp);
      return result;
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
      formatWarning(&result, "\n\n%s %s %f.  %s \"%s\".  %s.  %s %s,  %s %d\n\n",
                    "WARNING:", kParams[i].label, static_cast<double>(values[i]), "Check the file",
                    shownName, "DEFAULT VALUES WILL BE USED", "File:", kModuleName,
                    "Line #:", __LINE__);
      result.status = kParams[i].status;
      return result;
    }
  }

  // 6. All six passed: they replace the defaults together.
  for (int i = 0; i < kParamCount; ++i) {
    *outputs[i] = values[i];
  }
  return result;
}
