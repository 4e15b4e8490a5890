# kova.sites, kova.stats and kova.coverage against the command line's --sites and --region
# csv, field by field, and their refusals with its messages.
import csv
import io
import math
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, run_overflights, usage_message

SITES = (
    "name,lat,lon,radius_km\r\n"
    "Cape,28.4,-80.6,\r\n"
    '"Quito, EC",-0.2,-78.5,500\r\n'
    "Far south,-60,10,\r\n"
    ",30.5,179.9,\r\n"  # no name: the data-row number
)


@pytest.fixture
def sites_file(tmp_path):
    path = tmp_path / "sites.csv"
    path.write_text(SITES, newline="")
    return str(path)


def cli_rows(args):
    r = run_overflights(args + ["--data", SHIPPED, "--format", "csv"])
    assert r.status == 0, r.err
    return list(csv.DictReader(io.StringIO(r.out, newline=""))), r.err


def assert_same_as_csv(found, rows):
    """The csv's columns in its order, field by field; a list of passes also has
    crossing_time (after lon_max_lat), which the csv does not."""
    assert len(found) == len(rows)
    columns = list(rows[0].keys())
    assert [name for name in found.dtype.names if name != "crossing_time"] == columns
    for got, row in zip(found[columns].tolist(), rows):
        for name, value in zip(columns, got):
            text = row[name]
            kind = found.dtype[name].kind
            if kind == "U":
                assert value == text, name
            elif kind == "i":
                assert value == int(text), name
            elif text == "":
                assert math.isnan(value), name
            else:
                assert value == found.dtype[name].type(text), name


def caught_text(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        found = call()
    return found, "".join(w.message.text for w in caught
                          if issubclass(w.category, kova.SearchWarning))


def test_sites_and_their_figures_are_the_command_lines_csv(sites_file):
    args = ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites", sites_file,
            "--radius", "300"]
    rows, err = cli_rows(args)
    found, said = caught_text(lambda: kova.sites("2011-11-15", "2011-11-30", sites_file, 300))
    assert_same_as_csv(found, rows)
    assert said == err and "1 of the 4 sites" in err
    assert list(found.dtype.names)[1:] == list(kova.PASS_DTYPE.names)
    assert found.dtype["crossing_time"] == np.dtype("datetime64[ns]")
    assert set(found["site"]) == {"Cape", "Quito, EC", "4"}

    rows, _ = cli_rows(args + ["--tz", "America/Guayaquil"])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kova.SearchWarning)
        zoned = kova.sites("2011-11-15", "2011-11-30", sites_file, 300, tz="America/Guayaquil")
    assert_same_as_csv(zoned, rows)
    assert zoned.dtype.names[-1] == "local_time" and zoned["local_time"][0].endswith("-05:00")

    rows, err = cli_rows(args + ["--stats"])
    found, said = caught_text(lambda: kova.stats("2011-11-15", "2011-11-30", sites_file, 300))
    assert_same_as_csv(found, rows)
    assert said == err
    assert found["radius_km"].tolist() == [300, 500, 300, 300]
    assert found[2]["passes"] == 0 and found[2]["first_utc"] == ""
    assert found.dtype["latitude"] == np.float32 and found.dtype["max_gap_h"] == np.float64

    # The figures are those of the passes.
    passes = kova.sites("2011-11-15", "2011-11-30", sites_file, 300)
    cape = passes[passes["site"] == "Cape"]
    assert found[0]["passes"] == len(cape)
    assert found[0]["ascending"] == np.count_nonzero(cape["segment"] == "ascending")
    gaps = np.diff(cape["crossing_tai"]) / 3600.0
    assert found[0]["max_gap_h"] == pytest.approx(gaps.max(), abs=1e-9)


def test_a_table_of_sites_reads_as_the_same_file(sites_file):
    records = [{"name": "Cape", "lat": 28.4, "lon": -80.6},
               ("Quito, EC", -0.2, -78.5, 500),
               {"name": "Far south", "latitude": -60, "longitude": 10, "radius_km": None},
               (30.5, 179.9)]
    from_file = kova.stats("2011-11-15", "2011-11-30", sites_file, 300)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kova.SearchWarning)
        from_records = kova.stats("2011-11-15", "2011-11-30", records, 300)
        assert repr(from_records.tolist()) == repr(from_file.tolist())
        pandas = pytest.importorskip("pandas")
        frame = pandas.DataFrame({"name": ["Cape", "Quito, EC", "Far south", ""],
                                  "lat": [28.4, -0.2, -60, 30.5],
                                  "lon": [-80.6, -78.5, 10, 179.9],
                                  "radius_km": [None, 500, None, None]})
        from_frame = kova.sites("2011-11-15", "2011-11-30", frame, 300)
        assert repr(from_frame.tolist()) == \
            repr(kova.sites("2011-11-15", "2011-11-30", sites_file, 300).tolist())
    with pytest.raises(ValueError) as raised:
        kova.sites("2011-11-15", "2011-11-30", [("A", 10, 10), ("B", 95, 10)], 300)
    assert str(raised.value) == \
        "--sites (table): line 3, column 2 (lat): 95 is outside -90 .. 90"


def test_a_region_is_the_command_lines_grid():
    args = ["--start", "2011-11-15", "--stop", "2011-11-20", "--region", "20,-90,23,-87.5",
            "--cell", "1", "--radius", "300"]
    rows, err = cli_rows(args)
    found, said = caught_text(
        lambda: kova.coverage("2011-11-15", "2011-11-20", (20, -90, 23, -87.5), 1, 300,
                              as_xarray=False))
    assert_same_as_csv(found, rows)
    assert said == err
    assert len(found) == 9  # three rows of three cells, the last column clipped
    assert found["lat"].tolist() == [20.5] * 3 + [21.5] * 3 + [22.5] * 3
    assert found["lon"].tolist() == [-89.5, -88.5, -87.75] * 3
    same = kova.coverage("2011-11-15", "2011-11-20", "20,-90,23,-87.5", "1", 300, threads=1,
                         as_xarray=False)
    assert repr(same.tolist()) == repr(found.tolist())  # NaN gaps included


def test_many_point_refusals_are_the_command_lines(tmp_path, sites_file):
    bad = tmp_path / "bad.csv"
    bad.write_text("name,lat,lon\nA,95,10\n")
    no_radius = tmp_path / "no_radius.csv"
    no_radius.write_text("name,lat,lon\nA,10,10\n")
    # (what, call, the same run's arguments)
    rows = [
        ("latitude out of range in the file",
         lambda: kova.sites("2011-11-15", "2011-11-30", str(bad), 300),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites", str(bad), "--radius",
          "300"]),
        ("no radius for a site",
         lambda: kova.stats("2011-11-15", "2011-11-30", str(no_radius)),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites", str(no_radius),
          "--stats"]),
        ("missing file",
         lambda: kova.sites("2011-11-15", "2011-11-30", str(tmp_path / "absent.csv"), 300),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites",
          str(tmp_path / "absent.csv"), "--radius", "300"]),
        ("region upside down",
         lambda: kova.coverage("2011-11-15", "2011-11-30", (23, -90, 20, -87), 1, 300),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--region", "23,-90,20,-87",
          "--cell", "1", "--radius", "300"]),
        ("cell not a number",
         lambda: kova.coverage("2011-11-15", "2011-11-30", (20, -90, 23, -87), "1deg", 300),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--region", "20,-90,23,-87",
          "--cell", "1deg", "--radius", "300"]),
        ("too many threads",
         lambda: kova.sites("2011-11-15", "2011-11-30", sites_file, 300, threads=100000),
         ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites", sites_file, "--radius",
          "300", "--threads", "100000"]),
        ("stop before start",
         lambda: kova.sites("2011-11-30", "2011-11-15", sites_file, 300),
         ["--start", "2011-11-30", "--stop", "2011-11-15", "--sites", sites_file, "--radius",
          "300"]),
    ]
    for what, call, args in rows:
        r = run_overflights(args + ["--data", SHIPPED, "--format", "csv"])
        assert r.status == 2, (what, r)
        expected = usage_message(r)
        with pytest.raises(ValueError) as raised:
            call()
        assert str(raised.value) == expected, what
    with pytest.raises(TypeError):
        kova.sites("2011-11-15", "2011-11-30", [42], 300)
    with pytest.raises(ValueError, match="unknown columns"):
        kova.sites("2011-11-15", "2011-11-30", [{"lat": 10, "lon": 10, "height": 3}], 300)


def test_a_failed_many_point_run_raises_search_error(tmp_path, sites_file, monkeypatch):
    empty = tmp_path / "no-leap-table"
    empty.mkdir()
    args = ["--start", "2011-11-15", "--stop", "2011-11-30", "--sites", sites_file,
            "--radius", "300", "--data", SHIPPED, "--format", "csv"]
    r = run_overflights(args, env={"NDCFILES": str(empty)})
    assert r.status == 1 and r.out == ""
    monkeypatch.setenv("NDCFILES", str(empty))
    with pytest.raises(kova.SearchError) as raised:
        kova.sites("2011-11-15", "2011-11-30", sites_file, 300, data=SHIPPED)
    assert raised.value.messages == [r.err]
    assert r.err.rstrip("\n").endswith(str(raised.value))
