// kova::PointSearcher: many point searches on one Search, each giving exactly find()'s
// Result, without recomputing what the points share or testing every orbit.
//
// Given:    PointSearcher(search)  the Search the queries run on
//           find(query)            any query
//           findCrossings(query, crossings)   any query
// Returned: find: Search::find(query), member for member (messages, statuses, radius, orbit
//           range, passes with their texts); findCrossings: the same Result without the
//           passes, and their orbit, segment and crossing instant in *crossings.
// Notes:    A point query on a Search whose parameter file was read (no warnings to repeat)
//           runs the steps of Search::find in its order with three differences, none of which
//           changes a value:
//           - the step table: for each latitude and number of steps the searcher has met, the
//             offsets r1, r2 of every step (BNDswathOffsets, the latitude-only half of the
//             bounds) are kept, and each query's rows come from them and its longitude
//             (BNDlimitsFromOffsets, storeStepRow): the limits of BNDspatialBound to the bit;
//           - the orbits: the Search's orbit index (orbitIndexOf) holds L and T of every orbit
//             as predictOrbits gives them, whatever the range;
//           - the covered orbits: over a range of more than an eighth of the index, the
//             orbits covered at the widest step and their narrowest steps come from the
//             orbits sorted by L (narrowestSteps, coverAtStep, the walk's own comparisons);
//             a shorter range is walked orbit by orbit (examineOrbit), which is then cheaper.
//           Each covered orbit then gets classifyPass, passInstants and the texts through the
//           Search's table, in orbit order, as in find().
//           Every other query is find()'s own: the band search, an orbit range, values that
//           fail their checks, dates that do not convert, a parameter file that could not be
//           read, a point beyond the swath's reach (a bounds error), prediction tables that
//           could not be read, or an instant that does not convert; the Result's messages are
//           then find()'s exactly.
//           findCrossings skips the conversion of the passes' instants (so an instant that
//           could not be converted is not noticed there).
//           The query's stop token is asked as the orbit loop asks it (every kStopCheckOrbits
//           orbits of the range); a stopped query ends with Failure::kStopped.
//           The kept offsets are dropped when they reach 65536 latitude-radius pairs.
// Calls:    Search::find, searchValuesText, planSearchDates, searchStepCount,
//           BNDswathOffsets, BNDlimitsFromOffsets, storeStepRow, clampOrbitRange,
//           orbitIndexOf, narrowestSteps, coverAtStep, passCrossing (inlined,
//           search_inline.h), examineOrbit, classifyPass, passInstants,
//           LeapSecondTable::taiToUtc, passFromDraft.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "mission.h"
#include "pass_search.h"
#include "search_impl.h"
#include "search_inline.h"

namespace kova {

namespace {

constexpr std::size_t kMaxKeptTables = 65536;

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// The offsets of every step of one latitude and step count, or none (a step beyond reach).
struct StepOffsets {
  bool reached = false;
  float r1[kMaxSearchSteps + 1];
  float r2[kMaxSearchSteps + 1];
};

std::uint64_t keyOf(float latitude, int steps) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &latitude, sizeof bits);
  return (static_cast<std::uint64_t>(bits) << 8) | static_cast<std::uint64_t>(steps);
}

// The crossings of the covered orbits (narrowestSteps' scratch.covered and scratch.ascending)
// among index entries begin .. end - 1, in orbit order, appended to *out: classifyPass's
// segment (hit value 1 at the narrowest covering step ascending, 2 and 3 descending) and
// passCrossing's instant. The orbits are taken a block at a time: their L and T gathered,
// then every crossing of the block computed in one loop (passCrossing inlined,
// search_inline.h: the same operations in the same order), which the compiler vectorises.
void appendCrossings(const OrbitIndex &index, std::size_t begin, std::size_t end, float longitude,
                     const CoverScratch &scratch, std::vector<Crossing> *out) {
  constexpr std::size_t kBlock = 256;
  std::uint32_t orbit[kBlock];
  float lonMaxLat[kBlock];
  double orbitTime[kBlock];
  double instant[kBlock];
  Crossing block[kBlock];  // written here, then appended at once (no zero-filling of *out)
  std::size_t n = 0;
  const std::uint8_t *ascending = scratch.ascending.data();
  const auto flush = [&]() {
    for (std::size_t i = 0; i < n; ++i) {
      instant[i] = detail::crossingAt(longitude, lonMaxLat[i], orbitTime[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      block[i].orbit = index.first + static_cast<std::int32_t>(orbit[i]);
      block[i].segment = ascending[orbit[i]] != 0 ? Segment::kAscending : Segment::kDescending;
      block[i].crossingTai = instant[i];
    }
    out->insert(out->end(), block, block + n);
    n = 0;
  };
  const std::uint64_t *covered = scratch.covered.data();
  const float *longitudes = index.longitudes.data();
  const double *times = index.times.data();
  for (std::size_t word = begin / 64; word <= (end - 1) / 64; ++word) {
    std::uint64_t bits = covered[word];
    // Only the bits of begin .. end - 1.
    if (word == begin / 64) bits &= ~std::uint64_t{0} << (begin % 64);
    if (word == (end - 1) / 64 && end % 64 != 0) bits &= ~(~std::uint64_t{0} << (end % 64));
    while (bits != 0) {
      const std::size_t j = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      orbit[n] = static_cast<std::uint32_t>(j);
      lonMaxLat[n] = longitudes[j];
      orbitTime[n] = times[j];
      if (++n == kBlock) flush();
    }
  }
  flush();
}

}  // namespace

struct PointSearcher::State {
  std::unordered_map<std::uint64_t, StepOffsets> offsets;
  CoverScratch scratch;
};

PointSearcher::PointSearcher(std::shared_ptr<const Search> search)
    : search_(std::move(search)), state_(std::make_unique<State>()) {}

PointSearcher::~PointSearcher() = default;

Result PointSearcher::find(const Query &query) { return run(query, nullptr); }

Result PointSearcher::findCrossings(const Query &query, std::vector<Crossing> *crossings) {
  crossings->clear();
  return run(query, crossings);
}

Result PointSearcher::run(const Query &query, std::vector<Crossing> *crossings) {
  const Search::Impl &data = *search_->impl_;
  // find()'s own answer, reduced to crossings when asked.
  const auto ordinary = [&]() {
    Result result = search_->find(query);
    if (crossings != nullptr) {
      if (result.ok) {
        for (const Pass &p : result.passes) {
          crossings->push_back({p.orbit, p.segment, p.crossingTai});
        }
      }
      result.passes.clear();
    }
    return result;
  };
  if (query.kind != SearchKind::kPoint || query.byOrbit || data.params.status != BND_OK ||
      !data.fit.ok || !data.table.ok || std::isnan(query.latitude) || std::isnan(query.longitude)) {
    return ordinary();
  }

  // The values and the dates, as find() takes them.
  const int years[2] = {query.start.year, query.stop.year};
  const int months[2] = {query.start.month, query.stop.month};
  const int days[2] = {query.start.day, query.stop.day};
  if (!searchValuesText(years, months, days, query.latitude, query.longitude, query.radius)
           .empty()) {
    return ordinary();
  }
  const LeapSecondTable &leap = *data.leapSeconds;
  DatePlan plan = planSearchDates(years, months, days, [&](const char *text, TaiSeconds *tai) {
    return leap.utcToTai(text, tai);
  });
  if (!plan.ok) return ordinary();
  Result result;
  result.orbitStatus = plan.orbitStatus < 0 ? 0 : plan.orbitStatus;
  if (!plan.notice.empty()) result.messages.push_back({Severity::kNotice, plan.notice});

  // The step table, from the offsets of this latitude and step count.
  float radius = query.radius;
  StepTable table;
  table.n = searchStepCount(&radius);
  const std::uint64_t key = keyOf(query.latitude, table.n);
  auto kept = state_->offsets.find(key);
  if (kept == state_->offsets.end()) {
    if (state_->offsets.size() >= kMaxKeptTables) state_->offsets.clear();
    StepOffsets offsets;
    offsets.reached = true;
    for (int k = 1; k <= table.n && offsets.reached; ++k) {
      const float width = static_cast<float>(2.0 * mission::kStepKm * k);
      offsets.reached = BNDswathOffsets(data.params.params, width, query.latitude, query.latitude,
                                        &offsets.r1[k], &offsets.r2[k]) == BND_OK;
    }
    kept = state_->offsets.emplace(key, offsets).first;
  }
  const StepOffsets &offsets = kept->second;
  if (!offsets.reached) return ordinary();  // the bounds' error, in find()'s words
  for (int k = 1; k <= table.n; ++k) {
    StepBounds b;
    BNDlimitsFromOffsets(offsets.r1[k], offsets.r2[k], query.longitude, query.longitude,
                         &b.ascLower, &b.ascUpper, &b.descLower, &b.descUpper, &b.ascWrap,
                         &b.descWrap);
    storeStepRow(&table.rows[k], b, k);
  }
  result.radiusUsed = radius;

  // The orbits of the range.
  int firstOrbit = plan.firstOrbit;
  int lastOrbit = plan.lastOrbit;
  clampOrbitRange(&firstOrbit, &lastOrbit);
  const OrbitIndex &index = orbitIndexOf(data);
  if (firstOrbit < index.first || lastOrbit > index.last) return ordinary();
  result.firstOrbit = firstOrbit;
  result.lastOrbit = lastOrbit;

  // Each covered orbit, in orbit order; the stop token asked as the orbit loop asks it.
  const PassWords &words = kPointSearchWords;
  bool failed = false;
  const bool checked = query.stopToken.active();
  bool halted = false;
  const auto stopNow = [&](std::size_t j) {
    if (checked && j % kStopCheckOrbits == 0 && query.stopToken.stopRequested()) halted = true;
    return halted;
  };
  const auto take = [&](int orbit, std::size_t j, const PassDraft &draft) {
    const float lonMaxLat = index.longitudes[j];
    if (crossings != nullptr) {
      const Segment segment =
          draft.label.segment == words.ascending ? Segment::kAscending : Segment::kDescending;
      crossings->push_back({orbit, segment, draft.crossing});
      return;
    }
    char utc[64] = {};
    char local[64] = {};
    if (!converted(leap.taiToUtc(draft.utInstant, utc)) ||
        !converted(leap.taiToUtc(draft.localInstant, local))) {
      failed = true;  // find() words the failure
      return;
    }
    result.passes.push_back(
        passFromDraft(orbit, lonMaxLat, index.times[j], draft, words, utc, local));
  };
  const std::size_t begin = static_cast<std::size_t>(firstOrbit - index.first);
  const std::size_t end = static_cast<std::size_t>(lastOrbit - index.first) + 1;
  if ((end - begin) * 8 < index.longitudes.size()) {
    for (std::size_t j = begin; j < end && !failed; ++j) {
      if (stopNow(j - begin)) break;
      PassDraft draft;
      if (examineOrbit(table, index.longitudes[j], index.times[j], query.latitude, query.longitude,
                       words, &draft)) {
        take(index.first + static_cast<int>(j), j, draft);
      }
    }
  } else {
    CoverScratch &scratch = state_->scratch;
    const std::int64_t covered =
        narrowestSteps(index.byLongitude, table, index.longitudes.size(), &scratch);
    if (crossings != nullptr) {
      // The crossings of the covered orbits come in one vectorised sweep, so the token is
      // asked once, before it.
      if (stopNow(0)) {
        result.ok = false;
        result.failure = Failure::kStopped;
        return result;
      }
      crossings->reserve(static_cast<std::size_t>(covered));
      appendCrossings(index, begin, end, query.longitude, scratch, crossings);
      result.ok = true;
      return result;
    }
    for (std::size_t word = begin / 64; word <= (end - 1) / 64 && !failed; ++word) {
      if (stopNow(word * 64 - begin / 64 * 64)) break;
      std::uint64_t bits = scratch.covered[word];
      while (bits != 0 && !failed) {
        const std::size_t j = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        bits &= bits - 1;
        if (j < begin || j >= end) continue;
        const float lonMaxLat = index.longitudes[j];
        PassDraft draft;
        draft.cover = coverAtStep(table, lonMaxLat, scratch.step[j]);
        passInstants(query.longitude, lonMaxLat, index.times[j], &draft.crossing, &draft.utInstant,
                     &draft.localInstant);
        draft.label = classifyPass(draft.cover, lonMaxLat, query.latitude, words);
        take(index.first + static_cast<int>(j), j, draft);
      }
    }
  }
  if (failed) return ordinary();
  if (halted) {
    result.ok = false;
    result.failure = Failure::kStopped;
    result.passes.clear();
    if (crossings != nullptr) crossings->clear();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace kova
