// Tests of BNDspatialBound: the bounds of single-point boxes and of the band box, the exact
// single-precision results, the statuses and the outputs under each.

#include "bnd_swath.h"
#include "swath_scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

const char kParamFile[] = "spa_model_params.dat";

struct Box {
  float width;  // km
  float minLat, maxLat, minLon, maxLon;
};

struct Bounds {
  int status;
  float out[6];  // ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap
  std::string printed;
};

Bounds callBounds(const Box &box) {
  Bounds b;
  for (float &x : b.out) {
    x = 12345.0f;
  }
  testing::internal::CaptureStdout();
  b.status = BNDspatialBound(kParamFile, &b.out[0], &b.out[1], &b.out[2], &b.out[3], &b.out[4],
                             &b.out[5], box.width, box.minLat, box.maxLat, box.minLon, box.maxLon);
  b.printed = maskLineNumbers(testing::internal::GetCapturedStdout());
  return b;
}

std::string fourDecimals(const float (&out)[6]) {
  char text[200];
  std::snprintf(text, sizeof text, "%.4f, %.4f, %.4f, %.4f, %.4f, %.4f", out[0], out[1], out[2],
                out[3], out[4], out[5]);
  return text;
}

Box point(float width, float lat, float lon) { return {width, lat, lat, lon, lon}; }

const char kInitial[] = "-999.0000, -999.0000, -999.0000, -999.0000, 999.0000, 999.0000";

struct TableRow {
  Box box;
  int status;
  const char *outputs;  // rounded to four decimals, the sign of a rounded zero kept
};

const TableRow kTable[] = {
    {point(40, 0, 0), BND_OK, "83.8725, 84.4668, -84.4668, -83.8725, 999.0000, 999.0000"},
    {point(40, 30, 0), BND_OK, "32.3838, 33.5809, -33.5809, -32.3838, 999.0000, 999.0000"},
    // The southern edge does not reach 35 degrees: r2 is about 0.
    {point(40, 35, 0), BND_OK, "-0.0000, 8.4778, -8.4778, 0.0000, 999.0000, 999.0000"},
    {point(40, 36, 0), BND_BOX_OUTSIDE_SWATH, kInitial},
    // Both edges clamp to 168.3393 south of the swath.
    {point(400, -37, 0), BND_BOX_OUTSIDE_SWATH, kInitial},
    // Ascending pair shifted by -360.
    {point(40, 0, 170), BND_OK, "-106.1275, -105.5332, 85.5332, 86.1275, 999.0000, 999.0000"},
    // Descending pair shifted by +360.
    {point(40, 0, -100), BND_OK, "-16.1275, -15.5332, 175.5332, 176.1275, 999.0000, 999.0000"},
    // Ascending lower limit below -180: the ascending wrap covers 160 .. 180 as well.
    {point(1600, 30, -200), BND_OK, "-200.0000, -147.5990, 107.5990, 160.0000, 160.0000, 999.0000"},
    // The band program's box.
    {{400, 24, 37, -5, 5}, BND_OK, "-5.0000, 56.9284, -56.9284, 5.0000, 999.0000, 999.0000"},
    // Near the southern reach the colatitude's rounding shows in the fourth decimal: with
    // 90 - latitude formed in double precision these would read 151.3623 and 153.8644.
    {point(40, -34, 0), BND_OK, "151.3625, 153.8643, -153.8643, -151.3625, 999.0000, 999.0000"},
};

TEST(BNDspatialBound, BoundsTableToFourDecimalsWithTheShippedParameters) {
  ScratchDir dir;
  dir.copy(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat", kParamFile);
  for (const TableRow &row : kTable) {
    const Bounds b = callBounds(row.box);
    const std::string what = "width " + std::to_string(row.box.width) + " lat " +
                             std::to_string(row.box.minLat) + " lon " +
                             std::to_string(row.box.minLon);
    EXPECT_EQ(row.status, b.status) << what;
    EXPECT_EQ(row.outputs, fourDecimals(b.out)) << what;
    EXPECT_EQ("", b.printed) << what;
  }
}

// Exact single-precision results: every rounding of the chain (geocentric latitude, the
// colatitude's single-precision difference, the triangle's stores) shows in the last bits.
struct ExactRow {
  Box box;
  float out[6];
};

const ExactRow kExact[] = {
    {point(40, -34, 0),
     {0x1.2eb998p+7f, 0x1.33ba8cp+7f, -0x1.33ba8cp+7f, -0x1.2eb998p+7f, 999.0f, 999.0f}},
    {point(40, -20, 0),
     {0x1.c248c8p+6f, 0x1.c53cd2p+6f, -0x1.c53cd2p+6f, -0x1.c248c8p+6f, 999.0f, 999.0f}},
    {point(40, 30, 0),
     {0x1.0311f4p+5f, 0x1.0ca5cp+5f, -0x1.0ca5cp+5f, -0x1.0311f4p+5f, 999.0f, 999.0f}},
    {point(780, 30.5f, -80.5f),
     {-0x1.04cd16p+6f, -0x1.33244ap+5f, -0x1.ea6ddcp+6f, -0x1.7f32eap+6f, 999.0f, 999.0f}},
    {point(1600, 30, -200),
     {-0x1.9p+7f, -0x1.2732b2p+7f, 0x1.ae6564p+6f, 0x1.4p+7f, 0x1.4p+7f, 999.0f}},
    {{400, 24, 37, -5, 5},
     {-0x1.400014p+2f, 0x1.c76d6cp+5f, -0x1.c76d6cp+5f, 0x1.400014p+2f, 999.0f, 999.0f}},
    // These two show the stores of the edge sides b, of the time t, of the Earth's turn e
    // and of the precession term p.
    {point(120, -13, 0),
     {0x1.936f0cp+6f, 0x1.9b2de8p+6f, -0x1.9b2de8p+6f, -0x1.936f0cp+6f, 999.0f, 999.0f}},
    {point(1120, -2.5f, 0),
     {0x1.3c784cp+6f, 0x1.7f65aep+6f, -0x1.7f65aep+6f, -0x1.3c784cp+6f, 999.0f, 999.0f}},
    // These two show that the northern edge's side, w / -2 + 90 degrees, is formed in double
    // precision: formed in single precision its rounding moves r1, and so the ascending upper
    // and the descending lower limit, by one or more units of the last place (there
    // 0x1.1a7cbap+5 and 0x1.720b54p+6). The bits come from the float emulation of
    // tests/swath/reference/bound_bits.py, not from this code. (The southern edge's
    // side shows in the row of 120 km at 13 S above.)
    {point(160, 30, 0),
     {0x1.e830f2p+4f, 0x1.1a7cb8p+5f, -0x1.1a7cb8p+5f, -0x1.e830f2p+4f, 999.0f, 999.0f}},
    {point(1120, 0, 0),
     {0x1.2f501ap+6f, 0x1.720b4cp+6f, -0x1.720b4cp+6f, -0x1.2f501ap+6f, 999.0f, 999.0f}},
};

TEST(BNDspatialBound, BoundsAreExactToTheLastBit) {
  ScratchDir dir;
  dir.copy(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat", kParamFile);
  for (const ExactRow &row : kExact) {
    const Bounds b = callBounds(row.box);
    ASSERT_EQ(BND_OK, b.status);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(row.out[i], b.out[i])
          << "width " << row.box.width << " lat " << row.box.minLat << " output " << i + 1;
    }
  }
}

const char kOpenWarning[] =
    "\n\nWARNING: fopen failed.  Could not open the file \"spa_model_params.dat\".  DEFAULT "
    "VALUES WILL BE USED.  File: BNDgetModParams,  Line #: #\n\n";

struct StatusRow {
  const char *what;
  Box box;
  bool fileAbsent;
  int status;
  const char *printed;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const StatusRow kStatusRows[] = {
    // The argument checks come before the parameter file is read: no warning.
    {"negative width", point(-1, 0, 0), true, BND_NEGATIVE_WIDTH, ""},
    {"negative width is checked first", {-1, 10, 5, 5, -5}, true, BND_NEGATIVE_WIDTH, ""},
    {"min latitude above max", {40, 10, 5, 0, 0}, true, BND_LAT_MIN_ABOVE_MAX, ""},
    {"latitudes checked before longitudes", {40, 10, 5, 5, -5}, true, BND_LAT_MIN_ABOVE_MAX, ""},
    {"min longitude above max", {40, 0, 0, 5, -5}, true, BND_LON_MIN_ABOVE_MAX, ""},
    {"north of the swath", point(40, 36, 0), false, BND_BOX_OUTSIDE_SWATH, ""},
    {"south of the swath", point(400, -37, 0), false, BND_BOX_OUTSIDE_SWATH, ""},
    // Without the file the defaults are used, after the reader's warning.
    {"outside the swath without the file", point(40, 36, 0), true, BND_BOX_OUTSIDE_SWATH,
     kOpenWarning},
};

TEST(BNDspatialBound, FailuresLeaveTheInitialOutputs) {
  for (const StatusRow &row : kStatusRows) {
    ScratchDir dir;
    if (!row.fileAbsent) {
      dir.copy(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat", kParamFile);
    }
    const Bounds b = callBounds(row.box);
    EXPECT_EQ(row.status, b.status) << row.what;
    EXPECT_EQ(kInitial, fourDecimals(b.out)) << row.what;
    EXPECT_EQ(row.printed, b.printed) << row.what;
  }
}

TEST(BNDspatialBound, MissingParameterFileGivesStatus5AndTheDefaultBounds) {
  ScratchDir dir;
  const Bounds b = callBounds(point(40, 0, 0));
  EXPECT_EQ(BND_DEFAULT_PARAMS, b.status);
  EXPECT_EQ("83.8725, 84.4668, -84.4668, -83.8725, 999.0000, 999.0000", fourDecimals(b.out));
  EXPECT_EQ(kOpenWarning, b.printed);
}

TEST(BNDspatialBound, FaultyParameterFileWarnsOnEveryCall) {
  ScratchDir dir;
  dir.copy(std::string(KOVA_FIXTURE_DIR) + "/eleven_lines.dat", kParamFile);
  const std::string warning =
      "\n\nWARNING: fgets failed.  The file \"spa_model_params.dat\" has invalid format or got "
      "corrupted.  DEFAULT VALUES WILL BE USED.  File: BNDgetModParams,  Line #: #\n\n";
  for (int call = 0; call < 2; ++call) {
    const Bounds b = callBounds(point(40, 30, 0));
    EXPECT_EQ(BND_DEFAULT_PARAMS, b.status);
    EXPECT_EQ("32.3838, 33.5809, -33.5809, -32.3838, 999.0000, 999.0000", fourDecimals(b.out));
    EXPECT_EQ(warning, b.printed);
  }
}

TEST(BNDspatialBound, ParametersFromTheFileAreUsed) {
  ScratchDir dir;
  std::string text = readWholeFile(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat");
  const std::string from = ":34.968\n";
  ASSERT_NE(std::string::npos, text.find(from));
  text.replace(text.find(from), from.size(), ":36.0\n");
  dir.write(kParamFile, text);
  const Bounds b = callBounds(point(40, 0, 0));
  EXPECT_EQ(BND_OK, b.status);
  EXPECT_EQ("83.8797, 84.4596, -84.4596, -83.8797, 999.0000, 999.0000", fourDecimals(b.out));
}

// A NaN makes none of the argument checks true; the bounds then come out NaN, and the run
// neither stops on a false status nor reports the box outside the swath.
TEST(BNDspatialBound, NanInputPassesTheArgumentChecks) {
  ScratchDir dir;
  dir.copy(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat", kParamFile);
  const Box rows[] = {point(kNaN, 0, 0), {40, kNaN, 0, 0, 0}, {40, 0, 0, kNaN, 0}};
  for (const Box &box : rows) {
    const Bounds b = callBounds(box);
    EXPECT_EQ(BND_OK, b.status);
  }
}

}  // namespace
