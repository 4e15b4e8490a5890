// getLonMaxLatA reads long.dat by hand, in one pass, with the field rules of the C
// library's "%13d%13d%lf". This test holds it against the library itself: for a corpus of
// generated files, full of the awkward forms those rules meet (fixed columns, fields run
// together, 14-digit numbers, signs, exponents with nothing after them, hexadecimal reals,
// nan and inf, stray words and bytes), it reads each file with fscanf in the same loop and
// compares the rows that reach the output, or the number of the failing read (a file of
// zero bytes, which fscanf would read as a table without rows, is the failure of read 1).
#include "finder.h"
#include "prediction_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kReferenceTai = kova::mission::kReferenceTai;
const char kFit[] = "3 5400.5 160000000.25 -24.5 33.25\n";
constexpr int kFitN0 = 3;
constexpr double kFitA = 5400.5;
constexpr double kFitB = 160000000.25;
constexpr double kFitC = -24.5;
constexpr double kFitD = 33.25;

// The orbit range compared: every orbit the generator writes, and some beyond.
constexpr int kFirstOrbit = 0;
constexpr int kLastOrbit = 45;

struct Row {
  int orbit;
  int time;
  double longitude;
};

struct LibraryRead {
  bool failed = false;
  int failingRead = 0;
  std::vector<Row> rows;
};

// long.dat read by the C library: the same loop, with fscanf doing the reading.
LibraryRead readWithFscanf(const std::string &path) {
  LibraryRead result;
  std::FILE *file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return result;
  }
  if (std::fgetc(file) == EOF) {
    // A file of zero bytes holds no table: the reader fails its first read.
    std::fclose(file);
    result.failed = true;
    result.failingRead = 1;
    return result;
  }
  std::rewind(file);
  for (int read = 1;; ++read) {
    Row row{0, 0, 0.0};
    const int converted = std::fscanf(file, "%13d%13d%lf", &row.orbit, &row.time, &row.longitude);
    if (converted == 3) {
      result.rows.push_back(row);
      continue;
    }
    if (converted == EOF && std::feof(file)) break;
    result.failed = true;
    result.failingRead = read;
    break;
  }
  std::fclose(file);
  return result;
}

float normalised(double longitude) {
  double lon = std::fmod(longitude, 360.0);
  if (lon < -180.0) lon += 360.0;
  if (lon > 180.0) lon -= 360.0;
  return static_cast<float>(lon);
}

bool sameFloat(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Builds one file of rows from awkward pieces.
class CorpusGenerator {
 public:
  explicit CorpusGenerator(std::uint32_t seed) : random_(seed) {}

  std::string file() {
    std::string text;
    const int rows = pick(0, 7);
    for (int r = 0; r < rows; ++r) {
      text += maybeJunk(orbitToken());
      text += separator();
      text += maybeJunk(timeToken());
      text += separator();
      text += maybeJunk(longitudeToken());
      text += rowEnd();
    }
    if (pick(0, 3) == 0 && !text.empty()) text.pop_back();  // drop the final byte
    return text;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const char *oneOf(const std::vector<const char *> &choices) {
    return choices[static_cast<std::size_t>(pick(0, static_cast<int>(choices.size()) - 1))];
  }
  std::string printed(const char *format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }
  std::string printed(const char *format, long long value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }
  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(0, 9));
    return text;
  }

  std::string orbitToken() {
    const long long orbit = pick(kFirstOrbit, kLastOrbit - 3);
    switch (pick(0, 5)) {
      case 0:
        return printed("%013lld", orbit);
      case 1:
        return printed("%13lld", orbit);
      case 2:
        return printed("+%lld", orbit);
      case 3:
        return printed("%014lld", orbit);  // 14 characters: the last begins a field
      default:
        return printed("%lld", orbit);
    }
  }
  std::string timeToken() {
    switch (pick(0, 7)) {
      case 0:
        return digits(13);
      case 1:
        return "-" + digits(12);
      case 2:
        return digits(pick(14, 16));
      case 3:
        return "+" + digits(pick(1, 13));
      default:
        return printed("%lld", static_cast<long long>(pick(-2000000, 2000000)));
    }
  }
  std::string longitudeToken() {
    const double value = std::uniform_real_distribution<double>(-1000.0, 1000.0)(random_);
    switch (pick(0, 9)) {
      case 0:
        return printed("%.6f", value);
      case 1:
        return printed("%.17g", value);
      case 2:
        return printed("%e", value);
      case 3:
        return printed("%a", value);
      case 4:
        return printed("%13.4f", value);
      default:
        return oneOf({"1e", "1e+", "1E-", "-.5", "5.", "0x1p3", "0X1.8P1", "-0x10", "0x.8", "nan",
                      "-NaN", "nan(12)", "inf", "-Infinity", "infx", "1.2.3", "1e5.5", "1e5e5",
                      "0x1e+3", "00.25", "+0", "1ee2", "12.5", "1e5+3", "2.5e-1-2", "0x1p+2+1",
                      "7e+-1",
                      // around the limits of the plain-decimal conversion (15 significant
                      // digits, 22 decimals) that is taken without strtod
                      "123456789012345.5", "12345678901234.5", "999999999999999",
                      "9007199254740993", "0.1234567890123456789012", "-0.0",
                      "0.00000000000000000000123", "000000000000000000000012.5"});
    }
  }
  std::string maybeJunk(const std::string &token) {
    if (pick(0, 24) != 0) return token;
    static const char *const kJunk[] = {"abc", "-",    "+",    ".", "x1", "e5",  "0x", "infin",
                                        "na",  "\x01", "\xff", "#", "-.", "+-1", "0xg"};
    std::string junk = kJunk[pick(0, 14)];
    if (pick(0, 4) == 0) junk.push_back('\0');
    return pick(0, 1) == 0 ? junk : token + junk;
  }
  std::string separator() {
    return oneOf({" ", " ", " ", "  ", "\t", "\n", "\r\n", "\n\n", "\v", "\f", ""});
  }
  std::string rowEnd() { return oneOf({"\n", "\n", "\n", " \n", "\r\n", "\n\n", " ", ""}); }

  std::mt19937 random_;
};

class LongDatReading : public PredictionFilesTest {};

TEST_F(LongDatReading, RowsAndFailingReadsMatchTheLibrarysFormattedRead) {
  writeFile("pred_fit.dat", kFit);
  CorpusGenerator generator(20111115u);
  int readInFull = 0;
  int failing = 0;
  // 700 files: more than 100 of them read in full and more than 100 failing.
  for (int n = 0; n < 700; ++n) {
    const std::string text = generator.file();
    writeFile("long.dat", text);
    const LibraryRead library = readWithFscanf(directory_ + "/long.dat");
    std::vector<float> lon(kLastOrbit - kFirstOrbit + 1);
    std::vector<double> time(kLastOrbit - kFirstOrbit + 1);
    if (library.failed) {
      ++failing;
      const std::string message =
          "when reading data line " + std::to_string(library.failingRead) + " of file, long.dat";
      std::fflush(stdout);
      EXPECT_EXIT(
          {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            getLonMaxLatA(kFirstOrbit, kLastOrbit, lon.data(), time.data());
          },
          ::testing::ExitedWithCode(1), getLonMaxLatAMessage(message))
          << "file " << n << ": [" << text << "]";
      continue;
    }
    ++readInFull;
    ASSERT_EQ(getLonMaxLatA(kFirstOrbit, kLastOrbit, lon.data(), time.data()), 0);
    for (int orbit = kFirstOrbit; orbit <= kLastOrbit; ++orbit) {
      const Row *row = nullptr;
      if (!library.rows.empty() && orbit <= library.rows.back().orbit) {
        for (const Row &r : library.rows) {
          if (r.orbit == orbit) {
            row = &r;
            break;
          }
        }
      }
      double expectedTime;
      double expectedLongitude;
      if (row != nullptr) {
        expectedTime = static_cast<double>(row->time) + kReferenceTai;
        expectedLongitude = row->longitude;
      } else {
        const double d = static_cast<double>(orbit - kFitN0);
        expectedTime = ((kFitB + d * kFitA) - kReferenceTai) + kReferenceTai;
        expectedLongitude = kFitD + d * kFitC;
      }
      const std::size_t k = static_cast<std::size_t>(orbit - kFirstOrbit);
      EXPECT_EQ(time[k], expectedTime)
          << "file " << n << " orbit " << orbit << ": [" << text << "]";
      EXPECT_TRUE(sameFloat(lon[k], normalised(expectedLongitude)))
          << "file " << n << " orbit " << orbit << ": " << lon[k] << " against "
          << normalised(expectedLongitude) << " [" << text << "]";
    }
  }
  // The corpus must exercise both outcomes, or it proves little.
  EXPECT_GT(readInFull, 100);
  EXPECT_GT(failing, 100);
}

}  // namespace
