// fuzz_timetext: the ASCII time code routines on arbitrary bytes.
//
// The input, cut at its first zero byte, is the text. It is held in a heap block of
// exactly its length and terminator, so that AddressSanitizer sees any read past the
// terminator, and a pristine copy shows whether a routine changed it. Properties:
//   - QTK_TD_timeCheck returns one of its four statuses, and only the first 27
//     characters decide it;
//   - a valid date reads back from its fixed positions, and the calendar routines turn it
//     into a Julian day number and back unchanged;
//   - QTK_TD_ASCIItime_BtoA / _AtoB return TIME_OK exactly for the form they accept, the
//     check's fault otherwise; their output areas, sized exactly as the caller is told,
//     are untouched unless the status is TIME_OK; a rewrite followed by the opposite
//     rewrite gives back the input;
//   - QTK_TD_UTCtoUTCjd returns the check's fault for faulty text and otherwise TIME_OK,
//     or TIME_IN_LEAP_SECOND exactly for second 60; its pair stays (0, 0) on a fault and
//     otherwise holds the date's midnight and a fraction in 0 .. 1;
//   - QTK_TD_UTCtoTAI (with the shipped leap-second table) returns only its listed
//     statuses, the text's fault for faulty text, and writes the seconds only on success;
//     from 1972 to 2100 (TAI-UTC a whole number of seconds, and TaiSeconds fine enough
//     for microseconds), QTK_TD_TAItoUTC of those seconds gives back the instant as full
//     form A text (to the microsecond, for a text of at most six fraction digits).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "qtk_time.h"

namespace {

constexpr char kUnwritten = static_cast<char>(0xA5);
constexpr std::size_t kWindow = 27;

// A heap copy of exactly `text` and its terminator.
std::unique_ptr<char[]> heapText(const std::string &text) {
  std::unique_ptr<char[]> block(new char[text.size() + 1]);
  std::memcpy(block.get(), text.c_str(), text.size() + 1);
  return block;
}

bool untouched(const char *area, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    if (area[k] != kUnwritten) {
      return false;
    }
  }
  return true;
}

int digits(const std::string &s, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    value = value * 10 + (s[first + k] - '0');
  }
  return value;
}

// Runs one rewrite into an area of exactly `areaSize` bytes pre-filled with kUnwritten.
// Returns the status; `out` receives the text when the status is TIME_OK.
int rewrite(int (*routine)(const char *, char *), const std::string &in, std::size_t areaSize,
            std::string &out) {
  std::unique_ptr<char[]> input = heapText(in);
  std::unique_ptr<char[]> area(new char[areaSize]);
  std::memset(area.get(), kUnwritten, areaSize);
  const int status = routine(input.get(), area.get());
  FUZZ_CHECK(std::memcmp(input.get(), in.c_str(), in.size() + 1) == 0);
  if (status == TIME_OK) {
    FUZZ_CHECK(std::memchr(area.get(), '\0', areaSize) != nullptr);
    out.assign(area.get());
  } else {
    FUZZ_CHECK(untouched(area.get(), areaSize));
  }
  return status;
}

// The length of the text as the check sees it: the window, cut at its first "Z".
std::size_t examinedLength(const std::string &s) {
  const std::string window = s.substr(0, kWindow);
  const std::size_t z = window.find('Z');
  return z == std::string::npos ? window.size() : z;
}

// The full form A text of a valid text's instant: its date (form A), and hour, minute,
// second and six fraction digits, the absent ones 0. Empty when the text has more than six
// fraction digits (the printed instant is then rounded).
std::string fullFormA(const std::string &asA) {
  const std::size_t length = examinedLength(asA);
  std::string full = asA.substr(0, 10) + "T00:00:00.000000Z";
  for (std::size_t k = 11; k < length; ++k) {
    if (k >= 26) {  // a seventh fraction digit
      return "";
    }
    full[k] = asA[k];
  }
  return full;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The conversions to TAI read the shipped leap-second table.
  setenv("NDCFILES", KOVA_SOURCE_DIR "/data", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data),
                         strnlen(reinterpret_cast<const char *>(data), size));
  std::unique_ptr<char[]> input = heapText(text);

  // ---- The check.
  const int check = QTK_TD_timeCheck(input.get());
  FUZZ_CHECK(check == TIME_OK || check == TIME_IS_FORMAT_B || check == TIME_BAD_FORMAT ||
             check == TIME_BAD_VALUE);
  FUZZ_CHECK(std::memcmp(input.get(), text.c_str(), text.size() + 1) == 0);
  if (text.size() > kWindow) {
    FUZZ_CHECK(QTK_TD_timeCheck(heapText(text.substr(0, kWindow)).get()) == check);
  }

  int year = 0;
  int month = 0;
  int day = 0;
  if (check == TIME_OK) {
    year = digits(text, 0, 4);
    month = digits(text, 5, 2);
    day = digits(text, 8, 2);
    FUZZ_CHECK(text[4] == '-' && text[7] == '-' && month >= 1 && month <= 12 && day >= 1);
    int32_t y = -1;
    int32_t m = -1;
    int32_t d = -1;
    QTK_TD_calday(QTK_TD_julday(year, month, day), &y, &m, &d);
    FUZZ_CHECK(y == year && m == month && d == day);
  }

  // ---- The rewrites. The B-to-A result is 2 characters longer than its input, the
  // A-to-B result 2 shorter (an input too short to shrink gets a minimal area).
  std::string asA;
  const int btoa = rewrite(QTK_TD_ASCIItime_BtoA, text, text.size() + 3, asA);
  FUZZ_CHECK(btoa == (check == TIME_IS_FORMAT_B ? TIME_OK
                      : check == TIME_OK        ? TIME_BAD_FORMAT
                                                : check));
  if (btoa == TIME_OK) {
    FUZZ_CHECK(asA.size() == text.size() + 2);
    FUZZ_CHECK(asA.compare(10, std::string::npos, text, 8, std::string::npos) == 0);
    FUZZ_CHECK(QTK_TD_timeCheck(heapText(asA).get()) == TIME_OK);
    std::string back;
    FUZZ_CHECK(rewrite(QTK_TD_ASCIItime_AtoB, asA, asA.size() - 1, back) == TIME_OK);
    FUZZ_CHECK(back == text);
  }

  std::string asB;
  const std::size_t areaB = text.size() >= 2 ? text.size() - 1 : 1;
  const int atob = rewrite(QTK_TD_ASCIItime_AtoB, text, areaB, asB);
  FUZZ_CHECK(atob == (check == TIME_OK            ? TIME_OK
                      : check == TIME_IS_FORMAT_B ? TIME_BAD_FORMAT
                                                  : check));
  if (atob == TIME_OK) {
    FUZZ_CHECK(asB.size() + 2 == text.size());
    FUZZ_CHECK(asB.compare(8, std::string::npos, text, 10, std::string::npos) == 0);
    const int checkB = QTK_TD_timeCheck(heapText(asB).get());
    // Characters just beyond form A's window enter form B's, which is 2 characters
    // longer in date terms; when the whole text lies within the window they cannot.
    if (text.size() <= kWindow || examinedLength(text) < kWindow) {
      FUZZ_CHECK(checkB == TIME_IS_FORMAT_B);
    }
    if (checkB == TIME_IS_FORMAT_B) {
      std::string back;
      FUZZ_CHECK(rewrite(QTK_TD_ASCIItime_BtoA, asB, asB.size() + 3, back) == TIME_OK);
      FUZZ_CHECK(back == text);
    }
  }

  // ---- Text to a UTC Julian date.
  const bool valid = check == TIME_OK || check == TIME_IS_FORMAT_B;
  JulianDatePair utc = {-1.0, -1.0};
  const int toJd = QTK_TD_UTCtoUTCjd(input.get(), utc);
  FUZZ_CHECK(std::memcmp(input.get(), text.c_str(), text.size() + 1) == 0);
  const std::string formA = check == TIME_IS_FORMAT_B ? asA : text;
  bool leapSecond = false;
  if (valid) {
    const std::size_t secondAt = 17;
    leapSecond = examinedLength(formA) > secondAt && formA[secondAt] == '6';
    FUZZ_CHECK(toJd == (leapSecond ? TIME_IN_LEAP_SECOND : TIME_OK));
    const int y = digits(formA, 0, 4);
    const int m = digits(formA, 5, 2);
    const int d = digits(formA, 8, 2);
    FUZZ_CHECK(utc[0] == static_cast<double>(QTK_TD_julday(y, m, d)) - 0.5);
    FUZZ_CHECK(utc[1] >= 0.0 && utc[1] < 1.0);
  } else {
    FUZZ_CHECK(toJd == check);
    FUZZ_CHECK(utc[0] == 0.0 && utc[1] == 0.0);
  }

  // ---- Text to TAI seconds, and back for the years of whole-second TAI-UTC.
  TaiSeconds tai = -12345.5;
  const int toTai = QTK_TD_UTCtoTAI(input.get(), &tai);
  FUZZ_CHECK(toTai == TIME_OK || toTai == TIME_PREDICTED_LEAPS || toTai == TIME_BAD_FORMAT ||
             toTai == TIME_BAD_VALUE || toTai == TIME_FAILED);
  if (!valid) {
    FUZZ_CHECK(toTai == check);
  } else {
    FUZZ_CHECK(toTai == TIME_OK || toTai == TIME_PREDICTED_LEAPS || toTai == TIME_FAILED);
  }
  if (toTai != TIME_OK && toTai != TIME_PREDICTED_LEAPS) {
    FUZZ_CHECK(tai == -12345.5);
  } else {
    const int year = digits(formA, 0, 4);
    const std::string expected = fullFormA(formA);
    if (year >= 1972 && year <= 2100 && !expected.empty()) {
      char printed[28];
      std::memset(printed, kUnwritten, sizeof printed);
      const int toText = QTK_TD_TAItoUTC(tai, printed);
      FUZZ_CHECK(toText == TIME_OK || toText == TIME_PREDICTED_LEAPS);
      FUZZ_CHECK(std::memchr(printed, '\0', sizeof printed) != nullptr);
      FUZZ_CHECK(expected == printed);
    }
  }
  return 0;
}
