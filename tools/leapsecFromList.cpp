// leapsecFromList: write the time library's leapsec.dat from a leap-seconds.list.
//
// Usage:    leapsecFromList [-o FILE] [-b BASE] [LIST]
//
// Given:    LIST     a leap-second list in the IERS/NTP format (default: the system's own,
//                    /usr/share/zoneinfo/leap-seconds.list from tzdata):
//                      "#$ NTP"    the list's last update, NTP seconds (since 1900-01-01)
//                      "#@ NTP"    the date after which the list must not be trusted
//                      "#h H0 .. H4" SHA-1 of the data fields, five 32-bit words in hex
//                      "NTP DTAI [# date]"  from that midnight on, TAI-UTC = DTAI seconds
//                      any other line beginning with "#" is a comment
//           -b BASE  the table whose entries before the list's first entry (the drifting
//                    TAI-UTC of 1961 to 1971, which the list does not hold) are carried
//                    over verbatim, with its header line; default: the shipped table, as
//                    installed, else as copied into the build tree
//           -o FILE  where to write the table (default: standard output). The file is
//                    written to FILE.tmp and renamed, so a reader never sees half a table
//                    and a refused list leaves FILE as it was.
// Returned: exit status 0 when the table was written (also when the list has expired),
//           1 when nothing was written: bad usage, an unreadable or malformed list or base,
//           a list that fails its own hash, more entries than the lookup holds, or an
//           output that cannot be written.
// Notes:    The table goes to standard output, so everything else goes to standard error:
//           a summary (entry count, last entry, last update, expiry, hash result), and a
//           warning when the list has expired, in which case a leap second announced since
//           may be missing and times after it would be one second off.
//           The hash is that of the list's publishers: SHA-1 over the digits of the "#$"
//           value, the "#@" value and the two numbers of every data line, in that order,
//           with all white space and comments left out.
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

#include "leapsecFromList_sha1.h"
#include "qtk_time.h"

namespace {

constexpr const char *kProgram = "leapsecFromList";
constexpr const char *kSystemList = "/usr/share/zoneinfo/leap-seconds.list";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int32_t kNtpEpochDayNumber = 2415021;  // Julian day number of 1900-01-01
constexpr double kNtpEpochJd = 2415020.5;        // Julian date of 1900-01-01T00:00:00
constexpr int64_t kUnixToNtp = 2208988800;       // 1970-01-01 in NTP seconds
constexpr std::size_t kLookupCapacity = 200;     // entries the time library's table holds
constexpr std::size_t kLookupHeaderLimit = 240;  // characters of the header it discards
constexpr const char *kDefaultHeader =
    "KOVA leap-second table: TAI-UTC = A + (MJD - B) X C seconds from the date given; "
    "status word last";

#ifndef KOVA_LEAPSEC_INSTALLED
#define KOVA_LEAPSEC_INSTALLED ""
#endif
#ifndef KOVA_LEAPSEC_BUILD_TREE
#define KOVA_LEAPSEC_BUILD_TREE ""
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

bool readLines(const char *path, std::vector<std::string> &lines) {
  std::FILE *f = std::fopen(path, "r");
  if (f == nullptr) {
    return false;
  }
  std::string line;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  const bool readOk = std::ferror(f) == 0;
  std::fclose(f);
  return readOk;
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

std::string ntpDate(int64_t ntp) {
  const int64_t days = ntp / kSecondsPerDay;  // list dates are never before 1900
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  QTK_TD_calday(static_cast<int32_t>(kNtpEpochDayNumber + days), &year, &month, &day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day));
  return text;
}

std::string hashText(const std::array<uint32_t, 5> &h) {
  char text[48];
  std::snprintf(text, sizeof text, "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32
                " %08" PRIx32, h[0], h[1], h[2], h[3], h[4]);
  return text;
}

// Reads the list; on a fault prints what and where, and returns false.
bool parseList(const char *path, LeapList &list) {
  std::vector<std::string> lines;
  if (!readLines(path, lines)) {
    message("cannot read the leap-second list %s: %s", path, std::strerror(errno));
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
        message("%s, line %d: expected one hash line of five hexadecimal words", path,
                lineNumber);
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
      if (w.size() != 2 || !parseDigits(w[0], entry.ntp) ||
          !parseDigits(w[1], entry.taiMinusUtc)) {
        message("%s, line %d: expected \"NTP-seconds TAI-UTC\", found \"%s\"", path,
                lineNumber, line.c_str());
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
  if (!readLines(path, lines) || lines.empty()) {
    message("cannot read the base table %s", path);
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

const char *defaultBase() {
  static const char *const candidates[] = {KOVA_LEAPSEC_INSTALLED, KOVA_LEAPSEC_BUILD_TREE};
  for (const char *path : candidates) {
    if (path[0] != '\0') {
      if (std::FILE *f = std::fopen(path, "r")) {
        std::fclose(f);
        return path;
      }
    }
  }
  return nullptr;
}

void usage() {
  std::fprintf(stderr,
               "usage: %s [-o FILE] [-b BASE] [LIST]\n"
               "  LIST     leap-seconds.list to read (default %s)\n"
               "  -o FILE  write the table to FILE (default: standard output)\n"
               "  -b BASE  take the entries before 1972 from BASE (default: the shipped "
               "leapsec.dat)\n",
               kProgram, kSystemList);
}

bool writeOutput(const char *outPath, const std::string &table) {
  if (outPath == nullptr) {
    const bool ok = std::fwrite(table.data(), 1, table.size(), stdout) == table.size() &&
                    std::fflush(stdout) == 0;
    if (!ok) {
      message("cannot write the table to standard output");
    }
    return ok;
  }
  const std::string temporary = std::string(outPath) + ".tmp";
  std::FILE *f = std::fopen(temporary.c_str(), "w");
  if (f == nullptr) {
    message("cannot create %s: %s", temporary.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(table.data(), 1, table.size(), f) == table.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok && std::rename(temporary.c_str(), outPath) != 0) {
    message("cannot rename %s to %s: %s", temporary.c_str(), outPath, std::strerror(errno));
    ok = false;
  } else if (!ok) {
    message("cannot write %s", temporary.c_str());
  }
  if (!ok) {
    std::remove(temporary.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  const char *outPath = nullptr;
  const char *basePath = nullptr;
  const char *listPath = nullptr;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if ((arg == "-o" || arg == "-b") && k + 1 < argc) {
      (arg == "-o" ? outPath : basePath) = argv[++k];
    } else if (arg == "-h" || arg == "--help") {
      usage();
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && listPath == nullptr) {
      listPath = argv[k];
    } else {
      usage();
      return 1;
    }
  }
  if (listPath == nullptr) {
    listPath = kSystemList;
  }
  if (basePath == nullptr) {
    basePath = defaultBase();
    if (basePath == nullptr) {
      message("cannot find the shipped leapsec.dat; name it with -b BASE");
      return 1;
    }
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
    const int64_t days = entry.ntp / kSecondsPerDay;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    QTK_TD_calday(static_cast<int32_t>(kNtpEpochDayNumber + days), &year, &month, &day);
    const double jd = kNtpEpochJd + static_cast<double>(days);
    const bool announced = list.update >= 0 && entry.ntp > list.update;
    char line[160];
    std::snprintf(line, sizeof line,
                  " %4d %s %2d =JD %9.1f  TAI-UTC= %5.1f       S + (MJD - 41317.) X 0.0"
                  "       S %s\n",
                  static_cast<int>(year), kMonth[month - 1], static_cast<int>(day), jd,
                  static_cast<double>(entry.taiMinusUtc), announced ? "ANNOUNCED" : "OBSERVED");
    table += line;
  }

  // What was read, on standard error so that standard output carries the table alone.
  const ListEntry &last = list.entries.back();
  message("%s: %zu leap-second entries, the last from %s with TAI-UTC %" PRId64 " s",
          listPath, list.entries.size(), ntpDate(last.ntp).c_str(), last.taiMinusUtc);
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
  message("wrote %zu entries (%zu before %s carried from %s) to %s", carried +
          list.entries.size(), carried, ntpDate(list.entries.front().ntp).c_str(), basePath,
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
