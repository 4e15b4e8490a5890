# kova.passes against the command line's csv of the same query, field by field.
import datetime
import os
import subprocess
import sys
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, cli_csv_rows, run_overflights, query_args

# (what, (start, stop, lat, lon, radius, band), data set)
QUERIES = [
    ("usage example", ("2011-11-15", "2011-11-30", "30.5", "-80.5", "780", False), "shipped"),
    ("usage example, band", ("2011-11-15", "2011-11-30", "30.5", "-80.5", "780", True),
     "shipped"),
    ("south, beyond the table", ("2011-12-15", "2012-01-10", "-20", "100", "200", False),
     "shipped"),
    ("by the dateline, east", ("2011-11-15", "2011-11-25", "30", "179.9", "800", False),
     "shipped"),
    ("by the dateline, west", ("2011-11-15", "2011-11-25", "-30", "-179.95", "500", False),
     "shipped"),
    ("band at longitude 178", ("2011-11-15", "2011-11-20", "80", "178", "300", True),
     "shipped"),
    ("longitude beyond 180", ("2011-11-15", "2011-11-20", "10", "350", "400", False),
     "shipped"),
    ("crossing in a leap second", ("2012-06-30", "2012-07-01", "0", "0", "20", False),
     "leap_second"),
    ("nothing found", ("2012-06-30", "2012-07-01", "0", "0", "100", False), "nothing"),
]


def assert_same_as_csv(found, rows):
    assert found.dtype == kova.PASS_DTYPE
    assert len(found) == len(rows)
    for got, row in zip(found.tolist(), rows):
        got = dict(zip(kova.PASS_DTYPE.names, got))
        assert int(got["orbit"]) == int(row["orbit"])
        assert int(got["range_km"]) == int(row["range_km"])
        assert str(got["segment"]) == row["segment"]
        assert str(got["direction"]) == row["direction"]
        assert str(got["crossing_utc"]) == row["crossing_utc"]
        # Both the shortest texts that read back as the same double and float.
        assert float(got["crossing_tai"]) == float(row["crossing_tai"])
        assert got["lon_max_lat"] == np.float32(row["lon_max_lat"])
        assert str(got["lmst"]) == row["lmst"]


def as_stderr(caught):
    """What overflights writes on standard error for these warnings: the search's messages
    as they are, then its own range warnings."""
    texts = [w.message.text for w in caught if w.category is kova.SearchWarning]
    ranges = [w.message.text for w in caught if w.category is kova.RangeWarning]
    return "".join(texts) + "".join(f"overflights: warning: {t}" for t in ranges)


@pytest.mark.parametrize("what,query,data", QUERIES, ids=[q[0] for q in QUERIES])
def test_passes_are_the_command_lines_csv(what, query, data, data_set):
    directory = data_set(data)
    rows, err = cli_csv_rows(query, directory)
    start, stop, lat, lon, radius, band = query
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        found = kova.passes(start, stop, float(lat), float(lon), float(radius), band=band,
                            data=directory)
    assert_same_as_csv(found, rows)
    assert as_stderr(caught) == err
    if what == "nothing found":
        assert len(found) == 0
    if what == "crossing in a leap second":
        assert any(str(t).endswith("23:59:60Z") for t in found["crossing_utc"])


def test_local_civil_time_is_the_command_lines_tz_column(data_set):
    # (zone, query, data set): a zone west of Greenwich with daylight saving, one of
    # quarter-hour offset, and a crossing inside a leap second.
    rows_of = [
        ("America/New_York", QUERIES[0][1], "shipped"),
        ("Asia/Kathmandu", QUERIES[2][1], "shipped"),
        ("Europe/Paris", QUERIES[7][1], "leap_second"),
    ]
    for zone, query, data in rows_of:
        directory = data_set(data)
        rows, _ = cli_csv_rows(query, directory, more=["--tz", zone])
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", kova.RangeWarning)
            found = kova.passes(*query[:5], band=query[5], data=directory, tz=zone)
        assert found.dtype.names[-1] == "local_time"
        assert_same_as_csv(found[list(kova.PASS_DTYPE.names)].astype(kova.PASS_DTYPE), rows)
        assert [str(t) for t in found["local_time"]] == [r["local_time"] for r in rows]
    zoneinfo = pytest.importorskip("zoneinfo")
    same = kova.passes(*QUERIES[0][1][:5], tz=zoneinfo.ZoneInfo("America/New_York"))
    assert np.array_equal(same["local_time"], kova.passes(*QUERIES[0][1][:5],
                                                          tz="America/New_York")["local_time"])


def test_field_types_and_values_as_typed_or_given():
    found = kova.passes("2011-11-15", "2011-11-17", 30.5, -80.5, 300)
    assert [found.dtype[name].kind for name in found.dtype.names] == \
        ["i", "i", "U", "U", "U", "f", "U", "f", "M"]
    assert found.dtype["orbit"].itemsize == 4 and found.dtype["range_km"].itemsize == 4
    assert found.dtype["crossing_tai"] == np.float64
    assert found.dtype["lon_max_lat"] == np.float32
    assert list(found.dtype.names) == ["orbit", "range_km", "segment", "direction",
                                       "crossing_utc", "crossing_tai", "lmst", "lon_max_lat",
                                       "crossing_time"]
    assert found.dtype["crossing_time"] == np.dtype("datetime64[ns]")
    # Texts, dates and NumPy numbers name the same query.
    same = kova.passes(datetime.date(2011, 11, 15), "2011-11-17", "30.5", np.float32(-80.5),
                       np.int64(300))
    assert np.array_equal(found, same)
    assert set(found["direction"]) <= {"", "NE", "NW", "SE", "SW"}
    assert np.all(found["direction"][found["range_km"] == 20] == "")


def test_notices_and_warnings_are_the_programs_messages(data_set):
    rows_of = {
        "parameter file warnings": (("2011-11-15", "2011-11-16", "30.5", "-80.5", "60", False),
                                    "faulty_params"),
        "start before the mission start": (("1997-12-01", "1997-12-09", "10", "20", "100",
                                            False), "shipped"),
        "past the prediction table": (("2011-11-25", "2011-12-05", "30.5", "-80.5", "300",
                                       False), "shipped"),
        "past the mission's end": (("2015-12-20", "2016-01-20", "30.5", "-80.5", "300",
                                    False), "shipped"),
    }
    for what, (query, data) in rows_of.items():
        directory = data_set(data)
        rows, err = cli_csv_rows(query, directory)
        assert err != "", what
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            found = kova.passes(*query[:5], band=query[5], data=directory)
        assert_same_as_csv(found, rows)
        assert as_stderr(caught) == err, what
        ranges = [w for w in caught if w.category is kova.RangeWarning]
        assert bool(ranges) == what.startswith("past"), what


def test_to_pandas_gives_one_column_per_field():
    pandas = pytest.importorskip("pandas")
    found = kova.passes("2011-11-15", "2011-11-30", 30.5, -80.5, 780)
    frame = kova.to_pandas(found)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(kova.PASS_DTYPE.names)
    assert len(frame) == len(found)
    for name in found.dtype.names:
        assert list(frame[name]) == list(found[name]), name
    assert frame["crossing_tai"].dtype == np.float64
    assert frame["lon_max_lat"].dtype == np.float32


def test_to_pandas_without_pandas_says_what_is_missing(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="to_pandas needs pandas"):
        kova.to_pandas(np.zeros(0, dtype=kova.PASS_DTYPE))


def test_data_none_is_the_installed_data_directory_as_overflights_finds_it(tmp_path,
                                                                           monkeypatch):
    # In the build tree: the build's data, whatever the working directory.
    monkeypatch.chdir(tmp_path)
    monkeypatch.delenv("NDCFILES", raising=False)
    assert kova.data_paths() == (SHIPPED, os.path.join(SHIPPED, "leapsec.dat"))
    # NDCFILES names the leap-second directory, relative to the working directory.
    (tmp_path / "leap").mkdir()
    monkeypatch.setenv("NDCFILES", "leap")
    assert kova.data_paths(SHIPPED)[1] == str(tmp_path / "leap" / "leapsec.dat")
    monkeypatch.setenv("NDCFILES", "")
    assert kova.data_paths(SHIPPED)[1] == os.path.join(SHIPPED, "leapsec.dat")


def test_installed_module_finds_the_installed_data(tmp_path):
    prefix = tmp_path / "prefix"
    config = ["--config", os.environ["KOVA_CONFIG"]] if os.environ.get("KOVA_CONFIG") else []
    subprocess.run([os.environ["KOVA_CMAKE_COMMAND"], "--install",
                    os.environ["KOVA_BINARY_DIR"], *config, "--prefix", str(prefix)],
                   check=True, capture_output=True, timeout=300)
    package = prefix / os.environ["KOVA_PYTHON_INSTALL_DIR"] / "kova"
    for f in ("__init__.py", "__init__.pyi", "py.typed", "_config.py"):
        assert (package / f).is_file(), f
    work = tmp_path / "elsewhere"
    work.mkdir()
    env = {k: v for k, v in os.environ.items() if k not in ("NDCFILES", "PYTHONPATH")}
    env["PYTHONPATH"] = str(package.parent)
    script = ("import kova, sys; d, l = kova.data_paths(); print(d); print(l); "
              "p = kova.passes('2011-11-15', '2011-11-30', 30.5, -80.5, 780); "
              "print(kova.__file__); print(len(p), p['orbit'][0], p['crossing_tai'][-1])")
    done = subprocess.run([sys.executable, "-c", script], cwd=work, env=env,
                          capture_output=True, text=True, timeout=300, check=True)
    data_dir, leap_file, module, summary = done.stdout.splitlines()
    assert os.path.realpath(data_dir) == str(prefix / "share" / "kova")
    assert os.path.realpath(leap_file) == str(prefix / "share" / "kova" / "leapsec.dat")
    assert module.startswith(str(package))
    here = kova.passes("2011-11-15", "2011-11-30", 30.5, -80.5, 780)
    assert summary == f"{len(here)} {here['orbit'][0]} {here['crossing_tai'][-1]}"
