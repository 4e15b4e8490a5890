// The grid of figures that the GeoTIFF and NetCDF writers take: which grids are accepted
// (every kind of region grid) and which refused, the cells' edges with the clipped last row
// and column and the longitude frame, and the query for the optional formats.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kova_gis.h"

namespace {

using kova::FigureGrid;
using kova::GisCode;

FigureGrid gridOf(double s, double w, double n, double e, double cell, std::int64_t rows,
                  std::int64_t columns) {
  FigureGrid g;
  g.south = s, g.west = w, g.north = n, g.east = e, g.cellDeg = cell;
  g.rows = rows, g.columns = columns;
  g.layers.push_back(
      {"passes", "1", "", std::vector<double>(static_cast<std::size_t>(rows * columns), 1.0)});
  g.metadata = {{"start", "2011-11-15"}, {"stop", "2011-11-30"}};
  return g;
}

TEST(GisGrid, AcceptsTheGridOfEveryKindOfRegion) {
  const struct {
    const char *what;
    FigureGrid grid;
  } cases[] = {
      {"whole cells", gridOf(30, -82, 32, -79, 0.5, 4, 6)},
      {"the last row and column clipped", gridOf(10, 20, 11.3, 21.7, 0.5, 3, 4)},
      {"across 180 degrees", gridOf(-5, 170, 5, 190, 2.5, 4, 8)},
      {"a single clipped cell", gridOf(0, 0, 0.3, 0.2, 0.5, 1, 1)},
      {"west of -180", gridOf(60, -200, 62, -170, 10, 1, 3)},
      {"up to the pole", gridOf(80, 0, 90, 10, 3, 4, 4)},
      {"180 / 0.1, a quotient a rounding error off 1800", gridOf(0, 0, 0.1, 180, 0.1, 1, 1800)},
      {"the whole world", gridOf(-90, -180, 90, 180, 30, 6, 12)},
      {"texts with UTF-8, tabs and line feeds",
       [] {
         FigureGrid g = gridOf(0, 0, 1, 1, 1, 1, 1);
         g.layers[0].longName = "passes at 30\xC2\xB0N\tover the cell";
         g.metadata.push_back({"conditions", "day passes\nonly \xF0\x9F\x9B\xB0"});
         return g;
       }()},
  };
  for (const auto &c : cases) {
    const kova::GisStatus status = kova::checkFigureGrid(c.grid);
    EXPECT_TRUE(status.ok()) << c.what << ": " << status.message;
  }
}

TEST(GisGrid, RefusesGridsThatDoNotDescribeTheirCells) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char *what;
    std::function<void(FigureGrid *)> change;
    const char *message;
  } cases[] = {
      {"south below -90", [](FigureGrid *g) { g->south = -91; }, "latitude -91 is outside"},
      {"a NaN north", [nan](FigureGrid *g) { g->north = nan; }, "latitude nan is outside"},
      {"south not below north", [](FigureGrid *g) { g->south = 32; },
       "south 32 is not below north 32"},
      {"west past 360", [](FigureGrid *g) { g->west = -361; }, "longitude -361 is outside"},
      {"east not east of west", [](FigureGrid *g) { g->east = -82; },
       "west -82 and east -82 are not an eastward span"},
      {"more than 360 wide",
       [](FigureGrid *g) {
         g->west = -200;
         g->east = 170;
       },
       "not an eastward span of at most 360 degrees"},
      {"a cell of 0", [](FigureGrid *g) { g->cellDeg = 0; }, "cell 0 is not a size above 0"},
      {"no rows", [](FigureGrid *g) { g->rows = 0; }, "0 rows and 6 columns"},
      {"too many columns", [](FigureGrid *g) { g->columns = 1ll << 31; },
       "2147483648 columns: each must be 1 .. 2147483647"},
      {"a row too many", [](FigureGrid *g) { g->rows = 5; },
       "5 rows of 0.5 degrees do not cover 30 .. 32"},
      {"a column too few", [](FigureGrid *g) { g->columns = 5; },
       "5 columns of 0.5 degrees do not cover -82 .. -79"},
      {"no layer", [](FigureGrid *g) { g->layers.clear(); }, "no layer to write"},
      {"a layer short of values", [](FigureGrid *g) { g->layers[0].values.pop_back(); },
       "layer 'passes' has 23 values; the grid has 24 cells"},
      {"an infinite value",
       [](FigureGrid *g) { g->layers[0].values[7] = -std::numeric_limits<double>::infinity(); },
       "layer 'passes', cell 7 (row 1, column 1): -inf is not a finite value or NaN"},
      {"a layer named like a coordinate", [](FigureGrid *g) { g->layers[0].name = "lat_bnds"; },
       "layer name 'lat_bnds' is not"},
      {"a layer name with a space", [](FigureGrid *g) { g->layers[0].name = "max gap"; },
       "layer name 'max gap' is not"},
      {"a layer name from a digit", [](FigureGrid *g) { g->layers[0].name = "1st"; },
       "layer name '1st' is not"},
      {"a layer twice", [](FigureGrid *g) { g->layers.push_back(g->layers[0]); },
       "layer name 'passes' is given twice"},
      {"units with a NUL", [](FigureGrid *g) { g->layers[0].units = std::string("h\0x", 3); },
       "layer 'passes': its units or long name are not UTF-8 text without control characters"},
      {"a long name with a control character",
       [](FigureGrid *g) { g->layers[0].longName = "passes\x1b[1m"; },
       "its units or long name are not UTF-8 text"},
      {"a long name in Latin-1", [](FigureGrid *g) { g->layers[0].longName = "pass\xE9s"; },
       "its units or long name are not UTF-8 text"},
      {"a metadata key the writers set",
       [](FigureGrid *g) {
         g->metadata.push_back({"cell_deg", "1"});
       },
       "metadata key 'cell_deg' is not"},
      {"Conventions as a key",
       [](FigureGrid *g) {
         g->metadata.push_back({"Conventions", "x"});
       },
       "metadata key 'Conventions' is not"},
      {"a key with a dash",
       [](FigureGrid *g) {
         g->metadata.push_back({"radius-km", "300"});
       },
       "metadata key 'radius-km' is not"},
      {"a key twice",
       [](FigureGrid *g) {
         g->metadata.push_back({"start", "2012-01-01"});
       },
       "metadata key 'start' is given twice"},
      {"a text with a NUL",
       [](FigureGrid *g) {
         g->metadata.push_back({"conditions", std::string("a\0b", 3)});
       },
       "metadata item 'conditions' is empty or not UTF-8 text without control characters"},
      {"a text with a C1 control",
       [](FigureGrid *g) {
         g->metadata.push_back({"conditions", "a\xC2\x85"});
       },
       "metadata item 'conditions' is empty or not UTF-8"},
      {"a text cut inside a character",
       [](FigureGrid *g) {
         g->metadata.push_back({"conditions", "30\xC2"});
       },
       "metadata item 'conditions' is empty or not UTF-8"},
      {"an empty text",
       [](FigureGrid *g) {
         g->metadata.push_back({"conditions", ""});
       },
       "metadata item 'conditions' is empty"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FigureGrid g = gridOf(30, -82, 32, -79, 0.5, 4, 6);
    c.change(&g);
    const kova::GisStatus status = kova::checkFigureGrid(g);
    EXPECT_EQ(status.code, GisCode::kBadGrid);
    EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
  }
}

TEST(GisGrid, EdgesAreTheCellsOwnWithTheLastRowAndColumnClipped) {
  const kova::GridEdges e = kova::figureGridEdges(gridOf(10, 20, 11.3, 21.7, 0.5, 3, 4));
  EXPECT_EQ(e.latitudes, (std::vector<double>{10, 10.5, 11, 11.3}));
  EXPECT_EQ(e.longitudes, (std::vector<double>{20, 20.5, 21, 21.5, 21.7}));
  EXPECT_EQ(e.rasterNorth, 11.5);
  EXPECT_EQ(e.rasterEast, 22);
  EXPECT_EQ(e.lonShift, 0);
  // Each edge from the corner and the index, not by adding cells up: 0.1 ten times is not 1.
  const kova::GridEdges fine = kova::figureGridEdges(gridOf(0, 0, 1, 1, 0.1, 10, 10));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fine.latitudes[i], 0.0 + i * 0.1) << i;
  EXPECT_EQ(fine.latitudes[10], 1.0);
  // Whole cells up to the pole reach past it; the clipped edge stays at 90.
  const kova::GridEdges pole = kova::figureGridEdges(gridOf(80, 0, 90, 10, 3, 4, 4));
  EXPECT_EQ(pole.latitudes.back(), 90);
  EXPECT_EQ(pole.rasterNorth, 92);
}

TEST(GisGrid, LongitudesAreShiftedByWholeTurnsToBringWestWithin180) {
  const struct {
    double west, east, cell;
    std::int64_t columns;
    double shift, firstEdge, lastEdge;
  } cases[] = {
      {170, 190, 5, 4, 0, 170, 190},       {-200, -170, 10, 3, 360, 160, 190},
      {200, 210, 10, 1, -360, -160, -150}, {180, 190, 10, 1, -360, -180, -170},
      {-180, -170, 10, 1, 0, -180, -170},  {179.5, 181, 1, 2, 0, 179.5, 181},
      {-360, -350, 10, 1, 360, 0, 10},     {350, 360, 10, 1, -360, -10, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.west);
    const kova::GridEdges e =
        kova::figureGridEdges(gridOf(0, c.west, 1, c.east, c.cell, 1, c.columns));
    EXPECT_EQ(e.lonShift, c.shift);
    EXPECT_EQ(e.longitudes.front(), c.firstEdge);
    EXPECT_EQ(e.longitudes.back(), c.lastEdge);
  }
}

TEST(GisFormats, OptionalFormatsSayWhetherTheyWereBuiltAndWhatWasMissing) {
  const struct {
    const char *name;
    bool built;
    const char *missing;
  } cases[] = {
      {"geotiff", KOVA_HAVE_GEOTIFF == 1, "libgdal-dev"},
      {"netcdf", KOVA_HAVE_NETCDF == 1, "libnetcdf-dev"},
      {"png", KOVA_HAVE_PNG == 1, "librsvg2-dev"},
  };
  for (const auto &c : cases) {
    std::string why = "untouched";
    EXPECT_EQ(kova::gisFormatAvailable(c.name, &why), c.built) << c.name;
    if (c.built) {
      EXPECT_EQ(why, "untouched");
    } else {
      EXPECT_NE(why.find(c.missing), std::string::npos) << why;
    }
  }
  std::string why;
  EXPECT_FALSE(kova::gisFormatAvailable("GeoTIFF", &why));
  EXPECT_EQ(why, "'GeoTIFF' is not an optional format (geotiff, netcdf, png)");
  EXPECT_FALSE(kova::gisFormatAvailable("shapefile"));
}

}  // namespace
