// leap_second_table.h: an explicit, immutable leap-second table for threaded callers.
//
// The time library's routines look TAI-UTC up through process-wide state (the table read
// from $NDCFILES/leapsec.dat, re-read when the file changes), so no two threads may convert
// at once. A LeapSecondTable is read once from a named file and never changes; any number of
// threads may convert through one table at once. Its conversions give exactly the results
// (values, texts and statuses) of the time library's routines of the same names over the
// same file, and share their code (see LeapSecondTable.cpp). A table does not follow later
// edits of its file: load it again to see them.
#ifndef KOVA_LEAP_SECOND_TABLE_H
#define KOVA_LEAP_SECOND_TABLE_H

#include <cstdint>
#include <memory>
#include <string>

#include "qtk_time.h"

namespace kova {

class LeapSecondTable {
 public:
  // Reads the file at `path` (the leapsec.dat itself, e.g. "$NDCFILES/leapsec.dat") once.
  // status() is TIME_OK, or the lookup's status for an unusable file (LEAPSEC_NO_FILE, for
  // exactly the files QTK_TD_LeapSec refuses; LEAPSEC_CLOSE_FAILED when it could not be
  // closed); an unusable table answers every conversion with TIME_FAILED, as the routines
  // do without a table. Returns nullptr only when memory cannot be allocated.
  static std::shared_ptr<const LeapSecondTable> load(const std::string &path);
  int status() const;

  // As QTK_TD_LeapSec over this table.
  int lookup(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
             double *nextChange, char *statusWord) const;
  // As QTK_TD_UTCtoTAI, QTK_TD_TAItoUTC, QTK_TD_TAItoUTCjd, QTK_TD_UTCjdtoTAIjd and
  // QTK_TD_TAIjdtoUTCjd with this table; the same output rules (at least 28 bytes of text).
  int utcToTai(const char *utcText, TaiSeconds *tai) const;
  int taiToUtc(TaiSeconds tai, char *utcText) const;
  int taiToUtcJd(TaiSeconds tai, JulianDatePair utcJd) const;
  int utcJdToTaiJd(const JulianDatePair utcJd, int onLeapSecond, JulianDatePair taiJd) const;
  int taiJdToUtcJd(const JulianDatePair taiJd, JulianDatePair utcJd) const;

  // Where the conversions made through it last found their table entry. A conversion given
  // a cursor looks first at that entry (and leaves the cursor at the one it used), so the
  // elements of a sorted or slowly varying array find their entry at once instead of by a
  // binary search each. The answers are those without a cursor, whatever it holds (a new
  // one, one used with another table; a null cursor is no cursor). A cursor is changed by
  // every conversion given it: one per thread.
  struct Cursor {
    std::uint32_t entry = 0;  // 1-based entry number; 0: none yet
  };
  int utcToTai(const char *utcText, TaiSeconds *tai, Cursor *cursor) const;
  int taiToUtc(TaiSeconds tai, char *utcText, Cursor *cursor) const;

  ~LeapSecondTable();
  LeapSecondTable(const LeapSecondTable &) = delete;
  LeapSecondTable &operator=(const LeapSecondTable &) = delete;

  struct Entries;  // the parsed entries; defined in the library

 private:
  explicit LeapSecondTable(std::unique_ptr<Entries> entries, int status);
  std::unique_ptr<Entries> entries_;
  int status_;
};

}  // namespace kova

#endif  // KOVA_LEAP_SECOND_TABLE_H
