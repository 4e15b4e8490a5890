// prediction_tables.h: the readers of the prediction tables (long.dat, pred_fit.dat) and the
// orbits predicted from them. One implementation, used by getLonMaxLatA (which prints a
// reader's message and ends the process) and by kova::Search (which reads the tables once
// and returns the messages with its answers).
#ifndef KOVA_PREDICTION_TABLES_H
#define KOVA_PREDICTION_TABLES_H

#include <cstdint>
#include <string>
#include <vector>

// The linear fit of pred_fit.dat.
struct PredictionFit {
  int n0;                  // reference orbit
  double secondsPerOrbit;  // A
  double timeOfN0;         // B, TaiSeconds
  double degreesPerOrbit;  // C
  double longitudeOfN0;    // D, degrees
};

// The prediction table of long.dat, three parallel arrays in file order.
struct PredictionTable {
  std::vector<std::int32_t> orbit;
  std::vector<std::int32_t> time;  // whole seconds relative to the reference instant
  std::vector<double> longitude;   // degrees
};

// What a reader found: ok, or the message the programs print for the failure (module
// getLonMaxLatA, the file named by its base name).
struct FitRead {
  bool ok;
  PredictionFit fit;
  std::string error;
};
struct TableRead {
  bool ok;
  PredictionTable table;
  std::string error;
};

FitRead readPredictionFit(const std::string &path);
TableRead readPredictionTable(const std::string &path);

// Longitude (degrees, -180 .. 180, single precision) and time (TaiSeconds) of every orbit
// first .. last from the table and the fit.
void predictOrbits(const PredictionFit &fit, const PredictionTable &table, int firstOrbit,
                   int lastOrbit, float *longitudes, double *times);

#endif  // KOVA_PREDICTION_TABLES_H
