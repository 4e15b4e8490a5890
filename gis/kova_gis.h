// kova_gis.h: the grids, tracks and maps of a run in the forms that GIS and science tools
// read: a region's figures as GeoTIFF (GDAL) and NetCDF (CF-1.8), a map's SVG as PNG
// (librsvg), geometries split at 180 degrees of longitude as RFC 7946 GeoJSON asks, and the
// typed KML Schema of a list of fields.
//
// Each of GDAL, netCDF and librsvg is optional at configure time: kova_gis_config.h says
// which were found (KOVA_HAVE_GEOTIFF, KOVA_HAVE_NETCDF, KOVA_HAVE_PNG, each 0 or 1), the
// writers of the missing ones are not declared or built, and gisFormatAvailable tells a
// program at run time what it can offer and why not. The rest needs no library.
//
// The routines print nothing and never exit: each failure is a GisStatus, a code beside a
// one-line text.
#ifndef KOVA_GIS_KOVA_GIS_H
#define KOVA_GIS_KOVA_GIS_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kova_gis_config.h"

namespace kova {

// ---- Statuses ------------------------------------------------------------------------------

enum class GisCode {
  kOk = 0,
  kBadGrid,         // the grid, a layer or a metadata item is not usable (checkFigureGrid)
  kBadGeometry,     // a position not finite, a latitude beyond 90, too few positions, a ring
                    // round a pole
  kBadField,        // a KML schema id, field name or value that does not fit
  kBadSvg,          // librsvg cannot read the SVG text, or it has no size
  kBadSize,         // a PNG width (or the height its aspect gives) outside 1 .. kMaxPngSide
  kStandardOutput,  // "-" given where only a file can be written
  kLibraryFailed,   // GDAL, netCDF, librsvg or cairo failed; the text holds its message
  kWriteFailed,     // the file could not be written (atomic_file.h's reason)
};

struct GisStatus {
  GisCode code = GisCode::kOk;
  std::string message;  // one line, empty when ok
  bool ok() const { return code == GisCode::kOk; }
};

// ---- A grid of figures ---------------------------------------------------------------------

// One figure over every cell of the grid.
struct GridLayer {
  std::string name;            // band description / variable name: a letter, then letters,
                               // digits and underscores ("passes", "max_gap_h")
  std::string units;           // "h", "1", ...; may be empty (no units written)
  std::string longName;        // NetCDF long_name and the GeoTIFF band's long_name; empty: the name
  std::vector<double> values;  // rows * columns values, row-major from the south-west cell:
                               // rows from south to north, west to east within a row (the
                               // order of the region csv); NaN: the cell has no value
};

// The cells of a region and their figures. The cells are cellDeg x cellDeg degrees from the
// south-west corner, as the region's grid lays them out: the last row and the last column are
// clipped to the region's north and east edges (figureGridEdges).
struct FigureGrid {
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;  // the region, degrees; the
                                                            // longitudes not normalised
  double cellDeg = 0.0;                                     // degrees
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  std::vector<GridLayer> layers;  // in band / variable order
  // The query, written as dataset metadata / global attributes in this order: keys as layer
  // names (a letter, then letters, digits and underscores; distinct whatever their case);
  // texts non-empty UTF-8 without control characters but tab and line feed (as units and
  // long names).
  std::vector<std::pair<std::string, std::string>> metadata;
};

// Metadata keys the writers add themselves (a FigureGrid's own metadata may not use them):
// the region's bounds in the written frame (see figureGridEdges) and the cell size.
extern const char *const kGridReservedKeys[];  // null-terminated

// Whether a grid can be written: the region (SOUTH < NORTH within -90 .. 90, WEST < EAST
// within -360 .. 360 and at most 360 wide, a finite cell above 0), rows and columns that
// cover it with the last one clipped, every layer and metadata item.
GisStatus checkFigureGrid(const FigureGrid &grid);

// The edges of the grid's cells as the writers georeference them, degrees.
struct GridEdges {
  std::vector<double> latitudes;   // rows + 1: south edge of row 0 .. north edge of the last
  std::vector<double> longitudes;  // columns + 1: west edge of column 0 .. east edge of the
                                   // last, shifted with the region (lonShift)
  double lonShift = 0.0;           // the multiple of 360 added to the region's longitudes
  double rasterNorth = 0.0;        // south + rows * cellDeg: the top of whole cells
  double rasterEast = 0.0;         // west + lonShift + columns * cellDeg
};
GridEdges figureGridEdges(const FigureGrid &grid);

#if KOVA_HAVE_GEOTIFF
// The grid as a GeoTIFF at path (written atomically; "-" refused): one Float64 band per
// layer, EPSG:4326, north-up, NaN as no-data. See writeGeoTiff.cpp for the layout.
GisStatus writeGeoTiff(const FigureGrid &grid, const std::string &path);
// The same GeoTIFF as bytes in memory (a server's answer).
GisStatus geoTiffBytes(const FigureGrid &grid, std::string *bytes);
#endif

#if KOVA_HAVE_NETCDF
// The grid as a CF-1.8 NetCDF file at path (written atomically; "-" refused): dims lat, lon
// with coordinate and bounds variables, one double variable per layer, NaN as _FillValue.
GisStatus writeNetcdf(const FigureGrid &grid, const std::string &path);
// The same NetCDF file as bytes in memory (a server's answer).
GisStatus netcdfBytes(const FigureGrid &grid, std::string *bytes);
#endif

// ---- PNG -----------------------------------------------------------------------------------

constexpr int kMaxPngSide = 8192;  // pixels, either side

#if KOVA_HAVE_PNG
// The SVG rendered to PNG bytes widthPx pixels wide, the height by the SVG's aspect.
GisStatus svgToPng(const std::string &svgText, int widthPx, std::string *png);
#endif

// Whether an optional format was built: "geotiff", "netcdf" or "png". False for those not
// built (and any other name) with *why, when not null, saying what was missing at configure
// time, e.g. "GeoTIFF output is not available: this build was configured without GDAL
// (Debian libgdal-dev)".
bool gisFormatAvailable(const std::string &name, std::string *why = nullptr);

// ---- GeoJSON geometries --------------------------------------------------------------------

struct GeoPosition {
  double lon = 0.0;  // degrees east
  double lat = 0.0;  // degrees north
};
using GeoPath = std::vector<GeoPosition>;

// A line or polygon as GeoJSON writes it, longitudes within -180 .. 180.
struct GeoGeometry {
  enum class Type { kLineString, kMultiLineString, kPolygon, kMultiPolygon };
  Type type = Type::kLineString;
  // Lines: one path per line. Polygons: one closed ring (first position repeated last,
  // anticlockwise) per polygon, without holes.
  std::vector<GeoPath> parts;
};

// A line (a pass's ground track: consecutive positions joined the short way round, the
// longitudes wrapped or unwrapped, any multiple of 360 off) split where it crosses 180
// degrees: a LineString, or a MultiLineString whose parts meet at -180 / 180.
GisStatus splitLineAtAntimeridian(const GeoPath &line, GeoGeometry *out);

// A polygon's outer ring (a swath strip, a region cell whose longitudes reach 190; closed or
// not) split along 180 degrees: a Polygon, or a MultiPolygon of the parts on either side.
GisStatus splitPolygonAtAntimeridian(const GeoPath &ring, GeoGeometry *out);

// A number formatter for geometryGeojson: the shortest text that reads back as the same
// double.
std::string geojsonNumber(double value);

// The GeoJSON geometry object: {"type": "...", "coordinates": [...]}, positions [lon, lat]
// with each number as `number` writes it.
std::string geometryGeojson(const GeoGeometry &geometry,
                            const std::function<std::string(double)> &number = geojsonNumber);

// ---- KML typed fields ----------------------------------------------------------------------

enum class KmlFieldType { kInt, kDouble, kString };

struct KmlField {
  std::string name;  // the SimpleField's and SimpleData's name
  KmlFieldType type = KmlFieldType::kString;
  std::string displayName;  // empty: no <displayName>
};

// One field's value: none (no SimpleData), or of the field's type.
using KmlFieldValue = std::variant<std::monostate, int, double, std::string>;

// Text escaped for XML character data and attribute values: & < > " ' as entities, tab, line
// feed and carriage return as character references, other control characters and bytes that
// are not UTF-8 as U+FFFD.
std::string kmlXmlText(const std::string &text);

// <Schema name="NAME" id="ID"> with one <SimpleField type="int|double|string" name="..."> per
// field; id must be an XML name (a letter or _, then letters, digits, _ . -) and the field
// names non-empty and distinct.
GisStatus kmlSchema(const std::string &id, const std::string &name,
                    const std::vector<KmlField> &fields, std::string *out);

// <ExtendedData><SchemaData schemaUrl="#ID"> with one <SimpleData name="..."> per field that
// has a value; values[i] is fields[i]'s and must be of its type (or none).
GisStatus kmlSchemaData(const std::string &id, const std::vector<KmlField> &fields,
                        const std::vector<KmlFieldValue> &values, std::string *out);

}  // namespace kova

#endif  // KOVA_GIS_KOVA_GIS_H
