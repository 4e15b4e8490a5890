# kova.tai_to_utc and kova.utc_to_tai against the time library's own routines (through its
# process-wide lookup of $NDCFILES/leapsec.dat) and against the leap seconds of the table.
import datetime
import os
import re

import numpy as np
import pytest

import kova
from kova import _kova
from conftest import SHIPPED

EPOCH = datetime.date(1993, 1, 1)
TAI_MINUS_UTC_AT_EPOCH = 27
MONTHS = {m: i + 1 for i, m in enumerate(
    ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"])}


@pytest.fixture
def library(monkeypatch):
    """The time library's own conversions, reading the shipped table."""
    monkeypatch.setenv("NDCFILES", SHIPPED)
    return _kova._qtk_tai_to_utc, _kova._qtk_utc_to_tai


def leap_seconds():
    """(date of the change, TAI-UTC from then on) of every whole-second step of the table."""
    steps = []
    with open(os.path.join(SHIPPED, "leapsec.dat")) as table:
        for line in table:
            m = re.match(r"\s*(\d{4}) (\w{3})\s+(\d+) =JD.*TAI-UTC=\s*([\d.]+)\s*S \+ "
                         r"\(MJD - [\d.]+\) X ([\d.]+)", line)
            if m and float(m.group(5)) == 0.0:
                day = datetime.date(int(m.group(1)), MONTHS[m.group(2)], int(m.group(3)))
                steps.append((day, float(m.group(4))))
    return steps[1:]  # the first is where the whole-second steps begin, not a leap second


def test_dense_sample_equals_the_time_library(library):
    qtk_tai_to_utc, qtk_utc_to_tai = library
    rng = np.random.default_rng(20111115)
    # 1960 to 2100 and beyond what form A can write, in steps of a few hours with random
    # fractions, then each instant shifted by an ulp either way.
    base = np.arange(-1.2e9, 3.3e11, 1.0e7) + rng.uniform(0.0, 1.0e7, 33120)
    seconds = np.concatenate([base, np.nextafter(base, np.inf), np.nextafter(base, -np.inf),
                              [np.nan, np.inf, -np.inf, 0.0, -0.0]])
    texts, statuses = kova.tai_to_utc(seconds, errors="return")
    want_texts, want_statuses = qtk_tai_to_utc(seconds)
    assert np.array_equal(statuses, want_statuses)
    assert np.array_equal(texts, want_texts)
    assert np.count_nonzero(statuses == kova.TIME_OK) > 30000
    assert np.count_nonzero(statuses == kova.TIME_FAILED) > 1000  # beyond the year 9999

    ok = statuses == kova.TIME_OK
    back, back_statuses = kova.utc_to_tai(texts[ok], errors="return")
    want_back, want_back_statuses = qtk_utc_to_tai(texts[ok])
    assert np.array_equal(back_statuses, want_back_statuses)
    assert np.array_equal(back, want_back)


def test_around_every_leap_second(library):
    qtk_tai_to_utc, qtk_utc_to_tai = library
    steps = leap_seconds()
    assert len(steps) == 27 and steps[-1] == (datetime.date(2017, 1, 1), 37.0)
    for day, tai_minus_utc in steps:
        # The leap second 23:59:60 of the day before the change begins one second before
        # its midnight on the TAI scale.
        midnight = (day - EPOCH).days * 86400.0 + (tai_minus_utc - TAI_MINUS_UTC_AT_EPOCH)
        leap = midnight - 1.0
        eve = (day - datetime.timedelta(days=1)).isoformat()
        assert kova.utc_to_tai(f"{eve}T23:59:60Z") == leap
        assert kova.utc_to_tai(f"{eve}T23:59:60.500000Z") == leap + 0.5
        assert kova.utc_to_tai(f"{day.isoformat()}T00:00:00.000000Z") == midnight
        assert kova.utc_to_tai(f"{eve}T23:59:59Z") == leap - 1.0
        assert kova.tai_to_utc(leap) == f"{eve}T23:59:60.000000Z"
        assert kova.tai_to_utc(leap + 0.999) == f"{eve}T23:59:60.999000Z"
        assert kova.tai_to_utc(midnight) == f"{day.isoformat()}T00:00:00.000000Z"
        assert kova.tai_to_utc(leap - 0.25) == f"{eve}T23:59:59.750000Z"

        sample = leap + np.linspace(-3.0, 3.0, 6001)
        sample = np.concatenate([sample, np.nextafter(sample, np.inf)])
        texts, statuses = kova.tai_to_utc(sample, errors="return")
        want_texts, want_statuses = qtk_tai_to_utc(sample)
        assert np.array_equal(texts, want_texts) and np.array_equal(statuses, want_statuses)
        back, back_statuses = kova.utc_to_tai(texts, errors="return")
        want_back, want_back_statuses = qtk_utc_to_tai(texts)
        assert np.array_equal(back, want_back)
        assert np.array_equal(back_statuses, want_back_statuses)


# (text, expected status)
TEXTS = [
    ("2011-11-15T02:02:14.557062Z", kova.TIME_OK),
    ("2012-183T00:00:00Z", kova.TIME_OK),                # form B
    ("2012-06-30T23:59:60.25Z", kova.TIME_OK),
    ("2011-06-30T23:59:60Z", kova.TIME_FAILED),          # no leap second there
    ("2011-13-01T00:00:00Z", kova.TIME_BAD_VALUE),
    ("2011-11-15 02:02:14Z", kova.TIME_BAD_FORMAT),
    ("garbage", kova.TIME_BAD_FORMAT),
    ("", kova.TIME_BAD_FORMAT),
    ("2011-11-15T02:02:14Zjunk", kova.TIME_OK),          # the first Z ends the text
    ("2011-11-15T02:02\x00:14Z", kova.TIME_BAD_FORMAT),  # not cut short at the NUL
    ("2011-11-15T02:02:14Z\x00junk", kova.TIME_BAD_FORMAT),  # a NUL after the Z too
    ("2011-11-15T02:02:14\u00e9Z", kova.TIME_BAD_FORMAT),
]


def test_texts_give_the_library_statuses_and_values(library):
    _, qtk_utc_to_tai = library
    texts = np.array([t for t, _ in TEXTS])
    values, statuses = kova.utc_to_tai(texts, errors="return")
    assert list(statuses) == [s for _, s in TEXTS]
    ascii_rows = [i for i, (t, _) in enumerate(TEXTS) if t.isascii() and "\x00" not in t]
    want_values, want_statuses = qtk_utc_to_tai(texts[ascii_rows])
    assert np.array_equal(statuses[ascii_rows], want_statuses)
    assert np.array_equal(values[ascii_rows], want_values, equal_nan=True)
    assert np.isnan(values[statuses != kova.TIME_OK]).all()
    assert values[1] == kova.utc_to_tai("2012-07-01T00:00:00Z")


def test_shapes_scalars_and_input_kinds():
    grid = np.arange(12, dtype=np.int64).reshape(3, 4) * 86400 + 595476140
    texts = kova.tai_to_utc(grid)
    assert texts.shape == (3, 4) and texts.dtype == np.dtype("<U27")
    assert isinstance(kova.tai_to_utc(595476140.5), str)
    assert kova.tai_to_utc([595476140.5])[0] == kova.tai_to_utc(595476140.5)
    back = kova.utc_to_tai(texts)
    assert back.shape == (3, 4) and back.dtype == np.float64
    assert np.array_equal(back, grid)
    assert isinstance(kova.utc_to_tai(str(texts[0, 0])), float)
    assert kova.utc_to_tai(texts.astype("S")).tolist() == back.tolist()
    assert kova.utc_to_tai(np.array(list(texts.ravel()), dtype=object)).tolist() == \
        back.ravel().tolist()
    assert kova.tai_to_utc(np.zeros(0)).shape == (0,)
    assert kova.utc_to_tai([]).shape == (0,)
    text, status = kova.tai_to_utc(595476140.5, errors="return")
    assert (text, status) == (kova.tai_to_utc(595476140.5), kova.TIME_OK)
    with pytest.raises(TypeError):
        kova.tai_to_utc(["2011-11-15"])
    with pytest.raises(TypeError):
        kova.utc_to_tai([1.5, 2.5])
    with pytest.raises(ValueError, match="errors"):
        kova.utc_to_tai("2011-11-15T00:00:00Z", errors="ignore")


def test_failures_raise_time_error_naming_the_status(tmp_path):
    with pytest.raises(kova.TimeError) as raised:
        kova.utc_to_tai(["2011-11-15T00:00:00Z", "2011-11-15T00:00:00Z", "2011-11-32T00:00Z"])
    assert raised.value.status == kova.TIME_BAD_VALUE
    assert raised.value.status_name == "TIME_BAD_VALUE"
    assert raised.value.index == (2,)
    assert raised.value.value == "2011-11-32T00:00Z"
    assert "TIME_BAD_VALUE" in str(raised.value)
    assert isinstance(raised.value, ValueError)

    with pytest.raises(kova.TimeError) as raised:
        kova.tai_to_utc(np.array([[0.0, 1e12]]))
    assert (raised.value.status_name, raised.value.index) == ("TIME_FAILED", (0, 1))

    with pytest.raises(kova.TimeError) as raised:
        kova.utc_to_tai("nonsense")
    assert raised.value.status_name == "TIME_BAD_FORMAT" and raised.value.index is None

    # Without a usable table every conversion fails, and the message says where it looked.
    empty = tmp_path / "empty"
    empty.mkdir()
    os.environ["NDCFILES"] = str(empty)
    try:
        with pytest.raises(kova.TimeError) as raised:
            kova.tai_to_utc(595476140.5)
        values, statuses = kova.utc_to_tai(["2011-11-15T00:00:00Z"], errors="return")
    finally:
        del os.environ["NDCFILES"]
    assert raised.value.status_name == "TIME_FAILED"
    assert str(empty / "leapsec.dat") in str(raised.value)
    assert "LEAPSEC_NO_FILE" in str(raised.value)
    assert statuses.tolist() == [kova.TIME_FAILED] and np.isnan(values).all()


def test_the_table_is_read_once_until_the_cache_is_cleared(tmp_path, monkeypatch):
    leap = tmp_path / "leap"
    leap.mkdir()
    lines = open(os.path.join(SHIPPED, "leapsec.dat")).read().splitlines(keepends=True)
    (leap / "leapsec.dat").write_text("".join(lines[:-1]))  # without 2017-01-01
    monkeypatch.setenv("NDCFILES", str(leap))
    before = kova.utc_to_tai("2017-06-01T00:00:00Z")
    (leap / "leapsec.dat").write_text("".join(lines))
    assert kova.utc_to_tai("2017-06-01T00:00:00Z") == before
    kova.clear_cache()
    assert kova.utc_to_tai("2017-06-01T00:00:00Z") == before + 1.0


def test_a_text_holding_a_nul_is_refused_as_passes_refuses_one():
    for text in ["2011-11-15T00:00:00Z\x00garbage", "2011-11-15T00:00:00Z\x00",
                 "2011-11-15T00:00:00.000000Z\x00"]:
        with pytest.raises(kova.TimeError) as raised:
            kova.utc_to_tai(text)
        assert raised.value.status == kova.TIME_BAD_FORMAT
        assert str(raised.value).endswith(": the text holds a NUL character")
        assert isinstance(raised.value, ValueError)
    # In a list (a NUL at the end, which NumPy would drop), an object array, bytes, and a
    # NumPy array (a NUL inside): that text alone fails.
    good = "2011-11-15T00:00:00Z"
    for texts in [[good + "\x00", good], np.array([good + "\x00", good], dtype=object),
                  [good.encode() + b"\x00", good.encode()], np.array([good + "\x00x", good])]:
        values, statuses = kova.utc_to_tai(texts, errors="return")
        assert statuses.tolist() == [kova.TIME_BAD_FORMAT, kova.TIME_OK], texts
        assert np.isnan(values[0]) and values[1] == kova.utc_to_tai(good)


def test_a_table_whose_last_entry_is_predicted_converts(tmp_path, monkeypatch):
    # A predicted leap second is a success of its own (TIME_PREDICTED_LEAPS), not a failure.
    leap = tmp_path / "leap"
    leap.mkdir()
    lines = open(os.path.join(SHIPPED, "leapsec.dat")).read().splitlines(keepends=True)
    assert lines[-1].rstrip().endswith(" OBSERVED")
    lines[-1] = lines[-1].replace(" OBSERVED", " PREDICTED")
    (leap / "leapsec.dat").write_text("".join(lines))
    monkeypatch.setenv("NDCFILES", str(leap))
    kova.clear_cache()
    try:
        after = kova.utc_to_tai("2017-06-01T00:00:00Z")
        _, status = kova.utc_to_tai("2017-06-01T00:00:00Z", errors="return")
        text = kova.tai_to_utc(after)
        _, back_status = kova.tai_to_utc(after, errors="return")
    finally:
        kova.clear_cache()
    assert status == kova.TIME_PREDICTED_LEAPS and back_status == kova.TIME_PREDICTED_LEAPS
    assert text == "2017-06-01T00:00:00.000000Z"
    assert after == kova.utc_to_tai("2017-06-01T00:00:00Z")  # the shipped table: the same
