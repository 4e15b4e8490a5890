# kova.coverage's grid: its shape and edges against the command line's region csv, the
# xarray Dataset on (lat, lon), and that Dataset written as NetCDF and read back.
import csv
import io
import math
import sys
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, run_overflights

DATES = ("2011-11-15", "2011-11-22")

# (what, region (S, W, N, E), cell, rows, columns, the shift of the Dataset's longitudes)
REGIONS = [
    ("ordinary", (20, -90, 23, -87), 1, 3, 3, 0.0),
    ("clipped last row and column", (20, -90, 22.5, -87.25), 1, 3, 3, 0.0),
    ("across 180", (10, 170, 12, 190), 2, 1, 10, 0.0),
    ("west of -180", (-4, -200, 4, -170), 10, 1, 3, 360.0),
    ("a single cell", (30, 20, 30.5, 20.25), 1, 1, 1, 0.0),
]
IDS = [r[0] for r in REGIONS]


def region_csv(region, cell):
    r = run_overflights(["--start", DATES[0], "--stop", DATES[1], "--region",
                         ",".join(str(v) for v in region), "--cell", str(cell), "--radius",
                         "300", "--data", SHIPPED, "--format", "csv"])
    assert r.status == 0, r.err
    return list(csv.DictReader(io.StringIO(r.out, newline="")))


def cells_of(region, cell, **keywords):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kova.SearchWarning)
        return kova.coverage(*DATES, region, cell, 300, **keywords)


@pytest.mark.parametrize("what,region,cell,rows,columns,shift", REGIONS, ids=IDS)
def test_the_grid_reshapes_the_cells_to_lat_lon_in_the_csvs_order(what, region, cell, rows,
                                                                  columns, shift):
    table = region_csv(region, cell)
    cells = cells_of(region, cell, as_xarray=False)
    grid = cells.grid
    assert isinstance(cells, kova.CoverageArray) and isinstance(grid, kova.Grid)
    assert (grid.rows, grid.columns) == grid.shape == (rows, columns)
    assert grid.size == len(cells) == len(table)
    assert grid == kova.grid(region, cell)
    assert (grid.south, grid.west, grid.north, grid.east, grid.cell) == (*region, cell)
    # Row r, column c of the reshaped figures is csv row r * columns + c.
    shaped = grid.reshape(cells)
    assert shaped.shape == (rows, columns)
    for r in range(rows):
        for c in range(columns):
            row = table[r * columns + c]
            assert shaped[r, c]["lat"] == np.float32(row["lat"])
            assert shaped[r, c]["lon"] == np.float32(row["lon"])
            assert shaped[r, c]["passes"] == int(row["passes"])
            assert grid.reshape(cells["passes"])[r, c] == int(row["passes"])
    # The edges are the cells' own: from the corner, whole cells, the last one clipped; the
    # centres searched are halfway between them in single precision.
    assert grid.lat_edges[0] == region[0] and grid.lat_edges[-1] == region[2]
    assert grid.lon_edges[0] == region[1] and grid.lon_edges[-1] == region[3]
    assert np.all(np.diff(grid.lat_edges)[:-1] == cell)
    assert np.all(np.diff(grid.lon_edges)[:-1] == cell)
    assert np.array_equal(shaped["lat"][:, 0], grid.lat.astype(np.float32))
    assert np.array_equal(shaped["lon"][0, :], grid.lon.astype(np.float32))


def test_grid_refuses_what_the_command_line_refuses():
    for region, cell in [((23, -90, 20, -87), 1), ((20, -90, 23, -87), 0), ((20, -90, 23), 1),
                         ((20, -90, 23, -87), "1deg")]:
        args = ["--start", DATES[0], "--stop", DATES[1], "--region",
                ",".join(str(v) for v in region), "--cell", str(cell), "--radius", "300"]
        r = run_overflights(args)
        assert r.status == 2
        with pytest.raises(ValueError) as raised:
            kova.grid(region, cell)
        if len(region) == 4:
            assert str(raised.value) == r.err.splitlines()[0][len("overflights: "):]
    with pytest.raises(ValueError, match="expected 9 values"):
        kova.grid((20, -90, 23, -87), 1).reshape(np.zeros(8))


@pytest.mark.parametrize("what,region,cell,rows,columns,shift", REGIONS, ids=IDS)
def test_coverage_is_a_cf_dataset_on_lat_lon(what, region, cell, rows, columns, shift):
    xarray = pytest.importorskip("xarray")
    cells = cells_of(region, cell, as_xarray=False)
    dataset = cells_of(region, cell)
    assert isinstance(dataset, xarray.Dataset)
    assert dict(dataset.sizes) == {"lat": rows, "lon": columns, "bnds": 2}
    grid = cells.grid
    assert np.array_equal(dataset["lat"].values, grid.lat)
    assert np.array_equal(dataset["lon"].values, grid.lon + shift)
    assert np.array_equal(dataset["lat_bnds"].values,
                          np.stack([grid.lat_edges[:-1], grid.lat_edges[1:]], axis=1))
    assert np.array_equal(dataset["lon_bnds"].values,
                          np.stack([grid.lon_edges[:-1], grid.lon_edges[1:]], axis=1) + shift)
    assert set(dataset.coords) == {"lat", "lon", "lat_bnds", "lon_bnds"}
    assert dataset["lat"].attrs == {"units": "degrees_north", "standard_name": "latitude",
                                    "long_name": "latitude", "axis": "Y", "bounds": "lat_bnds"}
    assert dataset["lon"].attrs == {"units": "degrees_east", "standard_name": "longitude",
                                    "long_name": "longitude", "axis": "X", "bounds": "lon_bnds"}
    figures = ["passes", "ascending", "descending", "day_passes", "max_gap_h", "mean_gap_h",
               "median_gap_h", "sunlit_passes", "days_with_pass", "response_mean_h",
               "response_max_h"]
    assert list(dataset.data_vars) == figures
    for name in figures:
        variable = dataset[name]
        assert variable.dims == ("lat", "lon")
        assert variable.dtype == np.float64  # as the NetCDF file holds every figure
        assert np.array_equal(variable.values, grid.reshape(cells[name]), equal_nan=True)
        assert variable.attrs["units"] == ("h" if name.endswith("_h") else "1")
        assert variable.attrs["long_name"]
    assert dataset.attrs == {
        "Conventions": "CF-1.8", "region_south": region[0], "region_west": region[1] + shift,
        "region_north": region[2], "region_east": region[3] + shift, "cell_deg": cell,
        "source": "KOVA overflights, region revisit figures", "version": kova.__version__,
        "start": DATES[0], "stop": DATES[1], "radius_km": "300", "conditions": "none"}
    # A cell picked by its coordinates is that cell of the array.
    r, c = rows - 1, columns - 1
    picked = dataset.sel(lat=grid.lat[r], lon=grid.lon[c] + shift)
    assert int(picked["passes"]) == grid.reshape(cells["passes"])[r, c]


def test_cells_without_gaps_are_nan_where_the_csv_is_empty():
    xarray = pytest.importorskip("xarray")
    table = region_csv((-60, 0, -50, 20), 10)
    dataset = cells_of((-60, 0, -50, 20), 10)
    assert isinstance(dataset, xarray.Dataset)
    assert [row["max_gap_h"] for row in table] == ["", ""]
    assert np.all(np.isnan(dataset["max_gap_h"].values))
    assert np.all(dataset["passes"].values == 0)


@pytest.mark.parametrize("engine,module", [("netcdf4", "netCDF4"), ("scipy", "scipy")])
def test_the_dataset_written_as_netcdf_reads_back_the_same(tmp_path, engine, module):
    xarray = pytest.importorskip("xarray")
    pytest.importorskip(module)
    for what, region, cell, *_ in REGIONS[1:4]:
        dataset = cells_of(region, cell)
        path = tmp_path / f"{engine}-{what.replace(' ', '_')}.nc"
        dataset.to_netcdf(path, engine=engine)
        with xarray.open_dataset(path, engine=engine) as back:
            back.load()
            assert back.identical(dataset), what
            assert np.isnan(back["max_gap_h"].encoding["_FillValue"]), what
    if module != "netCDF4":
        return
    import netCDF4
    with netCDF4.Dataset(path) as nc:
        assert nc.Conventions == "CF-1.8" and nc.version == kova.__version__
        assert nc["lat"].units == "degrees_north" and nc["lon"].bounds == "lon_bnds"
        for name in ("lat", "lon", "lat_bnds", "lon_bnds"):
            assert "_FillValue" not in nc[name].ncattrs(), name
        assert math.isnan(nc["max_gap_h"]._FillValue)
        assert nc["passes"].dimensions == ("lat", "lon")


@pytest.mark.parametrize("what,region,cell,rows,columns,shift", REGIONS, ids=IDS)
def test_the_dataset_as_netcdf_reads_back_as_the_command_lines_netcdf(tmp_path, what, region,
                                                                      cell, rows, columns,
                                                                      shift):
    xarray = pytest.importorskip("xarray")
    pytest.importorskip("netCDF4")
    ours = tmp_path / "dataset.nc"
    theirs = tmp_path / "overflights.nc"
    cells_of(region, cell).to_netcdf(ours, engine="netcdf4")
    r = run_overflights(["--start", DATES[0], "--stop", DATES[1], "--region",
                         ",".join(str(v) for v in region), "--cell", str(cell), "--radius",
                         "300", "--data", SHIPPED, "--format", "netcdf", "--output",
                         str(theirs)])
    if r.status == 2 and "not available" in r.err:
        pytest.skip(r.err.strip())
    assert r.status == 0, r.err
    # The bounds variables are coordinates by the axes' "bounds" attributes (CF), however
    # each writer marks them.
    with xarray.open_dataset(ours, decode_coords="all") as a, \
            xarray.open_dataset(theirs, decode_coords="all") as b:
        a.load()
        b.load()
        assert list(a.data_vars) == list(b.data_vars)
        for name in b.variables:
            assert a[name].dtype == b[name].dtype, name
        assert a.attrs == b.attrs
        assert a.identical(b)


def test_as_xarray_chooses_the_structured_array_or_requires_xarray(monkeypatch):
    region = (20, -90, 22, -88)
    array = cells_of(region, 1, as_xarray=False)
    assert isinstance(array, kova.CoverageArray)
    with pytest.raises(TypeError):
        cells_of(region, 1, as_xarray="yes")
    monkeypatch.setitem(sys.modules, "xarray", None)  # as if xarray were not installed
    without = cells_of(region, 1)
    assert isinstance(without, kova.CoverageArray)
    assert without.tobytes() == array.tobytes() and without.grid == array.grid
    with pytest.raises(ImportError, match="needs xarray"):
        cells_of(region, 1, as_xarray=True)
