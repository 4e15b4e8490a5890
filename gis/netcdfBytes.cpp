// netcdfBytes: a grid of figures as the bytes of a CF-1.8 NetCDF file, through the netCDF C library.
// the netCDF C library.
//
// Given:    grid    the grid (checkFigureGrid's rules)
//           bytes   where the file's bytes go
// Returned: (value) ok when *bytes holds the NetCDF file
// Statuses: kBadGrid (checkFigureGrid); kLibraryFailed with the
//           netCDF library's message.
// Notes:    1. Format: classic netCDF with 64-bit offsets (CDF-2), which every netCDF reader
//              takes and which is the same bytes for the same grid.
//           2. Dimensions lat (rows, south to north: the grid's own order, not flipped), lon
//              (columns, west to east) and bnds (2). Coordinate variables lat and lon (double)
//              hold the cells' centres, halfway between their edges (figureGridEdges), with
//              units "degrees_north" / "degrees_east", standard_name "latitude" /
//              "longitude", long_name, axis "Y" / "X" and bounds "lat_bnds" / "lon_bnds";
//              lat_bnds(lat, bnds) and lon_bnds(lon, bnds) are the exact edges, the clipped
//              last row and column included, so nothing reaches past the region.
//           3. One double variable per layer, (lat, lon), in the layers' order, with
//              _FillValue NaN (a cell without a figure), long_name (else the name) and units
//              (when given).
//           4. Global attributes: Conventions = "CF-1.8"; region_south, region_west,
//              region_north, region_east and cell_deg as doubles (the longitudes in the
//              file's frame, lonShift applied); then the grid's metadata items as text, in
//              their order.
//           5. The file is made in memory (nc_create_mem, nc_close_memio) and its bytes are
//              handed back (writeNetcdf writes them atomically). The memory starts empty and grows as the
//              library writes: given a larger start, the library hands back the whole
//              allocation, its unwritten tail included. Fill mode stays on, so that no byte
//              of the file is left unwritten. The netCDF library is not safe to call from
//              two threads at once, so the calls into it are serialised here.
//           Calls: checkFigureGrid, figureGridEdges; netCDF: nc_create_mem,
//           nc_def_dim, nc_def_var, nc_put_att_*, nc_put_var_double, nc_close_memio.
#include <netcdf.h>
#include <netcdf_mem.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "gis_internal.h"

namespace kova {

namespace {

using gisdetail::failure;

std::mutex &netcdfLock() {
  static std::mutex lock;
  return lock;
}

// The file being made: every step's status checked; the first failure kept.
class NetcdfFile {
 public:
  bool ok() const { return status_ == NC_NOERR; }
  std::string failureText() const { return step_ + ": " + nc_strerror(status_); }
  bool check(int status, const char *step) {
    if (status_ == NC_NOERR && status != NC_NOERR) {
      status_ = status;
      step_ = step;
    }
    return status_ == NC_NOERR;
  }
  int id = -1;

  void text(int variable, const char *name, const std::string &value) {
    check(nc_put_att_text(id, variable, name, value.size(), value.c_str()), name);
  }
  void number(int variable, const char *name, double value) {
    check(nc_put_att_double(id, variable, name, NC_DOUBLE, 1, &value), name);
  }

 private:
  int status_ = NC_NOERR;
  std::string step_;
};

struct Axis {
  const char *name, *boundsName, *units, *standardName, *longName, *axis;
};

}  // namespace

GisStatus netcdfBytes(const FigureGrid &grid, std::string *bytes) {
  GisStatus checked = checkFigureGrid(grid);
  if (!checked.ok()) return checked;
  const GridEdges edges = figureGridEdges(grid);
  const std::size_t rows = static_cast<std::size_t>(grid.rows);
  const std::size_t columns = static_cast<std::size_t>(grid.columns);

  std::string contents;
  {
    std::lock_guard<std::mutex> hold(netcdfLock());
    NetcdfFile file;
    if (!file.check(nc_create_mem("kova.nc", NC_64BIT_OFFSET, 0, &file.id), "create")) {
      return failure(GisCode::kLibraryFailed, "NetCDF: " + file.failureText());
    }
    int lat = -1, lon = -1, bnds = -1;
    file.check(nc_def_dim(file.id, "lat", rows, &lat), "lat");
    file.check(nc_def_dim(file.id, "lon", columns, &lon), "lon");
    file.check(nc_def_dim(file.id, "bnds", 2, &bnds), "bnds");
    const Axis axes[2] = {{"lat", "lat_bnds", "degrees_north", "latitude", "latitude", "Y"},
                          {"lon", "lon_bnds", "degrees_east", "longitude", "longitude", "X"}};
    const int axisDims[2] = {lat, lon};
    int axisVars[2] = {-1, -1}, boundVars[2] = {-1, -1};
    for (int a = 0; a < 2 && file.ok(); ++a) {
      file.check(nc_def_var(file.id, axes[a].name, NC_DOUBLE, 1, &axisDims[a], &axisVars[a]),
                 axes[a].name);
      const int boundsDims[2] = {axisDims[a], bnds};
      file.check(nc_def_var(file.id, axes[a].boundsName, NC_DOUBLE, 2, boundsDims, &boundVars[a]),
                 axes[a].boundsName);
      if (!file.ok()) break;
      file.text(axisVars[a], "units", axes[a].units);
      file.text(axisVars[a], "standard_name", axes[a].standardName);
      file.text(axisVars[a], "long_name", axes[a].longName);
      file.text(axisVars[a], "axis", axes[a].axis);
      file.text(axisVars[a], "bounds", axes[a].boundsName);
    }
    std::vector<int> layerVars(grid.layers.size(), -1);
    const int cellDims[2] = {lat, lon};
    const double fill = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < grid.layers.size() && file.ok(); ++i) {
      const GridLayer &layer = grid.layers[i];
      if (!file.check(
              nc_def_var(file.id, layer.name.c_str(), NC_DOUBLE, 2, cellDims, &layerVars[i]),
              "a layer's variable")) {
        break;
      }
      file.number(layerVars[i], "_FillValue", fill);
      file.text(layerVars[i], "long_name", layer.longName.empty() ? layer.name : layer.longName);
      if (!layer.units.empty()) file.text(layerVars[i], "units", layer.units);
    }
    if (file.ok()) {
      file.text(NC_GLOBAL, "Conventions", "CF-1.8");
      const double regionItems[] = {grid.south, grid.west + edges.lonShift, grid.north,
                                    grid.east + edges.lonShift, grid.cellDeg};
      for (int k = 0; kGridReservedKeys[k] != nullptr; ++k) {
        file.number(NC_GLOBAL, kGridReservedKeys[k], regionItems[k]);
      }
      for (const auto &item : grid.metadata) {
        file.text(NC_GLOBAL, item.first.c_str(), item.second);
      }
      file.check(nc_enddef(file.id), "definitions");
    }
    if (file.ok()) {
      const std::vector<double> *axisEdges[2] = {&edges.latitudes, &edges.longitudes};
      for (int a = 0; a < 2 && file.ok(); ++a) {
        const std::vector<double> &e = *axisEdges[a];
        std::vector<double> centres(e.size() - 1), bounds(2 * (e.size() - 1));
        for (std::size_t j = 0; j + 1 < e.size(); ++j) {
          centres[j] = (e[j] + e[j + 1]) / 2.0;
          bounds[2 * j] = e[j];
          bounds[2 * j + 1] = e[j + 1];
        }
        file.check(nc_put_var_double(file.id, axisVars[a], centres.data()), axes[a].name);
        file.check(nc_put_var_double(file.id, boundVars[a], bounds.data()), axes[a].boundsName);
      }
      for (std::size_t i = 0; i < grid.layers.size() && file.ok(); ++i) {
        file.check(nc_put_var_double(file.id, layerVars[i], grid.layers[i].values.data()),
                   "a layer's values");
      }
    }
    if (!file.ok()) {
      const std::string why = file.failureText();
      nc_abort(file.id);
      return failure(GisCode::kLibraryFailed, "NetCDF: " + why);
    }
    NC_memio memory;
    std::memset(&memory, 0, sizeof memory);
    if (!file.check(nc_close_memio(file.id, &memory), "close")) {
      return failure(GisCode::kLibraryFailed, "NetCDF: " + file.failureText());
    }
    contents.assign(static_cast<const char *>(memory.memory), memory.size);
    std::free(memory.memory);
  }
  *bytes = contents;
  return GisStatus{};
}

}  // namespace kova
