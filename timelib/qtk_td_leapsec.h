// qtk_td_leapsec.h: private parts of the time library shared by the process-wide
// leap-second lookup (QTK_TD_LeapSec) and the explicit table (kova::LeapSecondTable).
//
// Not installed and not part of the library's interface; callers use qtk_time.h or
// leap_second_table.h.
//
// There is one reader of leapsec.dat (readLeapSecFile), one entry search (findLeapEntry) and
// one answer from an entry (answerFromEntry). Every conversion that needs TAI-UTC is written
// once, in the qtk_td functions below, over a LeapLookup: the QTK_TD_ routines pass the
// process-wide lookup, a LeapSecondTable passes itself.
#ifndef KOVA_QTK_TD_LEAPSEC_H
#define KOVA_QTK_TD_LEAPSEC_H

#include <cstdint>

#include <sys/stat.h>

#include "qtk_time.h"

namespace qtk_td {

inline constexpr int kLeapCapacity = 200;  // entries a table holds
inline constexpr int kLeapWordSize = 10;   // status word: 9 characters and a zero byte

// The entries of one leapsec.dat, in file order. A, B and C are single precision, as the
// table has always held them; every use widens them to double.
struct LeapEntries {
  int count = 0;                          // entries read, 1 .. kLeapCapacity when usable
  bool ascending = false;                 // every date >= the one before it
  double jd[kLeapCapacity] = {};          // Julian date (UTC) the entry takes effect
  float taiMinusUtc[kLeapCapacity] = {};  // A, seconds
  float baseDay[kLeapCapacity] = {};      // B, MJD
  float slope[kLeapCapacity] = {};        // C, seconds per day
  char words[kLeapCapacity][kLeapWordSize] = {};
};

// Reads the file at `path` into `entries`. Returns TIME_OK, LEAPSEC_NO_FILE (cannot be
// opened, or not usable as a table: see QTK_TD_LeapSec) or LEAPSEC_CLOSE_FAILED (read but
// not closed; the entries hold what was read). When `identity` is given and the file was
// opened, *haveIdentity says whether *identity holds the fstat of the file actually read.
int readLeapSecFile(const char *path, LeapEntries *entries, struct stat *identity,
                    bool *haveIdentity);

// The 1-based number of the entry in force at UTC Julian date j: the last entry whose date is
// at most j, or the first entry when there is none (a date before the table, or NaN). The
// search walks from `start` (a cached position, or a binary search's guess); the result does
// not depend on it. `start` outside 1 .. count, an unordered table and a NaN date walk from
// the first entry.
uint32_t findLeapEntry(const LeapEntries &entries, uint32_t start, double j);

// A start for findLeapEntry found by binary search (for callers without a cached position).
uint32_t leapSearchStart(const LeapEntries &entries, double j);

// The lookup's four outputs from entry number `entry` (1-based) at date j; TIME_OK.
int answerFromEntry(const LeapEntries &entries, uint32_t entry, double j, double *taiMinusUtc,
                    double *lastChange, double *nextChange, char *statusWord);

// A source of TAI-UTC with QTK_TD_LeapSec's contract: a function and the context it is
// called with. Deliberately a plain struct, not a class with virtual functions, so that a C
// program linking the static library needs no C++ runtime (no type information).
struct LeapLookup {
  using Function = int (*)(const void *context, const JulianDatePair utcDate, double *taiMinusUtc,
                           double *lastChange, double *nextChange, char *statusWord);
  Function function;
  const void *context;

  int lookup(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
             double *nextChange, char *statusWord) const {
    return function(context, utcDate, taiMinusUtc, lastChange, nextChange, statusWord);
  }
};

// The process-wide lookup: QTK_TD_LeapSec itself.
const LeapLookup &processLeapLookup();

// The conversions, each with the contract of the QTK_TD_ routine of the same name, with
// TAI-UTC from `leaps`.
int UTCjdtoTAIjd(const LeapLookup &leaps, const JulianDatePair utcJd, int onLeapSecond,
                 JulianDatePair taiJd);
int TAIjdtoUTCjd(const LeapLookup &leaps, const JulianDatePair taiJd, JulianDatePair utcJd);
int UTCjdtoUTC(const LeapLookup &leaps, const JulianDatePair utcJd, int onLeapSecond,
               char *utcText);
int UTCtoTAI(const LeapLookup &leaps, const char *utcText, TaiSeconds *tai);
int TAItoUTC(const LeapLookup &leaps, TaiSeconds tai, char *utcText);
int TAItoUTCjd(const LeapLookup &leaps, TaiSeconds tai, JulianDatePair utcJd);

}  // namespace qtk_td

#endif  // KOVA_QTK_TD_LEAPSEC_H
