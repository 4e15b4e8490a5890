// The leap-second lookup on files it cannot use, and on NDCFILES values of every kind: a
// status and nothing worse (no read or write outside the table, no endless loop), with the
// caller's outputs left alone; and the near misses that are still good tables.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::leapHeader;
using kova_test::leapLine;
using kova_test::LeapSecDir;

std::string entries(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text += leapLine(2440000.5 + k, 10.0 + k, 41317.0, 0.0, "OBSERVED");
  }
  return text;
}

// A valid entry dated before 2452000.5, the day expectRefusedUntouched asks for.
const std::string kGood = leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED");

// Calls the lookup with sentinel outputs and checks that a refusal wrote none of them.
void expectRefusedUntouched(int expectedStatus) {
  double delta = -1.0;
  double last = -2.0;
  double next = -3.0;
  char word[10];
  std::memset(word, '#', sizeof word);
  const JulianDatePair date = {2452000.5, 0.0};
  EXPECT_EQ(QTK_TD_LeapSec(date, &delta, &last, &next, word), expectedStatus);
  EXPECT_EQ(delta, -1.0);
  EXPECT_EQ(last, -2.0);
  EXPECT_EQ(next, -3.0);
  EXPECT_EQ(word[0], '#');
}

TEST(LeapSecMalformed, UnusableFileIsNoFileAndWritesNothing) {
  const struct {
    const char *what;
    std::string contents;
  } rows[] = {
      {"empty file", ""},
      {"header only", leapHeader()},
      {"header without a line end", "just a header"},
      {"header and blank lines", leapHeader() + "\n   \n\t\n"},
      {"201 entries, one more than the table holds", leapHeader() + entries(201)},
      {"status word of 10 characters",
       leapHeader() + leapLine(2451179.5, 32, 41317, 0, "PREDICTEDX")},
      {"status word of 300 characters",
       leapHeader() + leapLine(2451179.5, 32, 41317, 0, std::string(300, 'W'))},
      {"date that is not a number",
       leapHeader() +
           " 1999 JAN  1 =JD soon  TAI-UTC=  32.0  S + (MJD - 41317.) X 0.0  S OBSERVED\n"},
      {"year that is not an integer",
       leapHeader() +
           " MCMXCIX JAN 1 =JD 2451179.5 TAI-UTC= 32.0 S + (MJD - 41317.) X 0.0 S OBSERVED\n"},
      {"drift rate that is not a number",
       leapHeader() +
           " 1999 JAN 1 =JD 2451179.5 TAI-UTC= 32.0 S + (MJD - 41317.) X none S OBSERVED\n"},
      {"last entry without its status word",
       leapHeader() + kGood +
           " 2006 JAN  1 =JD 2453736.5  TAI-UTC=  33.0  S + (MJD - 41317.) X 0.0  S\n"},
      {"entry without its status word before another",
       leapHeader() + " 2006 JAN  1 =JD 2453736.5  TAI-UTC=  33.0  S + (MJD - 41317.) X 0.0  S\n" +
           kGood},
      {"extra item at the end of the last line", leapHeader() + kGood + " extra\n"},
      {"extra item before another entry",
       leapHeader() +
           " 1999 JAN 1 =JD 2451179.5 TAI-UTC= 32.0 S + (MJD - 41317.) X 0.0 S OBSERVED x\n" +
           kGood},
      {"truncated last entry", leapHeader() + kGood + " 2006 JAN  1 =JD 2453736.5  TAI-UTC=\n"},
      {"last entry cut after its year", leapHeader() + kGood + " 2006"},
      {"binary garbage", leapHeader() + std::string("\x01\x7f\xff\x80 \x02", 6)},
      {"header line of 4097 characters", std::string(4097, 'h') + "\n" + kGood},
      {"larger than 1 MiB", leapHeader() + kGood + std::string(1 << 20, ' ')},
  };
  LeapSecDir dir;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    dir.write(row.contents);
    expectRefusedUntouched(LEAPSEC_NO_FILE);
  }
}

TEST(LeapSecMalformed, NearMissesAreStillGoodTables) {
  const struct {
    const char *what;
    std::string contents;
    double jd;
    double delta;
    const char *word;
  } rows[] = {
      {"exactly 200 entries", leapHeader() + entries(200), 2450000.5, 209.0, "OBSERVED"},
      {"status word of exactly 9 characters",
       leapHeader() + leapLine(2451179.5, 32, 41317, 0, "PREDICTED"), 2452000.5, 32.0, "PREDICTED"},
      {"header far longer than 240 characters, entry-like tail",
       std::string(250, 'h') +
           " 2006 JAN 1 =JD 2453736.5 TAI-UTC= 99.0 S + (MJD - 41317.) X 0.0 S BAD\n" + kGood,
       2452000.5, 32.0, "OBSERVED"},
      {"header line of exactly 4096 characters", std::string(4096, 'h') + "\n" + kGood, 2452000.5,
       32.0, "OBSERVED"},
      {"CR LF line ends",
       "header\r\n 1999 JAN 1 =JD 2451179.5 TAI-UTC= 32.0 S + (MJD - 41317.) X 0.0 S OBSERVED\r\n",
       2452000.5, 32.0, "OBSERVED"},
      {"entry spread over two lines, no final line end",
       leapHeader() +
           " 1999 JAN 1 =JD 2451179.5\n TAI-UTC= 32.0 S + (MJD - 41317. ) X 0.0 S OBSERVED",
       2452000.5, 32.0, "OBSERVED"},
  };
  LeapSecDir dir;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    dir.write(row.contents);
    double delta = 0.0;
    double last = 0.0;
    double next = 0.0;
    char word[10];
    const JulianDatePair date = {row.jd, 0.0};
    ASSERT_EQ(QTK_TD_LeapSec(date, &delta, &last, &next, word), TIME_OK);
    EXPECT_EQ(delta, row.delta);
    EXPECT_STREQ(word, row.word);
  }
}

TEST(LeapSecMalformed, MissingOrUnreachableFileIsNoFile) {
  LeapSecDir dir;  // exists, but holds no leapsec.dat yet
  const std::string longDir = std::string(100000, 'd');
  const struct {
    const char *what;
    bool unset;
    std::string value;
  } rows[] = {
      {"NDCFILES unset", true, ""},
      {"directory without the file", false, dir.path()},
      {"NDCFILES empty", false, ""},
      {"NDCFILES of 100000 characters", false, longDir},
      {"NDCFILES names a file, not a directory", false, "/dev/null"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    if (row.unset) {
      dir.env().unset();
    } else {
      dir.env().set(row.value);
    }
    expectRefusedUntouched(LEAPSEC_NO_FILE);
  }

  // leapsec.dat that is itself a directory: opens, but cannot be read.
  ASSERT_EQ(mkdir(dir.filePath().c_str(), 0700), 0);
  dir.env().set(dir.path());
  expectRefusedUntouched(LEAPSEC_NO_FILE);
}

TEST(LeapSecMalformed, LongNdcfilesNamingTheDirectoryIsUsedAsItIs) {
  LeapSecDir dir;
  dir.write(leapHeader() + kGood);
  std::string value = dir.path();
  while (value.size() < 3000) {
    value += "/.";  // a path of 3000 characters that still names the directory
  }
  value += "/";  // and a trailing slash, kept as it is
  dir.env().set(value);
  double delta = 0.0;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  const JulianDatePair date = {2452000.5, 0.0};
  ASSERT_EQ(QTK_TD_LeapSec(date, &delta, &last, &next, word), TIME_OK);
  EXPECT_EQ(delta, 32.0);
}

}  // namespace
