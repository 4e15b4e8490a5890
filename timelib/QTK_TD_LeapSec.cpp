// QTK_TD_LeapSec: TAI-UTC for a UTC Julian date, from $NDCFILES/leapsec.dat.
//
// Given:    utcDate      UTC instant as {day part, fraction}; the lookup uses their sum
// Returned: taiMinusUtc  TAI-UTC in seconds at that instant
//           lastChange   Julian date (UTC) at which the entry in use took effect
//           nextChange   Julian date of the following entry; for the last entry, its date
//                        plus 365.0 days
//           statusWord   the entry's status word, zero-padded to exactly 10 bytes
//                        (the caller provides at least 10 bytes)
// Status:   TIME_OK               all four outputs written
//           LEAPSEC_NO_FILE       NDCFILES unset, the file cannot be opened, or its contents
//                                 cannot be used as a table (see Notes); nothing written
//           LEAPSEC_CLOSE_FAILED  the file was read but could not be closed; nothing written
//
// The file: one header line, then one entry per change of TAI-UTC in ascending date order,
// in the classic TAI-UTC table layout with a status word appended, e.g.
//   1999 JAN  1 =JD 2451179.5  TAI-UTC=  32.0       S + (MJD - 41317.) X 0.0      S OBSERVED
// TAI-UTC = A + (MJD - B) * C, with A (item 7), B (item 12) and C (item 15). Line ends are
// white space like any other, so the reader sees successive groups of 17 items.
//
// State:    jd, leapseconds, baseDay, slope hold the entries of the last file read (A, B and
//           C in single precision, as the table has always held them; every use widens them
//           to double). jdlast is the date of the last entry read. cntr, starting at 1 and
//           kept for the life of the process, is the 1-based number of the entry used last;
//           the search starts there, so successive lookups of nearby instants are short.
//           The file is read in full on every call, so an edited file takes effect at the
//           next lookup. Not thread-safe.
//
// Notes:    The file is refused with LEAPSEC_NO_FILE, and cntr is left as it was, when:
//             - it holds no entry after the header;
//             - it holds more than the table's 200 entries (using only the first 200 would
//               silently give a wrong TAI-UTC after the 200th);
//             - an entry does not match the layout (a missing, extra or malformed item,
//               including a truncated last entry): it would misalign every later entry;
//             - a status word is longer than 9 characters (it could not be told apart from
//               a different word cut to 9, "PREDICTEDX" from "PREDICTED");
//             - reading the file fails (for instance leapsec.dat is a directory).
//           The header line is discarded whole, however long it is, so its tail is never
//           taken for entry items.
//           A date before the first entry uses the first entry (last change is then that
//           entry's date, which lies after the date asked for).
//           When the file has lost entries since the previous lookup, so that the cached
//           position lies beyond the entries now read, the search restarts at the first one.
//           NDCFILES may be of any length; the path is built on the heap, and a path the
//           system cannot open is LEAPSEC_NO_FILE like any missing file.
#include "qtk_time.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCapacity = 200;       // entries the table holds
constexpr int kWordSize = 10;        // status word: 9 characters and a zero byte
constexpr double kMjdOffset = 2400000.5;   // Julian date of MJD 0
constexpr double kLastEntrySpan = 365.0;   // days assumed to follow the last entry

// One entry: year, month, day, "=JD", Julian date, "TAI-UTC=", A, "S", "+", "(MJD", "-",
// B and its closing bracket (possibly unseparated), "X", C, "S", status word. The status
// word is read to at most 9 characters; a longer one is detected by what follows it.
constexpr const char *kEntryFormat =
    "%*d %*s %*d %*s %lf %*s %f %*s %*s %*s %*s%f%*s %*s %f %*s %9s";
constexpr int kEntryFields = 5;      // assignments of one complete entry

}  // namespace

// The table: process-wide, private to the lookup.
static double jd[kCapacity];
static float leapseconds[kCapacity];
static float baseDay[kCapacity];
static float slope[kCapacity];
static double jdlast;
static uint32_t cntr = 1;

namespace {

// Discard the rest of the current line, however long. Returns false on a read error.
bool skipLine(FILE *fp)
{
  int c;
  do {
    c = std::fgetc(fp);
  } while (c != EOF && c != '\n');
  return !std::ferror(fp);
}

// Skip white space. Returns true when a further character follows (it is left unread).
bool moreToRead(FILE *fp)
{
  int c;
  do {
    c = std::fgetc(fp);
  } while (c != EOF && std::isspace(static_cast<unsigned char>(c)));
  if (c == EOF) {
    return false;
  }
  std::ungetc(c, fp);
  return true;
}

// Read every entry after the header into the table and the status words. Returns the number
// of entries, or -1 when the file cannot be used as a table.
int readEntries(FILE *fp, char words[][kWordSize])
{
  if (!skipLine(fp)) {
    return -1;
  }
  int n = 0;
  while (moreToRead(fp)) {
    if (n == kCapacity) {
      return -1;                          // more entries than the table holds
    }
    double entryJd = 0.0;
    float entryA = 0.0F;
    float entryB = 0.0F;
    float entryC = 0.0F;
    char word[kWordSize] = {0};
    const int got = std::fscanf(fp, kEntryFormat, &entryJd, &entryA, &entryB, &entryC, word);
    if (got != kEntryFields) {
      return -1;                          // entry does not match the layout
    }
    const int after = std::fgetc(fp);
    if (after != EOF && !std::isspace(static_cast<unsigned char>(after))) {
      return -1;                          // status word longer than 9 characters
    }
    jd[n] = entryJd;
    leapseconds[n] = entryA;
    baseDay[n] = entryB;
    slope[n] = entryC;
    std::memcpy(words[n], word, kWordSize);
    n = n + 1;
  }
  if (std::ferror(fp)) {
    return -1;
  }
  return n;
}

}  // namespace

int QTK_TD_LeapSec(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
                   double *nextChange, char *statusWord)
{
  const double j = utcDate[1] + utcDate[0];   // fraction added to the day part

  const char *dir = std::getenv("NDCFILES");
  if (dir == nullptr) {
    return LEAPSEC_NO_FILE;
  }
  static const char kFileName[] = "/leapsec.dat";
  const size_t dirLength = std::strlen(dir);
  char *path = static_cast<char *>(std::malloc(dirLength + sizeof kFileName));
  if (path == nullptr) {
    return LEAPSEC_NO_FILE;
  }
  std::memcpy(path, dir, dirLength);
  std::memcpy(path + dirLength, kFileName, sizeof kFileName);
  FILE *fp = std::fopen(path, "r");
  std::free(path);
  if (fp == nullptr) {
    return LEAPSEC_NO_FILE;
  }

  // Status words live only for this call.
  char words[kCapacity][kWordSize];
  const int n = readEntries(fp, words);
  if (n <= 0) {
    std::fclose(fp);
    return LEAPSEC_NO_FILE;
  }
  jdlast = jd[n - 1];

  if (std::fclose(fp) != 0) {
    return LEAPSEC_CLOSE_FAILED;
  }

  // Search from the entry used last. A file shorter than the previous one restarts the
  // search at its first entry.
  const uint32_t count = static_cast<uint32_t>(n);
  if (cntr < 1 || cntr > count) {
    cntr = 1;
  }
  if (jd[cntr - 1] > j) {
    while (cntr > 1 && jd[cntr - 1] > j) {   // stops at the first entry
      cntr = cntr - 1;
    }
  } else {
    while (cntr < count && j >= jd[cntr]) {
      cntr = cntr + 1;
    }
  }
  const uint32_t e = cntr - 1;

  double delta;
  if (slope[e] == 0.0F) {
    delta = static_cast<double>(leapseconds[e]);
  } else {
    const double mjd = j - kMjdOffset;
    const double days = mjd - static_cast<double>(baseDay[e]);
    const double drift = days * static_cast<double>(slope[e]);
    delta = drift + static_cast<double>(leapseconds[e]);
  }

  *taiMinusUtc = delta;
  *lastChange = jd[e];
  *nextChange = (cntr < count) ? jd[cntr] : jdlast + kLastEntrySpan;
  // The word and then zero bytes, exactly 10 in all.
  int k = 0;
  for (; k < kWordSize && words[e][k] != '\0'; ++k) {
    statusWord[k] = words[e][k];
  }
  for (; k < kWordSize; ++k) {
    statusWord[k] = '\0';
  }
  return TIME_OK;
}
