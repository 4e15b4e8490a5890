// The geometry and KML helpers of kova_gis on constructed input: lines and polygons split at
// 180 degrees (the parts, their exact cut points, the turns of unwrapped longitudes, the
// refusals), the GeoJSON text of a geometry, XML escaping and the typed KML Schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kova_gis.h"

namespace {

using kova::GeoGeometry;
using kova::GeoPath;
using kova::GisCode;
using Type = GeoGeometry::Type;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

std::string pathText(const GeoPath &path) {
  std::string text;
  for (const kova::GeoPosition &p : path) {
    text += "(" + kova::geojsonNumber(p.lon) + " " + kova::geojsonNumber(p.lat) + ")";
  }
  return text;
}

std::string partsText(const GeoGeometry &g) {
  std::string text;
  for (const GeoPath &part : g.parts) text += "[" + pathText(part) + "]";
  return text;
}

// Twice the signed area of a closed ring (positive anticlockwise), degrees squared.
double twiceArea(const GeoPath &ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    sum += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
  }
  return sum;
}

struct LineCase {
  const char *what;
  GeoPath line;
  Type type;
  const char *parts;  // partsText of the result
};

const LineCase kLines[] = {
    {"on one side", {{10, 0}, {20, 5}}, Type::kLineString, "[(10 0)(20 5)]"},
    {"eastward, unwrapped past 180",
     {{170, 0}, {190, 10}},
     Type::kMultiLineString,
     "[(170 0)(180 5)][(-180 5)(-170 10)]"},
    {"eastward, wrapped",
     {{170, 0}, {-170, 10}},
     Type::kMultiLineString,
     "[(170 0)(180 5)][(-180 5)(-170 10)]"},
    {"westward, wrapped",
     {{-170, 10}, {170, 0}},
     Type::kMultiLineString,
     "[(-170 10)(-180 5)][(180 5)(170 0)]"},
    {"westward, unwrapped below -180",
     {{-175, 2}, {-185, 4}},
     Type::kMultiLineString,
     "[(-175 2)(-180 3)][(180 3)(175 4)]"},
    {"touching 180 and turning back",
     {{170, 0}, {180, 1}, {170, 2}},
     Type::kLineString,
     "[(170 0)(180 1)(170 2)]"},
    {"touching -180 from the east",
     {{-170, 0}, {-180, 1}, {-170, 2}},
     Type::kLineString,
     "[(-170 0)(-180 1)(-170 2)]"},
    {"reaching 180 at a position, then on",
     {{170, 0}, {180, 1}, {190, 2}},
     Type::kMultiLineString,
     "[(170 0)(180 1)][(-180 1)(-170 2)]"},
    {"round the world twice, unwrapped",
     {{100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}, {600, 0}, {700, 0}},
     Type::kMultiLineString,
     "[(100 0)(180 0)][(-180 0)(-160 0)(-60 0)(40 0)(140 0)(180 0)][(-180 0)(-120 0)(-20 0)]"},
    {"a turn of 360 off", {{-350, 0}, {-340, 1}}, Type::kLineString, "[(10 0)(20 1)]"},
    {"repeated positions dropped",
     {{170, 0}, {170, 0}, {190, 10}, {190, 10}},
     Type::kMultiLineString,
     "[(170 0)(180 5)][(-180 5)(-170 10)]"},
    {"a pole-ward track across 180",
     {{179.5, 80.25}, {-179.5, 80.75}},
     Type::kMultiLineString,
     "[(179.5 80.25)(180 80.5)][(-180 80.5)(-179.5 80.75)]"},
};

TEST(GisLineSplit, EachLineSplitsAt180IntoPartsMeetingAtTheSameLatitude) {
  for (const LineCase &c : kLines) {
    SCOPED_TRACE(c.what);
    GeoGeometry g;
    const kova::GisStatus status = kova::splitLineAtAntimeridian(c.line, &g);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(g.type, c.type);
    EXPECT_EQ(partsText(g), c.parts);
    for (const GeoPath &part : g.parts) {
      EXPECT_GE(part.size(), 2u);
      for (const kova::GeoPosition &p : part) {
        EXPECT_GE(p.lon, -180.0);
        EXPECT_LE(p.lon, 180.0);
      }
    }
  }
}

// Random tracks winding either way across 180 (some positions exactly on it), given wrapped
// or unwrapped: the parts join end to start at +-180 on one latitude, no step inside a part
// jumps, and the distance along the track in longitude is the same.
TEST(GisLineSplit, RandomTracksSplitIntoPartsThatJoinAt180) {
  std::mt19937 random(19971202);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int n = 0; n < 2000; ++n) {
    GeoPath line;
    double lon = 170.0 + 20.0 * unit(random), length = 0.0;
    for (int i = 0; i < 2 + n % 40; ++i) {
      line.push_back({lon, -60.0 + 120.0 * unit(random)});
      double step = -30.0 + 60.0 * unit(random);
      if (n % 7 == 0) step = std::round(step);  // whole degrees: positions on 180 itself
      lon += step;
      if (i + 1 < 2 + n % 40) length += std::fabs(step);
    }
    if (n % 3 == 0) {
      for (kova::GeoPosition &p : line) p.lon = std::remainder(p.lon, 360.0);
    }
    GeoGeometry g;
    const kova::GisStatus status = kova::splitLineAtAntimeridian(line, &g);
    ASSERT_TRUE(status.ok()) << n << ": " << status.message;
    double walked = 0.0;
    for (std::size_t k = 0; k < g.parts.size(); ++k) {
      const GeoPath &part = g.parts[k];
      ASSERT_GE(part.size(), 2u) << n;
      for (std::size_t i = 0; i < part.size(); ++i) {
        ASSERT_LE(std::fabs(part[i].lon), 180.0) << n;
        if (i > 0) {
          ASSERT_LE(std::fabs(part[i].lon - part[i - 1].lon), 180.0) << n << ": " << partsText(g);
          walked += std::fabs(part[i].lon - part[i - 1].lon);
        }
      }
      if (k > 0) {
        const kova::GeoPosition &end = g.parts[k - 1].back(), &start = part.front();
        EXPECT_EQ(std::fabs(end.lon), 180.0) << n << ": " << partsText(g);
        EXPECT_EQ(start.lon, -end.lon) << n << ": " << partsText(g);
        EXPECT_EQ(start.lat, end.lat) << n << ": " << partsText(g);
      }
    }
    EXPECT_NEAR(walked, length, 1e-9 * std::max(1.0, length)) << n << ": " << partsText(g);
  }
}

TEST(GisLineSplit, PositionsThatNeedNoShiftKeepTheirLongitudeBitForBit) {
  // 0.1 + 360 - 360 is not 0.1 in binary: a round trip through the unwrapped frame would show.
  const GeoPath line{{179.9, 1.0 / 3.0}, {-179.7, 0.1}, {-179.3, 0.2}};
  GeoGeometry g;
  ASSERT_TRUE(kova::splitLineAtAntimeridian(line, &g).ok());
  ASSERT_EQ(g.parts.size(), 2u);
  EXPECT_EQ(g.parts[0].front().lon, 179.9);
  EXPECT_EQ(g.parts[0].front().lat, 1.0 / 3.0);
  EXPECT_EQ(g.parts[0].back().lon, 180.0);
  EXPECT_EQ(g.parts[1].front().lon, -180.0);
  EXPECT_EQ(g.parts[1].front().lat, g.parts[0].back().lat);
  EXPECT_EQ(g.parts[1][1].lon, -179.7);
  EXPECT_EQ(g.parts[1][2].lon, -179.3);
}

TEST(GisLineSplit, RefusesLinesItCannotSplit) {
  const struct {
    const char *what;
    GeoPath line;
    const char *message;
  } cases[] = {
      {"one position", {{10, 0}}, "fewer than two distinct positions (1)"},
      {"the same position twice", {{10, 0}, {10, 0}}, "fewer than two distinct positions (1)"},
      {"no position", {}, "fewer than two distinct positions (0)"},
      {"a latitude past the pole", {{10, 0}, {20, 91}}, "line position 1 (20, 91)"},
      {"a NaN latitude", {{10, kNaN}, {20, 1}}, "line position 0 (10, nan)"},
      {"an infinite longitude",
       {{10, 0}, {std::numeric_limits<double>::infinity(), 1}},
       "line position 1 (inf, 1)"},
      {"a longitude beyond 1e7", {{2e7, 0}, {10, 1}}, "line position 0 (2e+07, 0)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GeoGeometry g;
    g.parts.push_back({{1, 2}});  // untouched on failure
    const kova::GisStatus status = kova::splitLineAtAntimeridian(c.line, &g);
    EXPECT_EQ(status.code, GisCode::kBadGeometry);
    EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
    EXPECT_EQ(g.parts.size(), 1u);
  }
}

struct PolygonCase {
  const char *what;
  GeoPath ring;
  Type type;
  const char *parts;          // partsText of the result; empty: check the areas only
  std::vector<double> areas;  // of the parts, degrees squared
};

const std::vector<PolygonCase> &polygonCases() {
  static const std::vector<PolygonCase> cases = {
      {"a cell on one side",
       {{10, 0}, {20, 0}, {20, 10}, {10, 10}},
       Type::kPolygon,
       "[(10 0)(20 0)(20 10)(10 10)(10 0)]",
       {100}},
      {"a region cell 170 .. 190",
       {{170, 0}, {190, 0}, {190, 10}, {170, 10}},
       Type::kMultiPolygon,
       "[(170 0)(180 0)(180 10)(170 10)(170 0)][(-180 0)(-170 0)(-170 10)(-180 10)(-180 0)]",
       {100, 100}},
      {"the same cell wrapped and closed",
       {{170, 0}, {-170, 0}, {-170, 10}, {170, 10}, {170, 0}},
       Type::kMultiPolygon,
       "[(170 0)(180 0)(180 10)(170 10)(170 0)][(-180 0)(-170 0)(-170 10)(-180 10)(-180 0)]",
       {100, 100}},
      {"the same cell clockwise, from another corner",
       {{190, 10}, {190, 0}, {170, 0}, {170, 10}},
       Type::kMultiPolygon,
       "[(170 0)(180 0)(180 10)(170 10)(170 0)][(-180 0)(-170 0)(-170 10)(-180 10)(-180 0)]",
       {100, 100}},
      {"a cell 180 .. 190, touching 180 from the east",
       {{180, 0}, {190, 0}, {190, 5}, {180, 5}},
       Type::kPolygon,
       "[(-180 0)(-170 0)(-170 5)(-180 5)(-180 0)]",
       {50}},
      {"a cell 170 .. 180, touching it from the west",
       {{170, 0}, {180, 0}, {180, 5}, {170, 5}},
       Type::kPolygon,
       "[(170 0)(180 0)(180 5)(170 5)(170 0)]",
       {50}},
      {"a cell -190 .. -170",
       {{-190, -5}, {-170, -5}, {-170, 5}, {-190, 5}},
       Type::kMultiPolygon,
       "[(170 -5)(180 -5)(180 5)(170 5)(170 -5)][(-180 -5)(-170 -5)(-170 5)(-180 5)(-180 -5)]",
       {100, 100}},
      {"a diamond with corners on 180",
       {{180, 0}, {185, 5}, {180, 10}, {175, 5}},
       Type::kMultiPolygon,
       "[(175 5)(180 0)(180 10)(175 5)][(-180 0)(-175 5)(-180 10)(-180 0)]",
       {25, 25}},
      {"a corner touching 180 from the west",
       {{170, 0}, {180, 5}, {170, 10}},
       Type::kPolygon,
       "[(170 0)(180 5)(170 10)(170 0)]",
       {50}},
      {"a corner touching 180 from the east",
       {{190, 0}, {190, 10}, {180, 5}},
       Type::kPolygon,
       "[(-180 5)(-170 0)(-170 10)(-180 5)]",
       {50}},
      {"an edge along 180 between two crossings",
       {{175, 0}, {180, 2}, {180, 8}, {185, 10}, {185, 0}},
       Type::kMultiPolygon,
       "[(175 0)(180 0)(180 2)(175 0)][(-180 0)(-175 0)(-175 10)(-180 8)(-180 0)]",
       {5, 45}},
      {"a C shape reaching past 180 twice",
       {{170, 0}, {190, 0}, {190, 3}, {175, 3}, {175, 7}, {190, 7}, {190, 10}, {170, 10}},
       Type::kMultiPolygon,
       "",
       {80, 30, 30}},
      {"a slanting swath strip",
       {{172, -20}, {184, 20}, {190, 20}, {178, -20}},
       Type::kMultiPolygon,
       "",
       {100, 140}},
      {"a strip more than a turn long",
       {{100, 0},
        {200, 0},
        {300, 0},
        {400, 0},
        {500, 0},
        {600, 0},
        {700, 0},
        {700, 1},
        {600, 1},
        {500, 1},
        {400, 1},
        {300, 1},
        {200, 1},
        {100, 1}},
       Type::kMultiPolygon,
       "",
       {80, 360, 160}},
  };
  return cases;
}

TEST(GisPolygonSplit, EachRingSplitsAlong180IntoClosedAnticlockwisePartsOfTheSameArea) {
  for (const PolygonCase &c : polygonCases()) {
    SCOPED_TRACE(c.what);
    GeoGeometry g;
    const kova::GisStatus status = kova::splitPolygonAtAntimeridian(c.ring, &g);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(g.type, c.type);
    if (*c.parts != '\0') {
      EXPECT_EQ(partsText(g), c.parts);
    }
    std::vector<double> areas;
    for (const GeoPath &ring : g.parts) {
      ASSERT_GE(ring.size(), 4u);
      EXPECT_EQ(ring.front().lon, ring.back().lon) << "closed";
      EXPECT_EQ(ring.front().lat, ring.back().lat) << "closed";
      for (const kova::GeoPosition &p : ring) {
        EXPECT_GE(p.lon, -180.0);
        EXPECT_LE(p.lon, 180.0);
      }
      const double twice = twiceArea(ring);
      EXPECT_GT(twice, 0.0) << "anticlockwise: " << pathText(ring);
      areas.push_back(twice / 2.0);
    }
    ASSERT_EQ(areas.size(), c.areas.size()) << partsText(g);
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_NEAR(areas[i], c.areas[i], 1e-9) << "part " << i << ": " << partsText(g);
    }
  }
}

// Star-shaped rings round a centre near 180 degrees (simple, of either orientation, given
// wrapped or unwrapped) keep their area, split into parts within -180 .. 180; rings of random
// positions, which may cross themselves, are split or refused but never crash or hang.
TEST(GisPolygonSplit, RandomRingsKeepTheirAreaOrAreRefused) {
  std::mt19937 random(20111115);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int n = 0; n < 2000; ++n) {
    const int corners = 3 + n % 17;
    const double centreLon = 170.0 + 20.0 * unit(random) + 360.0 * (n % 3 - 1);
    const double centreLat = -60.0 + 120.0 * unit(random);
    // Corners in order round the centre, no two more than half a turn apart: simple.
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i) {
      angles.push_back(2.0 * kPi * (i + 0.45 * unit(random)) / corners);
    }
    GeoPath ring;
    for (double a : angles) {
      const double r = 1.0 + 14.0 * unit(random);
      ring.push_back({centreLon + r * std::cos(a), centreLat + r * std::sin(a)});
    }
    if (n % 2 == 1) std::reverse(ring.begin(), ring.end());
    double expected = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const kova::GeoPosition &a = ring[i], &b = ring[(i + 1) % ring.size()];
      expected += (a.lon * b.lat - b.lon * a.lat) / 2.0;
    }
    if (n % 5 == 0) {
      for (kova::GeoPosition &p : ring) p.lon = std::remainder(p.lon, 360.0);  // wrapped
    }
    GeoGeometry g;
    const kova::GisStatus status = kova::splitPolygonAtAntimeridian(ring, &g);
    ASSERT_TRUE(status.ok()) << n << ": " << status.message;
    double area = 0.0;
    for (const GeoPath &part : g.parts) {
      for (const kova::GeoPosition &p : part) {
        ASSERT_GE(p.lon, -180.0) << n;
        ASSERT_LE(p.lon, 180.0) << n;
      }
      ASSERT_GT(twiceArea(part), 0.0) << n << ": " << pathText(part);
      area += twiceArea(part) / 2.0;
    }
    EXPECT_NEAR(area, std::fabs(expected), 1e-9 * std::fabs(expected)) << n << ": " << partsText(g);
  }
  for (int n = 0; n < 2000; ++n) {
    GeoPath ring;
    for (int i = 0; i < 3 + n % 9; ++i) {
      ring.push_back({160.0 + 40.0 * unit(random), -20.0 + 40.0 * unit(random)});
    }
    GeoGeometry g;
    const kova::GisStatus status = kova::splitPolygonAtAntimeridian(ring, &g);
    if (status.ok()) {
      for (const GeoPath &part : g.parts) {
        EXPECT_GE(part.size(), 4u);
        for (const kova::GeoPosition &p : part) EXPECT_LE(std::fabs(p.lon), 180.0);
      }
    } else {
      EXPECT_EQ(status.code, GisCode::kBadGeometry);
    }
  }
}

// Histograms on whole degrees, upright (bars of random heights between meridians that may
// be 180 itself) and lying (teeth of random lengths whose tips may end on 180), so that
// corners and edges lie on the line: simple rings of known area in parts without spikes.
TEST(GisPolygonSplit, HistogramsWithCornersAndEdgesOn180KeepTheirArea) {
  std::mt19937 random(20151231);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int n = 0; n < 3000; ++n) {
    GeoPath ring;
    double expected = 0.0;
    const double turn = 360.0 * (n % 3 - 1);
    if (n % 2 == 0) {
      std::vector<int> xs{174 + below(3), 183 + below(4)};
      for (int i = 0; i < 4; ++i) xs.push_back(176 + below(7));
      std::sort(xs.begin(), xs.end());
      xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
      std::vector<int> heights;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) heights.push_back(1 + below(9));
      ring.push_back({xs.front() + turn, 0});
      ring.push_back({xs.back() + turn, 0});
      for (std::size_t i = heights.size(); i-- > 0;) {
        ring.push_back({xs[i + 1] + turn, static_cast<double>(heights[i])});
        ring.push_back({xs[i] + turn, static_cast<double>(heights[i])});
        expected += heights[i] * (xs[i + 1] - xs[i]);
      }
    } else {
      const int rows = 1 + below(6);
      std::vector<int> lengths;
      for (int i = 0; i < rows; ++i) lengths.push_back(1 + below(8));  // tips 177 .. 184
      ring.push_back({176 + turn, 0});
      for (int i = 0; i < rows; ++i) {
        ring.push_back({176 + lengths[i] + turn, static_cast<double>(i)});
        ring.push_back({176 + lengths[i] + turn, static_cast<double>(i + 1)});
        expected += lengths[i];
      }
      ring.push_back({176 + turn, static_cast<double>(rows)});
    }
    if (n % 4 < 2) std::reverse(ring.begin(), ring.end());
    GeoGeometry g;
    const kova::GisStatus status = kova::splitPolygonAtAntimeridian(ring, &g);
    ASSERT_TRUE(status.ok()) << n << ": " << status.message << " " << pathText(ring);
    double area = 0.0;
    for (const GeoPath &part : g.parts) {
      for (std::size_t i = 0; i + 1 < part.size(); ++i) {
        ASSERT_LE(std::fabs(part[i].lon), 180.0) << n;
        // No spike: no three consecutive positions on one meridian turning back.
        const kova::GeoPosition &a = part[i], &b = part[(i + 1) % (part.size() - 1)],
                                &c = part[(i + 2) % (part.size() - 1)];
        if (a.lon == b.lon && b.lon == c.lon) {
          EXPECT_GT((b.lat - a.lat) * (c.lat - b.lat), 0.0)
              << n << ": " << partsText(g) << " from " << pathText(ring);
        }
      }
      ASSERT_GT(twiceArea(part), 0.0) << n << ": " << pathText(part);
      area += twiceArea(part) / 2.0;
    }
    EXPECT_NEAR(area, expected, 1e-9 * expected)
        << n << ": " << partsText(g) << " from " << pathText(ring);
  }
}

TEST(GisPolygonSplit, TheTwoSidesOfACutShareItsPointsExactly) {
  // A strip whose cut latitudes are not round numbers.
  const GeoPath ring{{179.3, 10.1}, {-179.9, 10.7}, {-179.9, 11.9}, {179.3, 11.3}};
  GeoGeometry g;
  ASSERT_TRUE(kova::splitPolygonAtAntimeridian(ring, &g).ok());
  ASSERT_EQ(g.parts.size(), 2u);
  std::vector<double> west, east;
  for (const kova::GeoPosition &p : g.parts[0]) {
    if (p.lon == 180.0) west.push_back(p.lat);
  }
  for (const kova::GeoPosition &p : g.parts[1]) {
    if (p.lon == -180.0) east.push_back(p.lat);
  }
  std::sort(west.begin(), west.end());
  west.erase(std::unique(west.begin(), west.end()), west.end());
  std::sort(east.begin(), east.end());
  east.erase(std::unique(east.begin(), east.end()), east.end());
  ASSERT_EQ(west.size(), 2u);
  EXPECT_EQ(west, east);
  // The given longitudes are kept as given where no shift is needed.
  bool kept = false;
  for (const kova::GeoPosition &p : g.parts[1]) kept = kept || p.lon == -179.9;
  EXPECT_TRUE(kept) << pathText(g.parts[1]);
}

TEST(GisPolygonSplit, RefusesRingsWithoutASplittableInside) {
  const struct {
    const char *what;
    GeoPath ring;
    const char *message;
  } cases[] = {
      {"two positions", {{0, 0}, {1, 1}, {0, 0}}, "fewer than three distinct positions (2)"},
      {"round the north pole", {{0, 80}, {90, 80}, {180, 80}, {-90, 80}}, "go round a pole"},
      {"all on one line", {{170, 0}, {180, 1}, {190, 2}}, "encloses no area"},
      {"a bow tie of no area", {{170, 0}, {190, 10}, {190, 0}, {170, 10}}, "encloses no area"},
      {"a latitude past the pole", {{0, 0}, {1, 0}, {1, -90.5}}, "ring position 2 (1, -90.5)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GeoGeometry g;
    const kova::GisStatus status = kova::splitPolygonAtAntimeridian(c.ring, &g);
    EXPECT_EQ(status.code, GisCode::kBadGeometry);
    EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
    EXPECT_TRUE(g.parts.empty());
  }
}

TEST(GisGeojson, GeometryTextHasEachTypesNestingAndShortestNumbers) {
  const struct {
    GeoGeometry geometry;
    const char *text;
  } cases[] = {
      {{Type::kLineString, {{{170, 0.1}, {180, 1.0 / 3.0}}}},
       "{\"type\": \"LineString\", \"coordinates\": [[170, 0.1], [180, 0.3333333333333333]]}"},
      {{Type::kMultiLineString, {{{170, 0}, {180, 5}}, {{-180, 5}, {-170, 1e-7}}}},
       "{\"type\": \"MultiLineString\", \"coordinates\": [[[170, 0], [180, 5]], [[-180, 5], "
       "[-170, 1e-07]]]}"},
      {{Type::kPolygon, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}},
       "{\"type\": \"Polygon\", \"coordinates\": [[[0, 0], [1, 0], [1, 1], [0, 0]]]}"},
      {{Type::kMultiPolygon, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}}},
       "{\"type\": \"MultiPolygon\", \"coordinates\": [[[[0, 0], [1, 0], [1, 1], [0, 0]]], "
       "[[[5, 5], [6, 5], [6, 6], [5, 5]]]]}"},
  };
  for (const auto &c : cases) EXPECT_EQ(kova::geometryGeojson(c.geometry), c.text);
  // A formatter of the caller's own.
  const GeoGeometry g{Type::kLineString, {{{1.25, 2.5}, {3, 4}}}};
  EXPECT_EQ(kova::geometryGeojson(g, [](double v) { return std::to_string(static_cast<int>(v)); }),
            "{\"type\": \"LineString\", \"coordinates\": [[1, 2], [3, 4]]}");
  EXPECT_EQ(kova::geojsonNumber(kNaN), "null");
  EXPECT_EQ(kova::geojsonNumber(-0.5), "-0.5");
  EXPECT_EQ(kova::geojsonNumber(179.99999999999997), "179.99999999999997");
}

TEST(GisKml, TextIsEscapedWithControlsAndMalformedUtf8Replaced) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string in, out;
  } cases[] = {
      {"orbit & <range> \"km\" 'x'", "orbit &amp; &lt;range&gt; &quot;km&quot; &apos;x&apos;"},
      {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
      {std::string("nul\0bell\a", 9), "nul" + r + "bell" + r},
      {"del\x7F", "del" + r},
      {"caf\xC3\xA9 30\xC2\xB0N \xF0\x9F\x9B\xB0", "caf\xC3\xA9 30\xC2\xB0N \xF0\x9F\x9B\xB0"},
      {"next line \xC2\x85", "next line " + r},  // U+0085, a C1 control
      {"cut \xC3", "cut " + r},                  // a sequence cut short
      {"overlong \xE0\x80\x80", "overlong " + r + r + r},
      {"surrogate \xED\xA0\x80", "surrogate " + r + r + r},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF " + r + r + r + r},
      {"noncharacter \xEF\xBF\xBE", "noncharacter " + r},
      {"latin-1 \xE9t\xE9", "latin-1 " + r + "t" + r},
      {"bell\x07 esc\x1b[31m del\x7f", "bell" + r + " esc" + r + "[31m del" + r},
      {"\x01\x08\x0b\x0c\x0e\x1f", r + r + r + r + r + r},
      {"non\xEF\xBF\xBF", "non" + r},  // U+FFFF
      {"S\xC3\xA3o Paulo \xE2\x82\xAC \xEF\xBF\xBD", "S\xC3\xA3o Paulo \xE2\x82\xAC " + r},
      {"cut \xEF\xBF", "cut " + r + r},
  };
  for (const auto &c : cases) EXPECT_EQ(kova::kmlXmlText(c.in), c.out) << c.in;
}

const std::vector<kova::KmlField> kPassFields = {
    {"orbit", kova::KmlFieldType::kInt, "Orbit"},
    {"range_km", kova::KmlFieldType::kDouble, ""},
    {"segment", kova::KmlFieldType::kString, "Ascending & descending"},
};

TEST(GisKml, SchemaTypesEachFieldAndSchemaDataNamesIt) {
  std::string schema;
  ASSERT_TRUE(kova::kmlSchema("pass", "KOVA \"pass\"", kPassFields, &schema).ok());
  EXPECT_EQ(schema,
            "<Schema name=\"KOVA &quot;pass&quot;\" id=\"pass\">\n"
            "<SimpleField type=\"int\" name=\"orbit\"><displayName>Orbit</displayName>"
            "</SimpleField>\n"
            "<SimpleField type=\"double\" name=\"range_km\"></SimpleField>\n"
            "<SimpleField type=\"string\" name=\"segment\"><displayName>Ascending &amp; "
            "descending</displayName></SimpleField>\n"
            "</Schema>\n");
  std::string data;
  ASSERT_TRUE(
      kova::kmlSchemaData("pass", kPassFields, {60123, 0.1, std::string("a<d>")}, &data).ok());
  EXPECT_EQ(data,
            "<ExtendedData><SchemaData schemaUrl=\"#pass\"><SimpleData name=\"orbit\">60123"
            "</SimpleData><SimpleData name=\"range_km\">0.1</SimpleData><SimpleData "
            "name=\"segment\">a&lt;d&gt;</SimpleData></SchemaData></ExtendedData>\n");
  // No value: left out, as is a double that is not finite.
  ASSERT_TRUE(
      kova::kmlSchemaData("pass", kPassFields, {std::monostate{}, kNaN, std::string()}, &data)
          .ok());
  EXPECT_EQ(data,
            "<ExtendedData><SchemaData schemaUrl=\"#pass\"><SimpleData name=\"segment\">"
            "</SimpleData></SchemaData></ExtendedData>\n");
}

TEST(GisKml, RefusesIdsFieldsAndValuesThatDoNotFit) {
  std::string out = "untouched";
  const struct {
    const char *what;
    kova::GisStatus status;
    const char *message;
  } cases[] = {
      {"an id starting with a digit", kova::kmlSchema("1pass", "", kPassFields, &out),
       "'1pass' is not an XML name"},
      {"an id with a space", kova::kmlSchema("a pass", "", kPassFields, &out),
       "'a pass' is not an XML name"},
      {"an empty id", kova::kmlSchema("", "", kPassFields, &out), "'' is not an XML name"},
      {"a field twice",
       kova::kmlSchema(
           "pass", "",
           {{"orbit", kova::KmlFieldType::kInt, ""}, {"orbit", kova::KmlFieldType::kDouble, ""}},
           &out),
       "field name 'orbit' is empty or given twice"},
      {"a field without a name",
       kova::kmlSchema("pass", "", {{"", kova::KmlFieldType::kInt, ""}}, &out),
       "field name '' is empty or given twice"},
      {"a double for an int field",
       kova::kmlSchemaData("pass", kPassFields, {1.5, 0.1, std::string("a")}, &out),
       "the value of 'orbit' is not of the field's type"},
      {"text for a double field",
       kova::kmlSchemaData("pass", kPassFields, {1, std::string("0.1"), std::string("a")}, &out),
       "the value of 'range_km' is not of the field's type"},
      {"too few values", kova::kmlSchemaData("pass", kPassFields, {1, 0.1}, &out),
       "2 values for 3 fields"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.status.code, GisCode::kBadField);
    EXPECT_NE(c.status.message.find(c.message), std::string::npos) << c.status.message;
  }
  EXPECT_EQ(out, "untouched");
}

}  // namespace
