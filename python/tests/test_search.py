# kova.open's Search against the module's shorthands, the crossings as datetime64, the
# failure codes, stopping a run with Ctrl-C, and the version.
import _thread
import os
import pickle
import re
import threading
import time
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, SOURCE_DIR, run_overflights

SITES = [("Cape", 28.4, -80.6), ("Quito, EC", -0.2, -78.5, 500), ("Far south", -60, 10)]

# (what, the Search's method, the same call's arguments, the shorthand's keywords)
CALLS = [
    ("point", "passes", ("2011-11-15", "2011-11-30", 30.5, -80.5, 780), {}),
    ("band", "passes", ("2011-11-15", "2011-11-20", 30.5, -80.5, 300), {"band": True}),
    ("point with a zone", "passes", ("2011-11-15", "2011-11-20", 30.5, -80.5, 300),
     {"tz": "America/New_York"}),
    ("sites", "sites", ("2011-11-15", "2011-11-30", SITES, 300), {"threads": 2}),
    ("sites with a zone", "sites", ("2011-11-15", "2011-11-30", SITES, 300),
     {"tz": "Asia/Kathmandu"}),
    ("stats", "stats", ("2011-11-15", "2011-11-30", SITES, 300), {}),
    ("coverage", "coverage", ("2011-11-15", "2011-11-20", (20, -90, 23, -87.5), 1, 300),
     {"as_xarray": False}),
]


def answer_and_warnings(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        found = call()
    return found, [(w.category, w.message.text) for w in caught]


@pytest.mark.parametrize("what,method,args,keywords", CALLS, ids=[c[0] for c in CALLS])
def test_the_search_object_and_the_shorthands_give_the_same_answers(what, method, args,
                                                                     keywords):
    search = kova.open(SHIPPED)
    found, said = answer_and_warnings(lambda: getattr(search, method)(*args, **keywords))
    short, short_said = answer_and_warnings(
        lambda: getattr(kova, method)(*args, data=SHIPPED, **keywords))
    assert found.dtype == short.dtype
    assert found.tobytes() == short.tobytes()  # NaN gaps and datetime64 included
    assert said == short_said
    assert len(found) > 0
    if method == "coverage":
        assert found.grid == short.grid


def test_the_coverage_datasets_of_the_object_and_the_shorthand_are_identical():
    pytest.importorskip("xarray")
    args = ("2011-11-15", "2011-11-20", (20, -90, 23, -87.5), 1, 300)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kova.SearchWarning)
        assert kova.open().coverage(*args).identical(kova.coverage(*args))


def test_open_names_its_paths_refuses_what_data_paths_refuses_and_pickles(tmp_path):
    search = kova.open()
    assert (search.data_dir, search.leap_file) == kova.data_paths()
    assert isinstance(search, kova.Search) and repr(search).startswith("kova.Search(")
    assert kova.Search(SHIPPED).data_dir == kova.open(SHIPPED).data_dir
    with pytest.raises(FileNotFoundError):
        kova.open(tmp_path / "absent")
    with pytest.raises(ValueError, match="--data: the directory name is empty"):
        kova.open("")
    again = pickle.loads(pickle.dumps(search))
    assert (again.data_dir, again.leap_file) == (search.data_dir, search.leap_file)
    query = ("2011-11-15", "2011-11-17", 30.5, -80.5, 300)
    assert again.passes(*query).tobytes() == search.passes(*query).tobytes()


@pytest.mark.filterwarnings("ignore::kova.RangeWarning")  # the fixture's short table
def test_crossing_time_is_the_crossing_in_utc_as_datetime64(data_set):
    # The crossing inside the leap second of 2012-06-30 and the others of those days.
    directory = data_set("leap_second")
    search = kova.open(directory)
    found = search.passes("2012-06-29", "2012-07-01", 0, 0, 800)
    assert found.dtype["crossing_time"] == np.dtype("datetime64[ns]")
    texts = kova.tai_to_utc(found["crossing_tai"], data=directory)
    leap = np.array([t[17:19] == "60" for t in texts])
    assert leap.sum() == 1 and len(found) > 3
    assert found["crossing_time"][leap][0] == np.datetime64("2012-06-30T23:59:59.999999999")
    # Elsewhere the instant of tai_to_utc, to the microsecond, within half a second of the
    # text rounded to the second, and in the crossings' order.
    expected = np.array([t[:-1] for t in texts[~leap]], dtype="datetime64[ns]")
    assert np.array_equal(found["crossing_time"][~leap], expected)
    seconds = np.array([t[:-1] for t in found["crossing_utc"][~leap]], dtype="datetime64[ns]")
    assert np.all(np.abs(found["crossing_time"][~leap] - seconds) <= np.timedelta64(500, "ms"))
    assert np.all(np.diff(found["crossing_time"]) >= np.timedelta64(0, "ns"))
    # A sites run's passes carry the same times.
    over = search.sites("2012-06-29", "2012-07-01", [("Null island", 0, 0)], 800)
    assert np.array_equal(over["crossing_time"], found["crossing_time"])


def test_failures_carry_their_code(tmp_path, monkeypatch, sites_csv):
    empty = tmp_path / "no-leap-table"
    empty.mkdir()
    no_tables = tmp_path / "no-tables"
    no_tables.mkdir()
    with open(os.path.join(SHIPPED, "leapsec.dat"), "rb") as table:
        (no_tables / "leapsec.dat").write_bytes(table.read())
    # (what, NDCFILES, the data directory, the call, the code)
    rows = [
        ("a point without a leap-second table", str(empty), SHIPPED,
         lambda s: s.passes("2011-11-15", "2011-11-30", 30.5, -80.5, 300), "dates"),
        ("sites without a leap-second table", str(empty), SHIPPED,
         lambda s: s.sites("2011-11-15", "2011-11-30", sites_csv, 300), "dates"),
        ("a region without a leap-second table", str(empty), SHIPPED,
         lambda s: s.coverage("2011-11-15", "2011-11-20", (20, -90, 22, -88), 1, 300,
                              as_xarray=False), "dates"),
        ("a point without prediction tables", None, str(no_tables),
         lambda s: s.passes("2011-11-15", "2011-11-30", 30.5, -80.5, 300), "tables"),
    ]
    for what, ndcfiles, data, call, code in rows:
        if ndcfiles:
            monkeypatch.setenv("NDCFILES", ndcfiles)
        else:
            monkeypatch.delenv("NDCFILES", raising=False)
        with pytest.raises(kova.SearchError) as raised:
            call(kova.open(data))
        assert raised.value.code == code, what


@pytest.fixture
def sites_csv(tmp_path):
    path = tmp_path / "sites.csv"
    path.write_text("name,lat,lon\nCape,28.4,-80.6\n")
    return str(path)


def test_a_long_region_run_stops_on_ctrl_c_and_the_search_stays_usable():
    search = kova.open()
    # 2.16 million cells on two threads: minutes of searching, stopped after half a second.
    timer = threading.Timer(0.5, _thread.interrupt_main)
    started = time.monotonic()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            search.coverage("2011-11-01", "2011-11-30", (-30, -180, 30, 180), 0.1, 300,
                            threads=2, as_xarray=False)
    finally:
        timer.cancel()
    assert time.monotonic() - started < 60.0
    cells = search.coverage("2011-11-15", "2011-11-20", (20, -90, 22, -88), 1, 300,
                            as_xarray=False)
    assert len(cells) == 4


def test_version_is_the_projects():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as lists:
        version = re.search(r"project\(kova VERSION ([0-9.]+)", lists.read()).group(1)
    assert kova.__version__ == version
    r = run_overflights(["--version"])
    assert r.status == 0 and version in r.out


def test_the_module_reaches_the_planning_library_through_values_only():
    # No memory streams, scratch directories or made-up argument lines between the layers.
    root = os.path.join(SOURCE_DIR, "python")
    # (the words spelt in pieces, so that this file does not hold them itself)
    words = ["mem" + "stream", "mk" + "dtemp", '"' + "-" * 2 + '"']
    pattern = re.compile("|".join(re.escape(word) for word in words))
    found = []
    for directory, _, files in os.walk(root):
        for name in files:
            if name.endswith((".cpp", ".h", ".py", ".pyi", ".txt", ".in")):
                with open(os.path.join(directory, name), encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        if pattern.search(line):
                            found.append(f"{name}:{number}: {line.strip()}")
    assert found == []
