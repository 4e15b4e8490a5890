// gisFormatAvailable: whether this build can write an optional format.
//
// Given:    name    "geotiff", "netcdf" or "png"
// Returned: (value) true when the format's writer was built (its library was found at
//                   configure time)
//           *why    when false and not null: one line saying the format is not available
//                   and which Debian package the build lacked, or that the name is unknown
// Notes:    The answer is fixed when the library is built (kova_gis_config.h); a program
//           refuses an unavailable format with the text as its message.
#include <string>

#include "kova_gis.h"

namespace kova {

namespace {

struct Optional {
  const char *name;
  bool built;
  const char *what;     // as the message names the format
  const char *library;  // what the build lacked
};

constexpr Optional kOptional[] = {
    {"geotiff", KOVA_HAVE_GEOTIFF != 0, "GeoTIFF", "GDAL (Debian libgdal-dev)"},
    {"netcdf", KOVA_HAVE_NETCDF != 0, "NetCDF", "the netCDF C library (Debian libnetcdf-dev)"},
    {"png", KOVA_HAVE_PNG != 0, "PNG", "librsvg with cairo (Debian librsvg2-dev)"},
};

}  // namespace

bool gisFormatAvailable(const std::string &name, std::string *why) {
  for (const Optional &format : kOptional) {
    if (name != format.name) continue;
    if (!format.built && why != nullptr) {
      *why = std::string(format.what) +
             " output is not available: this build was configured without " + format.library;
    }
    return format.built;
  }
  if (why != nullptr) *why = "'" + name + "' is not an optional format (geotiff, netcdf, png)";
  return false;
}

}  // namespace kova
