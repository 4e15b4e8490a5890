// predictOrbits: maximum-latitude longitude and orbit time of every orbit of a range, from the
// prediction table and its fit.
//
// Given:    fit, table             as readPredictionFit and readPredictionTable read them
//           firstOrbit, lastOrbit  the range first..last, both included (first <= last)
// Returned: longitudes[k]          orbit firstOrbit + k: longitude in degrees, normalised
//                                  into -180..180 (both ends possible), single precision
//           times[k]               the orbit's time, TaiSeconds (the table's time relative to
//                                  the reference instant 155681681.1, plus that instant)
// Notes:    The last table orbit is the orbit of the last row, whether or not the file ends
//           with a line break. An orbit above it is extrapolated from the fit; an orbit at or
//           below it takes the first row in file order that lists it, found through an index
//           built once over the range (linear in rows plus orbits), and an orbit that no row
//           lists is extrapolated from the fit like one beyond the table. A table with no row
//           at all leaves every orbit to the fit.
//           Longitudes: the fmod remainder by 360 keeps the sign, so -540 gives -180 and
//           540 gives 180; only values beyond the ends are folded once more.
// Calls:    fmod.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mission.h"
#include "prediction_tables.h"

void predictOrbits(const PredictionFit &fit, const PredictionTable &table, int firstOrbit,
                   int lastOrbit, float *longitudes, double *times) {
  constexpr double kReferenceTai = kova::mission::kReferenceTai;

  const std::size_t rows = table.orbit.size();
  const bool haveTable = rows > 0;
  const std::int64_t lastTableOrbit = haveTable ? std::int64_t{table.orbit.back()} : 0;

  // Index of the first row (in file order) for each orbit first..min(last, last table
  // orbit); orbits above the last table orbit never use the table.
  const std::int64_t first = firstOrbit;
  const std::int64_t last = lastOrbit;
  const std::int64_t lastIndexed =
      haveTable ? (lastTableOrbit < last ? lastTableOrbit : last) : first - 1;
  constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  std::vector<std::size_t> rowOfOrbit;
  if (lastIndexed >= first) {
    rowOfOrbit.assign(static_cast<std::size_t>(lastIndexed - first + 1), kNoRow);
    for (std::size_t r = 0; r < rows; ++r) {
      const std::int64_t slot = std::int64_t{table.orbit[r]} - first;
      if (slot < 0 || slot > lastIndexed - first) continue;
      std::size_t &row = rowOfOrbit[static_cast<std::size_t>(slot)];
      if (row == kNoRow) row = r;
    }
  }

  for (std::int64_t i = first; i <= last; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - first);
    std::size_t row = kNoRow;
    if (i <= lastIndexed) row = rowOfOrbit[k];

    double relativeTime;
    double longitude;
    if (row != kNoRow) {
      relativeTime = static_cast<double>(table.time[row]);
      longitude = table.longitude[row];
    } else {
      // Beyond the table, or an orbit the table lacks: the linear fit.
      const double d = static_cast<double>(i - std::int64_t{fit.n0});
      const double timeStep = d * fit.secondsPerOrbit;
      const double fitTime = fit.timeOfN0 + timeStep;
      relativeTime = fitTime - kReferenceTai;
      const double longitudeStep = d * fit.degreesPerOrbit;
      longitude = fit.longitudeOfN0 + longitudeStep;
    }
    times[k] = relativeTime + kReferenceTai;

    double lon = std::fmod(longitude, 360.0);
    if (lon < -180.0) lon += 360.0;
    if (lon > 180.0) lon -= 360.0;
    longitudes[k] = static_cast<float>(lon);
  }
}
