// Tests of BNDgetModParams: the parameter file's layout, its warnings and statuses, and the
// rule that the outputs hold either the defaults or all six values read, never a mixture.

#include "bnd_swath.h"
#include "swath_scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kFile[] = "p.dat";

// The six outputs, in the order of the file's lines 7 to 12.
struct Params {
  float v[6];
};

const Params kDefaults = {{34.968f, 111.2f, 0.003353f, 5478.8f, -0.431f, 0.004178f}};

// Outputs before the call: a value neither a default nor any value a fixture holds.
constexpr float kUntouched = -12345.0f;

struct Call {
  int status;
  Params out;
  std::string printed;  // standard output, line numbers masked
};

Call callReader(const char *fileName) {
  Call call;
  for (float &x : call.out.v) {
    x = kUntouched;
  }
  testing::internal::CaptureStdout();
  call.status = BNDgetModParams(fileName, &call.out.v[0], &call.out.v[1], &call.out.v[2],
                                &call.out.v[3], &call.out.v[4], &call.out.v[5]);
  call.printed = maskLineNumbers(testing::internal::GetCapturedStdout());
  return call;
}

void expectParams(const Params &expected, const Params &actual, const std::string &what) {
  static const char *const kNames[6] = {"inclination", "kmPerDeg",   "flattening",
                                        "period",      "precession", "earthRate"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(expected.v[i], actual.v[i]) << what << ": output " << kNames[i];
  }
}

// The file's layout with the defaults: six free lines, then label (1-54), colon (55) and
// value (56 on) for each parameter.
std::vector<std::string> defaultLines() {
  static const char *const kLabels[6] = {"orbit_inclination", "kilometers_per_deg", "flatcoeff",
                                         "orbit_period",      "orbit_precession",   "earth_rate"};
  static const char *const kValues[6] = {"34.968", "111.2",  "0.003353",
                                         "5478.8", "-0.431", "0.004178"};
  std::vector<std::string> lines = {"test parameters", "", "", "", "", "----"};
  for (int i = 0; i < 6; ++i) {
    std::string label = kLabels[i];
    label.resize(54, ' ');
    lines.push_back(label + ":" + kValues[i]);
  }
  return lines;
}

std::string joinLines(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) {
    text += line + "\n";
  }
  return text;
}

// The default file with the value text of parameter `param` (0 = line 7) replaced.
std::string fileWithValue(int param, const std::string &valueText) {
  std::vector<std::string> lines = defaultLines();
  std::string &line = lines[6 + param];
  line = line.substr(0, 55) + valueText;
  return joinLines(lines);
}

std::string openWarning(const std::string &name) {
  return "\n\nWARNING: fopen failed.  Could not open the file \"" + name +
         "\".  DEFAULT VALUES WILL BE USED.  File: BNDgetModParams,  Line #: #\n\n";
}
std::string readWarning(const std::string &name) {
  return "\n\nWARNING: fgets failed.  The file \"" + name +
         "\" has invalid format or got corrupted.  DEFAULT VALUES WILL BE USED.  "
         "File: BNDgetModParams,  Line #: #\n\n";
}
std::string colonWarning(const std::string &name) {
  return "\n\nWARNING: Colon missed.  The file \"" + name +
         "\" has invalid format or got corrupted.  DEFAULT VALUES WILL BE USED.  "
         "File: BNDgetModParams,  Line #: #\n\n";
}

TEST(BNDgetModParams, ShippedFileReadsCleanAndHoldsTheDefaults) {
  ScratchDir dir;
  dir.copy(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat", "spa_model_params.dat");
  const Call call = callReader("spa_model_params.dat");
  EXPECT_EQ(BND_OK, call.status);
  EXPECT_EQ("", call.printed);
  expectParams(kDefaults, call.out, "shipped file");
}

TEST(BNDgetModParams, BuildTreeCopyOfTheShippedFileIsIdentical) {
  EXPECT_EQ(readWholeFile(std::string(KOVA_SOURCE_DIR) + "/data/spa_model_params.dat"),
            readWholeFile(std::string(KOVA_DATA_BUILD_DIR) + "/spa_model_params.dat"));
}

// Values within tolerance replace all six defaults; the text after the colon is read as
// the standard conversion reads it (leading blanks, sign, exponent, trailing text ignored).
TEST(BNDgetModParams, ValuesWithinToleranceReplaceAllSixDefaults) {
  ScratchDir dir;
  std::vector<std::string> lines = defaultLines();
  const char *const kTexts[6] = {"  35.5 degrees", "+110.0", "3.4e-3",
                                 "5480.25s",       "-0.5",   "\t0.00418"};
  for (int i = 0; i < 6; ++i) {
    lines[6 + i] = lines[6 + i].substr(0, 55) + kTexts[i];
  }
  dir.write(kFile, joinLines(lines));
  const Call call = callReader(kFile);
  EXPECT_EQ(BND_OK, call.status);
  EXPECT_EQ("", call.printed);
  expectParams({{35.5f, 110.0f, 3.4e-3f, 5480.25f, -0.5f, 0.00418f}}, call.out, "file values");
}

// One row per value of a parameter line: the status, the warning, and what the outputs then
// hold. Tolerances: 2, 2, 0.01, 30, 1, 0.00004, differences formed in single precision.
struct ValueRow {
  const char *what;
  int param;  // 0 = orbit_inclination (line 7) .. 5 = earth_rate (line 12)
  const char *valueText;
  int status;
  const char *warningLabel;  // nullptr: no warning
  const char *printedValue;
  float readValue;  // the output of `param` when the status is BND_OK
};

const ValueRow kValueRows[] = {
    {"inclination 37 is 2.032 off", 0, "37", BND_BAD_INCLINATION,
     "Out-of-tolerance orbit_inclination value =", "37.000000", 0},
    {"inclination 36.968 is exactly 2 off in single precision", 0, "36.968", BND_OK, nullptr,
     nullptr, 36.968f},
    {"inclination 32.968 is exactly 2 off in single precision", 0, "32.968", BND_OK, nullptr,
     nullptr, 32.968f},
    {"inclination 36.969 is just beyond", 0, "36.969", BND_BAD_INCLINATION,
     "Out-of-tolerance orbit_inclination value =", "36.969002", 0},
    {"inclination not a number reads 0", 0, "abc", BND_BAD_INCLINATION,
     "Out-of-tolerance orbit_inclination value =", "0.000000", 0},
    {"km per degree 113.3", 1, "113.3", BND_BAD_KM_PER_DEG,
     "Out-of-tolerance kilometers_per_deg value =", "113.300003", 0},
    {"km per degree not a number reads 0", 1, "km", BND_BAD_KM_PER_DEG,
     "Out-of-tolerance kilometers_per_deg value =", "0.000000", 0},
    {"flattening 0.02", 2, "0.02", BND_BAD_FLATTENING,
     "Out-of-tolerance flatcoeff value =", "0.020000", 0},
    {"flattening not a number reads 0, within 0.01 of the default", 2, "none", BND_OK, nullptr,
     nullptr, 0.0f},
    {"period 5510", 3, "5510", BND_BAD_PERIOD,
     "Out-of-tolerance orbit_period value =", "5510.000000", 0},
    {"period not a number reads 0", 3, "-", BND_BAD_PERIOD,
     "Out-of-tolerance orbit_period value =", "0.000000", 0},
    {"precession +0.6", 4, "0.6", BND_BAD_PRECESSION,
     "Out-of-tolerance orbit_precession value =", "0.600000", 0},
    {"precession not a number reads 0, within 1 of the default", 4, "n/a", BND_OK, nullptr, nullptr,
     0.0f},
    {"earth rate 0.0043", 5, "0.0043", BND_BAD_EARTH_RATE,
     "Out-of-tolerance earth_rate value =", "0.004300", 0},
    {"earth rate not a number reads 0", 5, "x", BND_BAD_EARTH_RATE,
     "Out-of-tolerance earth_rate value =", "0.000000", 0},
    {"nothing after the colon reads 0", 5, "", BND_BAD_EARTH_RATE,
     "Out-of-tolerance earth_rate value =", "0.000000", 0},
    {"a NaN is never within tolerance", 2, "nan", BND_BAD_FLATTENING,
     "Out-of-tolerance flatcoeff value =", "nan", 0},
    {"an infinity is out of tolerance", 4, "-inf", BND_BAD_PRECESSION,
     "Out-of-tolerance orbit_precession value =", "-inf", 0},
};

TEST(BNDgetModParams, EachParameterValueIsCheckedAgainstItsDefaultAndTolerance) {
  for (const ValueRow &row : kValueRows) {
    ScratchDir dir;
    dir.write(kFile, fileWithValue(row.param, row.valueText));
    const int fdsBefore = openDescriptorCount();
    const Call call = callReader(kFile);
    EXPECT_EQ(fdsBefore, openDescriptorCount()) << row.what << ": file left open";
    EXPECT_EQ(row.status, call.status) << row.what;
    Params expected = kDefaults;
    if (row.warningLabel == nullptr) {
      EXPECT_EQ("", call.printed) << row.what;
      expected.v[row.param] = row.readValue;
    } else {
      EXPECT_EQ(std::string("\n\nWARNING: ") + row.warningLabel + " " + row.printedValue +
                    ".  Check the file \"p.dat\".  DEFAULT VALUES WILL BE USED.  "
                    "File: BNDgetModParams,  Line #: #\n\n",
                call.printed)
          << row.what;
    }
    expectParams(expected, call.out, row.what);
  }
}

TEST(BNDgetModParams, FirstOutOfToleranceLineEndsTheCheckingAndNoValueIsKept) {
  ScratchDir dir;
  std::vector<std::string> lines = defaultLines();
  lines[6] = lines[6].substr(0, 55) + "35.0";   // inclination, within tolerance
  lines[8] = lines[8].substr(0, 55) + "0.004";  // flattening, within tolerance
  lines[9] = lines[9].substr(0, 55) + "6000";   // period, out of tolerance
  lines[11] = lines[11].substr(0, 55) + "1.0";  // earth rate, out of tolerance: not reached
  dir.write(kFile, joinLines(lines));
  const Call call = callReader(kFile);
  EXPECT_EQ(BND_BAD_PERIOD, call.status);
  EXPECT_EQ(
      "\n\nWARNING: Out-of-tolerance orbit_period value = 6000.000000.  Check the file "
      "\"p.dat\".  DEFAULT VALUES WILL BE USED.  File: BNDgetModParams,  Line #: #\n\n",
      call.printed);
  expectParams(kDefaults, call.out, "defaults only");
}

// One row per fixture file whose layout matters: status, the exact warning, the outputs.
struct FileRow {
  const char *fixture;  // nullptr: the file is absent
  int status;
  std::string (*warning)(const std::string &);  // nullptr: nothing printed
  Params out;
};

const Params kEarthRate00417 = {{34.968f, 111.2f, 0.003353f, 5478.8f, -0.431f, 0.00417f}};

const FileRow kFileRows[] = {
    {nullptr, BND_OPEN_FAILED, openWarning, kDefaults},
    {"empty.dat", BND_READ_FAILED, readWarning, kDefaults},
    {"eleven_lines.dat", BND_READ_FAILED, readWarning, kDefaults},
    {"colon_at_54_line9.dat", BND_COLON_MISSING, colonWarning, kDefaults},
    // The 6 characters past the 84-character read become line 9, which has no colon.
    {"line8_90_chars.dat", BND_COLON_MISSING, colonWarning, kDefaults},
    // The read of line 12 stops after character 84 ("...0.004179" ends there) and its last
    // character is dropped: 0.00417. The rest of the line is line 13, ignored.
    {"line12_90_chars.dat", BND_OK, nullptr, kEarthRate00417},
    // Without a final line break the dropped last character is the value's last digit.
    {"no_final_line_break.dat", BND_OK, nullptr, kEarthRate00417},
    // The last line is cut to nothing after the colon: the value reads 0.
    {"ends_after_colon.dat", BND_BAD_EARTH_RATE,
     [](const std::string &name) {
       return "\n\nWARNING: Out-of-tolerance earth_rate value = 0.000000.  Check the file \"" +
              name + "\".  DEFAULT VALUES WILL BE USED.  File: BNDgetModParams,  Line #: #\n\n";
     },
     kDefaults},
    {"trailing_lines.dat", BND_OK, nullptr, kDefaults},
    // The CR before each line break stays in the line and ends the number.
    {"crlf_line_ends.dat", BND_OK, nullptr, kDefaults},
    // 83 characters and the line break fill one read exactly; with 84 the line break alone
    // is read as line 7.
    {"free_line6_83_chars.dat", BND_OK, nullptr, kDefaults},
    {"free_line6_84_chars.dat", BND_COLON_MISSING, colonWarning, kDefaults},
};

TEST(BNDgetModParams, FileLayoutFaultsGiveTheirWarningAndStatus) {
  for (const FileRow &row : kFileRows) {
    const std::string what = row.fixture != nullptr ? row.fixture : "absent file";
    ScratchDir dir;
    if (row.fixture != nullptr) {
      dir.copy(std::string(KOVA_FIXTURE_DIR) + "/" + row.fixture, kFile);
    }
    const int fdsBefore = openDescriptorCount();
    const Call call = callReader(kFile);
    EXPECT_EQ(fdsBefore, openDescriptorCount()) << what << ": file left open";
    EXPECT_EQ(row.status, call.status) << what;
    EXPECT_EQ(row.warning != nullptr ? row.warning(kFile) : std::string(), call.printed) << what;
    expectParams(row.out, call.out, what);
  }
}

TEST(BNDgetModParams, WarningLineNumberIsASourceLine) {
  ScratchDir dir;
  testing::internal::CaptureStdout();
  float p[6];
  BNDgetModParams("absent.dat", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string::size_type at = printed.find("Line #: ");
  ASSERT_NE(std::string::npos, at);
  const int line = std::atoi(printed.c_str() + at + 8);
  EXPECT_GT(line, 0);
  EXPECT_EQ("\n\n", printed.substr(printed.size() - 2));
}

// The name is printed as given, without the "./" the reader puts in front of it; a name
// too long for the path buffer cannot name a file and gets the open warning in full.
TEST(BNDgetModParams, NamesTooLongForAPathGetTheOpenWarning) {
  ScratchDir dir;
  const std::string rows[] = {std::string(4094, 'n'), std::string(10000, 'n')};
  for (const std::string &name : rows) {
    const Call call = callReader(name.c_str());
    EXPECT_EQ(BND_OPEN_FAILED, call.status) << name.size();
    EXPECT_EQ(openWarning(name), call.printed) << name.size();
    expectParams(kDefaults, call.out, "long name");
  }
}

TEST(BNDgetModParams, NullNameIsAnOpenFailureWithAnEmptyName) {
  const Call call = callReader(nullptr);
  EXPECT_EQ(BND_OPEN_FAILED, call.status);
  EXPECT_EQ(openWarning(""), call.printed);
  expectParams(kDefaults, call.out, "null name");
}

}  // namespace
