// checkFigureGrid: whether a grid of figures can be written as GeoTIFF or NetCDF.
//
// Given:    grid    the region, cell, rows, columns, layers and metadata
// Returned: (value) ok, or kBadGrid with one line naming the value at fault and what was
//                   expected
// Notes:    1. The region follows the region grid's rules: SOUTH < NORTH within -90 .. 90,
//              WEST < EAST within -360 .. 360 and at most 360 degrees apart, a finite cell
//              above 0 degrees.
//           2. The rows (columns) must cover the region with the last one clipped: the last
//              row's south edge, south + (rows - 1) * cell, lies below north, and rows * cell
//              reaches the span but for a billionth of it (the grid counts a quotient that
//              near a whole number as that number).
//           3. rows and columns at most 2^31 - 1 (GDAL's raster sizes are int), each layer
//              rows * columns values, each finite or NaN (no value); an infinity is refused.
//           4. Layer names and metadata keys: a letter, then letters, digits and
//              underscores; distinct; not "lat", "lon", "lat_bnds", "lon_bnds", "bnds" (the
//              NetCDF coordinates) nor a reserved key (kGridReservedKeys, "Conventions",
//              "AREA_OR_POINT"). Metadata keys are compared without regard to case, as
//              GDAL's are.
//           5. Units, long names and metadata texts must be well-formed UTF-8 without
//              control characters but tab and line feed, and a metadata text not empty: GDAL
//              drops control characters and empty items from a GeoTIFF's metadata, and
//              readers drop texts that are not UTF-8, so such a text would not read back as
//              given (a NUL would cut it short in the libraries' C strings).
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "gis_internal.h"

namespace kova {

const char *const kGridReservedKeys[] = {"region_south", "region_west", "region_north",
                                         "region_east",  "cell_deg",    nullptr};

namespace {

using gisdetail::failure;
using gisdetail::isPlainName;
using gisdetail::isPlainText;
using gisdetail::numberText;

// GDAL's metadata keys ignore case: "Start" and "start" would be one item.
std::string lowerCase(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool isReserved(const std::string &key) {
  const std::string lower = lowerCase(key);
  if (lower == "conventions" || lower == "area_or_point") return true;
  for (const char *const *k = kGridReservedKeys; *k != nullptr; ++k) {
    if (lower == *k) return true;
  }
  return false;
}

bool isCoordinateName(const std::string &name) {
  return name == "lat" || name == "lon" || name == "lat_bnds" || name == "lon_bnds" ||
         name == "bnds";
}

// The count of cells along a side is right for its span: see Note 2.
bool coversSpan(double low, double high, double cell, std::int64_t count) {
  const double lastLow = low + static_cast<double>(count - 1) * cell;
  const double covered = static_cast<double>(count) * cell;
  const double span = high - low;
  return lastLow < high && covered >= span - 1e-9 * span;
}

}  // namespace

GisStatus checkFigureGrid(const FigureGrid &grid) {
  for (double lat : {grid.south, grid.north}) {
    if (!(lat >= -90.0 && lat <= 90.0)) {
      return failure(GisCode::kBadGrid,
                     "grid: latitude " + numberText(lat) + " is outside -90 .. 90 degrees");
    }
  }
  for (double lon : {grid.west, grid.east}) {
    if (!(lon >= -360.0 && lon <= 360.0)) {
      return failure(GisCode::kBadGrid,
                     "grid: longitude " + numberText(lon) + " is outside -360 .. 360 degrees");
    }
  }
  if (!(grid.south < grid.north)) {
    return failure(GisCode::kBadGrid, "grid: south " + numberText(grid.south) +
                                          " is not below north " + numberText(grid.north));
  }
  if (!(grid.west < grid.east && grid.east - grid.west <= 360.0)) {
    return failure(GisCode::kBadGrid, "grid: west " + numberText(grid.west) + " and east " +
                                          numberText(grid.east) +
                                          " are not an eastward span of at most 360 degrees");
  }
  if (!(std::isfinite(grid.cellDeg) && grid.cellDeg > 0.0)) {
    return failure(GisCode::kBadGrid,
                   "grid: cell " + numberText(grid.cellDeg) + " is not a size above 0 degrees");
  }
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  if (grid.rows < 1 || grid.rows > kMaxSide || grid.columns < 1 || grid.columns > kMaxSide) {
    return failure(GisCode::kBadGrid, "grid: " + std::to_string(grid.rows) + " rows and " +
                                          std::to_string(grid.columns) +
                                          " columns: each must be 1 .. 2147483647");
  }
  if (!coversSpan(grid.south, grid.north, grid.cellDeg, grid.rows)) {
    return failure(GisCode::kBadGrid, "grid: " + std::to_string(grid.rows) + " rows of " +
                                          numberText(grid.cellDeg) + " degrees do not cover " +
                                          numberText(grid.south) + " .. " + numberText(grid.north) +
                                          " with the last one clipped");
  }
  if (!coversSpan(grid.west, grid.east, grid.cellDeg, grid.columns)) {
    return failure(GisCode::kBadGrid, "grid: " + std::to_string(grid.columns) + " columns of " +
                                          numberText(grid.cellDeg) + " degrees do not cover " +
                                          numberText(grid.west) + " .. " + numberText(grid.east) +
                                          " with the last one clipped");
  }
  if (grid.layers.empty()) return failure(GisCode::kBadGrid, "grid: no layer to write");
  const std::uint64_t cells =
      static_cast<std::uint64_t>(grid.rows) * static_cast<std::uint64_t>(grid.columns);
  std::set<std::string> names;
  for (const GridLayer &layer : grid.layers) {
    if (!isPlainName(layer.name) || isCoordinateName(layer.name)) {
      return failure(GisCode::kBadGrid,
                     "grid: layer name '" + layer.name +
                         "' is not a letter followed by letters, digits and underscores, "
                         "other than lat, lon, lat_bnds, lon_bnds and bnds");
    }
    if (!names.insert(layer.name).second) {
      return failure(GisCode::kBadGrid, "grid: layer name '" + layer.name + "' is given twice");
    }
    if (!isPlainText(layer.units) || !isPlainText(layer.longName)) {
      return failure(GisCode::kBadGrid, "grid: layer '" + layer.name +
                                            "': its units or long name are not UTF-8 text "
                                            "without control characters");
    }
    if (layer.values.size() != cells) {
      return failure(GisCode::kBadGrid,
                     "grid: layer '" + layer.name + "' has " + std::to_string(layer.values.size()) +
                         " values; the grid has " + std::to_string(cells) + " cells");
    }
    for (std::size_t i = 0; i < layer.values.size(); ++i) {
      if (std::isinf(layer.values[i])) {
        return failure(
            GisCode::kBadGrid,
            "grid: layer '" + layer.name + "', cell " + std::to_string(i) + " (row " +
                std::to_string(static_cast<std::int64_t>(i) / grid.columns) + ", column " +
                std::to_string(static_cast<std::int64_t>(i) % grid.columns) +
                "): " + numberText(layer.values[i]) + " is not a finite value or NaN (no value)");
      }
    }
  }
  std::set<std::string> keys;
  for (const auto &item : grid.metadata) {
    if (!isPlainName(item.first) || isReserved(item.first)) {
      return failure(GisCode::kBadGrid,
                     "grid: metadata key '" + item.first +
                         "' is not a letter followed by letters, digits and underscores, or is "
                         "one the writers set themselves");
    }
    if (!keys.insert(lowerCase(item.first)).second) {
      return failure(GisCode::kBadGrid,
                     "grid: metadata key '" + item.first + "' is given twice (case aside)");
    }
    if (item.second.empty() || !isPlainText(item.second)) {
      return failure(GisCode::kBadGrid, "grid: metadata item '" + item.first +
                                            "' is empty or not UTF-8 text without control "
                                            "characters (tab and line feed allowed)");
    }
  }
  return GisStatus{};
}

}  // namespace kova
