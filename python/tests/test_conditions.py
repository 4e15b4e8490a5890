# The planner's conditions through the module (segment, lmst, ut, sun_above, sun_below):
# the same passes and figures as the command line given the same options, the conditions
# and range warnings said as it says them, and its refusals as ValueError.
import csv
import datetime
import io
import math
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, run_overflights, query_args, usage_message

POINT = ("2011-11-15", "2011-11-30", "30.5", "-80.5", "780")

# (what, the module's keywords, the same on the command line)
CONDITIONS = [
    ("descending", dict(segment="descending"), ["--segment", "descending"]),
    ("night, across midnight", dict(lmst="18:00-06:00"), ["--lmst", "18:00-06:00"]),
    ("UT morning", dict(ut="06:00-12:00"), ["--ut", "06:00-12:00"]),
    ("sun up", dict(sun_above=0), ["--sun-above", "0"]),
    ("dark and ascending", dict(sun_below=-6.5, segment="ascending"),
     ["--sun-below", "-6.5", "--segment", "ascending"]),
    ("twilight band", dict(sun_above=-18, sun_below=10), ["--sun-above", "-18",
                                                          "--sun-below", "10"]),
]


def cli(args):
    r = run_overflights(args + ["--data", SHIPPED, "--format", "csv"])
    assert r.status == 0, r.err
    return list(csv.DictReader(io.StringIO(r.out, newline=""))), r.err


def said(caught):
    """What overflights writes on standard error for these warnings, in their order."""
    out = []
    for w in caught:
        if w.category is kova.RangeWarning:
            out.append(f"overflights: warning: {w.message.text}")
        elif issubclass(w.category, kova.SearchWarning):
            out.append(w.message.text)
    return "".join(out)


def call(fn):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        found = fn()
    return found, caught


def assert_rows(found, rows):
    """Every csv column of every row equals the array's field (texts as texts, numbers read
    as the field's type, an empty field as NaN)."""
    assert len(found) == len(rows)
    for got, row in zip(found, rows):
        for name, text in row.items():
            value = got[name]
            kind = found.dtype[name].kind
            if kind == "U":
                assert value == text, name
            elif kind == "i":
                assert value == int(text), name
            elif text == "":
                assert math.isnan(value), name
            else:
                assert value == found.dtype[name].type(text), name


@pytest.mark.parametrize("what,given,typed", CONDITIONS, ids=[c[0] for c in CONDITIONS])
def test_a_points_conditions_are_the_command_lines(what, given, typed):
    everything, _ = cli(query_args(*POINT))
    rows, err = cli(query_args(*POINT) + typed)
    found, caught = call(lambda: kova.passes(*POINT, data=SHIPPED, **given))
    assert_rows(found, rows)
    assert said(caught) == err
    conditions = [w.message for w in caught if w.category is kova.ConditionsWarning]
    assert len(conditions) == 1 and err == conditions[0].text
    # The condition kept some passes and dropped others: the comparison is not vacuous.
    assert 0 < len(found) < len(everything), what


def test_the_conditions_filter_the_unfiltered_list_as_stated():
    search = kova.open(SHIPPED)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", kova.SearchWarning)
        every = search.passes(*POINT)
        minutes = (every["crossing_time"] - every["crossing_time"].astype("datetime64[D]"))
        minutes = minutes.astype("timedelta64[m]").astype(int)
        lmst_minutes = np.array([int(t[:2]) * 60 + int(t[3:5]) for t in every["lmst"]])
        sun = every["sun_elevation_deg"]
        cases = [
            (dict(segment="descending"), every["segment"] == "descending"),
            (dict(ut=("06:00", datetime.time(12))), (minutes >= 360) & (minutes < 720)),
            (dict(lmst=(datetime.time(18), "06:00")),
             (lmst_minutes >= 18 * 60) | (lmst_minutes < 6 * 60)),
            (dict(sun_above=0, sun_below=30), (sun > 0) & (sun < 30)),
        ]
        for given, keep in cases:
            found = search.passes(*POINT, **given)
            assert found["orbit"].tolist() == every["orbit"][keep].tolist(), given
            assert found["crossing_tai"].tolist() == every["crossing_tai"][keep].tolist()


SITES = "name,lat,lon\r\nCape,28.4,-80.6\r\nQuito,-0.2,-78.5\r\nFar south,-60,10\r\n"


def test_sites_figures_and_cells_keep_to_the_conditions(tmp_path):
    path = tmp_path / "sites.csv"
    path.write_text(SITES, newline="")
    sites = str(path)
    dates = ["--start", "2011-11-01", "--stop", "2011-11-30"]
    typed = ["--segment", "descending", "--sun-above", "0"]
    given = dict(segment="descending", sun_above=0)
    search = kova.open(SHIPPED)

    rows, err = cli(dates + ["--sites", sites, "--radius", "300"] + typed)
    found, caught = call(lambda: search.sites("2011-11-01", "2011-11-30", sites, 300, **given))
    assert_rows(found, rows)
    assert said(caught) == err and "conditions: segment descending" in err
    assert len(found) > 0 and set(found["segment"]) == {"descending"}
    assert (found["sun_elevation_deg"] > 0).all()

    rows, err = cli(dates + ["--sites", sites, "--radius", "300", "--stats"] + typed)
    found, caught = call(lambda: search.stats("2011-11-01", "2011-11-30", sites, 300, **given))
    assert_rows(found, rows)
    assert said(caught) == err
    assert found["ascending"].tolist() == [0, 0, 0] and found["passes"].sum() > 0

    rows, err = cli(dates + ["--region", "20,-90,23,-87.5", "--cell", "1", "--radius", "300"] +
                    typed)
    found, caught = call(lambda: search.coverage("2011-11-01", "2011-11-30",
                                                 (20, -90, 23, -87.5), 1, 300,
                                                 as_xarray=False, **given))
    assert_rows(found, rows)
    assert said(caught) == err


def test_range_warnings_of_many_points_are_the_command_lines(tmp_path):
    path = tmp_path / "one.csv"
    path.write_text("name,lat,lon\na,10,10\n")
    rows, err = cli(["--start", "2015-05-21", "--stop", "2015-06-26", "--sites", str(path),
                     "--radius", "300", "--stats"])
    found, caught = call(lambda: kova.stats("2015-05-21", "2015-06-26", str(path), 300,
                                            data=SHIPPED))
    assert_rows(found, rows)
    ranges = [w for w in caught if w.category is kova.RangeWarning]
    assert ranges and said(caught) == err


# (what, the module's keywords, the same on the command line)
REFUSED = [
    ("hour 25", dict(lmst="25:00-03:00"), ["--lmst", "25:00-03:00"]),
    ("hours without minutes", dict(ut="6-18"), ["--ut", "6-18"]),
    ("an empty window", dict(ut="06:00-06:00"), ["--ut", "06:00-06:00"]),
    ("an empty window as a pair", dict(lmst=("06:00", datetime.time(6))),
     ["--lmst", "06:00-06:00"]),
    ("an unknown segment", dict(segment="sideways"), ["--segment", "sideways"]),
    ("the sun below the nadir", dict(sun_below=-91), ["--sun-below", "-91"]),
    ("the sun above the zenith", dict(sun_above="90.5"), ["--sun-above", "90.5"]),
    ("no elevation meets both", dict(sun_above=10, sun_below=5),
     ["--sun-above", "10", "--sun-below", "5"]),
]


@pytest.mark.parametrize("what,given,typed", REFUSED, ids=[r[0] for r in REFUSED])
def test_refused_conditions_raise_the_command_lines_message(what, given, typed):
    expected = usage_message(run_overflights(query_args(*POINT) + ["--data", SHIPPED] + typed))
    with pytest.raises(ValueError) as raised:
        kova.passes(*POINT, data=SHIPPED, **given)
    assert str(raised.value) == expected
    with pytest.raises(ValueError) as raised:
        kova.coverage(*POINT[:2], (20, -90, 23, -87.5), 1, 300, data=SHIPPED,
                      as_xarray=False, **given)
    assert str(raised.value) == expected


def test_conditions_of_the_wrong_type_are_refused():
    for given in [dict(segment=1), dict(lmst=6), dict(ut=("06:00",)),
                  dict(lmst=(datetime.time(6, 0, 30), "07:00"))]:
        with pytest.raises((TypeError, ValueError)):
            kova.passes(*POINT, data=SHIPPED, **given)
