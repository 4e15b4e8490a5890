// kova::LeapSecondTable: the leap-second table read once from a named file, immutable, for
// callers that convert from many threads at once.
//
// Given:    load(path)  the path of a leapsec.dat (for example "$NDCFILES/leapsec.dat")
// Returned: load        a table that is never changed again; nullptr only when memory for
//                       it cannot be had. Its status() is TIME_OK, LEAPSEC_NO_FILE (the
//                       file cannot be opened or is refused, exactly where QTK_TD_LeapSec
//                       refuses it) or LEAPSEC_CLOSE_FAILED
//           lookup and the conversions: exactly the outputs and statuses of QTK_TD_LeapSec,
//                       QTK_TD_UTCtoTAI, QTK_TD_TAItoUTC, QTK_TD_TAItoUTCjd,
//                       QTK_TD_UTCjdtoTAIjd and QTK_TD_TAIjdtoUTCjd over the same file; with
//                       an unusable table, lookup returns status() and writes nothing, and
//                       each conversion fails as its routine does when the lookup fails
//                       (TIME_FAILED, the same outputs left or written)
// Notes:    Nothing here changes after load: every method is const and touches only the
//           parsed entries and its own arguments, so one table serves any number of
//           threads. The file is read by the routine's own reader; the entry in force is
//           found by the routine's own search, started from a binary search's position
//           instead of a cached one (the answer does not depend on the start), or, for the
//           conversions given a Cursor, from the cursor's entry when that entry is in force
//           (the caller's own cached position: a sorted array finds each entry at once).
//           The table does not follow later edits of the file: load it again to see them.
// Calls:    qtk_td::readLeapSecFile, qtk_td::leapSearchStart, qtk_td::findLeapEntry,
//           qtk_td::answerFromEntry, and the conversions qtk_td::UTCtoTAI, qtk_td::TAItoUTC,
//           qtk_td::TAItoUTCjd, qtk_td::UTCjdtoTAIjd, qtk_td::TAIjdtoUTCjd with the table
//           as their lookup.
#include "leap_second_table.h"

#include <new>
#include <utility>

#include "qtk_td_leapsec.h"

namespace kova {

// The parsed file and its status, and the lookup over them that the conversions are given.
struct LeapSecondTable::Entries {
  qtk_td::LeapEntries table;
  int status = LEAPSEC_NO_FILE;
  qtk_td::LeapLookup leaps = {&lookupIn, this};  // refers to this very object

  Entries() = default;
  Entries(const Entries &) = delete;
  Entries &operator=(const Entries &) = delete;

  // QTK_TD_LeapSec's answer over this table, without state: the search starts from a
  // binary search's position.
  static int lookupIn(const void *context, const JulianDatePair utcDate, double *taiMinusUtc,
                      double *lastChange, double *nextChange, char *statusWord) {
    const Entries &self = *static_cast<const Entries *>(context);
    if (self.status != TIME_OK) {
      return self.status;
    }
    const double j = utcDate[1] + utcDate[0];  // fraction added to the day part, as there
    const uint32_t entry =
        qtk_td::findLeapEntry(self.table, qtk_td::leapSearchStart(self.table, j), j);
    return qtk_td::answerFromEntry(self.table, entry, j, taiMinusUtc, lastChange, nextChange,
                                   statusWord);
  }

  // The same answer, the search started at the cursor's entry when that entry is in force
  // at j (else from a binary search's position); the cursor is left at the entry used.
  struct WithCursor {
    const Entries *entries;
    Cursor *cursor;
  };
  static int lookupWithCursor(const void *context, const JulianDatePair utcDate,
                              double *taiMinusUtc, double *lastChange, double *nextChange,
                              char *statusWord) {
    const WithCursor &with = *static_cast<const WithCursor *>(context);
    const Entries &self = *with.entries;
    if (self.status != TIME_OK) {
      return self.status;
    }
    const double j = utcDate[1] + utcDate[0];  // fraction added to the day part, as there
    const qtk_td::LeapEntries &t = self.table;
    const uint32_t count = static_cast<uint32_t>(t.count);
    uint32_t start = with.cursor->entry;
    const bool inForce =
        start >= 1 && start <= count && t.jd[start - 1] <= j && (start == count || j < t.jd[start]);
    if (!inForce) {
      start = qtk_td::leapSearchStart(t, j);
    }
    const uint32_t entry = qtk_td::findLeapEntry(t, start, j);
    with.cursor->entry = entry;
    return qtk_td::answerFromEntry(t, entry, j, taiMinusUtc, lastChange, nextChange, statusWord);
  }
};

std::shared_ptr<const LeapSecondTable> LeapSecondTable::load(const std::string &path) {
  std::unique_ptr<Entries> entries(new (std::nothrow) Entries);
  if (!entries) {
    return nullptr;
  }
  entries->status = qtk_td::readLeapSecFile(path.c_str(), &entries->table, nullptr, nullptr);
  const int status = entries->status;
  LeapSecondTable *table = new (std::nothrow) LeapSecondTable(std::move(entries), status);
  if (table == nullptr) {
    return nullptr;
  }
  try {
    return std::shared_ptr<const LeapSecondTable>(table);  // deletes it when it throws
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

LeapSecondTable::LeapSecondTable(std::unique_ptr<Entries> entries, int status)
    : entries_(std::move(entries)), status_(status) {}

LeapSecondTable::~LeapSecondTable() = default;

int LeapSecondTable::status() const { return status_; }

int LeapSecondTable::lookup(const JulianDatePair utcDate, double *taiMinusUtc, double *lastChange,
                            double *nextChange, char *statusWord) const {
  return entries_->leaps.lookup(utcDate, taiMinusUtc, lastChange, nextChange, statusWord);
}

int LeapSecondTable::utcToTai(const char *utcText, TaiSeconds *tai) const {
  return qtk_td::UTCtoTAI(entries_->leaps, utcText, tai);
}

int LeapSecondTable::taiToUtc(TaiSeconds tai, char *utcText) const {
  return qtk_td::TAItoUTC(entries_->leaps, tai, utcText);
}

int LeapSecondTable::utcToTai(const char *utcText, TaiSeconds *tai, Cursor *cursor) const {
  if (cursor == nullptr) {
    return utcToTai(utcText, tai);
  }
  const Entries::WithCursor with = {entries_.get(), cursor};
  const qtk_td::LeapLookup leaps = {&Entries::lookupWithCursor, &with};
  return qtk_td::UTCtoTAI(leaps, utcText, tai);
}

int LeapSecondTable::taiToUtc(TaiSeconds tai, char *utcText, Cursor *cursor) const {
  if (cursor == nullptr) {
    return taiToUtc(tai, utcText);
  }
  const Entries::WithCursor with = {entries_.get(), cursor};
  const qtk_td::LeapLookup leaps = {&Entries::lookupWithCursor, &with};
  return qtk_td::TAItoUTC(leaps, tai, utcText);
}

int LeapSecondTable::taiToUtcJd(TaiSeconds tai, JulianDatePair utcJd) const {
  return qtk_td::TAItoUTCjd(entries_->leaps, tai, utcJd);
}

int LeapSecondTable::utcJdToTaiJd(const JulianDatePair utcJd, int onLeapSecond,
                                  JulianDatePair taiJd) const {
  return qtk_td::UTCjdtoTAIjd(entries_->leaps, utcJd, onLeapSecond, taiJd);
}

int LeapSecondTable::taiJdToUtcJd(const JulianDatePair taiJd, JulianDatePair utcJd) const {
  return qtk_td::TAIjdtoUTCjd(entries_->leaps, taiJd, utcJd);
}

}  // namespace kova
