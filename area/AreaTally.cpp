// kova::AreaTally: the figures of an area from its cells' crossings, one cell at a time.
//
// Given:    AreaTally(cells, options)
//                              the area's cells (areaCells); their weights are copied;
//                              options.keepCells: keep each pass's cells (note 7)
//           add(position, crossings)
//                              the crossings (orbit, segment, instant) the point search at
//                              cells.cells[position]'s centre found, in any order
//           finish(windowStartTai)
//                              the start of the searched window, TaiSeconds
// Returned: add                true; false with kBadHits for a position outside the cells, a
//                              cell given twice or a crossing instant that is not finite
//                              (nothing is counted then); false with kTooManyPassCells
//                              when the cells kept would pass options.maxPassCells (the
//                              cell is not counted, and the tally is of no further use)
//           finish             *figures (written on success only): the passes, the curve,
//                              the fraction seen, time_to_full and the gaps (notes); false
//                              with kBadHits when a cell was never added or the window's
//                              start is not finite
// Notes:    1. A pass is one segment of one orbit. A cell sees it when the cell's crossings
//              hold that orbit and segment (twice counts once); the pass's area fraction is
//              the sum of the weights of the cells that see it over the sum of all the
//              area's cells' weights, and its first and last crossing are the earliest and
//              the latest instant of those cells' crossings of it. Passes are listed by
//              first crossing, then orbit, then segment.
//           2. A cell is first seen at its earliest crossing, by that crossing's pass (on a
//              tie, the lower orbit, ascending before descending). The curve has one row for
//              each pass that sees some cell first, at the last of those first sightings, in
//              time order; its fraction is that of the cells first seen at or before that
//              instant, so that each row is exact even where two passes' sightings
//              interleave, and the rows never decrease.
//           3. The fraction seen is that of the cells seen at all, the curve's last value;
//              a fraction whose cells are all the area's is exactly 1.
//           4. time_to_full (hasTimeToFull, timeToFullH) is the hours from the window's
//              start until every cell has been seen: the curve's last instant less the
//              start, when every cell is seen; none otherwise.
//           5. The gaps are those between the passes' first crossings (gapHours).
//           6. Memory is a few words per cell and per pass, whatever the crossings' number.
//           7. With keepCells, each pass also keeps the positions of the cells that see it
//              (4 bytes each), for its shape (cellsUnion): finish gives a copy of them in
//              AreaFigures::passCells, ascending, in the passes' order. Their sum over the
//              passes is bounded by maxPassCells, so that a fine cell over a large area
//              with many passes is refused as it reaches the limit instead of filling the
//              memory.
// Calls:    gapHours.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kova_area.h"

namespace kova {

namespace {

constexpr double kSecondsPerHour = 3600.0;

std::uint64_t passKey(std::int32_t orbit, Segment segment) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(orbit)) << 1) |
         (segment == Segment::kDescending ? 1u : 0u);
}

bool fail(AreaError *error, const std::string &text) {
  error->code = AreaErrorCode::kBadHits;
  error->text = text;
  return false;
}

}  // namespace

AreaTally::AreaTally(const AreaCells &cells, const AreaTallyOptions &options)
    : options_(options), totalKm2_(cells.totalKm2) {
  weights_.reserve(cells.cells.size());
  for (const AreaCell &cell : cells.cells) weights_.push_back(cell.weightKm2);
  firstSeen_.assign(weights_.size(), std::numeric_limits<double>::quiet_NaN());
  seenBy_.assign(weights_.size(), -1);
  added_.assign(weights_.size(), 0);
}

bool AreaTally::add(std::size_t position, const std::vector<Crossing> &crossings,
                    AreaError *error) {
  if (position >= weights_.size()) {
    return fail(error, "cell " + std::to_string(position) + " is not one of the area's " +
                           std::to_string(weights_.size()) + " cells");
  }
  if (added_[position] != 0) {
    return fail(error, "the crossings of cell " + std::to_string(position) + " were given twice");
  }
  for (const Crossing &c : crossings) {
    if (!std::isfinite(c.crossingTai)) {
      return fail(error, "cell " + std::to_string(position) + ": the crossing of orbit " +
                             std::to_string(c.orbit) + " is not a finite instant");
    }
  }
  scratch_.clear();
  for (const Crossing &c : crossings)
    scratch_.push_back({passKey(c.orbit, c.segment), c.crossingTai});
  std::sort(scratch_.begin(), scratch_.end());
  if (options_.keepCells) {
    std::int64_t passes = 0;
    for (std::size_t i = 0; i < scratch_.size(); ++i)
      passes += i == 0 || scratch_[i].first != scratch_[i - 1].first ? 1 : 0;
    if (kept_ + passes > options_.maxPassCells) {
      error->code = AreaErrorCode::kTooManyPassCells;
      error->text = "the passes' shapes would hold more than " +
                    std::to_string(options_.maxPassCells) + " cells (" +
                    std::to_string(kept_ + passes) + " after " + std::to_string(addedCount_ + 1) +
                    " of the area's " + std::to_string(weights_.size()) +
                    " cells, each counted once per pass that sees it): use a coarser --cell, or "
                    "--format csv or json, which keep no shapes";
      return false;
    }
    kept_ += passes;
  }
  const double weight = weights_[position];
  double first = std::numeric_limits<double>::quiet_NaN();
  std::int32_t firstPass = -1;
  for (std::size_t i = 0; i < scratch_.size();) {
    std::size_t j = i;
    while (j < scratch_.size() && scratch_[j].first == scratch_[i].first) ++j;
    const double earliest = scratch_[i].second;
    const double latest = scratch_[j - 1].second;
    const auto found = passIndex_.find(scratch_[i].first);
    std::int32_t index = 0;
    if (found == passIndex_.end()) {
      index = static_cast<std::int32_t>(passes_.size());
      passIndex_.emplace(scratch_[i].first, index);
      const std::uint64_t key = scratch_[i].first;
      passes_.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 1)),
                         (key & 1u) != 0 ? Segment::kDescending : Segment::kAscending,
                         earliest,
                         latest,
                         0,
                         0.0,
                         {}});
    } else {
      index = found->second;
    }
    PassTotals &pass = passes_[static_cast<std::size_t>(index)];
    pass.firstTai = std::min(pass.firstTai, earliest);
    pass.lastTai = std::max(pass.lastTai, latest);
    pass.cells += 1;
    pass.weightKm2 += weight;
    if (options_.keepCells) pass.seen.push_back(static_cast<std::uint32_t>(position));
    // Keys rise through the loop, so a tie keeps the lower orbit (ascending first).
    if (firstPass < 0 || earliest < first) {
      first = earliest;
      firstPass = index;
    }
    i = j;
  }
  firstSeen_[position] = first;
  seenBy_[position] = firstPass;
  added_[position] = 1;
  ++addedCount_;
  return true;
}

bool AreaTally::finish(double windowStartTai, AreaFigures *figures, AreaError *error) const {
  const std::size_t n = weights_.size();
  if (addedCount_ != n) {
    const std::size_t missing =
        static_cast<std::size_t>(std::find(added_.begin(), added_.end(), 0) - added_.begin());
    return fail(error, "no crossings were given for cell " + std::to_string(missing) + " (of " +
                           std::to_string(n) + ")");
  }
  if (!std::isfinite(windowStartTai)) return fail(error, "the window's start is not an instant");
  const auto fraction = [&](double weight, std::int64_t cells) {
    return static_cast<std::size_t>(cells) == n ? 1.0 : weight / totalKm2_;
  };
  const auto passOrder = [](const PassTotals &a, double ta, const PassTotals &b, double tb) {
    if (ta != tb) return ta < tb;
    if (a.orbit != b.orbit) return a.orbit < b.orbit;
    return a.segment < b.segment;
  };

  AreaFigures out;
  out.cells = static_cast<std::int64_t>(n);
  std::vector<std::size_t> order(passes_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return passOrder(passes_[a], passes_[a].firstTai, passes_[b], passes_[b].firstTai);
  });
  std::vector<double> firsts;
  for (std::size_t i : order) {
    const PassTotals &p = passes_[i];
    out.passes.push_back(
        {p.orbit, p.segment, p.firstTai, p.lastTai, p.cells, fraction(p.weightKm2, p.cells)});
    firsts.push_back(p.firstTai);
    if (options_.keepCells) {
      out.passCells.push_back(p.seen);
      std::sort(out.passCells.back().begin(), out.passCells.back().end());
    }
  }

  // Note 2: each pass's last first sighting, then the rows in time order.
  std::vector<double> rowTime(passes_.size(), -std::numeric_limits<double>::infinity());
  std::vector<std::int64_t> newCells(passes_.size(), 0);
  for (std::size_t c = 0; c < n; ++c) {
    if (seenBy_[c] < 0) continue;
    const std::size_t p = static_cast<std::size_t>(seenBy_[c]);
    rowTime[p] = std::max(rowTime[p], firstSeen_[c]);
    ++newCells[p];
  }
  std::vector<std::size_t> rows;
  for (std::size_t p = 0; p < passes_.size(); ++p) {
    if (newCells[p] > 0) rows.push_back(p);
  }
  std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    return passOrder(passes_[a], rowTime[a], passes_[b], rowTime[b]);
  });
  std::vector<double> times;
  for (std::size_t p : rows) times.push_back(rowTime[p]);
  std::vector<double> rowWeight(rows.size(), 0.0);
  std::vector<std::int64_t> rowCells(rows.size(), 0);
  for (std::size_t c = 0; c < n; ++c) {
    if (seenBy_[c] < 0) continue;
    const std::size_t r = static_cast<std::size_t>(
        std::lower_bound(times.begin(), times.end(), firstSeen_[c]) - times.begin());
    rowWeight[r] += weights_[c];
    ++rowCells[r];
  }
  double seenWeight = 0.0;
  std::int64_t seenCells = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    seenWeight += rowWeight[r];
    seenCells += rowCells[r];
    const PassTotals &p = passes_[rows[r]];
    out.curve.push_back(
        {times[r], p.orbit, p.segment, newCells[rows[r]], fraction(seenWeight, seenCells)});
  }
  out.cellsSeen = seenCells;
  out.fractionSeen = fraction(seenWeight, seenCells);
  if (seenCells == 0) out.fractionSeen = 0.0;
  out.hasTimeToFull = n > 0 && static_cast<std::size_t>(seenCells) == n;
  if (out.hasTimeToFull) out.timeToFullH = (times.back() - windowStartTai) / kSecondsPerHour;
  out.gaps = gapHours(std::move(firsts));
  *figures = std::move(out);
  return true;
}

}  // namespace kova
