// fuzz_observations: the observations file reader (parseObservationsCsv), the instant
// reader (parseIsoInstant) and the matchup window on arbitrary file contents.
//
// The input is the whole file. It is read twice, with a search radius of 300 km given and
// without one, against the shipped leap-second table. Properties:
//   - parseObservationsCsv returns true or false and never leaves its output half written:
//     on false the records are untouched and the message is one line beginning "line N"
//     (N at least 1) or saying that the file is empty or has no record;
//   - on true every record is within the ranges (latitude -90 .. 90, longitude -360 .. 360,
//     radius 0 .. 800, none NaN), its name not empty, its time text read again by
//     parseIsoInstant giving the same instant, its line at least 2 and not before the
//     previous record's;
//   - without a radius the reader succeeds only where it succeeded with one, with the same
//     records;
//   - for each record, passes placed 45 and 90 s either side of its instant and at it match
//     a window of one minute exactly for the three within it, with offsets -0.75, 0 and
//     0.75 minutes, and the search dates of that window are found (the start before the
//     stop) or refused only because they fall outside the years the table converts;
//   - the input's first line read as an instant: on success the instant's UTC text, as the
//     table writes it (microseconds), reads back to within two microseconds (and the
//     rounding of the double, for instants centuries away).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kova_area.h"

namespace {

const kova::LeapSecondTable &table() {
  static const std::shared_ptr<const kova::LeapSecondTable> leaps =
      kova::LeapSecondTable::load(std::string(KOVA_SOURCE_DIR) + "/data/leapsec.dat");
  if (leaps == nullptr || leaps->status() != TIME_OK) {
    kova_fuzz::fail(__FILE__, __LINE__, "the shipped leap-second table cannot be read");
  }
  return *leaps;
}

void checkRead(bool ok, const std::vector<kova::Observation> &records,
               const kova::AreaError &error) {
  if (!ok) {
    FUZZ_CHECK(records.size() == 1 && records[0].name == "untouched");
    FUZZ_CHECK(!error.text.empty() && error.text.find('\n') == std::string::npos);
    const bool named = error.text.rfind("line ", 0) == 0 && error.text.size() > 5 &&
                       error.text[5] >= '1' && error.text[5] <= '9';
    FUZZ_CHECK(named || error.text.rfind("the file is empty", 0) == 0 ||
               error.text.rfind("no records", 0) == 0);
    return;
  }
  FUZZ_CHECK(!records.empty());
  int line = 2;
  for (const kova::Observation &o : records) {
    FUZZ_CHECK(o.latitude >= -90.0f && o.latitude <= 90.0f);
    FUZZ_CHECK(o.longitude >= -360.0f && o.longitude <= 360.0f);
    FUZZ_CHECK(o.radius >= 0.0f && o.radius <= 800.0f);
    FUZZ_CHECK(!o.name.empty() && o.name.find('\0') == std::string::npos);
    FUZZ_CHECK(std::isfinite(o.tai));
    double again = 0.0;
    std::string why;
    FUZZ_CHECK(kova::parseIsoInstant(table(), o.timeText, &again, &why));
    FUZZ_CHECK(again == o.tai);
    FUZZ_CHECK(o.line >= line);
    line = o.line;
  }
}

void checkWindow(double tai) {
  std::vector<kova::Crossing> passes;
  for (int k = -2; k <= 2; ++k) {
    passes.push_back({100 + k, kova::Segment::kAscending, tai + 45.0 * k});
  }
  std::vector<kova::Matchup> matchups;
  kova::AreaError error;
  FUZZ_CHECK(kova::matchObservation(tai, passes, 1.0, &matchups, &error));
  FUZZ_CHECK(matchups.size() == 3);
  for (std::size_t i = 0; i < matchups.size(); ++i) {
    FUZZ_CHECK(matchups[i].pass == i + 1);
    FUZZ_CHECK(std::fabs(matchups[i].offsetMin - 0.75 * (static_cast<double>(i) - 1.0)) < 1e-6);
  }
  kova::Date start{0, 0, 0};
  kova::Date stop{0, 0, 0};
  if (kova::matchupSearchDates(table(), tai, 1.0, &start, &stop, &error)) {
    const long a = start.year * 10000L + start.month * 100L + start.day;
    const long b = stop.year * 10000L + stop.month * 100L + stop.day;
    FUZZ_CHECK(a < b);
  } else {
    FUZZ_CHECK(error.code == kova::AreaErrorCode::kBadTime);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  std::vector<kova::Observation> with(1);
  with[0].name = "untouched";
  kova::AreaError error;
  const bool ok = kova::parseObservationsCsv(bytes, table(), true, 300.0f, &with, &error);
  checkRead(ok, with, error);
  if (ok) {
    for (const kova::Observation &o : with) checkWindow(o.tai);
  }

  std::vector<kova::Observation> without(1);
  without[0].name = "untouched";
  kova::AreaError error2;
  const bool ok2 = kova::parseObservationsCsv(bytes, table(), false, 0.0f, &without, &error2);
  checkRead(ok2, without, error2);
  if (ok2) {
    FUZZ_CHECK(ok && without.size() == with.size());
    for (std::size_t i = 0; i < without.size(); ++i) {
      FUZZ_CHECK(without[i].name == with[i].name && without[i].radius == with[i].radius &&
                 without[i].tai == with[i].tai);
    }
  }

  const std::string first = bytes.substr(0, bytes.find('\n'));
  double tai = 0.0;
  std::string why;
  if (kova::parseIsoInstant(table(), first, &tai, &why)) {
    FUZZ_CHECK(std::isfinite(tai));
    char utc[64] = {0};
    const int status = table().taiToUtc(tai, utc);
    // (A text of year -001, the table's for an instant just before 0000, is no ISO instant.)
    if ((status == TIME_OK || status == TIME_PREDICTED_LEAPS) && utc[0] >= '0' && utc[0] <= '9') {
      double back = 0.0;
      FUZZ_CHECK(kova::parseIsoInstant(table(), utc, &back, &why));
      // Microseconds of the text, and the rounding of a double of that size (centuries from
      // 1993, TaiSeconds lose microseconds).
      FUZZ_CHECK(std::fabs(back - tai) <= 2e-6 + std::fabs(tai) * 4e-16);
    }
  } else {
    FUZZ_CHECK(!why.empty() && why.find('\n') == std::string::npos);
  }
  return 0;
}
