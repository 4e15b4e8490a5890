// appendFigureFields: the revisit figures appended to a row or an object, in one spelling.
//
// Given:    figures   one point's figures
//           spelling  kCsv: comma-separated fields; kJson: JSON members ("\"passes\": 3, ..."),
//                     without braces; kGeojson: the JSON members with every real written as
//                     geojsonReal writes it (never without its decimal point)
// Returned: *out      passes, ascending, descending, day_passes, first_utc, last_utc,
//                     max_gap_h, mean_gap_h, median_gap_h, sunlit_passes, days_with_pass,
//                     response_mean_h, response_max_h, in that order, appended without a
//                     line end. With no pass first_utc and last_utc are empty (csv) or null
//                     (json); with fewer than two passes so are the three gaps.
// Notes:    1. The one walk over the figures: the csv columns and the json members cannot
//              drift apart. Hours are in their shortest exact form (std::to_chars through
//              number_text.h, into the caller's buffer).
//           2. The csv writes the crossing texts as they stand: an ISO time holds no comma
//              or quote, so it needs no quoting.
// Calls:    appendJsonQuoted, geojsonReal, shortestReal.
#include "formats.h"
#include "number_text.h"
#include "plan.h"

namespace kova {

namespace {

// One field after another: the separator, the member's name in JSON, then the value.
class FigureFields {
 public:
  FigureFields(std::string *out, FiguresSpelling spelling) : out_(out), spelling_(spelling) {}

  void integer(const char *name, long long value) {
    begin(name);
    numtext::appendInteger(out_, value);
  }
  // A crossing's text; json writes null when there is none (present false).
  void text(const char *name, const std::string &value, bool present) {
    begin(name);
    if (spelling_ == FiguresSpelling::kCsv) {
      out_->append(value);
    } else if (present) {
      appendJsonQuoted(out_, value);
    } else {
      out_->append("null");
    }
  }
  // Hours; an absent value is an empty field (csv) or null (json).
  void real(const char *name, double value, bool present) {
    begin(name);
    if (!present) {
      if (spelling_ != FiguresSpelling::kCsv) out_->append("null");
    } else if (spelling_ == FiguresSpelling::kGeojson) {
      out_->append(geojsonReal(shortestReal(value)));
    } else {
      numtext::appendShortest(out_, value);
    }
  }

 private:
  void begin(const char *name) {
    const bool csv = spelling_ == FiguresSpelling::kCsv;
    if (!first_) out_->append(csv ? "," : ", ");
    first_ = false;
    if (csv) return;
    out_->push_back('"');
    out_->append(name);
    out_->append("\": ");
  }

  std::string *out_;
  FiguresSpelling spelling_;
  bool first_ = true;
};

}  // namespace

void appendFigureFields(std::string *out, const RevisitFigures &figures, FiguresSpelling spelling) {
  const bool any = figures.passes > 0;
  FigureFields fields(out, spelling);
  fields.integer("passes", figures.passes);
  fields.integer("ascending", figures.ascending);
  fields.integer("descending", figures.descending);
  fields.integer("day_passes", figures.dayPasses);
  fields.text("first_utc", figures.firstUtc, any);
  fields.text("last_utc", figures.lastUtc, any);
  fields.real("max_gap_h", figures.maxGapH, figures.hasGaps);
  fields.real("mean_gap_h", figures.meanGapH, figures.hasGaps);
  fields.real("median_gap_h", figures.medianGapH, figures.hasGaps);
  fields.integer("sunlit_passes", figures.sunlitPasses);
  fields.integer("days_with_pass", figures.daysWithPass);
  fields.real("response_mean_h", figures.responseMeanH, true);
  fields.real("response_max_h", figures.responseMaxH, true);
}

}  // namespace kova
