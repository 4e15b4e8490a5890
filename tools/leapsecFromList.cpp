// leapsecFromList: write the time library's leapsec.dat from a leap-seconds.list.
//
// Usage:    leapsecFromList [-o FILE] [-b BASE] [LIST]
//           leapsecFromList --help | --version
//
// Given:    LIST     a leap-second list in the IERS/NTP format (default: the system's own,
//                    /usr/share/zoneinfo/leap-seconds.list from tzdata):
//                      "#$ NTP"    the list's last update, NTP seconds (since 1900-01-01)
//                      "#@ NTP"    the date after which the list must not be trusted
//                      "#h H0 .. H4" SHA-1 of the data fields, five 32-bit words in hex
//                      "NTP DTAI [# date]"  from that midnight on, TAI-UTC = DTAI seconds
//                      any other line beginning with "#" is a comment
//           -b, --base BASE
//                    the table whose entries before the list's first entry (the drifting
//                    TAI-UTC of 1961 to 1971, which the list does not hold) are carried
//                    over verbatim, with its header line; default: the shipped table,
//                    found as overflights finds its data: beside the program
//                    (<bin>/../share/kova/leapsec.dat), then in the configured install
//                    prefix, then in the build tree
//           -o, --output FILE
//                    where to write the table (default: standard output). The table goes
//                    to a private temporary beside FILE that is renamed over it
//                    (writeFileAtomically), so a reader never sees half a table, runs at
//                    once never share a temporary, and a refused list leaves FILE as it
//                    was. FILE may be a symbolic link, which is replaced by the table; a
//                    directory, device or FIFO is refused.
// Returned: exit status 0 when the table was written (also when the list has expired);
//           1 when nothing was written: an unreadable, oversized or malformed list or base,
//           a list that fails its own hash, an implausible list, more entries than the
//           lookup holds, or an output that cannot be written; 2 for bad usage.
// Notes:    The table goes to standard output, so everything else goes to standard error:
//           a summary (entry count, last entry, last update, expiry, hash result), and a
//           warning when the list has expired, in which case a leap second announced since
//           may be missing and times after it would be one second off.
//           The list and the base are read only when they are regular files, opened
//           without blocking (a FIFO or a device is refused, never waited on) and at most
//           1 MiB long (a real list is a few kilobytes).
//           The hash is that of the list's publishers: SHA-1 over the digits of the "#$"
//           value, the "#@" value and the two numbers of every data line, in that order,
//           with all white space and comments left out.
//           A list is written only when it is plausible: every entry dated from 1972-01-01
//           to 2200-12-31, the first with TAI-UTC 10 s and each one after it 1 s above or
//           below the one before; the first entry that is not names its line. Dates are
//           counted in 64-bit days, so that no NTP value of the list's 15 digits wraps.
//           Each leap second becomes one entry in the classic TAI-UTC table layout, with no
//           drift (B = 41317, the MJD of 1972-01-01, C = 0) and the status word "OBSERVED";
//           an entry dated after the list's last update is a leap second scheduled but not
//           yet in effect when the list was issued, and is marked "ANNOUNCED". Neither is
//           "PREDICTED": the list holds only leap seconds that the IERS has decided.
// Calls:    QTK_TD_calday, sha1.
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <date/date.h>

#include "atomic_file.h"
#include "data_dirs.h"
#include "leapsecFromList_sha1.h"
#include "read_data_file.h"
#include "tool_options.h"

namespace {

constexpr const char *kProgram = "leapsecFromList";
constexpr const char *kSystemList = "/usr/share/zoneinfo/leap-seconds.list";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kNtpEpochFromUnixDays = -25567;  // 1900-01-01 in days from 1970-01-01
constexpr double kNtpEpochJd = 2415020.5;          // Julian date of 1900-01-01T00:00:00
constexpr int64_t kUnixToNtp = 2208988800;         // 1970-01-01 in NTP seconds
constexpr std::size_t kLookupCapacity = 200;       // entries the time library's table holds
constexpr std::size_t kLookupHeaderLimit = 240;    // characters of the header it discards
constexpr std::size_t kMaxInputBytes = 1 << 20;    // a list or base table: far above a real one
constexpr int64_t kFirstLeapNtp = 2272060800;      // 1972-01-01, the first entry of a list
constexpr int64_t kFirstTaiMinusUtc = 10;          // s, TAI-UTC from 1972-01-01
constexpr int64_t kEndPlausibleNtp = 9498643200;   // 2201-01-01: entries lie before it
constexpr const char *kDefaultHeader =
    "KOVA leap-second table: TAI-UTC = A + (MJD - B) X C seconds from the date given; "
    "status word last";

#ifndef KOVA_LEAPSEC_INSTALLED
#define KOVA_LEAPSEC_INSTALLED ""
#endif
#ifndef KOVA_DATADIR_RELATIVE
#define KOVA_DATADIR_RELATIVE "share/kova"
#endif
#ifndef KOVA_VERSION
#define KOVA_VERSION "unknown"
#endif

struct ListEntry {
  int64_t ntp;
  int64_t taiMinusUtc;
  int lineNumber;
};

struct LeapList {
  std::string updateDigits;  // "#$" value as written
  std::string expiryDigits;  // "#@" value as written
  int64_t update = -1;
  int64_t expiry = -1;
  bool haveHash = false;
  std::array<uint32_t, 5> hash = {};
  std::string hashedText;  // the data fields in hash order
  std::vector<ListEntry> entries;
};

struct BaseTable {
  std::string header;
  std::vector<std::string> lines;  // entry lines, verbatim
  std::vector<double> jd;          // their dates
};

void message(const char *format, ...) __attribute__((format(printf, 1, 2)));
void message(const char *format, ...) {
  std::fprintf(stderr, "%s: ", kProgram);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

// Reads a regular file of at most kMaxInputBytes into lines (without their line ends),
// through the bounded reader (a FIFO is refused rather than waited on); on failure *why says
// what is wrong.
bool readLines(const char *path, std::vector<std::string> &lines, std::string *why) {
  std::string text;
  int reason = 0;
  switch (kova_io::readDataFile(path, kMaxInputBytes, &text, &reason)) {
    case kova_io::ReadFault::kNone:
      break;
    case kova_io::ReadFault::kCannotOpen:
    case kova_io::ReadFault::kReadFailed:
      *why = std::strerror(reason);
      return false;
    case kova_io::ReadFault::kDirectory:
    case kova_io::ReadFault::kNotRegular:
      *why = "not a regular file";
      return false;
    case kova_io::ReadFault::kTooLarge:
      *why = "larger than 1 MiB, far more than any leap-second table";
      return false;
  }
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Splits `text` into white-space separated words.
std::vector<std::string> words(const std::string &text) {
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < text.size()) {
    while (k < text.size() && isBlank(text[k])) {
      ++k;
    }
    const std::size_t start = k;
    while (k < text.size() && !isBlank(text[k])) {
      ++k;
    }
    if (k > start) {
      out.push_back(text.substr(start, k - start));
    }
  }
  return out;
}

// A run of 1 to 15 decimal digits (enough for any NTP date or TAI-UTC), as a number.
bool parseDigits(const std::string &word, int64_t &value) {
  if (word.empty() || word.size() > 15) {
    return false;
  }
  int64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

bool parseHexWord(const std::string &word, uint32_t &value) {
  if (word.empty() || word.size() > 8) {
    return false;
  }
  uint32_t v = 0;
  for (char c : word) {
    uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    v = (v << 4) | d;
  }
  value = v;
  return true;
}

struct CivilDate {
  int64_t year;
  int month;  // 1 .. 12
  int day;    // 1 .. 31
};

// The proleptic Gregorian date of a day counted from 1970-01-01, for any day a 15-digit NTP
// timestamp can name: the Gregorian calendar repeats every 400 years (146097 days), so the
// date library dates the day's place within its 400-year cycle, and the cycles are added to
// its year in 64-bit arithmetic (the library's own years and days are narrower).
CivilDate civilFromDays(int64_t days) {
  constexpr int64_t kDaysPer400Years = 146097;
  const int64_t cycles =
      (days >= 0 ? days : days - (kDaysPer400Years - 1)) / kDaysPer400Years;  // floor
  const int within = static_cast<int>(days - cycles * kDaysPer400Years);      // 0 .. 146096
  const date::year_month_day ymd{date::sys_days{date::days{within}}};
  CivilDate d;
  d.year = static_cast<int64_t>(static_cast<int>(ymd.year())) + 400 * cycles;
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  return d;
}

// The date of an NTP timestamp (any value the list's 15 digits can hold).
CivilDate ntpCivil(int64_t ntp) {
  return civilFromDays(kNtpEpochFromUnixDays + ntp / kSecondsPerDay);
}

std::string ntpDate(int64_t ntp) {
  const CivilDate d = ntpCivil(ntp);
  char text[48];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string hashText(const std::array<uint32_t, 5> &h) {
  char text[48];
  std::snprintf(text, sizeof text,
                "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32, h[0], h[1],
                h[2], h[3], h[4]);
  return text;
}

// Reads the list; on a fault prints what and where, and returns false.
bool parseList(const char *path, LeapList &list) {
  std::vector<std::string> lines;
  std::string why;
  if (!readLines(path, lines, &why)) {
    message("cannot read the leap-second list %s: %s", path, why.c_str());
    return false;
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string &line = lines[n];
    const int lineNumber = static_cast<int>(n + 1);
    if (line.compare(0, 2, "#$") == 0 || line.compare(0, 2, "#@") == 0) {
      const std::vector<std::string> w = words(line.substr(2));
      int64_t value = 0;
      if (w.size() != 1 || !parseDigits(w[0], value)) {
        message("%s, line %d: expected one NTP timestamp after \"%.2s\"", path, lineNumber,
                line.c_str());
        return false;
      }
      std::string &digits = line[1] == '$' ? list.updateDigits : list.expiryDigits;
      if (!digits.empty()) {
        message("%s, line %d: a second \"%.2s\" line", path, lineNumber, line.c_str());
        return false;
      }
      digits = w[0];
      (line[1] == '$' ? list.update : list.expiry) = value;
    } else if (line.compare(0, 2, "#h") == 0) {
      const std::vector<std::string> w = words(line.substr(2));
      bool ok = w.size() == 5 && !list.haveHash;
      for (std::size_t k = 0; ok && k < 5; ++k) {
        ok = parseHexWord(w[k], list.hash[k]);
      }
      if (!ok) {
        message("%s, line %d: expected one hash line of five hexadecimal words", path, lineNumber);
        return false;
      }
      list.haveHash = true;
    } else if (!line.empty() && line[0] == '#') {
      continue;  // comment
    } else {
      const std::size_t hashMark = line.find('#');
      const std::vector<std::string> w =
          words(hashMark == std::string::npos ? line : line.substr(0, hashMark));
      if (w.empty()) {
        continue;  // blank line
      }
      ListEntry entry = {0, 0, lineNumber};
      if (w.size() != 2 || !parseDigits(w[0], entry.ntp) || !parseDigits(w[1], entry.taiMinusUtc)) {
        message("%s, line %d: expected \"NTP-seconds TAI-UTC\", found \"%s\"", path, lineNumber,
                line.c_str());
        return false;
      }
      if (entry.ntp % kSecondsPerDay != 0) {
        message("%s, line %d: %" PRId64 " is not a midnight", path, lineNumber, entry.ntp);
        return false;
      }
      if (!list.entries.empty() && entry.ntp <= list.entries.back().ntp) {
        message("%s, line %d: the dates are not in ascending order", path, lineNumber);
        return false;
      }
      list.entries.push_back(entry);
      list.hashedText += w[0];
      list.hashedText += w[1];
    }
  }
  if (list.entries.empty()) {
    message("%s holds no leap-second entry", path);
    return false;
  }
  list.hashedText = list.updateDigits + list.expiryDigits + list.hashedText;
  return true;
}

// Reads the base table: a header, then entries that the time library's lookup can read.
bool parseBase(const char *path, BaseTable &base) {
  std::vector<std::string> lines;
  std::string why;
  if (!readLines(path, lines, &why)) {
    message("cannot read the base table %s: %s", path, why.c_str());
    return false;
  }
  if (lines.empty()) {
    message("cannot read the base table %s: it is empty", path);
    return false;
  }
  base.header = lines[0].size() <= kLookupHeaderLimit ? lines[0] : kDefaultHeader;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (words(lines[n]).empty()) {
      continue;
    }
    double jd = 0.0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    char status[10] = {};
    int used = 0;
    const int got = std::sscanf(lines[n].c_str(),
                                "%*d %*s %*d %*s %lf %*s %f %*s %*s %*s %*s%f%*s %*s %f %*s "
                                "%9s%n",
                                &jd, &a, &b, &c, status, &used);
    if (got != 5 || !words(lines[n].substr(static_cast<std::size_t>(used))).empty()) {
      message("%s, line %zu: not an entry of 17 items in the table layout", path, n + 1);
      return false;
    }
    if (!base.jd.empty() && jd <= base.jd.back()) {
      message("%s, line %zu: the dates are not in ascending order", path, n + 1);
      return false;
    }
    base.lines.push_back(lines[n]);
    base.jd.push_back(jd);
  }
  return true;
}

// The shipped table, found as overflights finds its data: beside the program first (so
// that a moved installation finds its own), then where it was configured to be installed,
// then in the build tree (kova_io::findShippedData).
std::string defaultBase() {
  const std::string dir = kova_io::findShippedData({"leapsec.dat"}, true);
  return dir.empty() ? std::string() : dir + "/leapsec.dat";
}

void usage(std::FILE *stream) {
  std::fprintf(stream,
               "Usage: %s [-o FILE] [-b BASE] [LIST]\n"
               "Writes the time library's leap-second table (leapsec.dat) from a\n"
               "leap-seconds.list, after checking the list's hash and plausibility.\n"
               "\n"
               "  LIST                the list to read (default %s)\n"
               "  -o, --output FILE   write the table to FILE, replacing it only once the\n"
               "                      whole table is written (default: standard output)\n"
               "  -b, --base BASE     take the entries before 1972 from BASE (default: the\n"
               "                      shipped leapsec.dat, found beside the program first)\n"
               "  -h, --help          show this text and exit\n"
               "      --version       show the version and exit\n"
               "\n"
               "Exit status: 0 table written, 1 nothing written (bad list, base or output),\n"
               "2 bad usage.\n",
               kProgram, kSystemList);
}

int badUsage(const std::string &what) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, what.c_str(),
               kProgram);
  return 2;
}

bool writeOutput(const char *outPath, const std::string &table) {
  if (outPath == nullptr) {
    const bool ok = std::fwrite(table.data(), 1, table.size(), stdout) == table.size() &&
                    std::fflush(stdout) == 0;
    if (!ok) {
      message("cannot write the table to standard output: %s", std::strerror(errno));
    }
    return ok;
  }
  std::string error;
  if (!writeFileAtomically(outPath, table, &error)) {
    message("cannot write the table: %s", error.c_str());
    return false;
  }
  return true;
}

// Whether a list entry is one that a real list holds: dated from 1972-01-01 to 2200, the
// first with TAI-UTC 10 s, each later one 1 s away from the one before. On a fault prints
// what and where (the entry's line) and returns false.
bool plausibleEntries(const char *path, const std::vector<ListEntry> &entries) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const ListEntry &e = entries[k];
    if (e.ntp < kFirstLeapNtp || e.ntp >= kEndPlausibleNtp) {
      message("refused %s, line %d: the entry dated %s (NTP %" PRId64
              ") lies outside "
              "1972-01-01 .. 2200-12-31",
              path, e.lineNumber, ntpDate(e.ntp).c_str(), e.ntp);
      return false;
    }
    if (k == 0 && e.taiMinusUtc != kFirstTaiMinusUtc) {
      message("refused %s, line %d: the first entry (%s) has TAI-UTC %" PRId64
              " s; a list begins with %" PRId64 " s",
              path, e.lineNumber, ntpDate(e.ntp).c_str(), e.taiMinusUtc, kFirstTaiMinusUtc);
      return false;
    }
    if (k > 0) {
      const int64_t step = e.taiMinusUtc - entries[k - 1].taiMinusUtc;
      if (step != 1 && step != -1) {
        message("refused %s, line %d: TAI-UTC goes from %" PRId64 " s to %" PRId64
                " s on %s; a leap second changes it by 1 s",
                path, e.lineNumber, entries[k - 1].taiMinusUtc, e.taiMinusUtc,
                ntpDate(e.ntp).c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const char *outPath = nullptr;
  const char *basePath = nullptr;
  const char *listPath = nullptr;
  static const option kLongOptions[] = {
      {"output", required_argument, nullptr, 'o'},
      {"base", required_argument, nullptr, 'b'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":o:b:h", kLongOptions, nullptr)) != -1) {
    switch (c) {
      case 'o':
      case 'b':
        if (*optarg == '\0') {
          return badUsage(std::string("option '") + (c == 'o' ? "--output" : "--base") +
                          "' needs a file name, not an empty text");
        }
        (c == 'o' ? outPath : basePath) = optarg;
        break;
      case 'h':
        usage(stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
      case 'V':
        std::printf("%s (KOVA) %s\n", kProgram, KOVA_VERSION);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
      default:  // ':' a missing value, '?' an unknown option
        return badUsage(toolOptionError(c, argv));
    }
  }
  if (optind < argc) {
    listPath = argv[optind++];
  }
  if (optind < argc) {
    return badUsage(std::string("one list at most: '") + argv[optind] + "' is one too many");
  }
  if (listPath != nullptr && *listPath == '\0') {
    return badUsage("the list's name is an empty text");
  }
  if (listPath == nullptr) {
    listPath = kSystemList;
  }
  std::string foundBase;
  if (basePath == nullptr) {
    foundBase = defaultBase();
    if (foundBase.empty()) {
      message(
          "cannot find the shipped leapsec.dat (beside the program in ../%s, nor at %s); "
          "name it with -b BASE",
          KOVA_DATADIR_RELATIVE, KOVA_LEAPSEC_INSTALLED);
      return 1;
    }
    basePath = foundBase.c_str();
  }

  LeapList list;
  BaseTable base;
  if (!parseList(listPath, list) || !parseBase(basePath, base)) {
    return 1;
  }

  // The list's own hash guards against a damaged or hand-edited copy.
  const std::array<uint32_t, 5> computed = leapsec_list::sha1(list.hashedText);
  if (list.haveHash && computed != list.hash) {
    message("refused %s: its hash line says %s, its data give %s", listPath,
            hashText(list.hash).c_str(), hashText(computed).c_str());
    return 1;
  }
  if (!plausibleEntries(listPath, list.entries)) {
    return 1;
  }

  // The table: the base's header and its entries before the list begins, then one entry
  // per leap second.
  const double firstListJd =
      kNtpEpochJd + static_cast<double>(list.entries.front().ntp / kSecondsPerDay);
  std::string table = base.header + "\n";
  std::size_t carried = 0;
  for (std::size_t k = 0; k < base.lines.size() && base.jd[k] < firstListJd; ++k) {
    table += base.lines[k] + "\n";
    ++carried;
  }
  if (carried + list.entries.size() > kLookupCapacity) {
    message("refused %s: %zu entries exceed the %zu that the time library holds", listPath,
            carried + list.entries.size(), kLookupCapacity);
    return 1;
  }
  static const char *const kMonth[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (const ListEntry &entry : list.entries) {
    // Plausible entries only (1972 .. 2200): the year has four digits, the month 1 .. 12.
    const int64_t days = entry.ntp / kSecondsPerDay;
    const CivilDate date = ntpCivil(entry.ntp);
    const double jd = kNtpEpochJd + static_cast<double>(days);
    const bool announced = list.update >= 0 && entry.ntp > list.update;
    char line[160];
    std::snprintf(line, sizeof line,
                  " %4d %s %2d =JD %9.1f  TAI-UTC= %5.1f       S + (MJD - 41317.) X 0.0"
                  "       S %s\n",
                  static_cast<int>(date.year), kMonth[(date.month - 1) % 12], date.day, jd,
                  static_cast<double>(entry.taiMinusUtc), announced ? "ANNOUNCED" : "OBSERVED");
    table += line;
  }

  // What was read, on standard error so that standard output carries the table alone.
  const ListEntry &last = list.entries.back();
  message("%s: %zu leap-second entries, the last from %s with TAI-UTC %" PRId64 " s", listPath,
          list.entries.size(), ntpDate(last.ntp).c_str(), last.taiMinusUtc);
  if (list.haveHash) {
    message("hash verified: %s", hashText(computed).c_str());
  } else {
    message("the list has no hash line; its integrity is not checked");
  }
  if (list.update >= 0) {
    message("list last updated %s", ntpDate(list.update).c_str());
  }
  const int64_t now = static_cast<int64_t>(std::time(nullptr)) + kUnixToNtp;
  if (list.expiry >= 0) {
    message("list expires %s", ntpDate(list.expiry).c_str());
  } else {
    message("the list states no expiry date");
  }

  if (!writeOutput(outPath, table)) {
    return 1;
  }
  message("wrote %zu entries (%zu before %s carried from %s) to %s", carried + list.entries.size(),
          carried, ntpDate(list.entries.front().ntp).c_str(), basePath,
          outPath != nullptr ? outPath : "standard output");

  if (list.expiry >= 0 && now >= list.expiry) {
    std::fprintf(stderr,
                 "%s: warning: the list expired on %s: a leap second announced since may be "
                 "missing, and times after it would be one second off; install a current "
                 "leap-seconds.list (Debian: the tzdata package) and run this tool again\n",
                 kProgram, ntpDate(list.expiry).c_str());
  }
  return 0;
}
