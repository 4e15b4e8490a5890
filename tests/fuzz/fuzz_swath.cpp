// fuzz_swath: the swath parameter file reader on arbitrary file contents, then bounds.
//
// The input is the whole of spa_model_params.dat, written to the working directory (a
// scratch directory). Properties:
//   - BNDgetModParams returns BND_OK or one of 52000..52008;
//   - under BND_OK it prints nothing and every output is a number within its tolerance of
//     its default; under any other status the outputs hold exactly the defaults and one
//     warning is printed, of the form of its status, naming the file and this module, and
//     for the tolerance statuses the label of the parameter concerned;
//   - BNDspatialBound over a few boxes (the finder's point boxes, the band program's box,
//     boxes beyond the swath's reach, bad arguments) returns one of its statuses:
//     BND_DEFAULT_PARAMS exactly when the reader did not return BND_OK (for a box that
//     passes the argument checks), its four limits and two wraps numbers whenever it
//     computed bounds, and -999 / 999 otherwise.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bnd_swath.h"
#include "fuzz_support.h"

namespace {

constexpr char kFileName[] = "spa_model_params.dat";

struct Parameter {
  float defaultValue;
  float tolerance;
  int status;
  const char *label;
};

const Parameter kParameters[6] = {
    {34.968f, 2.0f, BND_BAD_INCLINATION, "Out-of-tolerance orbit_inclination value ="},
    {111.2f, 2.0f, BND_BAD_KM_PER_DEG, "Out-of-tolerance kilometers_per_deg value ="},
    {0.003353f, 0.01f, BND_BAD_FLATTENING, "Out-of-tolerance flatcoeff value ="},
    {5478.8f, 30.0f, BND_BAD_PERIOD, "Out-of-tolerance orbit_period value ="},
    {-0.431f, 1.0f, BND_BAD_PRECESSION, "Out-of-tolerance orbit_precession value ="},
    {0.004178f, 0.00004f, BND_BAD_EARTH_RATE, "Out-of-tolerance earth_rate value ="},
};

bool startsWith(const std::string &s, const std::string &prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The warning ends with the module and a source line number: ".  DEFAULT VALUES WILL BE
// USED.  File: BNDgetModParams,  Line #: <n>\n\n". Returns true when `text` ends so, with
// nothing else after the line number.
bool endsWithModuleAndLine(const std::string &text) {
  static const std::string kTail =
      ".  DEFAULT VALUES WILL BE USED.  File: BNDgetModParams,  Line #: ";
  const std::size_t at = text.rfind(kTail);
  if (at == std::string::npos) {
    return false;
  }
  std::size_t p = at + kTail.size();
  std::size_t digits = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    ++p;
    ++digits;
  }
  return digits > 0 && text.compare(p, std::string::npos, "\n\n") == 0;
}

void checkWarning(int status, const std::string &printed) {
  const std::string name = std::string("\"") + kFileName + "\"";
  FUZZ_CHECK(endsWithModuleAndLine(printed));
  switch (status) {
    case BND_OPEN_FAILED:
      FUZZ_CHECK(startsWith(printed, "\n\nWARNING: fopen failed.  Could not open the file " + name +
                                         ".  DEFAULT VALUES"));
      break;
    case BND_READ_FAILED:
      FUZZ_CHECK(printed.find("\n\nWARNING: fgets failed.  The file " + name +
                              " has invalid format or got corrupted.  DEFAULT VALUES") == 0);
      break;
    case BND_COLON_MISSING:
      FUZZ_CHECK(printed.find("\n\nWARNING: Colon missed.  The file " + name +
                              " has invalid format or got corrupted.  DEFAULT VALUES") == 0);
      break;
    default: {
      const Parameter &p = kParameters[status - BND_BAD_INCLINATION];
      FUZZ_CHECK(startsWith(printed, std::string("\n\nWARNING: ") + p.label + " "));
      FUZZ_CHECK(printed.find(".  Check the file " + name + ".  DEFAULT VALUES") !=
                 std::string::npos);
      break;
    }
  }
}

struct Box {
  float width, minLat, maxLat, minLon, maxLon;
  bool argumentsPass;
};

const Box kBoxes[] = {
    {40.0f, 30.5f, 30.5f, -80.5f, -80.5f, true},    // the usage example, narrowest step
    {1560.0f, 30.5f, 30.5f, -80.5f, -80.5f, true},  // ... and its widest
    {40.0f, 0.0f, 0.0f, 0.0f, 0.0f, true},          // the equator
    {40.0f, -35.0f, -35.0f, 179.9f, 179.9f, true},  // far south, near the date line
    {40.0f, 36.5f, 36.5f, 10.0f, 10.0f, true},      // beyond the narrowest swath
    {1600.0f, 24.0f, 37.0f, 173.0f, 183.0f, true},  // the band program's box at 178
    {40.0f, 89.0f, 90.0f, -360.0f, 360.0f, true},   // a polar box
    {0.0f, -90.0f, 90.0f, -180.0f, 180.0f, true},   // everything, zero width
    {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},         // negative width
    {40.0f, 10.0f, 0.0f, 0.0f, 0.0f, false},        // latitudes reversed
    {40.0f, 0.0f, 0.0f, 10.0f, 0.0f, false},        // longitudes reversed
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  kova_fuzz::InScratchDir inScratch;
  kova_fuzz::writeFile(kFileName, data, size);

  // ---- The reader.
  float out[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  kova_fuzz::beginCapture();
  const int status =
      BNDgetModParams(kFileName, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
  const std::string printed = kova_fuzz::endCapture();
  FUZZ_CHECK(status == BND_OK || (status >= BND_OPEN_FAILED && status <= BND_BAD_EARTH_RATE));
  if (status == BND_OK) {
    FUZZ_CHECK(printed.empty());
    for (int k = 0; k < 6; ++k) {
      const float difference = std::fabs(out[k] - kParameters[k].defaultValue);
      FUZZ_CHECK(difference <= kParameters[k].tolerance);  // false for a NaN too
    }
  } else {
    for (int k = 0; k < 6; ++k) {
      FUZZ_CHECK(std::memcmp(&out[k], &kParameters[k].defaultValue, sizeof(float)) == 0);
    }
    checkWarning(status, printed);
  }

  // ---- Bounds over the boxes.
  for (const Box &box : kBoxes) {
    float limits[6];
    for (float &v : limits) {
      v = 12345.0f;
    }
    kova_fuzz::beginCapture();
    const int bound =
        BNDspatialBound(kFileName, &limits[0], &limits[1], &limits[2], &limits[3], &limits[4],
                        &limits[5], box.width, box.minLat, box.maxLat, box.minLon, box.maxLon);
    const std::string warned = kova_fuzz::endCapture();
    FUZZ_CHECK(bound >= BND_OK && bound <= BND_DEFAULT_PARAMS);
    if (!box.argumentsPass) {
      FUZZ_CHECK(bound == BND_NEGATIVE_WIDTH || bound == BND_LAT_MIN_ABOVE_MAX ||
                 bound == BND_LON_MIN_ABOVE_MAX);
      FUZZ_CHECK(warned.empty());  // the arguments are checked before the file is read
    } else if (bound != BND_BOX_OUTSIDE_SWATH) {
      FUZZ_CHECK(bound == (status == BND_OK ? BND_OK : BND_DEFAULT_PARAMS));
    }
    if (box.argumentsPass) {
      // The reader warns on every call, exactly as it did above.
      FUZZ_CHECK(warned == printed);
    }
    if (bound == BND_OK || bound == BND_DEFAULT_PARAMS) {
      for (float v : limits) {
        FUZZ_CHECK(std::isfinite(v));
      }
    } else {
      FUZZ_CHECK(limits[0] == -999.0f && limits[1] == -999.0f && limits[2] == -999.0f &&
                 limits[3] == -999.0f && limits[4] == 999.0f && limits[5] == 999.0f);
    }
  }
  return 0;
}
