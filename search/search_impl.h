// search_impl.h: what a kova::Search holds (its Impl), for the library's own routines.
//
// Everything is read in Search::open and immutable afterwards, but for the orbit index of the
// point searchers (PointSearcher), which is built once, on first use, under a once flag, and
// immutable from then on.
#ifndef KOVA_SEARCH_IMPL_H
#define KOVA_SEARCH_IMPL_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "covering_index.h"
#include "kova_search.h"
#include "pass_search.h"
#include "prediction_tables.h"
#include "swath_model.h"

namespace kova {

// Every orbit any point search can reach (the mission's orbits and the 16 orbits an empty
// range is extended by), with L and T as predictOrbits gives them, and the same orbits
// sorted by L.
struct OrbitIndex {
  int first = 0;  // the orbit of entry 0
  int last = 0;
  std::vector<float> longitudes;  // L of orbit first + j, degrees
  std::vector<double> times;      // T of orbit first + j, TaiSeconds
  LongitudeIndex byLongitude;
};

struct Search::Impl {
  DataPaths paths;
  FitRead fit;
  TableRead table;
  SwathParamsRead params;
  std::string leapPath;  // the leap-second table's file
  std::shared_ptr<const LeapSecondTable> leapSeconds;
  Model model;
  std::vector<Message> problems;
  int lastTableOrbit = 0;
  mutable std::once_flag indexOnce;
  mutable std::unique_ptr<const OrbitIndex> index;
  mutable std::once_flag reachOnce;  // the narrowest step's reach, found on first need
  mutable double reachDeg = 0.0;
};

// How far from the equator the narrowest step's swath reaches (swathReach of the parameters
// read), degrees; computed on the first call (any thread), then kept.
double narrowestReach(const Search::Impl &data);

// The Pass of a covered orbit from the search's draft and its instants' form A texts.
Pass passFromDraft(int orbit, float lonMaxLat, double orbitTime, const PassDraft &draft,
                   const PassWords &words, const char *utc, const char *local);

// The Search's orbit index, built on the first call (any thread), then shared. Only for a
// Search whose tables were both read.
const OrbitIndex &orbitIndexOf(const Search::Impl &data);

}  // namespace kova

#endif  // KOVA_SEARCH_IMPL_H
