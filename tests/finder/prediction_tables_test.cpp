// getLonMaxLatA: the prediction tables, read from pred_fit.dat and long.dat in a scratch
// working directory: which orbit takes its values from the table and which from the fit,
// the longitude normalisation, the field rules of long.dat and every failure message.
#include "finder.h"
#include "prediction_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// TaiSeconds of the orbits' reference instant, 20:54:37.1 UTC on 7 December 1997.
constexpr double kReferenceTai = kova::mission::kReferenceTai;

// The fit used throughout: N0 = 200, A = 6000 s per orbit, B = 160000000 s,
// C = -25 degrees per orbit, D = 100 degrees.
const char kFit[] = "200\n6000.0\n160000000.0\n-25.0\n100.0\n";

double fitTime(int orbit) {
  const double d = static_cast<double>(orbit - 200);
  const double relative = (160000000.0 + d * 6000.0) - kReferenceTai;
  return relative + kReferenceTai;  // the round trip through the reference is part of it
}
double fitLongitude(int orbit) { return 100.0 + static_cast<double>(orbit - 200) * -25.0; }
double tableTime(int relativeSeconds) {
  return static_cast<double>(relativeSeconds) + kReferenceTai;
}

float normalised(double longitude) {
  double lon = std::fmod(longitude, 360.0);
  if (lon < -180.0) lon += 360.0;
  if (lon > 180.0) lon -= 360.0;
  return static_cast<float>(lon);
}

// One orbit's expected values: from the fit, or from a row (relative time, longitude).
struct Expected {
  int orbit;
  bool fromFit;
  int rowTime;
  double rowLongitude;
};
constexpr bool kFromFit = true;
constexpr bool kFromRow = false;

class GetLonMaxLatA : public PredictionFilesTest {
 protected:
  struct Prediction {
    std::vector<float> longitudes;
    std::vector<double> times;
  };

  Prediction predict(int first, int last) {
    Prediction p;
    p.longitudes.assign(static_cast<std::size_t>(last - first + 1), -999.0f);
    p.times.assign(static_cast<std::size_t>(last - first + 1), -999.0);
    EXPECT_EQ(getLonMaxLatA(first, last, p.longitudes.data(), p.times.data()), 0);
    return p;
  }

  // Runs the range first..last and compares every orbit with `expected` (in order).
  void expectRange(int first, const std::vector<Expected> &expected) {
    const int last = first + static_cast<int>(expected.size()) - 1;
    const Prediction p = predict(first, last);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const Expected &e = expected[k];
      ASSERT_EQ(e.orbit, first + static_cast<int>(k)) << "malformed expectation table";
      const double time = e.fromFit ? fitTime(e.orbit) : tableTime(e.rowTime);
      const float lon = normalised(e.fromFit ? fitLongitude(e.orbit) : e.rowLongitude);
      EXPECT_EQ(p.times[k], time) << "orbit " << e.orbit << (e.fromFit ? " (fit)" : " (row)");
      EXPECT_EQ(p.longitudes[k], lon) << "orbit " << e.orbit << (e.fromFit ? " (fit)" : " (row)");
    }
  }
};

TEST_F(GetLonMaxLatA, TableUpToItsLastOrbitThenFitWithGapsFromFit) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat",
            "201 1000 10.5\n"
            "202 2000 20.5\n"
            "204 4000 40.5\n"
            "205 5000 50.5\n");
  expectRange(199, {
                       {199, kFromFit, 0, 0},  // below the table and not in it
                       {200, kFromFit, 0, 0},
                       {201, kFromRow, 1000, 10.5},
                       {202, kFromRow, 2000, 20.5},
                       {203, kFromFit, 0, 0},  // a gap inside the table
                       {204, kFromRow, 4000, 40.5},
                       {205, kFromRow, 5000, 50.5},  // the last table orbit
                       {206, kFromFit, 0, 0},        // beyond it: no blending at the seam
                       {207, kFromFit, 0, 0},
                   });
}

TEST_F(GetLonMaxLatA, RangeBeyondTheTableComesFromTheFitAlone) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat", "201 1000 10.5\n202 2000 20.5\n");
  // 100 - 25 * 100 = -2400 folds to 120, and -2425 to 95.
  expectRange(300, {{300, kFromFit, 0, 0}, {301, kFromFit, 0, 0}, {302, kFromFit, 0, 0}});
  const Prediction p = predict(300, 301);
  EXPECT_EQ(p.longitudes[0], 120.0f);
  EXPECT_EQ(p.longitudes[1], 95.0f);
}

TEST_F(GetLonMaxLatA, LastTableOrbitIsThatOfTheLastRowNotTheLargest) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat", "210 1000 10.5\n205 2000 20.5\n207 3000 30.5\n");
  expectRange(205, {
                       {205, kFromRow, 2000, 20.5},
                       {206, kFromFit, 0, 0},
                       {207, kFromRow, 3000, 30.5},
                       {208, kFromFit, 0, 0},
                       {209, kFromFit, 0, 0},
                       {210, kFromFit, 0, 0},  // listed, but above the last table orbit
                   });
}

TEST_F(GetLonMaxLatA, LastRowWithoutFinalLineBreakStillCounts) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat", "201 1000 10.5\n202 2000 20.5");
  expectRange(201, {
                       {201, kFromRow, 1000, 10.5},
                       {202, kFromRow, 2000, 20.5},  // the row without its line break
                       {203, kFromFit, 0, 0},
                   });
}

TEST_F(GetLonMaxLatA, OrbitListedTwiceTakesTheFirstRowInFileOrder) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat",
            "201 1000 10.5\n"
            "202 2000 20.5\n"
            "201 9001 91.5\n"
            "203 3000 30.5\n"
            "203 9003 93.5\n");  // the last row repeats an orbit: still the first row wins
  expectRange(201, {
                       {201, kFromRow, 1000, 10.5},
                       {202, kFromRow, 2000, 20.5},
                       {203, kFromRow, 3000, 30.5},
                   });
}

TEST_F(GetLonMaxLatA, LongitudesAreNormalisedIntoMinus180To180) {
  const struct {
    double raw;
    float normalised;
  } cases[] = {
      {540.0, 180.0f}, {-540.0, -180.0f}, {190.0, -170.0f}, {-190.0, 170.0f},
      {180.0, 180.0f}, {-180.0, -180.0f}, {359.5, -0.5f},   {-359.5, 0.5f},
      {720.25, 0.25f}, {-900.0, -180.0f}, {12.5, 12.5f},    {179.999999999, 180.0f},
  };
  writeFile("pred_fit.dat", kFit);
  std::string rows;
  int orbit = 1;
  for (const auto &c : cases) {
    char row[64];
    std::snprintf(row, sizeof row, "%d %d %.9f\n", orbit, orbit, c.raw);
    rows += row;
    ++orbit;
  }
  writeFile("long.dat", rows);
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  const Prediction p = predict(1, count);
  for (int k = 0; k < count; ++k) {
    EXPECT_EQ(p.longitudes[static_cast<std::size_t>(k)], cases[k].normalised)
        << "raw longitude " << cases[k].raw;
  }
}

// The rows are read as "%13d%13d%lf" reads them: white space before a field is skipped
// and not counted, an integer field ends after 13 characters, line breaks mean nothing.
TEST_F(GetLonMaxLatA, RowsFollowTheFieldRulesOfTheFormattedRead) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat",
            "          201         1000         10.5\n"  // fixed 13-character columns
            "0000000000202000000000200020.5\n"           // no separators at all
            "00000000002031 30.5\n"                      // a 14th digit begins the next field
            "204\n\n4000\n\n\n40.5\n"                    // line breaks carry no meaning
            "+205 -5000 +5e1\n"                          // signs and an exponent
            "206 6000 0x1.8p5\n"                         // a hexadecimal real: 48
            "207 7000 1e+\n"                             // a dangling exponent reads as 1
            "\t208\v8000\f80.5\r\n"                      // every kind of white space
            "209 9999999999999 9.5\n"                    // 13 digits keep their low 32 bits
            "210 10000\n"                                // a row short of its longitude ...
            "11000 110 110.5\n"                          // ... takes the next row's orbit
            "300 1 1.0\n");
  expectRange(201, {
                       {201, kFromRow, 1000, 10.5},
                       {202, kFromRow, 2000, 20.5},
                       {203, kFromRow, 1, 30.5},
                       {204, kFromRow, 4000, 40.5},
                       {205, kFromRow, -5000, 50.0},
                       {206, kFromRow, 6000, 48.0},
                       {207, kFromRow, 7000, 1.0},
                       {208, kFromRow, 8000, 80.5},
                       {209, kFromRow, 1316134911, 9.5},
                       {210, kFromRow, 10000, 11000.0},
                   });
}

TEST_F(GetLonMaxLatA, TableWithoutRowsLeavesEveryOrbitToTheFit) {
  const char *contents[] = {"\n", " \n\t\n\n  "};  // zero bytes: the failure of data line 1
  for (const char *content : contents) {
    writeFile("pred_fit.dat", kFit);
    writeFile("long.dat", content);
    expectRange(199, {{199, kFromFit, 0, 0}, {200, kFromFit, 0, 0}, {201, kFromFit, 0, 0}});
  }
}

TEST_F(GetLonMaxLatA, TableOfMoreThan100000RowsIsReadInFull) {
  constexpr int kRows = 150000;
  writeFile("pred_fit.dat", kFit);
  std::string rows;
  rows.reserve(static_cast<std::size_t>(kRows) * 24);
  char row[64];
  for (int orbit = 1; orbit <= kRows; ++orbit) {
    std::snprintf(row, sizeof row, "%13d%13d%9.3f\n", orbit, orbit * 10, (orbit % 720) * 0.5);
    rows += row;
  }
  writeFile("long.dat", rows);
  const int first = 99990;
  const int last = kRows + 3;
  const Prediction p = predict(first, last);
  for (int orbit = first; orbit <= last; ++orbit) {
    const std::size_t k = static_cast<std::size_t>(orbit - first);
    if (orbit <= kRows) {
      ASSERT_EQ(p.times[k], tableTime(orbit * 10)) << "orbit " << orbit;
      ASSERT_EQ(p.longitudes[k], normalised((orbit % 720) * 0.5)) << "orbit " << orbit;
    } else {
      ASSERT_EQ(p.times[k], fitTime(orbit)) << "orbit " << orbit;
      ASSERT_EQ(p.longitudes[k], normalised(fitLongitude(orbit))) << "orbit " << orbit;
    }
  }
}

// Every failure prints its message on standard output and ends the process with status 1.
// The death statement sends standard output to standard error, where the check reads it.
TEST_F(GetLonMaxLatA, FailuresPrintTheirMessageAndExitWithStatus1) {
  const char *const kAbsent = nullptr;
  const char *const kDirectory = "<directory>";
  const struct {
    const char *what;
    const char *predFit;
    const char *longDat;
    const char *message;
  } cases[] = {
      {"pred_fit.dat absent", kAbsent, "201 1 1.0\n", "when opening file, pred_fit.dat"},
      {"both absent: pred_fit.dat first", kAbsent, kAbsent, "when opening file, pred_fit.dat"},
      {"pred_fit.dat with four values", "200 6000.0 1.0 -25.0\n", "201 1 1.0\n",
       "when reading file, pred_fit.dat"},
      {"pred_fit.dat with a word", "200 6000.0 x -25.0 100.0\n", "201 1 1.0\n",
       "when reading file, pred_fit.dat"},
      {"pred_fit.dat unreadable", kDirectory, "201 1 1.0\n", "when reading file, pred_fit.dat"},
      {"long.dat absent", kFit, kAbsent, "when opening file, long.dat"},
      {"word in the third row", kFit, "201 1 1.0\n202 2 2.0\nabc 3 3.0\n",
       "when reading data line 3 of file, long.dat"},
      {"word for a longitude", kFit, "201 1 1.0\n202 2 east\n",
       "when reading data line 2 of file, long.dat"},
      {"last row short of a field", kFit, "201 1 1.0\n202 2\n",
       "when reading data line 2 of file, long.dat"},
      {"sign without digits", kFit, "201 1 1.0\n- 2 2.0\n",
       "when reading data line 2 of file, long.dat"},
      {"real where an orbit belongs", kFit, "201 1 1.0\n202.5 2 2.0\n",
       "when reading data line 2 of file, long.dat"},
      {"incomplete infinity", kFit, "201 1 infin\n", "when reading data line 1 of file, long.dat"},
      {"bare hexadecimal prefix", kFit, "201 1 0x\n", "when reading data line 1 of file, long.dat"},
      {"long.dat unreadable", kFit, kDirectory, "when reading data line 1 of file, long.dat"},
      {"long.dat of zero bytes", kFit, "", "when reading data line 1 of file, long.dat"},
  };
  for (const auto &c : cases) {
    removeFile("pred_fit.dat");
    removeFile("long.dat");
    const std::pair<const char *, const char *> files[] = {{"pred_fit.dat", c.predFit},
                                                           {"long.dat", c.longDat}};
    for (const auto &f : files) {
      if (f.second == kAbsent) continue;
      if (f.second == kDirectory) {
        ASSERT_EQ(mkdir((directory_ + "/" + f.first).c_str(), 0700), 0);
      } else {
        writeFile(f.first, f.second);
      }
    }
    float lon[3];
    double time[3];
    std::fflush(stdout);  // nothing of this process may reach the child's redirected output
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(STDERR_FILENO, STDOUT_FILENO);
          getLonMaxLatA(201, 203, lon, time);
        },
        ::testing::ExitedWithCode(1), getLonMaxLatAMessage(c.message))
        << c.what;
  }
}

// A NUL byte is a character like any other that is not part of a number.
TEST_F(GetLonMaxLatA, NulByteInARowIsAReadFailure) {
  writeFile("pred_fit.dat", kFit);
  writeFile("long.dat", std::string("201 1 1.0\n202 2 \0 2.0\n", 22));
  float lon[3];
  double time[3];
  std::fflush(stdout);
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        getLonMaxLatA(201, 203, lon, time);
      },
      ::testing::ExitedWithCode(1),
      getLonMaxLatAMessage("when reading data line 2 of file, long.dat"));
}

}  // namespace
