// readPredictionFit: the linear fit of pred_fit.dat.
//
// Given:    path        the file to read (the programs: ./pred_fit.dat; the library: the
//                       data directory's pred_fit.dat)
// Returned: ok true and the fit: N0 (integer), then the reals A (seconds per orbit), B (time
//           of orbit N0, TaiSeconds), C (degrees of longitude per orbit), D (longitude of
//           orbit N0), in free format, anything after the fifth number ignored; or ok false
//           and the message: "when opening file, pred_fit.dat" for a file that cannot be
//           opened, "when reading file, pred_fit.dat" when any of the five is not read.
// Calls:    fopen, fscanf, formatText.
#include <cstdio>

#include "pass_search.h"
#include "prediction_tables.h"

namespace {
constexpr char kModule[] = "getLonMaxLatA";  // the module the programs' messages name
}  // namespace

FitRead readPredictionFit(const std::string &path) {
  FitRead result{false, {0, 0.0, 0.0, 0.0, 0.0}, ""};
  std::FILE *file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    result.error = formatText("\n\nERROR in file %s, line %d, when opening file, pred_fit.dat\n\n",
                              kModule, __LINE__);
    return result;
  }
  PredictionFit &fit = result.fit;
  const int readN0 = std::fscanf(file, "%d", &fit.n0);
  const int readA = std::fscanf(file, "%lf", &fit.secondsPerOrbit);
  const int readB = std::fscanf(file, "%lf", &fit.timeOfN0);
  const int readC = std::fscanf(file, "%lf", &fit.degreesPerOrbit);
  const int readD = std::fscanf(file, "%lf", &fit.longitudeOfN0);
  std::fclose(file);
  if (readN0 != 1 || readA != 1 || readB != 1 || readC != 1 || readD != 1) {
    result.error = formatText("\n\nERROR in file %s, line %d, when reading file, pred_fit.dat\n\n",
                              kModule, __LINE__);
    return result;
  }
  result.ok = true;
  return result;
}
