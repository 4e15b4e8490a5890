// The leap-second lookup keeps the table it parsed while the file stays unchanged: every
// kind of change to a file that had settled (old enough for the lookup to trust its
// timestamps) must still take effect at the next lookup.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::leapHeader;
using kova_test::leapLine;
using kova_test::LeapSecDir;

// The lookup trusts an unchanged stat only for a file whose timestamps were a few seconds
// old when it was parsed; this wait lies safely beyond that.
constexpr std::chrono::milliseconds kSettle{4500};

constexpr double kJd = 2452000.5;  // a date in 2001, after every entry below

std::string oneEntry(double delta) {
  return leapHeader() + leapLine(2451179.5, delta, 41317.0, 0.0, "OBSERVED");
}

struct LookupResult {
  int status;
  double delta;
  char word[10];
};

LookupResult lookupNow() {
  LookupResult r{};
  double last = 0.0;
  double next = 0.0;
  const JulianDatePair date = {kJd, 0.0};
  r.status = QTK_TD_LeapSec(date, &r.delta, &last, &next, r.word);
  return r;
}

void setNdcfiles(const std::string &dir) { setenv("NDCFILES", dir.c_str(), 1); }

// Waits until every file and symlink given has been left alone for kSettle.
void waitUntilSettled(const std::vector<std::string> &paths) {
  for (;;) {
    auto newest = std::chrono::system_clock::time_point::min();
    for (const std::string &p : paths) {
      struct stat s;
      ASSERT_EQ(lstat(p.c_str(), &s), 0) << p;
      for (const struct timespec &t : {s.st_mtim, s.st_ctim}) {
        const auto when = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
        if (when > newest) newest = when;
      }
    }
    const auto now = std::chrono::system_clock::now();
    if (now - newest >= kSettle) return;
    std::this_thread::sleep_for(kSettle - (now - newest));
  }
}

TEST(LeapSecCache, EveryChangeToASettledFileTakesEffectAtTheNextLookup) {
  kova_test::ScopedNdcfiles restore;
  struct Row {
    const char *what;
    // Changes the table that NDCFILES names (row directory `a`; `b` holds a settled table
    // of 35 s; `link` is a symlink to `a`, used as NDCFILES by the symlink row).
    std::function<void(const LeapSecDir &a, const LeapSecDir &b, const std::string &link)> change;
    bool throughLink;
    int status;
    double delta;
    const char *word;
  };
  const Row rows[] = {
      {"rewritten in place, same size",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         a.write(oneEntry(33.0));
       },
       false, TIME_OK, 33.0, "OBSERVED"},
      {"rewritten in place, same size, modification time put back (as cp -p does)",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         struct stat before;
         ASSERT_EQ(stat(a.filePath().c_str(), &before), 0);
         a.write(oneEntry(33.0));
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, a.filePath().c_str(), times, 0), 0);
       },
       false, TIME_OK, 33.0, "OBSERVED"},
      {"replaced by a new file renamed over it",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         const std::string fresh = a.path() + "/leapsec.new";
         std::FILE *f = std::fopen(fresh.c_str(), "w");
         ASSERT_NE(f, nullptr);
         std::fputs(oneEntry(34.0).c_str(), f);
         std::fclose(f);
         ASSERT_EQ(std::rename(fresh.c_str(), a.filePath().c_str()), 0);
       },
       false, TIME_OK, 34.0, "OBSERVED"},
      {"an entry appended",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         a.write(oneEntry(32.0) + leapLine(2451900.5, 34.0, 41317.0, 0.0, "PREDICTED"));
       },
       false, TIME_OK, 34.0, "PREDICTED"},
      {"removed",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         ASSERT_EQ(std::remove(a.filePath().c_str()), 0);
       },
       false, LEAPSEC_NO_FILE, 0.0, ""},
      {"cut short in its entry",
       [](const LeapSecDir &a, const LeapSecDir &, const std::string &) {
         a.write(leapHeader() + " 1999 JAN  1 =JD 2451179.5  TAI-UTC=  32.0\n");
       },
       false, LEAPSEC_NO_FILE, 0.0, ""},
      {"NDCFILES switched to another directory",
       [](const LeapSecDir &, const LeapSecDir &b, const std::string &) { setNdcfiles(b.path()); },
       false, TIME_OK, 35.0, "OBSERVED"},
      {"NDCFILES switched to another directory and back",
       [](const LeapSecDir &a, const LeapSecDir &b, const std::string &) {
         setNdcfiles(b.path());
         ASSERT_EQ(lookupNow().delta, 35.0);
         setNdcfiles(a.path());
       },
       false, TIME_OK, 32.0, "OBSERVED"},
      {"the symlink NDCFILES names pointed at another directory",
       [](const LeapSecDir &, const LeapSecDir &b, const std::string &link) {
         const std::string fresh = link + ".new";
         ASSERT_EQ(symlink(b.path().c_str(), fresh.c_str()), 0);
         ASSERT_EQ(std::rename(fresh.c_str(), link.c_str()), 0);
       },
       true, TIME_OK, 35.0, "OBSERVED"},
  };

  // Every row gets tables of its own, all written first and settled by one wait.
  struct Setup {
    std::unique_ptr<LeapSecDir> a;
    std::unique_ptr<LeapSecDir> b;
    std::string link;
  };
  std::vector<Setup> setups;
  std::vector<std::string> settling;
  for (const Row &row : rows) {
    Setup s{std::make_unique<LeapSecDir>(), std::make_unique<LeapSecDir>(), ""};
    s.a->write(oneEntry(32.0));
    s.b->write(oneEntry(35.0));
    s.link = s.a->path() + "-link";
    ASSERT_EQ(symlink(s.a->path().c_str(), s.link.c_str()), 0) << row.what;
    settling.push_back(s.a->filePath());
    settling.push_back(s.b->filePath());
    settling.push_back(s.link);
    setups.push_back(std::move(s));
  }
  waitUntilSettled(settling);

  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row &row = rows[i];
    const Setup &s = setups[i];
    setNdcfiles(row.throughLink ? s.link : s.a->path());
    // Parsed once, then answered from the table kept: both as the file says.
    for (int pass = 0; pass < 2; ++pass) {
      const LookupResult before = lookupNow();
      ASSERT_EQ(before.status, TIME_OK) << row.what;
      ASSERT_EQ(before.delta, 32.0) << row.what;
    }
    row.change(*s.a, *s.b, s.link);
    const LookupResult after = lookupNow();
    EXPECT_EQ(after.status, row.status) << row.what;
    if (row.status == TIME_OK) {
      EXPECT_EQ(after.delta, row.delta) << row.what;
      EXPECT_STREQ(after.word, row.word) << row.what;
    }
  }
  for (const Setup &s : setups) {
    std::remove(s.link.c_str());
  }
}

}  // namespace
