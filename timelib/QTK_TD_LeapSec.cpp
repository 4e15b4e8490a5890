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
// State:    `table` holds the entries of the last file read (A, B and C in single
//           precision, as the table has always held them; every use widens them to double).
//           cntr, starting at 1 and kept for the life of the process, is the 1-based number
//           of the entry used last; the search starts there, so successive lookups of nearby
//           instants are short. The answer never depends on where the search starts (see
//           qtk_td::findLeapEntry). Not thread-safe: threaded callers use a
//           kova::LeapSecondTable, which reads the file with the same reader and answers
//           with the same search.
//           An edited file takes effect at the next lookup. Every lookup reads NDCFILES and
//           looks at the file's identity and timestamps (one stat), and parses the file
//           again unless it is the very file last parsed, unchanged: the same path, device,
//           inode, size, modification and status-change times (to the nanosecond). A file
//           whose modification or status-change time was less than kFreshSeconds old when
//           it was parsed is parsed again at every lookup until it is older: file system
//           timestamps are coarse (a clock tick, a second, two seconds on some), so an edit
//           made within the same tick, keeping the size, would leave every key the same;
//           once the file was already older than that when it was read, any later edit
//           carries a later time. The cached table thus answers exactly as a fresh parse of
//           the same bytes would; a lookup that parses and fails leaves nothing cached.
//
// Notes:    The file is refused with LEAPSEC_NO_FILE, and cntr is left as it was, when:
//             - it holds no entry after the header;
//             - it holds more than the table's 200 entries (using only the first 200 would
//               silently give a wrong TAI-UTC after the 200th);
//             - an entry does not match the layout (a missing, extra or malformed item,
//               including a truncated last entry): it would misalign every later entry;
//             - a status word is longer than 9 characters (it could not be told apart from
//               a different word cut to 9, "PREDICTEDX" from "PREDICTED");
//             - it is not a regular file (a directory, a device such as /dev/zero, a
//               FIFO: opened without blocking and refused before any read), or it holds
//               more than 1 MiB (a real table holds under 20 KiB);
//             - its header line is longer than 4096 characters;
//             - reading the file fails.
//           The header line is discarded whole, so its tail is never taken for entry items.
//           A date before the first entry uses the first entry (last change is then that
//           entry's date, which lies after the date asked for).
//           When the file has lost entries since the previous lookup, so that the cached
//           position lies beyond the entries now read, the search restarts at the first one.
//           NDCFILES may be of any length; the path is built on the heap, and a path the
//           system cannot open is LEAPSEC_NO_FILE like any missing file.
//           A table whose dates are not in ascending order, and a NaN date, are answered by
//           the search from the first entry, whatever the cached position.
// Calls:    qtk_td::readLeapSecFile (over kova_io::openDataFile), qtk_td::findLeapEntry,
//           qtk_td::answerFromEntry (this file holds them, and qtk_td::processLeapLookup, for
//           the explicit table too).
#include "qtk_time.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

#include "data_file.h"
#include "qtk_td_leapsec.h"

using qtk_td::kLeapCapacity;
using qtk_td::kLeapWordSize;
using qtk_td::LeapEntries;

namespace {

constexpr double kMjdOffset = 2400000.5;  // Julian date of MJD 0
constexpr double kLastEntrySpan = 365.0;  // days assumed to follow the last entry

// One entry: year, month, day, "=JD", Julian date, "TAI-UTC=", A, "S", "+", "(MJD", "-",
// B and its closing bracket (possibly unseparated), "X", C, "S", status word. The status
// word is read to at most 9 characters; a longer one is detected by what follows it.
constexpr const char *kEntryFormat =
    "%*d %*s %*d %*s %lf %*s %f %*s %*s %*s %*s%f%*s %*s %f %*s %9s";
constexpr int kEntryFields = 5;  // assignments of one complete entry

// A file modified less than this long before it was parsed is not trusted to show a later
// edit in its timestamps (see State): longer than the coarsest timestamp granularity in
// common use (two seconds) and the lag of the kernel's coarse clock, with a margin.
constexpr time_t kFreshSeconds = 3;

// Bounds on what is read: a real table is some 80 bytes of header and 200 entries of about
// 90 bytes at most, under 20 KiB; anything larger is not a table.
constexpr std::uint64_t kMaxFileBytes = 1 << 20;  // 1 MiB
constexpr long kMaxHeaderBytes = 4096;            // characters of the header, line end aside

}  // namespace

// The table: process-wide, private to the lookup.
static LeapEntries table;
static uint32_t cntr = 1;

namespace {

// What the table was parsed from: the directory NDCFILES named and the path built from it,
// and the file's identity and timestamps when it was parsed. `trusted` says that the table
// holds the complete entries of that file and that the file was old enough when parsed for
// an unchanged stat to mean unchanged contents.
struct ParsedFile {
  char *dir = nullptr;   // NDCFILES as last read (heap)
  char *path = nullptr;  // dir followed by "/leapsec.dat" (heap)
  bool trusted = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified = {0, 0};
  struct timespec changed = {0, 0};
};
ParsedFile parsed;

// Discard the header line. Returns false on a read error or a header longer than
// kMaxHeaderBytes.
bool skipHeader(FILE *fp) {
  long taken = 0;
  int c;
  do {
    c = std::fgetc(fp);
    taken = taken + 1;
  } while (c != EOF && c != '\n' && taken <= kMaxHeaderBytes);
  return !std::ferror(fp) && (c == EOF || c == '\n');
}

// Skip white space. Returns true when a further character follows (it is left unread).
bool moreToRead(FILE *fp) {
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

// Read every entry after the header into `entries`. Returns the number of entries, or -1
// when the file cannot be used as a table.
int readEntries(FILE *fp, LeapEntries *entries) {
  if (!skipHeader(fp)) {
    return -1;
  }
  int n = 0;
  while (moreToRead(fp)) {
    if (n == kLeapCapacity) {
      return -1;  // more entries than the table holds
    }
    double entryJd = 0.0;
    float entryA = 0.0F;
    float entryB = 0.0F;
    float entryC = 0.0F;
    char word[kLeapWordSize] = {0};
    const int got = std::fscanf(fp, kEntryFormat, &entryJd, &entryA, &entryB, &entryC, word);
    if (got != kEntryFields) {
      return -1;  // entry does not match the layout
    }
    const int after = std::fgetc(fp);
    if (after != EOF && !std::isspace(static_cast<unsigned char>(after))) {
      return -1;  // status word longer than 9 characters
    }
    entries->jd[n] = entryJd;
    entries->taiMinusUtc[n] = entryA;
    entries->baseDay[n] = entryB;
    entries->slope[n] = entryC;
    std::memcpy(entries->words[n], word, kLeapWordSize);
    n = n + 1;
  }
  if (std::ferror(fp)) {
    return -1;
  }
  return n;
}

bool sameTime(const struct timespec &a, const struct timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// True when `when` lay at least kFreshSeconds before `now`; a time in the future does not.
bool oldEnough(const struct timespec &when, const struct timespec &now) {
  const time_t seconds = now.tv_sec - when.tv_sec;
  if (seconds != kFreshSeconds) {
    return seconds > kFreshSeconds;
  }
  return now.tv_nsec >= when.tv_nsec;
}

// Makes `parsed` name the file under `dir`, building the path anew (and forgetting the
// table parsed from the old one) when NDCFILES has changed since the last lookup. Returns
// false when the path cannot be built.
bool usePathFor(const char *dir) {
  if (parsed.dir != nullptr && std::strcmp(parsed.dir, dir) == 0) {
    return true;
  }
  parsed.trusted = false;
  std::free(parsed.dir);
  std::free(parsed.path);
  parsed.dir = nullptr;
  parsed.path = nullptr;
  static const char kFileName[] = "/leapsec.dat";
  const size_t dirLength = std::strlen(dir);
  char *dirCopy = static_cast<char *>(std::malloc(dirLength + 1));
  char *path = static_cast<char *>(std::malloc(dirLength + sizeof kFileName));
  if (dirCopy == nullptr || path == nullptr) {
    std::free(dirCopy);
    std::free(path);
    return false;
  }
  std::memcpy(dirCopy, dir, dirLength + 1);
  std::memcpy(path, dir, dirLength);
  std::memcpy(path + dirLength, kFileName, sizeof kFileName);
  parsed.dir = dirCopy;
  parsed.path = path;
  return true;
}

// True when the file now at the path is the one the trusted table was parsed from,
// unchanged.
bool parsedFileUnchanged() {
  if (!parsed.trusted) {
    return false;
  }
  struct stat now;
  if (stat(parsed.path, &now) != 0) {
    return false;
  }
  return now.st_dev == parsed.device && now.st_ino == parsed.inode && now.st_size == parsed.size &&
         sameTime(now.st_mtim, parsed.modified) && sameTime(now.st_ctim, parsed.changed);
}

// Parses the file at the path into the table. Returns TIME_OK or the lookup's failure
// status; after a failure nothing is trusted (and after LEAPSEC_CLOSE_FAILED the table
// holds what was read).
int parseFile() {
  parsed.trusted = false;
  struct timespec readAt;
  const bool haveClock = clock_gettime(CLOCK_REALTIME, &readAt) == 0;  // before reading
  struct stat identity;
  bool haveIdentity = false;
  const int status = qtk_td::readLeapSecFile(parsed.path, &table, &identity, &haveIdentity);
  if (status != TIME_OK) {
    return status;
  }
  if (haveClock && haveIdentity && S_ISREG(identity.st_mode) &&
      oldEnough(identity.st_mtim, readAt) && oldEnough(identity.st_ctim, readAt)) {
    parsed.trusted = true;
    parsed.device = identity.st_dev;
    parsed.inode = identity.st_ino;
    parsed.size = identity.st_size;
    parsed.modified = identity.st_mtim;
    parsed.changed = identity.st_ctim;
  }
  return TIME_OK;
}

// The process-wide lookup as a qtk_td::LeapLookup function.
int processLookup(const void * /*context*/, const JulianDatePair utcDate, double *taiMinusUtc,
                  double *lastChange, double *nextChange, char *statusWord) {
  return QTK_TD_LeapSec(utcDate, taiMinusUtc, lastChange, nextChange, statusWord);
}

constexpr qtk_td::LeapLookup kProcessLookup = {&processLookup, nullptr};

}  // namespace

int qtk_td::readLeapSecFile(const char *path, LeapEntries *entries, struct stat *identity,
                            bool *haveIdentity) {
  entries->count = 0;
  // Only a regular file of at most kMaxFileBytes, opened without waiting (a FIFO, a device
  // such as /dev/zero and a directory are refused before anything is read). The identity
  // is that of the file actually opened, whatever the path names by now.
  kova_io::DataFileFault fault;
  struct stat opened;
  FILE *fp = kova_io::openDataFile(path, kMaxFileBytes, &fault, &opened);
  if (fp == nullptr) {
    return LEAPSEC_NO_FILE;
  }
  if (identity != nullptr) {
    *identity = opened;
    *haveIdentity = true;
  }

  const int count = readEntries(fp, entries);
  if (count <= 0) {
    std::fclose(fp);
    return LEAPSEC_NO_FILE;
  }
  entries->count = count;
  bool ascending = true;
  for (int k = 1; k < count; ++k) {
    if (!(entries->jd[k] >= entries->jd[k - 1])) {
      ascending = false;
    }
  }
  entries->ascending = ascending;

  if (std::fclose(fp) != 0) {
    return LEAPSEC_CLOSE_FAILED;
  }
  return TIME_OK;
}

uint32_t qtk_td::findLeapEntry(const LeapEntries &entries, uint32_t start, double j) {
  const uint32_t count = static_cast<uint32_t>(entries.count);
  uint32_t e = start;
  // Walking from anywhere reaches the same entry only in an ordered table and for a date
  // that compares with the entries' dates; otherwise the walk is always made from the first.
  if (e < 1 || e > count || !entries.ascending || j != j) {
    e = 1;
  }
  if (entries.jd[e - 1] > j) {
    while (e > 1 && entries.jd[e - 1] > j) {  // stops at the first entry
      e = e - 1;
    }
  } else {
    while (e < count && j >= entries.jd[e]) {
      e = e + 1;
    }
  }
  return e;
}

uint32_t qtk_td::leapSearchStart(const LeapEntries &entries, double j) {
  // The number of entries dated at most j (for an ordered table), at least 1.
  uint32_t low = 0;
  uint32_t high = static_cast<uint32_t>(entries.count);
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (j < entries.jd[middle]) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return (low < 1) ? 1 : low;
}

int qtk_td::answerFromEntry(const LeapEntries &entries, uint32_t entry, double j,
                            double *taiMinusUtc, double *lastChange, double *nextChange,
                            char *statusWord) {
  const uint32_t count = static_cast<uint32_t>(entries.count);
  const uint32_t e = entry - 1;
  double delta;
  if (entries.slope[e] == 0.0F) {
    delta = static_cast<double>(entries.taiMinusUtc[e]);
  } else {
    const double mjd = j - kMjdOffset;
    const double days = mjd - static_cast<double>(entries.baseDay[e]);
    const double drift = days * static_cast<double>(entries.slope[e]);
    delta = drift + static_cast<double>(entries.taiMinusUtc[e]);
  }

  *taiMinusUtc = delta;
  *lastChange = entries.jd[e];
  *nextChange = (entry < count) ? entries.jd[entry] : entries.jd[count - 1] + kLastEntrySpan;
  // The word and then zero bytes, exactly 10 in all.
  int k = 0;
  for (; k < kLeapWordSize && entries.words[e][k] != '\0'; ++k) {
    statusWord[k] = entries.words[e][k];
  }
  for (; k < kLeapWordSize; ++k) {
    statusWord[k] = '\0';
  }
  return TIME_OK;
}

const qtk_td::LeapLookup &qtk_td::processLeapLookup() { return kProcessLookup; }

int QTK_TD_LeapSec(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
                   double *nextChange, char *statusWord) {
  const double j = utcDate[1] + utcDate[0];  // fraction added to the day part

  const char *dir = std::getenv("NDCFILES");
  if (dir == nullptr) {
    return LEAPSEC_NO_FILE;
  }
  if (!usePathFor(dir)) {
    return LEAPSEC_NO_FILE;
  }
  if (!parsedFileUnchanged()) {
    const int status = parseFile();
    if (status != TIME_OK) {
      return status;
    }
  }

  // Search from the entry used last. A file shorter than the previous one restarts the
  // search at its first entry.
  cntr = qtk_td::findLeapEntry(table, cntr, j);
  return qtk_td::answerFromEntry(table, cntr, j, taiMinusUtc, lastChange, nextChange, statusWord);
}
