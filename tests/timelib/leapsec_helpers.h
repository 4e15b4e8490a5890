// Test helpers for everything that reads the leap-second table: a scratch directory that
// NDCFILES names for the life of a test, and writers for leapsec.dat in the table layout.
#ifndef KOVA_TESTS_TIMELIB_LEAPSEC_HELPERS_H
#define KOVA_TESTS_TIMELIB_LEAPSEC_HELPERS_H

#include <string>

namespace kova_test {

// Sets (or, with unset(), removes) NDCFILES and restores the previous value on destruction.
class ScopedNdcfiles {
 public:
  ScopedNdcfiles();
  ~ScopedNdcfiles();
  ScopedNdcfiles(const ScopedNdcfiles &) = delete;
  ScopedNdcfiles &operator=(const ScopedNdcfiles &) = delete;
  void set(const std::string &value);
  void unset();

 private:
  bool hadValue_;
  std::string oldValue_;
};

// A fresh temporary directory, removed with its contents on destruction, that NDCFILES
// names while the object lives. write() replaces its leapsec.dat.
class LeapSecDir {
 public:
  LeapSecDir();
  ~LeapSecDir();
  LeapSecDir(const LeapSecDir &) = delete;
  LeapSecDir &operator=(const LeapSecDir &) = delete;
  const std::string &path() const { return path_; }
  std::string filePath() const { return path_ + "/leapsec.dat"; }
  void write(const std::string &contents) const;
  ScopedNdcfiles &env() { return env_; }

 private:
  std::string path_;
  ScopedNdcfiles env_;
};

// One entry line in the table layout, e.g.
//  1999 JAN  1 =JD 2451179.5  TAI-UTC=  32.0       S + (MJD - 41317.) X 0.0      S OBSERVED
// The calendar fields are for the reader only; the lookup uses jd, a, mjdBase and c.
std::string leapLine(double jd, double a, double mjdBase, double c, const std::string &word);

// The header line every table starts with.
std::string leapHeader();

// The small table used by the conversion tests: TAI-UTC 27 s from 1992-07-01 (JD 2448804.5),
// 31 s from 1997-07-01 (2450630.5) and 32 s from 1999-01-01 (2451179.5), no drift; the last
// entry's status word is lastWord.
std::string threeEntryTable(const std::string &lastWord = "OBSERVED");

// The shipped table, data/leapsec.dat as copied into the build tree.
std::string shippedDataDir();

// Seconds expressed as a day fraction, the way a caller would build a UTC pair.
double dayFraction(int hour, int minute, double second);

}  // namespace kova_test

#endif
