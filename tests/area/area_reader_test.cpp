// Tests of parseAreaGeoJson and readAreaInputFile: the forms of GeoJSON taken, the surface
// and box of what they give against hand-worked shoelace figures, the convention for areas
// across 180 degrees, and every refusal with its code and message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "area_test_support.h"
#include "kova_test_support.h"

namespace {

using areatest::polygonJson;
using areatest::rectangle;
using areatest::ringJson;

std::string feature(const std::string &geometry) {
  return "{\"type\":\"Feature\",\"properties\":{\"name\":\"x\"},\"geometry\":" + geometry + "}";
}

std::string collection(const std::vector<std::string> &features) {
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (std::size_t i = 0; i < features.size(); ++i) out += (i ? "," : "") + features[i];
  return out + "]}";
}

std::string multiPolygon(const std::vector<std::vector<std::vector<kova::LonLat>>> &polygons) {
  std::string out = "{\"type\":\"MultiPolygon\",\"coordinates\":[";
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    out += p ? ",[" : "[";
    for (std::size_t r = 0; r < polygons[p].size(); ++r) {
      out += (r ? "," : "") + ringJson(polygons[p][r]);
    }
    out += "]";
  }
  return out + "]}";
}

struct AcceptedRow {
  const char *what;
  std::string geojson;
  std::size_t polygons;
  double south, west, north, east;
  double planarSurface;  // square degrees, worked by hand
};

TEST(ParseAreaGeoJson, AcceptedFormsGiveTheirPolygonsBoxAndSurface) {
  const auto square = rectangle(0, 0, 2, 2);
  const auto shifted = rectangle(1, 1, 3, 3);
  const AcceptedRow rows[] = {
      {"Polygon", polygonJson({square}), 1, 0, 0, 2, 2, 4.0},
      {"clockwise ring", polygonJson({{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}), 1, 0, 0, 2, 2, 4.0},
      {"with a hole", polygonJson({rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)}), 1, 0, 0, 4, 4,
       12.0},
      {"MultiPolygon", multiPolygon({{square}, {rectangle(5, 5, 6, 7)}}), 2, 0, 0, 6, 7, 6.0},
      {"Feature", feature(polygonJson({square})), 1, 0, 0, 2, 2, 4.0},
      {"overlapping features merged",
       collection({feature(polygonJson({square})), feature(polygonJson({shifted}))}), 1, 0, 0, 3, 3,
       7.0},
      {"touching features merged",
       collection({feature(polygonJson({rectangle(0, 0, 1, 1)})),
                   feature(polygonJson({rectangle(0, 1, 1, 2)}))}),
       1, 0, 0, 1, 2, 2.0},
      {"null geometry adds nothing",
       collection({"{\"type\":\"Feature\",\"properties\":null,\"geometry\":null}",
                   feature(polygonJson({square}))}),
       1, 0, 0, 2, 2, 4.0},
      {"heights ignored",
       "{\"type\":\"Polygon\",\"coordinates\":[[[0,0,5],[2,0,5],[2,2,5],[0,"
       "2,5],[0,0,5]]],\"bbox\":[0,0,2,2]}",
       1, 0, 0, 2, 2, 4.0},
      {"byte-order mark and CRS84",
       "\xEF\xBB\xBF{\"type\":\"Feature\",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
       "\"urn:ogc:def:crs:OGC:1.3:CRS84\"}},\"geometry\":" +
           polygonJson({square}) + "}",
       1, 0, 0, 2, 2, 4.0},
      {"empty polygon beside one", multiPolygon({{}, {square}}), 1, 0, 0, 2, 2, 4.0},
  };
  for (const AcceptedRow &row : rows) {
    SCOPED_TRACE(row.what);
    kova::Area area;
    kova::AreaError error;
    ASSERT_TRUE(kova::parseAreaGeoJson(row.geojson, &area, &error)) << error.text;
    EXPECT_EQ(area.polygons.size(), row.polygons);
    EXPECT_EQ(area.south, row.south);
    EXPECT_EQ(area.west, row.west);
    EXPECT_EQ(area.north, row.north);
    EXPECT_EQ(area.east, row.east);
    EXPECT_NEAR(areatest::planarSurface(area), row.planarSurface, 1e-12);
  }
}

// An area across 180 degrees, given with longitudes beyond 180, split at 180 in one
// MultiPolygon, split over two features, or with longitudes below -180: one box, 170 .. 190,
// and one surface.
TEST(ParseAreaGeoJson, AreaAcross180GivesOneConventionEveryWayItIsGiven) {
  struct Row {
    const char *what;
    std::string geojson;
  };
  const Row rows[] = {
      {"beyond 180", polygonJson({rectangle(-10, 170, 10, 190)})},
      {"below -180", polygonJson({rectangle(-10, -190, 10, -170)})},
      {"split, one MultiPolygon",
       multiPolygon({{rectangle(-10, 170, 10, 180)}, {rectangle(-10, -180, 10, -170)}})},
      {"split, two features", collection({feature(polygonJson({rectangle(-10, -180, 10, -170)})),
                                          feature(polygonJson({rectangle(-10, 170, 10, 180)}))})},
      {"two features touching at 180",
       collection({feature(polygonJson({rectangle(-10, 170, 10, 180)})),
                   feature(polygonJson({rectangle(-10, 180, 10, 190)}))})},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const kova::Area area = areatest::areaOf(row.geojson);
    EXPECT_EQ(area.polygons.size(), 1u) << "the halves are merged along 180";
    EXPECT_EQ(area.west, 170.0);
    EXPECT_EQ(area.east, 190.0);
    EXPECT_EQ(area.south, -10.0);
    EXPECT_EQ(area.north, 10.0);
    EXPECT_NEAR(areatest::planarSurface(area), 400.0, 1e-9);
  }
}

// W, the west end of the box, is where the widest stretch of longitude the area leaves
// uncovered ends; an area covering every longitude starts at -180.
TEST(ParseAreaGeoJson, WestEdgeEndsTheWidestUncoveredStretch) {
  struct Row {
    const char *what;
    std::string geojson;
    double west, east;
  };
  const Row rows[] = {
      {"one box", polygonJson({rectangle(0, 20, 1, 30)}), 20, 30},
      {"box at 300 moved to -60", polygonJson({rectangle(0, 300, 1, 330)}), -60, -30},
      // Gaps 10 .. 170 (160 degrees) and 180 .. 350 (170 degrees): the area starts at 350,
      // taken as -10.
      {"across the prime meridian",
       multiPolygon({{rectangle(0, 170, 1, 180)}, {rectangle(0, -10, 1, 10)}}), -10, 180},
      // Spans 170 .. 360 and 0 .. 10: the gap 10 .. 170 is the widest, so the area runs from
      // 170 eastward through 360 to 370.
      {"eastward through 360",
       multiPolygon({{rectangle(0, 170, 1, 360)}, {rectangle(0, 0, 1, 10)}}), 170, 370},
      {"a band all round", polygonJson({rectangle(60, -180, 70, 180)}), -180, 180},
      {"a band all round from 0", polygonJson({rectangle(60, 0, 70, 360)}), -180, 180},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const kova::Area area = areatest::areaOf(row.geojson);
    EXPECT_EQ(area.west, row.west);
    EXPECT_EQ(area.east, row.east);
  }
}

// A GeoJSON feature written on one line, as many tools write it, is not held to the line
// limit of the CSV files: the file's size and its number of values bound it instead.
TEST(ParseAreaGeoJson, LongSingleLineIsTaken) {
  std::vector<kova::LonLat> circle;
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 6000; ++k) {
    const double a = 2.0 * pi * k / 6000.0;
    circle.push_back({10.0 + 2.0 * std::cos(a), 20.0 + 2.0 * std::sin(a)});
  }
  const std::string text = feature(polygonJson({circle}));
  ASSERT_GT(text.size(), 2 * kova::mission::kMaxSitesLineBytes);
  ASSERT_EQ(text.find('\n'), std::string::npos);
  const kova::Area area = areatest::areaOf(text);
  EXPECT_NEAR(areatest::planarSurface(area), pi * 4.0, 1e-3);
}

struct RefusedRow {
  const char *what;
  std::string geojson;
  kova::AreaErrorCode code;
  const char *message;  // a part of the message
};

std::string bigArray(std::size_t values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values; ++i) out += i ? ",0" : "0";
  return out + "]";
}

TEST(ParseAreaGeoJson, RefusesWhatIsNotAnAreaWithCodeAndPlace) {
  using C = kova::AreaErrorCode;
  const auto square = rectangle(0, 0, 2, 2);
  const RefusedRow rows[] = {
      {"not JSON", "lat,lon\n1,2\n", C::kNotJson, "not JSON (GeoJSON was expected): parse error"},
      {"truncated", "{\"type\": \"Polygon\", \"coordinates\": [[[0,0]", C::kNotJson,
       "line 1, column"},
      {"empty file", "", C::kNotJson, "not JSON"},
      {"not UTF-8 in a string", "{\"type\": \"Poly\xFFgon\"}", C::kNotJson, "not JSON"},
      {"JSON array", "[1, 2]", C::kNotGeoJson, "top level is array"},
      {"object without type", "{\"a\": 1}", C::kNotGeoJson, "no \"type\" string"},
      {"unknown type", "{\"type\": \"Polygonn\", \"coordinates\": []}", C::kNotGeoJson,
       "\"Polygonn\" is not a GeoJSON geometry"},
      {"no coordinates", "{\"type\": \"Polygon\"}", C::kNotGeoJson,
       "the Polygon has no \"coordinates\""},
      {"feature without geometry", "{\"type\": \"Feature\", \"properties\": {}}", C::kNotGeoJson,
       "the feature has no \"geometry\""},
      {"collection without features", "{\"type\": \"FeatureCollection\"}", C::kNotGeoJson,
       "no \"features\" array"},
      {"collection holding a geometry", collection({polygonJson({square})}), C::kNotGeoJson,
       "feature 1 of the FeatureCollection is not a Feature"},
      {"point", "{\"type\": \"Point\", \"coordinates\": [1, 2]}", C::kNotPolygon,
       "the Point is not an area; a Polygon or a MultiPolygon was expected"},
      {"line in a collection",
       collection({feature(polygonJson({square})),
                   feature("{\"type\": \"LineString\", \"coordinates\": [[0,0],[1,1]]}")}),
       C::kNotPolygon, "feature 2's LineString is not an area"},
      {"geometry collection",
       "{\"type\": \"GeometryCollection\", \"geometries\": [" + polygonJson({square}) + "]}",
       C::kNotPolygon, "the GeometryCollection is not an area"},
      {"bow-tie", polygonJson({{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}), C::kInvalidPolygon,
       "the Polygon is not a valid polygon: Self-intersection at longitude 0.5, latitude 0.5"},
      {"bow-tie in a feature",
       collection({feature(polygonJson({square})),
                   feature(polygonJson({{{10, 10}, {12, 12}, {12, 10}, {10, 12}}}))}),
       C::kInvalidPolygon,
       "feature 2's Polygon is not a valid polygon: Self-intersection at longitude 11, "
       "latitude 11"},
      {"hole outside its shell", polygonJson({square, rectangle(5, 5, 6, 6)}), C::kInvalidPolygon,
       "Hole lies outside shell at longitude 5, latitude 5"},
      {"overlapping parts of a MultiPolygon", multiPolygon({{square}, {rectangle(1, 1, 3, 3)}}),
       C::kInvalidPolygon, "the MultiPolygon is not a valid polygon: Self-intersection"},
      {"ring not closed", "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[1,1],[0,1]]]}",
       C::kBadCoordinates,
       "the Polygon, ring 1: not closed: its last position (0, 1) is not its "
       "first (0, 0)"},
      {"ring of 3", "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[0,0]]]}",
       C::kBadCoordinates, "ring 1: 3 positions; a ring needs at least 4"},
      {"latitude 91 in a hole",
       "{\"type\":\"Polygon\",\"coordinates\":[" + ringJson(square) +
           ",[[0.5,0.5],[1,0.5],[1,91],[0.5,0.5]]]}",
       C::kBadCoordinates, "the Polygon, ring 2, position 3: latitude 91 is outside -90 .. 90"},
      {"longitude 400", multiPolygon({{square}, {rectangle(0, 390, 1, 400)}}), C::kBadCoordinates,
       "the MultiPolygon, polygon 2, ring 1, position 1: longitude 390"},
      {"position of one number", "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1],[1,1],[0,0]]]}",
       C::kBadCoordinates, "ring 1, position 2: [1] is not a position"},
      {"position of text", "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[\"1\",0],[1,1],[0,0]]]}",
       C::kBadCoordinates, "position 2: [\"1\",0] is not a position"},
      {"number beyond double",
       "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1e999,0],[1,1],[0,0]]]}", C::kNotJson,
       "number overflow parsing '1e999'"},
      {"touching parts of a MultiPolygon",
       multiPolygon({{rectangle(-10, 170, 10, 180)}, {rectangle(-10, 180, 10, 190)}}),
       C::kInvalidPolygon,
       "the MultiPolygon is not a valid polygon: Self-intersection at longitude 180"},
      {"wider than a turn", polygonJson({rectangle(0, -200, 1, 200)}), C::kBadCoordinates,
       "spans -200 .. 200, more than 360 degrees"},
      {"projected coordinates",
       "{\"type\":\"FeatureCollection\",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
       "\"urn:ogc:def:crs:EPSG::3857\"}},\"features\":[]}",
       C::kBadCoordinates, "not in WGS 84"},
      {"empty polygon", "{\"type\":\"Polygon\",\"coordinates\":[]}", C::kEmptyArea,
       "the area is empty"},
      {"empty collection", collection({}), C::kEmptyArea, "the area is empty"},
      {"only unlocated features",
       collection({"{\"type\":\"Feature\",\"properties\":{},\"geometry\":null}"}), C::kEmptyArea,
       "the area is empty"},
      {"flat ring", "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[1,0],[2,0],[0,0]]]}",
       C::kInvalidPolygon, "not a valid polygon"},
      {"too many values", bigArray(kova::kMaxAreaJsonValues + 1), C::kJsonTooLarge,
       "more than 4000000 JSON values"},
      {"nested too deep", std::string(300, '[') + std::string(300, ']'), C::kJsonTooLarge,
       "nests deeper than 256"},
  };
  for (const RefusedRow &row : rows) {
    SCOPED_TRACE(row.what);
    kova::Area area;
    area.west = 123.0;
    kova::AreaError error;
    EXPECT_FALSE(kova::parseAreaGeoJson(row.geojson, &area, &error));
    EXPECT_EQ(error.code, row.code) << error.text;
    EXPECT_NE(error.text.find(row.message), std::string::npos) << error.text;
    EXPECT_EQ(error.text.find('\n'), std::string::npos) << error.text;
    EXPECT_EQ(area.west, 123.0) << "the area is written on success only";
  }
}

TEST(ReadAreaInputFile, ReadsRegularFilesOnlyAndWithinTheLimit) {
  kovatest::TempDir dir("kova-area");
  const std::string good = (dir / "area.geojson").string();
  kovatest::writeFile(good, "{\"type\":\"Polygon\"}");
  std::string bytes;
  kova::AreaError error;
  ASSERT_TRUE(kova::readAreaInputFile(good, &bytes, &error)) << error.text;
  EXPECT_EQ(bytes, "{\"type\":\"Polygon\"}");

  const std::string big = (dir / "big.geojson").string();
  { std::ofstream(big).close(); }
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kova::kMaxAreaFileBytes + 1)), 0);
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Row {
    std::string path;
    kova::AreaErrorCode code;
    const char *message;
  };
  const Row rows[] = {
      {(dir / "missing").string(), kova::AreaErrorCode::kFileUnreadable,
       "cannot be opened: No such file"},
      {dir.path().string(), kova::AreaErrorCode::kFileUnreadable, "is a directory"},
      {fifo, kova::AreaErrorCode::kFileUnreadable, "is not a regular file"},
      {big, kova::AreaErrorCode::kFileTooLarge, "is larger than 64 MiB"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.path);
    std::string read = "untouched";
    EXPECT_FALSE(kova::readAreaInputFile(row.path, &read, &error));
    EXPECT_EQ(error.code, row.code);
    EXPECT_NE(error.text.find(row.message), std::string::npos) << error.text;
    EXPECT_EQ(read, "untouched");
  }
}

}  // namespace
