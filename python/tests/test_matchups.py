# kova.Search.matchups against `overflights matchups` (csv, field by field, with and without
# --all) and against the single point's passes filtered by each record's window; the
# observations as a path or as text; refusals with the command line's messages.
import csv
import io
import math
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, run_overflights, usage_message

# (name, lat, lon, time as written, the same instant in UTC, radius_km as written)
RECORDS = [
    ("before", "30.5", "-80.5", "2005-01-05T04:00:00Z", "2005-01-05T04:00:00Z", "40"),
    ("gauge, east", "30.5", "-80.5", "2005-01-05T10:00+05:00", "2005-01-05T05:00:00Z", ""),
    ("lonely", "30.5", "-80.5", "2005-01-08T00:00:00Z", "2005-01-08T00:00:00Z", "40"),
    # Two passes, 23:02:05 before midnight and 00:40:09 after it.
    ("across midnight", "30.5", "-80.5", "2011-11-20T00:50:00+01:00",
     "2011-11-19T23:50:00Z", "800"),
]
WITHIN, RADIUS = 90, 40


def observations_text():
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(["name", "lat", "lon", "time", "radius_km"])
    for name, lat, lon, written, _, radius in RECORDS:
        writer.writerow([name, lat, lon, written, radius])
    return out.getvalue()


@pytest.fixture
def observations(tmp_path):
    path = tmp_path / "obs.csv"
    path.write_text(observations_text(), newline="")
    return str(path)


def cli_rows(path, *more):
    r = run_overflights(["matchups", "--data", SHIPPED, "--observations", path, "--within",
                         str(WITHIN), "--radius", str(RADIUS), "--format", "csv", *more])
    assert r.status == 0, r.err
    return list(csv.DictReader(io.StringIO(r.out, newline=""))), r.err


def assert_same_as_csv(found, rows):
    assert len(found) == len(rows) > 0
    for got, row in zip(found, rows):
        for name, text in row.items():
            value = got[name]
            kind = found.dtype[name].kind
            if name == "offset_min":
                assert (math.isnan(value) if text == "" else
                        f"{value:.3f}".replace("-0.000", "0.000") == text)
            elif kind == "U":
                assert value == text, name
            elif kind == "i":
                assert value == (-1 if text == "" else int(text)), name
            elif text == "":
                assert math.isnan(value), name
            else:
                assert value == found.dtype[name].type(text), name


def test_matchups_are_the_command_lines_csv(observations):
    search = kova.open(SHIPPED)
    for more, given in [((), {}), (("--all",), {"all": True})]:
        rows, err = cli_rows(observations, *more)
        for source in (observations, observations_text()):
            with warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                found = search.matchups(source, WITHIN, radius=RADIUS, **given)
            assert_same_as_csv(found, rows)
            assert "".join(w.message.text for w in caught) == err
    # The record without a pass, under all, once, with empty pass fields.
    lonely = found[found["name"] == "lonely"]
    assert len(lonely) == 1 and lonely["orbit"][0] == -1
    assert np.isnat(lonely["crossing_time"][0]) and math.isnan(lonely["offset_min"][0])


def test_matchups_are_the_points_passes_within_each_window(observations):
    found = kova.matchups(observations, WITHIN, radius=RADIUS, data=SHIPPED)
    pairs = 0
    for name, lat, lon, _, utc, radius in RECORDS:
        tai = kova.utc_to_tai(utc, data=SHIPPED)
        day = np.datetime64(utc[:10])
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", kova.SearchWarning)
            passes = kova.passes(str(day - 1), str(day + 1), float(lat), float(lon),
                                 float(radius or RADIUS), data=SHIPPED)
        keep = passes[np.abs(passes["crossing_tai"] - tai) <= WITHIN * 60]
        mine = found[found["name"] == name]
        assert mine["orbit"].tolist() == keep["orbit"].tolist(), name
        assert mine["crossing_tai"].tolist() == keep["crossing_tai"].tolist(), name
        assert np.allclose(mine["offset_min"], (keep["crossing_tai"] - tai) / 60.0,
                           atol=1e-9, rtol=0)
        assert (mine["record_time"] == np.datetime64(utc[:-1], "ns")).all()
        pairs += len(mine)
    assert pairs == len(found) == 4
    assert len(found[found["name"] == "across midnight"]) == 2


def test_matchups_refusals_raise_the_command_lines_message(tmp_path):
    good = "name,lat,lon,time\r\na,30.5,-80.5,2005-01-05T04:00:00Z\r\n"
    cases = [
        ("a bad time", "lat,lon,time\r\n30.5,-80.5,2005-01-05T04:00:00Z\r\n30.5,-80.5,"
         "2005-13-05T04:00:00Z\r\n", ["--within", "30", "--radius", "40"],
         dict(within=30, radius=40), "line 3, column 3 (time)"),
        ("no time column", "lat,lon\r\n30.5,-80.5\r\n", ["--within", "30", "--radius", "40"],
         dict(within=30, radius=40), "no column time"),
        ("no radius", good, ["--within", "30"], dict(within=30), "no search radius"),
        ("a negative window", good, ["--within", "-1"], dict(within=-1), "-1"),
        ("a radius beyond 800", good, ["--within", "30", "--radius", "900"],
         dict(within=30, radius=900), "900"),
    ]
    for what, text, typed, given, words in cases:
        path = tmp_path / "bad.csv"
        path.write_text(text, newline="")
        r = run_overflights(["matchups", "--data", SHIPPED, "--observations", str(path),
                             *typed])
        assert r.out == "", what
        expected = usage_message(r)
        assert words in expected, what
        with pytest.raises(ValueError) as raised:
            kova.matchups(str(path), data=SHIPPED, **given)
        assert str(raised.value) == expected, what
        if "--observations" in expected:
            with pytest.raises(ValueError) as raised:
                kova.matchups(text, data=SHIPPED, **given)
            assert str(raised.value) == expected.replace(str(path),
                                                         kova.OBSERVATIONS_TEXT_NAME), what
    with pytest.raises(TypeError):
        kova.matchups(3, 30, data=SHIPPED)
    with pytest.raises(ValueError, match="--observations: the value holds a NUL character"):
        kova.matchups("obs\x00.csv", 30, radius=40, data=SHIPPED)
