// geoTiffBytes: a grid of figures as the bytes of a GeoTIFF file, through GDAL's C API.
//
// Given:    grid    the grid (checkFigureGrid's rules)
//           out     where the file's bytes go
// Returned: (value) ok when *out holds the GeoTIFF file
// Statuses: kBadGrid (checkFigureGrid); kLibraryFailed with GDAL's
//           message (GDAL prints nothing meanwhile).
// Notes:    1. Layout: one band per layer in the layers' order, Float64 (the figures are
//              doubles and read back bit for bit), DEFLATE-compressed, band-interleaved;
//              BigTIFF only when GDAL judges the file may pass 4 GiB.
//           2. North-up: raster row 0 is the grid's northernmost row, so the south-first
//              values are written bottom row first; columns run west to east.
//           3. Georeferencing: EPSG:4326 (longitude, latitude in degrees), pixels as areas,
//              geotransform (west + lonShift, cell, 0, south + rows * cell, 0, -cell)
//              (figureGridEdges). A regular raster has no room for a narrower last row or
//              column, so the raster covers whole cells: a clipped last row (column) is a
//              full cell reaching past the region's north (east) edge, holding the clipped
//              cell's figure (searched at the clipped cell's centre). The true bounds are the
//              metadata items region_south, region_west, region_north, region_east (in the
//              raster's longitude frame), beside cell_deg. Near a pole the whole cells may
//              reach past 90 degrees; the items then still say where the region ends.
//           4. No-data: NaN, on every band (GDAL_NODATA "nan"); a value NaN is a cell
//              without a figure.
//           5. Each band's description is the layer's name, its unit type the layer's
//              units (when given), its metadata item long_name the long name (else the
//              name). The grid's metadata items follow the region's in the dataset's
//              default domain, with AREA_OR_POINT=Area.
//           6. GDAL writes to a private in-memory file (/vsimem/); its bytes are then
//              written with writeFileAtomically by writeGeoTiff, so a reader never sees part of a file. An
//              item GDAL cannot keep inside the TIFF (it would go to a side .aux.xml file) is
//              a failure rather than a silent loss.
//           Calls: checkFigureGrid, figureGridEdges; GDAL: GDALCreate,
//           GDALSetGeoTransform, GDALSetSpatialRef, GDALRasterIO, VSIGetMemFileBuffer.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <unistd.h>

#include "gdal_errors.h"
#include "gis_internal.h"

namespace kova {

namespace {

using gisdetail::failure;
using gisdetail::numberText;

// A name of the process's in-memory file system no other call shares.
std::string memoryFileName() {
  static std::atomic<std::uint64_t> counter{0};
  return "/vsimem/kova_gis_" + std::to_string(static_cast<long long>(getpid())) + "_" +
         std::to_string(counter.fetch_add(1)) + ".tif";
}

// Removes the in-memory file and its side files, whatever happened.
struct MemoryFiles {
  std::string name;
  ~MemoryFiles() {
    VSIUnlink(name.c_str());
    VSIUnlink((name + ".aux.xml").c_str());
  }
};

GisStatus gdalFailure(const gisdetail::GdalErrorCatcher &errors, const std::string &what) {
  return failure(GisCode::kLibraryFailed,
                 "GeoTIFF: " + what + (errors.text().empty() ? "" : ": " + errors.text()));
}

}  // namespace

GisStatus geoTiffBytes(const FigureGrid &grid, std::string *out) {
  GisStatus checked = checkFigureGrid(grid);
  if (!checked.ok()) return checked;
  if (grid.layers.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return failure(GisCode::kBadGrid, "GeoTIFF: too many layers for one file");
  }
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });

  const GridEdges edges = figureGridEdges(grid);
  const int rows = static_cast<int>(grid.rows);
  const int columns = static_cast<int>(grid.columns);
  const std::size_t width = static_cast<std::size_t>(grid.columns);

  gisdetail::GdalErrorCatcher errors;
  MemoryFiles files{memoryFileName()};
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  if (driver == nullptr) return gdalFailure(errors, "GDAL has no GTiff driver");
  char **options = nullptr;
  options = CSLSetNameValue(options, "COMPRESS", "DEFLATE");
  options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  GDALDatasetH dataset = GDALCreate(driver, files.name.c_str(), columns, rows,
                                    static_cast<int>(grid.layers.size()), GDT_Float64, options);
  CSLDestroy(options);
  if (dataset == nullptr) return gdalFailure(errors, "cannot create the raster");

  bool good = true;
  double transform[6] = {edges.longitudes.front(), grid.cellDeg, 0.0,
                         edges.rasterNorth,        0.0,          -grid.cellDeg};
  good = good && GDALSetGeoTransform(dataset, transform) == CE_None;
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  good = good && srs != nullptr && OSRImportFromEPSG(srs, 4326) == OGRERR_NONE &&
         GDALSetSpatialRef(dataset, srs) == CE_None;
  if (srs != nullptr) OSRDestroySpatialReference(srs);

  const double regionItems[] = {grid.south, grid.west + edges.lonShift, grid.north,
                                grid.east + edges.lonShift, grid.cellDeg};
  for (int i = 0; good && kGridReservedKeys[i] != nullptr; ++i) {
    good = GDALSetMetadataItem(dataset, kGridReservedKeys[i], numberText(regionItems[i]).c_str(),
                               nullptr) == CE_None;
  }
  for (const auto &item : grid.metadata) {
    good = good && GDALSetMetadataItem(dataset, item.first.c_str(), item.second.c_str(), nullptr) ==
                       CE_None;
  }
  good = good &&
         GDALSetMetadataItem(dataset, GDALMD_AREA_OR_POINT, GDALMD_AOP_AREA, nullptr) == CE_None;

  for (std::size_t b = 0; good && b < grid.layers.size(); ++b) {
    const GridLayer &layer = grid.layers[b];
    GDALRasterBandH band = GDALGetRasterBand(dataset, static_cast<int>(b) + 1);
    if (band == nullptr) {
      good = false;
      break;
    }
    GDALSetDescription(band, layer.name.c_str());
    if (!layer.units.empty())
      good = good && GDALSetRasterUnitType(band, layer.units.c_str()) == CE_None;
    const std::string &longName = layer.longName.empty() ? layer.name : layer.longName;
    good = good && GDALSetMetadataItem(band, "long_name", longName.c_str(), nullptr) == CE_None;
    good =
        good && GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN()) == CE_None;
    for (int y = 0; good && y < rows; ++y) {
      // Raster row y (from the north) is the grid's row rows - 1 - y (from the south).
      const std::size_t gridRow = static_cast<std::size_t>(rows - 1 - y);
      double *line = const_cast<double *>(layer.values.data() + gridRow * width);
      good = GDALRasterIO(band, GF_Write, 0, y, columns, 1, line, columns, 1, GDT_Float64, 0, 0) ==
             CE_None;
    }
  }
  GDALClose(dataset);
  if (!good || errors.failed()) return gdalFailure(errors, "cannot write the raster");
  VSIStatBufL stat;
  if (VSIStatL((files.name + ".aux.xml").c_str(), &stat) == 0) {
    return gdalFailure(errors, "GDAL could not keep every band item or metadata item in the TIFF");
  }

  vsi_l_offset length = 0;
  GByte *bytes = VSIGetMemFileBuffer(files.name.c_str(), &length, TRUE);
  if (bytes == nullptr) return gdalFailure(errors, "the raster was not written");
  std::unique_ptr<GByte, void (*)(void *)> owned(bytes, VSIFree);
  out->assign(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(length));
  return GisStatus{};
}

}  // namespace kova
