// writeGeoTiff: a grid of figures as a GeoTIFF file, written atomically.
//
// Given:    grid    the grid (checkFigureGrid's rules)
//           path    the file to write (replaced atomically); "-" is refused
// Returned: (value) ok when path holds the file
// Statuses: kStandardOutput for "-"; those of geoTiffBytes; kWriteFailed with atomic_file.h's
//           reason.
// Notes:    The bytes are made in memory (geoTiffBytes), then written with writeFileAtomically,
//           so a reader never sees part of a file.
// Calls:    geoTiffBytes, writeFileAtomically.
#include <string>

#include "atomic_file.h"
#include "gis_internal.h"

namespace kova {

GisStatus writeGeoTiff(const FigureGrid &grid, const std::string &path) {
  if (gisdetail::isStandardOutput(path)) {
    return gisdetail::failure(GisCode::kStandardOutput,
                              "GeoTIFF cannot be written to standard output ('-'): name a file");
  }
  std::string contents;
  GisStatus made = geoTiffBytes(grid, &contents);
  if (!made.ok()) return made;
  std::string why;
  if (!writeFileAtomically(path, contents, &why)) {
    return gisdetail::failure(GisCode::kWriteFailed, "GeoTIFF: " + why);
  }
  return GisStatus{};
}

}  // namespace kova
