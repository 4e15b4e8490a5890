// parseAreaGeoJson: an area of interest from GeoJSON bytes.
//
// Given:    bytes    the whole file: GeoJSON (RFC 7946) holding a Polygon, a MultiPolygon, a
//                    Feature whose geometry is one, or a FeatureCollection of such Features;
//                    positions are WGS 84 longitude, latitude (degrees), further numbers of a
//                    position (a height) are ignored
// Returned: *area    the area: its polygons (holes kept) with contiguous longitudes, merged
//                    into non-overlapping polygons, and their bounding box (written on
//                    success only)
//           *error   on failure, the code and one line naming where and what (below)
//           (function) true when the bytes hold a usable area
// Statuses: kFileTooLarge    more than kMaxAreaFileBytes
//           kNotJson         not JSON text (the parser's reason, line and column)
//           kJsonTooLarge    more than kMaxAreaJsonValues values, or nested deeper than
//                            kMaxAreaJsonDepth
//           kNotGeoJson      JSON, but not a GeoJSON object of the types above (no "type",
//                            an unknown type, a Feature without "geometry", a
//                            FeatureCollection without "features", "coordinates" missing)
//           kNotPolygon      a geometry that is a Point, a LineString, a GeometryCollection
//                            or another type without a surface
//           kBadCoordinates  a position that is not an array of two numbers or more, a
//                            latitude outside -90 .. 90, a longitude outside -360 .. 360, a
//                            ring of fewer than 4 positions or not closed, a polygon wider
//                            than 360 degrees of longitude, a "crs" other than WGS 84
//           kInvalidPolygon  a Polygon or MultiPolygon GEOS finds invalid: its reason and the
//                            location it gives (GEOSisValidDetail_r), e.g. a self-intersection
//           kEmptyArea       no polygon with a surface
//           kGeometryFailed  GEOS could not merge the polygons (its message)
// Notes:    1. The JSON is first read by nlohmann-json's event parser, which only counts and
//              checks the syntax, so that a file of millions of tiny values or of deep
//              nesting is refused before any document is built; then it is parsed.
//           2. Each geometry is checked by GEOS as given (a MultiPolygon's parts must not
//              overlap, as the simple-features rules require); overlapping Features of a
//              collection are legitimate and are merged. A Feature with a null geometry
//              adds nothing. The winding of rings is not judged (RFC 7946 asks readers not
//              to).
//           3. Longitudes are made contiguous, so that an area across 180 degrees gives the
//              same polygons whether it is given split there (170 .. 180 and -180 .. -170) or
//              with longitudes beyond 180 (170 .. 190): each polygon's longitude span is
//              taken on the circle, and W is the west end of the widest stretch of longitude
//              the area leaves uncovered (the smallest such W in -180 .. 180 on a tie); each
//              polygon is moved by whole turns of 360 degrees to start within W .. W + 360.
//              An area whose spans cover every longitude is cut at W = -180; any polygon
//              reaching beyond W + 360 is cut there and its part beyond moved back by 360.
//              The polygons are then merged (GEOSUnaryUnion_r), which joins the halves of a
//              split area along 180 degrees. The box's west is W (-180 <= W < 180) and its
//              east at most W + 360, so longitudes run up to 540.
//           4. Messages name the place in the file: "the Polygon", "the feature's
//              MultiPolygon", "feature 3's Polygon", then ", polygon P, ring R, position K"
//              (1-based; ring 1 is the outer ring).
// Calls:    nlohmann::json::sax_parse, nlohmann::json::parse, GEOSisValidDetail_r,
//           GEOSIntersection_r, GEOSUnaryUnion_r, geosPolygon, geosPolygons, polygonsOfGeos,
//           shownText, realText.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "area_detail.h"

namespace kova {

namespace {

using area_detail::GeosContext;
using area_detail::GeosGeometry;
using area_detail::realText;
using area_detail::shownText;
using nlohmann::json;

constexpr double kTurn = 360.0;
// How far (degrees) a polygon may reach past W + 360 before it is cut there: the rounding of
// moving longitudes by whole turns, never a real overhang.
constexpr double kOverhangDeg = 1e-7;

bool fail(AreaError *error, AreaErrorCode code, const std::string &text) {
  error->code = code;
  error->text = text;
  return false;
}

// Counts the values and the depth of the JSON and keeps the parser's syntax error.
class JsonCheck : public nlohmann::json_sax<json> {
 public:
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t &) override { return value(); }
  bool string(string_t &) override { return value(); }
  bool binary(binary_t &) override { return value(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t &) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string &,
                   const nlohmann::detail::exception &problem) override {
    syntax = problem.what();
    return false;
  }

  std::string syntax;  // the parser's message, when the text is not JSON
  bool tooMany = false;
  bool tooDeep = false;

 private:
  bool value() {
    if (++values_ <= kMaxAreaJsonValues) return true;
    tooMany = true;
    return false;
  }
  bool open() {
    if (!value()) return false;
    if (++depth_ <= kMaxAreaJsonDepth) return true;
    tooDeep = true;
    return false;
  }
  bool close() {
    --depth_;
    return true;
  }
  std::size_t values_ = 0;
  std::size_t depth_ = 0;
};

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string syntaxReason(const std::string &what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find("] ");
    if (close != std::string::npos) text = text.substr(close + 2);
  }
  return shownText(text, 200);
}

// A geometry as given, its polygons with positions read and checked.
struct Geometry {
  std::string where;  // "the Polygon", "feature 3's MultiPolygon"
  bool multi = false;
  std::vector<AreaPolygon> polygons;  // the non-empty ones
};

std::string position(double lon, double lat) {
  return "(" + realText(lon) + ", " + realText(lat) + ")";
}

bool readRing(const json &ring, const std::string &where, std::vector<LonLat> *out,
              AreaError *error) {
  if (!ring.is_array()) {
    return fail(error, AreaErrorCode::kBadCoordinates,
                where +
                    ": not an array of positions (a ring of [longitude, latitude] arrays "
                    "was expected)");
  }
  out->clear();
  out->reserve(ring.size());
  std::size_t k = 0;
  for (const json &p : ring) {
    ++k;
    const std::string at = where + ", position " + std::to_string(k);
    if (!p.is_array() || p.size() < 2 ||
        !std::all_of(p.begin(), p.end(), [](const json &v) { return v.is_number(); })) {
      return fail(error, AreaErrorCode::kBadCoordinates,
                  at + ": " + shownText(p.dump(), 40) +
                      " is not a position (an array of a longitude and a latitude, numbers, "
                      "was expected)");
    }
    const double lon = p[0].get<double>();
    const double lat = p[1].get<double>();
    if (!(std::isfinite(lon) && lon >= -kTurn && lon <= kTurn)) {
      return fail(error, AreaErrorCode::kBadCoordinates,
                  at + ": longitude " + realText(lon) +
                      " is outside -360 .. 360 (WGS 84 degrees were expected)");
    }
    if (!(std::isfinite(lat) && lat >= -90.0 && lat <= 90.0)) {
      return fail(error, AreaErrorCode::kBadCoordinates,
                  at + ": latitude " + realText(lat) +
                      " is outside -90 .. 90 (is it [longitude, latitude], as GeoJSON has it?)");
    }
    out->push_back({lon, lat});
  }
  if (out->size() < 4) {
    return fail(error, AreaErrorCode::kBadCoordinates,
                where + ": " + std::to_string(out->size()) +
                    " positions; a ring needs at least 4, the last repeating the first");
  }
  const LonLat &first = out->front();
  const LonLat &last = out->back();
  if (first.lon != last.lon || first.lat != last.lat) {
    return fail(error, AreaErrorCode::kBadCoordinates,
                where + ": not closed: its last position " + position(last.lon, last.lat) +
                    " is not its first " + position(first.lon, first.lat));
  }
  return true;
}

// One polygon's rings; an empty array is an empty polygon (left out).
bool readPolygon(const json &rings, const std::string &where, std::vector<AreaPolygon> *out,
                 AreaError *error) {
  if (!rings.is_array()) {
    return fail(error, AreaErrorCode::kBadCoordinates,
                where +
                    ": not an array of rings (a Polygon's coordinates are an array of "
                    "rings, each an array of positions)");
  }
  if (rings.empty()) return true;
  AreaPolygon polygon;
  std::size_t r = 0;
  for (const json &ring : rings) {
    ++r;
    polygon.rings.emplace_back();
    if (!readRing(ring, where + (where.empty() ? "" : ", ") + "ring " + std::to_string(r),
                  &polygon.rings.back(), error)) {
      return false;
    }
  }
  double west = polygon.rings[0][0].lon;
  double east = west;
  for (const LonLat &p : polygon.rings[0]) {
    west = std::min(west, p.lon);
    east = std::max(east, p.lon);
  }
  if (east - west > kTurn) {
    return fail(error, AreaErrorCode::kBadCoordinates,
                where + (where.empty() ? "" : ": ") + "its outer ring spans " + realText(west) +
                    " .. " + realText(east) + ", more than 360 degrees of longitude");
  }
  out->push_back(std::move(polygon));
  return true;
}

const char *const kExpected =
    "a Polygon, a MultiPolygon, a Feature or a FeatureCollection was expected";

bool readGeometry(const json &g, const std::string &owner, std::vector<Geometry> *out,
                  AreaError *error) {
  const std::string of = owner.empty() ? "the " : owner + "'s ";
  if (!g.is_object()) {
    return fail(error, AreaErrorCode::kNotGeoJson,
                (owner.empty() ? std::string("the geometry") : owner + "'s geometry") +
                    " is not a JSON object");
  }
  const auto type = g.find("type");
  if (type == g.end() || !type->is_string()) {
    return fail(error, AreaErrorCode::kNotGeoJson,
                (owner.empty() ? std::string("the geometry") : owner + "'s geometry") +
                    " has no \"type\" string; a Polygon or a MultiPolygon was expected");
  }
  const std::string name = type->get<std::string>();
  const bool polygon = name == "Polygon";
  const bool multi = name == "MultiPolygon";
  if (!polygon && !multi) {
    const bool known = name == "Point" || name == "MultiPoint" || name == "LineString" ||
                       name == "MultiLineString" || name == "GeometryCollection";
    if (known) {
      return fail(error, AreaErrorCode::kNotPolygon,
                  of + name + " is not an area; a Polygon or a MultiPolygon was expected");
    }
    return fail(error, AreaErrorCode::kNotGeoJson,
                of + "geometry's type \"" + shownText(name) +
                    "\" is not a GeoJSON geometry; a Polygon or a MultiPolygon was expected");
  }
  Geometry geometry;
  geometry.where = of + name;
  geometry.multi = multi;
  const auto coordinates = g.find("coordinates");
  if (coordinates == g.end()) {
    return fail(error, AreaErrorCode::kNotGeoJson,
                geometry.where + " has no \"coordinates\" member");
  }
  if (polygon) {
    if (!readPolygon(*coordinates, geometry.where, &geometry.polygons, error)) return false;
  } else {
    if (!coordinates->is_array()) {
      return fail(error, AreaErrorCode::kBadCoordinates,
                  geometry.where + ": \"coordinates\" is not an array of polygons");
    }
    std::size_t k = 0;
    for (const json &part : *coordinates) {
      ++k;
      if (!readPolygon(part, geometry.where + ", polygon " + std::to_string(k), &geometry.polygons,
                       error)) {
        return false;
      }
    }
  }
  out->push_back(std::move(geometry));
  return true;
}

bool readFeature(const json &f, const std::string &name, std::vector<Geometry> *out,
                 AreaError *error) {
  const auto geometry = f.find("geometry");
  if (geometry == f.end()) {
    return fail(error, AreaErrorCode::kNotGeoJson, name + " has no \"geometry\" member");
  }
  if (geometry->is_null()) return true;  // an unlocated feature: no surface
  return readGeometry(*geometry, name, out, error);
}

bool readDocument(const json &doc, std::vector<Geometry> *out, AreaError *error) {
  if (!doc.is_object()) {
    return fail(error, AreaErrorCode::kNotGeoJson,
                std::string("the JSON is not a GeoJSON object (its top level is ") +
                    doc.type_name() + "); " + kExpected);
  }
  const auto crs = doc.find("crs");
  if (crs != doc.end() && crs->is_object()) {
    const auto properties = crs->find("properties");
    if (properties != crs->end() && properties->is_object()) {
      const auto name = properties->find("name");
      if (name != properties->end() && name->is_string()) {
        const std::string text = name->get<std::string>();
        if (text.find("CRS84") == std::string::npos && text.find("4326") == std::string::npos) {
          return fail(error, AreaErrorCode::kBadCoordinates,
                      "the coordinates are in \"" + shownText(text) +
                          "\", not in WGS 84 longitude and latitude (RFC 7946)");
        }
      }
    }
  }
  const auto type = doc.find("type");
  if (type == doc.end() || !type->is_string()) {
    return fail(error, AreaErrorCode::kNotGeoJson,
                std::string("the JSON is not GeoJSON: it has no \"type\" string; ") + kExpected);
  }
  const std::string name = type->get<std::string>();
  if (name == "FeatureCollection") {
    const auto features = doc.find("features");
    if (features == doc.end() || !features->is_array()) {
      return fail(error, AreaErrorCode::kNotGeoJson,
                  "the FeatureCollection has no \"features\" array");
    }
    std::size_t k = 0;
    for (const json &f : *features) {
      ++k;
      const std::string label = "feature " + std::to_string(k);
      if (!f.is_object() || f.find("type") == f.end() || !f["type"].is_string() ||
          f["type"].get<std::string>() != "Feature") {
        return fail(error, AreaErrorCode::kNotGeoJson,
                    label + " of the FeatureCollection is not a Feature object");
      }
      if (!readFeature(f, label, out, error)) return false;
    }
    return true;
  }
  if (name == "Feature") return readFeature(doc, "the feature", out, error);
  return readGeometry(doc, "", out, error);
}

bool validityChecked(const GeosContext &context, const Geometry &geometry, AreaError *error) {
  GEOSContextHandle_t h = context.handle();
  if (geometry.polygons.empty()) return true;
  GeosGeometry g = area_detail::geosPolygons(context, geometry.polygons, false);
  if (g == nullptr) {
    return fail(error, AreaErrorCode::kInvalidPolygon,
                geometry.where + " is not a polygon GEOS can build: " + context.lastError());
  }
  char *reason = nullptr;
  GEOSGeometry *location = nullptr;
  const char valid = GEOSisValidDetail_r(h, g.get(), 0, &reason, &location);
  if (valid == 1) return true;
  std::string text = geometry.where + " is not a valid polygon: ";
  if (valid == 0) {
    text += reason == nullptr ? std::string("GEOS gives no reason") : shownText(reason, 120);
    double x = 0.0;
    double y = 0.0;
    if (location != nullptr && GEOSisEmpty_r(h, location) == 0 && GEOSGeomGetX_r(h, location, &x) &&
        GEOSGeomGetY_r(h, location, &y)) {
      text += " at longitude " + realText(x) + ", latitude " + realText(y);
    }
  } else {
    text += "GEOS could not judge it: " + context.lastError();
  }
  if (reason != nullptr) GEOSFree_r(h, reason);
  if (location != nullptr) GEOSGeom_destroy_r(h, location);
  return fail(error, AreaErrorCode::kInvalidPolygon, text);
}

// The west and east longitudes of a polygon's outer ring.
void spanOf(const AreaPolygon &polygon, double *west, double *east) {
  *west = polygon.rings[0][0].lon;
  *east = *west;
  for (const LonLat &p : polygon.rings[0]) {
    *west = std::min(*west, p.lon);
    *east = std::max(*east, p.lon);
  }
}

// W of note 3: the west end of the widest uncovered stretch of longitude, in -180 .. 180;
// -180 when the polygons' spans cover every longitude.
double westEdge(const std::vector<AreaPolygon> &polygons) {
  std::vector<std::pair<double, double>> spans;  // on -180 .. 180
  for (const AreaPolygon &polygon : polygons) {
    double west = 0.0;
    double east = 0.0;
    spanOf(polygon, &west, &east);
    const double turns = std::floor((west + 180.0) / kTurn);
    const double w = west - turns * kTurn;
    const double e = east - turns * kTurn;
    spans.push_back({w, std::min(e, 180.0)});
    if (e > 180.0) spans.push_back({-180.0, e - kTurn});
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto &s : spans) {
    if (!merged.empty() && s.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, s.second);
    } else {
      merged.push_back(s);
    }
  }
  double best = 0.0;
  double edge = -180.0;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const bool last = i + 1 == merged.size();
    const double end = last ? merged[0].first + kTurn : merged[i + 1].first;
    const double width = end - merged[i].second;
    const double w = last ? merged[0].first : merged[i + 1].first;
    if (width > best || (width == best && width > 0.0 && w < edge)) {
      best = width;
      edge = w;
    }
  }
  return best > 0.0 ? edge : -180.0;
}

AreaPolygon shifted(const AreaPolygon &polygon, double by) {
  AreaPolygon out = polygon;
  if (by != 0.0) {
    for (auto &ring : out.rings) {
      for (LonLat &p : ring) p.lon += by;
    }
  }
  return out;
}

// The polygon cut to the longitudes from .. from + 360 (and moved by `by` after), appended.
bool appendCut(const GeosContext &context, const GEOSGeometry *polygon, double from, double by,
               std::vector<AreaPolygon> *out) {
  GEOSContextHandle_t h = context.handle();
  GeosGeometry box(GEOSGeom_createRectangle_r(h, from, -90.0, from + kTurn, 90.0),
                   area_detail::GeosDeleter{h});
  if (box == nullptr) return false;
  GeosGeometry part(GEOSIntersection_r(h, polygon, box.get()), area_detail::GeosDeleter{h});
  if (part == nullptr) return false;
  std::vector<AreaPolygon> pieces;
  if (!area_detail::polygonsOfGeos(context, part.get(), &pieces)) return false;
  for (const AreaPolygon &piece : pieces) out->push_back(shifted(piece, by));
  return true;
}

}  // namespace

bool parseAreaGeoJson(const std::string &bytes, Area *area, AreaError *error) {
  if (bytes.size() > kMaxAreaFileBytes) {
    return fail(
        error, AreaErrorCode::kFileTooLarge,
        "the file is larger than " + std::to_string(kMaxAreaFileBytes / (1024 * 1024)) + " MiB");
  }
  JsonCheck check;
  if (!json::sax_parse(bytes, &check)) {
    if (check.tooMany) {
      return fail(error, AreaErrorCode::kJsonTooLarge,
                  "the file holds more than " + std::to_string(kMaxAreaJsonValues) +
                      " JSON values; simplify the area (fewer positions)");
    }
    if (check.tooDeep) {
      return fail(error, AreaErrorCode::kJsonTooLarge,
                  "the JSON nests deeper than " + std::to_string(kMaxAreaJsonDepth) +
                      " levels; GeoJSON needs a handful");
    }
    return fail(error, AreaErrorCode::kNotJson,
                "not JSON (GeoJSON was expected): " + syntaxReason(check.syntax));
  }
  const json doc = json::parse(bytes, nullptr, false);
  if (doc.is_discarded()) {
    return fail(error, AreaErrorCode::kNotJson, "not JSON (GeoJSON was expected)");
  }
  std::vector<Geometry> geometries;
  if (!readDocument(doc, &geometries, error)) return false;

  GeosContext context;
  if (context.handle() == nullptr) {
    return fail(error, AreaErrorCode::kGeometryFailed, "GEOS could not be started");
  }
  std::vector<AreaPolygon> given;
  for (Geometry &geometry : geometries) {
    if (!validityChecked(context, geometry, error)) return false;
    for (AreaPolygon &polygon : geometry.polygons) given.push_back(std::move(polygon));
  }
  if (given.empty()) {
    return fail(error, AreaErrorCode::kEmptyArea,
                "the area is empty: it holds no polygon with a surface");
  }

  // Note 3: every polygon moved to start within W .. W + 360, and cut there if it reaches on.
  const double w = westEdge(given);
  std::vector<AreaPolygon> placed;
  for (const AreaPolygon &polygon : given) {
    double west = 0.0;
    double east = 0.0;
    spanOf(polygon, &west, &east);
    const double turns = std::floor((west - w) / kTurn + 1e-12);
    const double by = -turns * kTurn;
    AreaPolygon moved = shifted(polygon, by);
    if (east + by <= w + kTurn + kOverhangDeg) {
      placed.push_back(std::move(moved));
      continue;
    }
    GeosGeometry g = area_detail::geosPolygon(context, moved);
    if (g == nullptr || !appendCut(context, g.get(), w, 0.0, &placed) ||
        !appendCut(context, g.get(), w + kTurn, -kTurn, &placed)) {
      return fail(error, AreaErrorCode::kGeometryFailed,
                  "GEOS could not cut the area at longitude " + realText(w + kTurn) + ": " +
                      context.lastError());
    }
  }

  GeosGeometry all = area_detail::geosPolygons(context, placed, true);
  GEOSContextHandle_t h = context.handle();
  GeosGeometry merged(all == nullptr ? nullptr : GEOSUnaryUnion_r(h, all.get()),
                      area_detail::GeosDeleter{h});
  std::vector<AreaPolygon> polygons;
  if (merged == nullptr || !area_detail::polygonsOfGeos(context, merged.get(), &polygons)) {
    return fail(error, AreaErrorCode::kGeometryFailed,
                "GEOS could not merge the area's polygons: " + context.lastError());
  }
  if (polygons.empty()) {
    return fail(error, AreaErrorCode::kEmptyArea,
                "the area is empty: its polygons enclose no surface");
  }
  Area out;
  out.south = 90.0;
  out.north = -90.0;
  out.west = polygons[0].rings[0][0].lon;
  out.east = out.west;
  for (const AreaPolygon &polygon : polygons) {
    for (const LonLat &p : polygon.rings[0]) {
      out.south = std::min(out.south, p.lat);
      out.north = std::max(out.north, p.lat);
      out.west = std::min(out.west, p.lon);
      out.east = std::max(out.east, p.lon);
    }
  }
  if (!(out.south < out.north && out.west < out.east)) {
    return fail(error, AreaErrorCode::kEmptyArea, "the area is empty: it has no width or height");
  }
  out.polygons = std::move(polygons);
  *area = std::move(out);
  return true;
}

}  // namespace kova
