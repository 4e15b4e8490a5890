// writeNetcdf: a grid of figures as a NetCDF file, written atomically.
//
// Given:    grid    the grid (checkFigureGrid's rules)
//           path    the file to write (replaced atomically); "-" is refused
// Returned: (value) ok when path holds the file
// Statuses: kStandardOutput for "-"; those of netcdfBytes; kWriteFailed with atomic_file.h's
//           reason.
// Notes:    The bytes are made in memory (netcdfBytes), then written with writeFileAtomically,
//           so a reader never sees part of a file.
// Calls:    netcdfBytes, writeFileAtomically.
#include <string>

#include "atomic_file.h"
#include "gis_internal.h"

namespace kova {

GisStatus writeNetcdf(const FigureGrid &grid, const std::string &path) {
  if (gisdetail::isStandardOutput(path)) {
    return gisdetail::failure(GisCode::kStandardOutput,
                              "NetCDF cannot be written to standard output ('-'): name a file");
  }
  std::string contents;
  GisStatus made = netcdfBytes(grid, &contents);
  if (!made.ok()) return made;
  std::string why;
  if (!writeFileAtomically(path, contents, &why)) {
    return gisdetail::failure(GisCode::kWriteFailed, "NetCDF: " + why);
  }
  return GisStatus{};
}

}  // namespace kova
