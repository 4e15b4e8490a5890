# kova.Search.area against overflights --area: the passes (--format json), the figures
# (--stats --format json) and the curve (--curve), for the area given as a path, a text, a
# mapping; the conditions; and the refusals with the command line's messages.
import csv
import io
import json
import math
import warnings

import numpy as np
import pytest

import kova
from conftest import SHIPPED, run_overflights, usage_message

RECTANGLE = {"type": "Polygon",
             "coordinates": [[[-81, 30], [-79, 30], [-79, 32], [-81, 32], [-81, 30]]]}
# A square with a square hole, given as a Feature in a FeatureCollection.
HOLED = {"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
         "geometry": {"type": "Polygon", "coordinates": [
             [[-82, 29], [-78, 29], [-78, 33], [-82, 33], [-82, 29]],
             [[-81, 30], [-79, 30], [-79, 32], [-81, 32], [-81, 30]]]}}]}

CELL, RADIUS, START, STOP = "0.5", "20", "2005-01-01", "2005-01-10"


def write(tmp_path, name, value):
    path = tmp_path / name
    path.write_text(value if isinstance(value, str) else json.dumps(value))
    return str(path)


def cli(path, *more):
    r = run_overflights(["--data", SHIPPED, "--area", path, "--cell", CELL, "--radius", RADIUS,
                         "--start", START, "--stop", STOP, *more])
    assert r.status == 0, r.err
    return r


def cli_answers(tmp_path, path, *more):
    """The command line's passes, figures and curve rows, and its standard error."""
    curve = str(tmp_path / "curve.csv")
    run = cli(path, "--format", "json", "--curve", curve, *more)
    figures = json.loads(cli(path, "--format", "json", "--stats", *more).out)
    with open(curve, newline="") as f:
        rows = list(csv.DictReader(f))
    return json.loads(run.out), figures, rows, run.err


def answer_of(fn):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        found = fn()
    return found, "".join(w.message.text for w in caught
                          if issubclass(w.category, kova.SearchWarning))


def assert_same_as_cli(found, doc, figures, rows):
    passes = found.passes
    assert len(passes) == len(doc["passes"]) > 0
    for got, want in zip(passes, doc["passes"]):
        for name, value in want.items():
            if isinstance(value, str):
                assert got[name] == value, name
            else:
                assert got[name] == value, name  # the shortest texts read back exactly
    # The crossings as datetime64[ns]: the instants of tai_to_utc, to the microsecond.
    for which in ("first", "last"):
        texts = kova.tai_to_utc(passes[f"{which}_crossing_tai"], data=SHIPPED)
        assert (passes[f"{which}_crossing_time"] ==
                np.array([t[:-1] for t in texts], dtype="datetime64[ns]")).all()
    assert found.figures["cells"] == doc["cells"] == figures["cells"] == len(found.cells)
    assert found.figures["fraction_seen"] == doc["fraction_seen"] == figures["fraction_seen"]
    for name in ("passes", "max_gap_h", "mean_gap_h", "median_gap_h", "time_to_full_h"):
        want = figures[name]
        got = found.figures[name]
        assert (math.isnan(got) if want is None else got == want), name
    curve = found.curve
    assert len(curve) == len(rows) > 0
    for got, row in zip(curve, rows):
        assert got["time_utc"] == row["time_utc"]
        assert got["segment"] == row["segment"]
        for name in ("time_tai", "fraction_seen"):
            assert got[name] == float(row[name]), name
        for name in ("orbit", "new_cells"):
            assert got[name] == int(row[name]), name
    assert curve["fraction_seen"][-1] == found.figures["fraction_seen"]
    # Each cell is seen by as many passes as list it among their cells.
    assert found.cells["times_seen"].sum() == passes["cells_seen"].sum()
    assert found.cells["weight_km2"].sum() == pytest.approx(found.figures["total_km2"])


@pytest.mark.parametrize("area", [RECTANGLE, HOLED], ids=["rectangle", "with a hole"])
def test_area_answers_are_the_command_lines_for_each_form_of_input(tmp_path, area):
    path = write(tmp_path, "area.json", area)
    doc, figures, rows, err = cli_answers(tmp_path, path)
    search = kova.open(SHIPPED)
    answers = []
    for given in (path, json.dumps(area), area, json.dumps(area).encode()):
        found, said = answer_of(lambda: search.area(given, CELL, float(RADIUS), START, STOP))
        assert_same_as_cli(found, doc, figures, rows)
        assert said == err
        answers.append(found)
    assert found.start == START and found.stop == STOP and found.radius_km == 20
    if area is HOLED:  # no cell centre inside the hole
        inside = ((answers[0].cells["lat"] > 30) & (answers[0].cells["lat"] < 32) &
                  (answers[0].cells["lon"] > -81) & (answers[0].cells["lon"] < -79))
        assert not inside.any() and len(answers[0].cells) == 64 - 16


def test_area_conditions_are_the_command_lines(tmp_path):
    path = write(tmp_path, "area.json", RECTANGLE)
    every = kova.area(path, CELL, RADIUS, START, STOP, data=SHIPPED)
    doc, figures, rows, err = cli_answers(tmp_path, path, "--segment", "descending")
    found, said = answer_of(lambda: kova.area(path, CELL, RADIUS, START, STOP, data=SHIPPED,
                                              segment="descending"))
    assert_same_as_cli(found, doc, figures, rows)
    assert said == err and "conditions: segment descending" in err
    assert found.conditions == "segment descending"
    assert set(found.passes["segment"]) == {"descending"}
    assert 0 < len(found.passes) < len(every.passes)
    assert found.passes["orbit"].tolist() == \
        every.passes["orbit"][every.passes["segment"] == "descending"].tolist()


def test_area_refusals_raise_the_command_lines_message(tmp_path):
    cases = [
        ("not GeoJSON", "hello", None),
        ("not a polygon", {"type": "Point", "coordinates": [0, 0]}, None),
        ("self-intersecting", {"type": "Polygon", "coordinates": [[[0, 0], [1, 1], [1, 0],
                                                                    [0, 1], [0, 0]]]},
         "Self-intersection at longitude 0.5, latitude 0.5"),
        ("empty", {"type": "FeatureCollection", "features": []}, None),
        ("beyond the reach", {"type": "Polygon", "coordinates": [[[0, 60], [1, 60], [1, 61],
                                                                   [0, 61], [0, 60]]]},
         "north or south of the swath's reach"),
    ]
    for what, area, words in cases:
        path = write(tmp_path, "bad.json", area)
        expected = usage_message(run_overflights(
            ["--data", SHIPPED, "--area", path, "--cell", CELL, "--radius", RADIUS, "--start",
             START, "--stop", STOP]))
        with pytest.raises(ValueError) as raised:
            kova.area(path, CELL, RADIUS, START, STOP, data=SHIPPED)
        assert str(raised.value) == expected, what
        if words:
            assert words in expected
        if not isinstance(area, str):  # the same fault named for the text as given
            with pytest.raises(ValueError) as raised:
                kova.area(area, CELL, RADIUS, START, STOP, data=SHIPPED)
            assert str(raised.value) == expected.replace(path, kova.AREA_TEXT_NAME), what

    path = write(tmp_path, "area.json", RECTANGLE)
    for what, more, given in [
        ("too many cells", ["--cell", "0.0001"], dict(cell="0.0001")),
        ("a refused radius", ["--radius", "900"], dict(radius=900)),
        ("a missing file", ["--area", str(tmp_path / "none.json")],
         dict(area=str(tmp_path / "none.json"))),
    ]:
        args = dict(area=path, cell=CELL, radius=RADIUS, start=START, stop=STOP)
        typed = ["--area", path, "--cell", CELL, "--radius", RADIUS]
        for i in range(0, len(more), 2):
            typed[typed.index(more[i]) + 1] = more[i + 1]
        expected = usage_message(run_overflights(["--data", SHIPPED, *typed, "--start", START,
                                                  "--stop", STOP]))
        with pytest.raises(ValueError) as raised:
            kova.area(**dict(args, **given), data=SHIPPED)
        assert str(raised.value) == expected, what
    with pytest.raises(TypeError):
        kova.area(42, CELL, RADIUS, START, STOP, data=SHIPPED)
