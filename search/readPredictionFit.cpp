// readPredictionFit: the linear fit of pred_fit.dat.
//
// Given:    path        the file to read (the programs: ./pred_fit.dat; the library: the
//                       data directory's pred_fit.dat)
// Returned: ok true and the fit: N0 (integer), then the reals A (seconds per orbit), B (time
//           of orbit N0, TaiSeconds), C (degrees of longitude per orbit), D (longitude of
//           orbit N0), in free format, anything after the fifth number ignored; or ok false
//           and the message: "when opening file, pred_fit.dat" for a file that cannot be
//           opened, "when reading file, pred_fit.dat" when any of the five is not read.
// Notes:    Only a regular file of at most 1 MiB is read, opened without blocking; a
//           directory, a device (such as /dev/zero), a FIFO or a larger file is the reading
//           failure, before anything is read.
// Calls:    kova_io::openDataFile, fscanf, formatText.
#include <cstdint>
#include <cstdio>

#include "data_file.h"
#include "pass_search.h"
#include "prediction_tables.h"

namespace {
constexpr char kModule[] = "getLonMaxLatA";  // the module the programs' messages name
// The most pred_fit.dat may hold: five numbers take some 100 bytes; 1 MiB also bounds what
// one overlong number can make the formatted read hold.
constexpr std::uint64_t kMaxFitBytes = std::uint64_t{1} << 20;
}  // namespace

FitRead readPredictionFit(const std::string &path) {
  FitRead result{false, {0, 0.0, 0.0, 0.0, 0.0}, ""};
  kova_io::DataFileFault fault;
  std::FILE *file = kova_io::openDataFile(path.c_str(), kMaxFitBytes, &fault);
  if (file == nullptr) {
    if (fault == kova_io::DataFileFault::kCannotOpen) {
      result.error = formatText(
          "\n\nERROR in file %s, line %d, when opening file, pred_fit.dat\n\n", kModule, __LINE__);
    } else {
      // Not a regular file, or far larger than five numbers: nothing is read.
      result.error = formatText(
          "\n\nERROR in file %s, line %d, when reading file, pred_fit.dat\n\n", kModule, __LINE__);
    }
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
