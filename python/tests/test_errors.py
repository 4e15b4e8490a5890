# Refused arguments and failed runs: the command line's messages, as Python exceptions.
import os
import shutil

import pytest

import kova
from conftest import SHIPPED, run_overflights, query_args, usage_message

GOOD = dict(start="2011-11-15", stop="2011-11-30", lat="30.5", lon="-80.5", radius="780")

# (what, the changed argument, its value in Python, the same value as typed on the
# command line: a number as Python writes it)
BAD_VALUES = [
    ("not a calendar day", "start", "2011-02-29", "2011-02-29"),
    ("day without its zero", "stop", "2011-11-5", "2011-11-5"),
    ("trailing character", "start", "2011-11-15x", "2011-11-15x"),
    ("before 1997", "start", "1996-12-31", "1996-12-31"),
    ("latitude beyond the pole", "lat", 90.5, "90.5"),
    ("latitude just beyond, in single precision", "lat", 90.00001, "90.00001"),
    ("latitude with a unit", "lat", "30.5N", "30.5N"),
    ("longitude beyond 360", "lon", -360.5, "-360.5"),
    ("longitude not a number", "lon", float("nan"), "nan"),
    ("longitude infinite", "lon", float("inf"), "inf"),
    ("radius beyond 800", "radius", 801, "801"),
    ("radius negative", "radius", -20, "-20"),
    ("radius with a unit", "radius", "780km", "780km"),
    ("radius in hexadecimal", "radius", "0x10", "0x10"),
    ("empty latitude", "lat", "", ""),
    ("latitude beyond the swath's reach, south", "lat", -45.0, "-45.0"),
    ("latitude beyond the swath's reach, north", "lat", "35.5", "35.5"),
    ("an equals sign in the value", "start", "2011=11-15", "2011=11-15"),
    ("a value that looks like an option", "stop", "--help", "--help"),
]


@pytest.mark.parametrize("what,name,value,typed", BAD_VALUES, ids=[r[0] for r in BAD_VALUES])
def test_refused_values_raise_the_command_lines_message(what, name, value, typed):
    cli = dict(GOOD, **{name: typed})
    expected = usage_message(run_overflights(query_args(*cli.values()) + ["--data", SHIPPED]))
    given = dict(GOOD, **{name: value})
    with pytest.raises(ValueError) as raised:
        kova.passes(**given, data=SHIPPED)
    assert str(raised.value) == expected


def test_refused_zones_raise_the_command_lines_message():
    for zone in ["", "Mars/Base", "america/new_york", "UTC+5"]:
        expected = usage_message(run_overflights(query_args(*GOOD.values()) +
                                                 ["--data", SHIPPED, "--tz", zone]))
        with pytest.raises(ValueError) as raised:
            kova.passes(**GOOD, data=SHIPPED, tz=zone)
        assert str(raised.value) == expected, zone
    with pytest.raises(TypeError):
        kova.passes(**GOOD, tz=5)


def test_start_after_stop_and_the_first_fault_in_order():
    r = run_overflights(query_args("2011-12-01", "2011-11-30", "30.5", "-80.5", "780"))
    with pytest.raises(ValueError) as raised:
        kova.passes("2011-12-01", "2011-11-30", 30.5, -80.5, 780)
    assert str(raised.value) == usage_message(r) == "the start date follows the stop date"
    # The dates are read before the point, as on the command line.
    r = run_overflights(query_args("2011-13-01", "2011-11-30", "91", "-80.5", "780"))
    with pytest.raises(ValueError) as raised:
        kova.passes("2011-13-01", "2011-11-30", 91, -80.5, 780)
    assert str(raised.value) == usage_message(r)
    # The values are read before the data directory is looked at.
    r = run_overflights(query_args("2011-11-15", "2011-11-30", "91", "-80.5", "780") +
                        ["--data", "/nonexistent"])
    with pytest.raises(ValueError) as raised:
        kova.passes("2011-11-15", "2011-11-30", 91, -80.5, 780, data="/nonexistent")
    assert str(raised.value) == usage_message(r)


def test_a_nul_character_which_no_argument_can_hold_is_refused():
    with pytest.raises(ValueError) as raised:
        kova.passes("2011-11-15\x00", "2011-11-30", 30.5, -80.5, 780)
    assert str(raised.value) == "--start: the value holds a NUL character"


def test_values_that_are_not_dates_or_numbers_are_type_errors():
    for args in [(20111115, "2011-11-30", 30.5, -80.5, 780),
                 ("2011-11-15", "2011-11-30", True, -80.5, 780),
                 ("2011-11-15", "2011-11-30", 30.5, None, 780)]:
        with pytest.raises(TypeError):
            kova.passes(*args)


def test_data_directory_problems_give_the_command_lines_message(tmp_path):
    absent = tmp_path / "absent"
    r = run_overflights(query_args(*GOOD.values()) + ["--data", str(absent)])
    assert r.status == 1
    with pytest.raises(FileNotFoundError) as raised:
        kova.passes(**GOOD, data=absent)
    assert f"overflights: {raised.value.strerror}\n" == r.err
    r = run_overflights(query_args(*GOOD.values()) + ["--data", ""])
    with pytest.raises(ValueError) as raised:
        kova.passes(**GOOD, data="")
    assert str(raised.value) == usage_message(r)


def test_a_failed_search_raises_search_error_with_the_programs_messages(tmp_path,
                                                                         monkeypatch):
    empty = tmp_path / "no-leap-table"
    empty.mkdir()
    no_tables = tmp_path / "no-tables"
    no_tables.mkdir()
    shutil.copy(os.path.join(SHIPPED, "leapsec.dat"), no_tables)
    # (what, query, data directory, NDCFILES, what the exception says: the program's own
    # closing line, or None when that is the search's last message)
    rows = [
        ("no leap-second table", GOOD, SHIPPED, str(empty),
         f"the dates cannot be converted to TAI: no usable leap-second table "
         f"{empty / 'leapsec.dat'}"),
        ("no prediction tables, no parameter file", GOOD, str(no_tables), None, None),
    ]
    for what, query, data, ndcfiles, closing in rows:
        env = {"NDCFILES": ndcfiles} if ndcfiles else {}
        r = run_overflights(query_args(*query.values()) + ["--data", data, "--format", "csv"],
                            env=env)
        assert r.status == 1 and r.out == "", what
        if ndcfiles:
            monkeypatch.setenv("NDCFILES", ndcfiles)
        else:
            monkeypatch.delenv("NDCFILES", raising=False)
        with pytest.raises(kova.SearchError) as raised:
            kova.passes(**query, data=data)
        messages = raised.value.messages
        assert messages, what
        if closing is None:
            assert r.err == "".join(messages), what
            assert str(raised.value) == messages[-1].strip(), what
        else:
            assert r.err == "".join(messages) + f"overflights: {closing}\n", what
            assert str(raised.value) == closing, what
