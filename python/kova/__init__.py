"""KOVA overflights and time conversions for Python.

The overflight search of the ``overflights`` command line and the time library's UTC/TAI
conversions, over NumPy arrays. A search is an explicit object, opened once on a data
directory and then only queried (any number of threads may share it):

    >>> import kova
    >>> search = kova.open()                    # the installed data directory
    >>> p = search.passes("2011-11-15", "2011-11-17", 30.5, -80.5, 300)
    >>> p[["orbit", "range_km", "crossing_utc", "crossing_time"]][:2]
    >>> cells = search.coverage("2011-11-15", "2011-11-30", (20, -90, 30, -80), 1, 300)
    >>> cells["max_gap_h"].plot()               # an xarray.Dataset (with xarray installed)
    >>> kova.to_pandas(p)                       # a pandas DataFrame (needs pandas)
    >>> kova.tai_to_utc(p["crossing_tai"])      # form A UTC texts
    >>> kova.utc_to_tai("2012-06-30T23:59:60.5Z")

The module-level :func:`passes`, :func:`sites`, :func:`stats` and :func:`coverage` are
shorthands: ``kova.passes(..., data=d)`` is ``kova.open(d).passes(...)``. ``data`` names the
data directory as ``overflights --data`` does; ``data=None`` is the installed data
directory, found as ``overflights`` finds it. Each data directory (and each leap-second
table) is read once per process and then shared by every :class:`Search` on it and every
thread; :func:`clear_cache` forgets them, so that files changed since are read again. The
searches and conversions run without the interpreter's lock, so Python threads calling at
once run in parallel.
"""

from __future__ import annotations

import datetime as _datetime
import errno as _errno
import math as _math
import numbers as _numbers
import os as _os
import warnings as _warnings

from . import _config


def _built_for_another(error: ImportError) -> ImportError | None:
    """The error to raise when this interpreter, which failed to import the module's parts,
    is not the one the module was built for (None when it is that one)."""
    import sys

    def same(a: str, b: str) -> bool:
        return _os.path.realpath(a) == _os.path.realpath(b)

    if same(sys.executable, _config.PYTHON) and same(sys.prefix, _config.PYTHON_PREFIX):
        return None
    here = sys.executable or "this interpreter"
    return ImportError(
        f"kova was built for the Python interpreter {_config.PYTHON} (Python "
        f"{_config.PYTHON_VERSION}, NumPy {_config.NUMPY_VERSION}) and cannot be imported by "
        f"{here} (Python {sys.version.split()[0]}): {error}. Run it with {_config.PYTHON}, or "
        f"build kova for this interpreter (cmake -DPython3_EXECUTABLE={here})")


try:
    import numpy as _np

    from . import _kova
except ImportError as _error:
    _other = _built_for_another(_error)
    if _other is None:
        raise
    raise _other from _error

#: The project's version.
__version__: str = _config.VERSION

__all__ = [
    "AreaAnswer",
    "ConditionsWarning",
    "CoverageArray",
    "FIGURES_DTYPE",
    "Grid",
    "AREA_TEXT_NAME",
    "OBSERVATIONS_TEXT_NAME",
    "PASS_DTYPE",
    "SEGMENTS",
    "Search",
    "SearchError",
    "RangeWarning",
    "SearchWarning",
    "TimeError",
    "STATUS_NAMES",
    "area",
    "clear_cache",
    "matchups",
    "coverage",
    "data_paths",
    "grid",
    "open",
    "passes",
    "sites",
    "stats",
    "tai_to_utc",
    "to_pandas",
    "utc_to_tai",
]

#: The fields of :func:`passes`: the csv columns of ``overflights``, named and ordered as
#: they are, then ``crossing_time`` (datetime64[ns]).
PASS_DTYPE: _np.dtype = _kova.PASS_DTYPE

# The time library's statuses.
TIME_OK = 0
LEAPSEC_CLOSE_FAILED = 100
LEAPSEC_NO_FILE = 101
TIME_FAILED = 3850
TIME_IS_FORMAT_B = 26112
TIME_IN_LEAP_SECOND = 26113
TIME_PREDICTED_LEAPS = 27652
TIME_OUT_OF_CLOCK_RANGE = 28167
TIME_BAD_FORMAT = 28172
TIME_BAD_VALUE = 28173

#: Status code -> its name in the time library.
STATUS_NAMES = {
    TIME_OK: "TIME_OK",
    LEAPSEC_CLOSE_FAILED: "LEAPSEC_CLOSE_FAILED",
    LEAPSEC_NO_FILE: "LEAPSEC_NO_FILE",
    TIME_FAILED: "TIME_FAILED",
    TIME_IS_FORMAT_B: "TIME_IS_FORMAT_B",
    TIME_IN_LEAP_SECOND: "TIME_IN_LEAP_SECOND",
    TIME_PREDICTED_LEAPS: "TIME_PREDICTED_LEAPS",
    TIME_OUT_OF_CLOCK_RANGE: "TIME_OUT_OF_CLOCK_RANGE",
    TIME_BAD_FORMAT: "TIME_BAD_FORMAT",
    TIME_BAD_VALUE: "TIME_BAD_VALUE",
}

_SUCCESS = (TIME_OK, TIME_PREDICTED_LEAPS)


def _status_name(status: int) -> str:
    return STATUS_NAMES.get(int(status), f"status {int(status)}")


class TimeError(ValueError):
    """A time conversion failed.

    Attributes: ``status`` (the time library's status code), ``status_name`` (its name, such
    as ``"TIME_BAD_FORMAT"``), ``value`` (the input that failed) and ``index`` (its index in
    the input array, ``None`` for a scalar).
    """

    def __init__(self, message: str, status: int, value: object = None, index: object = None):
        super().__init__(message)
        self.status = int(status)
        self.status_name = _status_name(status)
        self.value = value
        self.index = index


class SearchError(RuntimeError):
    """An error ended the search. The exception's text is what ``overflights`` then says
    (the last message of the search itself, or its own closing message, such as the one for
    an unusable leap-second table); ``code`` names the failure (``"dates"``, ``"tables"``,
    ``"bounds"``, ``"conversion"``, ``"stopped"``). ``messages``: for :meth:`Search.passes`
    every message of the search, in order, as ``overflights`` prints them before its closing
    message; for the runs of many points (sites, stats, coverage) the run's whole standard
    error as ``overflights`` writes it, as one text."""

    def __init__(self, message: str, messages: list[str], code: str | None = None):
        super().__init__(message)
        self.messages = messages
        self.code = code


class SearchWarning(UserWarning):
    """A notice or warning of the search (the mission-start notice, a faulty parameter
    file, how many sites or cells lie beyond the swath's reach). ``text`` holds it exactly
    as ``overflights`` prints it, line breaks included; the warning's message is that text
    without its surrounding blank lines, or the given ``message``."""

    def __init__(self, text: str, message: str | None = None):
        super().__init__(text.strip("\n") if message is None else message)
        self.text = text


class RangeWarning(SearchWarning):
    """The date range reaches past the prediction table's last orbit (the orbits after it
    are extrapolated from the fit) or past the mission's last orbit. ``text`` is the line
    ``overflights`` prints after ``"overflights: warning: "``."""


class ConditionsWarning(SearchWarning):
    """The conditions a run applied to its passes, issued once by every run that sets any.
    ``conditions`` holds them in words (``"segment descending, lmst 18:00-06:00"``);
    ``text`` is the line ``overflights`` writes on standard error (``"overflights:
    conditions: ...\n"``); the warning's message is ``"conditions: "`` and the words."""

    def __init__(self, conditions: str):
        super().__init__(f"overflights: conditions: {conditions}\n", f"conditions: {conditions}")
        self.conditions = conditions


# ---- Data directory ----------------------------------------------------------------------

def _holds_prediction_data(directory: str) -> bool:
    return all(
        _os.access(_os.path.join(directory, name), _os.R_OK)
        for name in ("long.dat", "pred_fit.dat")
    )


def _default_data_dir() -> str:
    """The installed data directory when it holds the prediction files, else the working
    directory: in the build tree the build's data directory, in an installation first the
    one beside this package (a moved installation still finds its data), then the
    configured one."""
    candidates = []
    if _config.BUILD_DATA_DIR:
        candidates.append(_config.BUILD_DATA_DIR)
    else:
        prefix = _os.path.dirname(_os.path.abspath(__file__))
        for _ in _config.PACKAGE_DIR_RELATIVE.strip("/").split("/"):
            prefix = _os.path.dirname(prefix)
        candidates.append(_os.path.join(prefix, _config.DATA_DIR_RELATIVE))
    candidates.append(_config.DATA_DIR_INSTALLED)
    for directory in candidates:
        if _holds_prediction_data(directory):
            return directory
    return _os.getcwd()


def data_paths(data: str | _os.PathLike[str] | None = None) -> tuple[str, str]:
    """The data directory and the leap-second file that a call with this ``data`` uses.

    ``data`` as ``overflights --data``: a directory holding ``long.dat``, ``pred_fit.dat``
    and ``spa_model_params.dat``, relative to the working directory; ``None`` for the
    installed data directory. The leap-second file is ``leapsec.dat`` of the directory named
    by ``NDCFILES`` when that is set and not empty, else of the data directory.

    Raises ValueError for an empty name and OSError (FileNotFoundError, NotADirectoryError,
    PermissionError) for a directory that cannot be used, with the command line's message.
    """
    start = _os.getcwd()
    if data is None:
        directory = _default_data_dir()
    else:
        directory = _os.fsdecode(_os.fspath(data))
        if directory == "":
            raise ValueError("--data: the directory name is empty")
    directory = _os.path.join(start, directory)
    problem = None
    if not _os.path.exists(directory):
        problem = _errno.ENOENT
    elif not _os.path.isdir(directory):
        problem = _errno.ENOTDIR
    elif not _os.access(directory, _os.X_OK):
        problem = _errno.EACCES
    if problem is not None:
        raise OSError(
            problem,
            f"cannot use the data directory '{directory}': {_os.strerror(problem)}",
        )
    leap_dir = _os.environ.get("NDCFILES", "")
    leap_dir = _os.path.join(start, leap_dir) if leap_dir else directory
    return directory, _os.path.join(leap_dir, "leapsec.dat")


def clear_cache() -> None:
    """Forget the data directories and leap-second tables read so far; the next call reads
    its files again."""
    _kova.clear_cache()


# ---- Values as the option reader takes them --------------------------------------------------

def _date_text(name: str, value: object) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, _datetime.date) and not isinstance(value, _datetime.datetime):
        return value.isoformat()
    raise TypeError(
        f"{name}: expected a date as 'YYYY-MM-DD' or datetime.date, "
        f"not {type(value).__name__}"
    )


def _number_text(name: str, value: object) -> str:
    # Numbers are handed over as the shortest text that reads back as the same double, so
    # that the command line's reading of them gives exactly the value passed.
    if isinstance(value, str):
        return value
    if isinstance(value, (bool, _np.bool_)):
        raise TypeError(f"{name}: expected a number, not {type(value).__name__}")
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    if isinstance(value, _numbers.Real):
        return repr(float(value))
    raise TypeError(f"{name}: expected a number, not {type(value).__name__}")


def _zone_name(tz) -> str | None:
    if tz is None or isinstance(tz, str):
        return tz
    key = getattr(tz, "key", None)  # zoneinfo.ZoneInfo
    if isinstance(key, str):
        return key
    raise TypeError(f"tz: expected a zone name such as 'America/New_York', not "
                    f"{type(tz).__name__}")


# ---- Requests: the options of a run, read by the planning library --------------------------

#: The values of the ``segment`` condition.
SEGMENTS = ("ascending", "descending")


def _clock_text(name: str, value) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, _datetime.time):
        if value.second or value.microsecond or value.tzinfo is not None:
            raise ValueError(f"{name}: {value.isoformat()} is not a whole minute of the day "
                             "without a zone (expected HH:MM)")
        return value.strftime("%H:%M")
    raise TypeError(f"{name}: expected 'HH:MM' or datetime.time, not {type(value).__name__}")


def _window_text(name: str, value) -> str:
    """A clock window as the command line takes it: the text "HH:MM-HH:MM", or a pair
    (start, end) of "HH:MM" texts or datetime.time values."""
    if isinstance(value, str):
        return value
    if isinstance(value, (tuple, list)) and len(value) == 2:
        return f"{_clock_text(name, value[0])}-{_clock_text(name, value[1])}"
    raise TypeError(f"{name}: expected 'HH:MM-HH:MM' or a pair (start, end), not "
                    f"{type(value).__name__}")


def _condition_options(segment=None, lmst=None, ut=None, sun_above=None,
                       sun_below=None) -> list:
    """The conditions given, as the options --segment, --lmst, --ut, --sun-above and
    --sun-below; the planning library's reader checks them with the command line's texts."""
    options = []
    if segment is not None:
        if not isinstance(segment, str):
            raise TypeError(f"segment: expected 'ascending' or 'descending', not "
                            f"{type(segment).__name__}")
        options.append(("segment", segment))
    if lmst is not None:
        options.append(("lmst", _window_text("lmst", lmst)))
    if ut is not None:
        options.append(("ut", _window_text("ut", ut)))
    if sun_above is not None:
        options.append(("sun-above", _number_text("sun_above", sun_above)))
    if sun_below is not None:
        options.append(("sun-below", _number_text("sun_below", sun_below)))
    return options

def _passes_request(start, stop, lat, lon, radius, band, tz, conditions=()):
    options = [("start", _date_text("start", start)), ("stop", _date_text("stop", stop)),
               ("lat", _number_text("lat", lat)), ("lon", _number_text("lon", lon)),
               ("radius", _number_text("radius", radius))]
    if band:
        options.append(("band", None))
    zone = _zone_name(tz)
    if zone is not None:
        options.append(("tz", zone))
    return _kova.read_request(options + list(conditions), None)


#: The revisit figures (the ``--stats`` columns): pass counts, the first and last crossings'
#: texts ("" with no pass), the gaps between successive crossings in hours (NaN with fewer
#: than two passes).
FIGURES_DTYPE: _np.dtype = _np.dtype([
    ("passes", "=i4"), ("ascending", "=i4"), ("descending", "=i4"), ("day_passes", "=i4"),
    ("first_utc", "=U20"), ("last_utc", "=U20"), ("max_gap_h", "=f8"), ("mean_gap_h", "=f8"),
    ("median_gap_h", "=f8"), ("sunlit_passes", "=i4"), ("days_with_pass", "=i4"),
    ("response_mean_h", "=f8"), ("response_max_h", "=f8"),
])

#: What --sites names in the messages about a table of sites given as records.
SITES_TABLE_NAME = "(table)"

_SITE_COLUMNS = ("name", "lat", "lon", "radius_km")


def _site_text(column: str, value) -> str:
    if value is None or (isinstance(value, float) and value != value):
        return ""  # no value: an empty field (an empty radius_km takes the radius)
    return str(value) if column == "name" else _number_text(column, value)


def _sites_table(sites) -> bytes:
    """A table of sites written as a sites file: a pandas DataFrame, or records (mappings
    with lat and lon, and optionally name and radius_km; or tuples (lat, lon) or (name, lat,
    lon[, radius_km]))."""
    import csv as _csv
    import io as _io

    if hasattr(sites, "to_dict") and hasattr(sites, "columns"):  # a pandas DataFrame
        sites = sites.to_dict("records")
    records = []
    for record in sites:
        if isinstance(record, dict):
            unknown = set(record) - set(_SITE_COLUMNS) - {"latitude", "longitude"}
            if unknown:
                raise ValueError(f"sites: unknown columns {sorted(unknown)}; expected "
                                 "name, lat, lon, radius_km")
            record = {"lat": record.get("latitude"), "lon": record.get("longitude"),
                      **record}
        elif isinstance(record, (tuple, list)) and len(record) == 2:
            record = {"lat": record[0], "lon": record[1]}
        elif isinstance(record, (tuple, list)) and len(record) in (3, 4):
            record = dict(zip(_SITE_COLUMNS, record))
        else:
            raise TypeError("sites: expected mappings or tuples (name, lat, lon[, radius_km]), "
                            f"not {type(record).__name__}")
        records.append([_site_text(c, record.get(c)) for c in _SITE_COLUMNS])
    text = _io.StringIO()
    writer = _csv.writer(text, lineterminator="\r\n")
    writer.writerow(_SITE_COLUMNS)
    writer.writerows(records)
    return text.getvalue().encode("utf-8")


def _sites_request(start, stop, sites, radius, threads, stats: bool, tz=None,
                   conditions=()):
    table = None
    if isinstance(sites, (str, bytes, _os.PathLike)):
        name = _os.fsdecode(_os.fspath(sites))
    else:
        name, table = SITES_TABLE_NAME, _sites_table(sites)
    options = [("start", _date_text("start", start)), ("stop", _date_text("stop", stop)),
               ("sites", name)]
    if radius is not None:
        options.append(("radius", _number_text("radius", radius)))
    if stats:
        options.append(("stats", None))
    if threads is not None:
        options.append(("threads", _number_text("threads", threads)))
    zone = _zone_name(tz)
    if zone is not None:
        options.append(("tz", zone))
    return _kova.read_request(options + list(conditions), table)


def _region_text(region) -> str:
    if isinstance(region, str):
        return region
    bounds = list(region)
    if len(bounds) != 4:
        raise ValueError("region: expected (south, west, north, east)")
    return ",".join(_number_text("region", value) for value in bounds)


def _coverage_request(start, stop, region, cell, radius, threads, conditions=()):
    options = [("start", _date_text("start", start)), ("stop", _date_text("stop", stop)),
               ("region", _region_text(region)), ("cell", _number_text("cell", cell)),
               ("radius", _number_text("radius", radius))]
    if threads is not None:
        options.append(("threads", _number_text("threads", threads)))
    return _kova.read_request(options + list(conditions), None)


# ---- Answers: a run's values, its failure and its messages ----------------------------------

def _point_answer(search: "Search", request) -> _np.ndarray:
    """The passes of a point (or band) request, its messages as warnings; raises for a
    failure by its code."""
    answer = search._handle.run(request)
    code = answer["failure"]
    if code in ("values", "beyond_reach"):
        raise ValueError(answer["failure_text"])
    if code != "none":
        messages = list(answer["failed_search"])
        text = answer["failure_text"] or (messages[-1].strip() if messages
                                          else "the search failed")
        raise SearchError(text, messages, code)
    for text in answer["messages"]:
        _warnings.warn(SearchWarning(text), stacklevel=3)
    _warn_ranges_and_conditions(answer)
    return answer["records"]


def _warn_ranges_and_conditions(answer: dict) -> None:
    """The range warnings and the conditions applied, in the order the command line writes
    them after a run's other messages."""
    for text in answer.get("warnings", ()):
        _warnings.warn(RangeWarning(text + "\n"), stacklevel=4)
    if answer.get("conditions"):
        _warnings.warn(ConditionsWarning(answer["conditions"]), stacklevel=4)


def _many_answer(search: "Search", request) -> dict:
    """The answer of a sites or region request, its messages and notices as warnings (in
    the order the command line writes them); raises for a failure by its code."""
    return _checked_answer(search._handle.run(request))


def _checked_answer(answer: dict) -> dict:
    """A many-point run's answer, its messages and notices issued as warnings; raises for a
    failure by its code."""
    code = answer["failure"]
    if code in ("values", "beyond_reach"):
        raise ValueError(answer["failure_text"])
    if code != "none":
        failed = list(answer["failed_search"])
        said = "".join(answer["messages"]) + "".join(failed)
        text = answer["failure_text"]
        if text:
            said += f"overflights: {text}\n"
        else:
            text = failed[-1].strip() if failed else "the run failed"
        raise SearchError(text, [said], code)
    for text in answer["messages"]:
        _warnings.warn(SearchWarning(text), stacklevel=3)
    for notice in answer["notices"]:
        _warnings.warn(SearchWarning(f"overflights: {notice}\n", notice), stacklevel=4)
    _warn_ranges_and_conditions(answer)
    return answer


# ---- A region's grid --------------------------------------------------------------------------

class Grid:
    """The grid of cells of a region, as ``overflights --region S,W,N,E --cell DEG`` lays it
    out: cells of ``cell`` x ``cell`` degrees from the south-west corner, the last row and
    column clipped to the region. The cells of :func:`coverage` are ordered row by row
    (south to north, west to east within a row), so that ``grid.reshape(values)`` gives an
    array of ``grid.shape`` = ``(rows, columns)`` indexed ``[lat, lon]``: row 0 the
    southernmost, column 0 the westernmost.

    Attributes: ``rows``, ``columns``, ``shape``, ``size`` (cells); ``south``, ``west``,
    ``north``, ``east`` and ``cell`` (degrees, as given); ``lat_edges`` (``rows + 1``: the
    south edge of each row, then the north edge of the last) and ``lon_edges`` (``columns +
    1``), float64, each cell's own edges exactly as the search computes them; ``lat`` and
    ``lon``, the centres of the rows and columns (halfway between their edges; the centres
    searched are these in single precision).
    """

    __slots__ = ("rows", "columns", "south", "west", "north", "east", "cell", "lat_edges",
                 "lon_edges")

    def __init__(self, info: dict):
        self.rows = int(info["rows"])
        self.columns = int(info["columns"])
        for name in ("south", "west", "north", "east", "cell"):
            setattr(self, name, float(info[name]))
        for name in ("lat_edges", "lon_edges"):
            edges = _np.array(info[name], dtype=_np.float64)
            edges.setflags(write=False)
            setattr(self, name, edges)

    @property
    def shape(self) -> tuple[int, int]:
        return (self.rows, self.columns)

    @property
    def size(self) -> int:
        return self.rows * self.columns

    @property
    def lat(self) -> _np.ndarray:
        return (self.lat_edges[:-1] + self.lat_edges[1:]) / 2.0

    @property
    def lon(self) -> _np.ndarray:
        return (self.lon_edges[:-1] + self.lon_edges[1:]) / 2.0

    def reshape(self, values) -> _np.ndarray:
        """values (one per cell, in the grid's order: a field of :func:`coverage`'s array,
        or the whole array) as an array of ``(rows, columns, ...)``, ``[lat, lon]``."""
        array = _np.asanyarray(values)
        if array.ndim == 0 or array.shape[0] != self.size:
            raise ValueError(f"Grid.reshape: expected {self.size} values, one per cell "
                             f"({self.rows} rows of {self.columns}), not "
                             f"{array.shape[0] if array.ndim else 'a scalar'}")
        return array.reshape(self.shape + array.shape[1:])

    def __eq__(self, other) -> bool:
        if not isinstance(other, Grid):
            return NotImplemented
        return all(getattr(self, name) == getattr(other, name)
                   for name in self.__slots__[:7]) and \
            _np.array_equal(self.lat_edges, other.lat_edges) and \
            _np.array_equal(self.lon_edges, other.lon_edges)

    __hash__ = None

    def __repr__(self) -> str:
        region = ", ".join(f"{v:g}" for v in (self.south, self.west, self.north, self.east))
        return (f"kova.Grid(rows={self.rows}, columns={self.columns}, region=({region}), "
                f"cell={self.cell:g})")


class CoverageArray(_np.ndarray):
    """The structured array of :func:`coverage` with ``as_xarray=False``: one record per
    cell, in the grid's order, and ``grid``, the :class:`Grid` of the cells
    (``cells.grid.reshape(cells["max_gap_h"])`` is the figure as ``[lat, lon]``). An
    ordinary NumPy array otherwise; ``numpy.asarray(cells)`` drops the grid."""

    grid: Grid | None

    def __array_finalize__(self, obj):
        self.grid = getattr(obj, "grid", None)


def grid(region, cell) -> Grid:
    """The :class:`Grid` of a region and a cell size, as :func:`coverage` would search it:
    region (south, west, north, east), degrees (or the text "S,W,N,E"); cell, degrees. A
    refused region or cell raises ValueError with the command line's message."""
    return Grid(_kova.region_grid(_region_text(region), _number_text("cell", cell)))


# The figure variables of the coverage Dataset, named, typed (float64) and described as
# ``overflights --format netcdf`` writes them: name, units (CF: "1" for a count, "h" for
# hours), long name.
_CELL_VARIABLES = (
    ("passes", "1", "passes over the cell's centre"),
    ("ascending", "1", "ascending passes"),
    ("descending", "1", "descending passes"),
    ("day_passes", "1", "passes between 06:00 and 18:00 local mean solar time"),
    ("max_gap_h", "h", "longest time between successive passes"),
    ("mean_gap_h", "h", "mean time between successive passes"),
    ("median_gap_h", "h", "median time between successive passes"),
    ("sunlit_passes", "1", "passes with the sun above the horizon at the cell's centre"),
    ("days_with_pass", "1", "days of the window with at least one pass"),
    ("response_mean_h", "h", "mean time from any instant of the window to the next pass"),
    ("response_max_h", "h", "longest wait for a pass, the window's two ends included"),
)


def _xarray(as_xarray):
    """xarray, or None for the structured array."""
    if as_xarray is not None and not isinstance(as_xarray, bool):
        raise TypeError(f"as_xarray: expected True, False or None, not "
                        f"{type(as_xarray).__name__}")
    if as_xarray is False:
        return None
    try:
        import xarray
    except ImportError as error:
        if as_xarray:
            raise ImportError(
                "kova.coverage(as_xarray=True) needs xarray, which is not installed "
                "(Debian: apt-get install python3-xarray)"
            ) from error
        return None
    return xarray


def _coverage_dataset(xarray, cells: CoverageArray, answer: dict):
    """The cells as an xarray.Dataset on (lat, lon), CF-1.8 as the NetCDF output has it."""
    grid = cells.grid
    # Longitudes in the frame of the gridded outputs: moved by the multiple of 360 degrees
    # that brings the west edge into -180 .. 180, continuous across 180.
    shift = -360.0 * _math.floor((grid.west + 180.0) / 360.0)
    lat_edges = grid.lat_edges
    lon_edges = grid.lon_edges + shift

    def axis(edges, units, name, letter, bounds):
        centres = (edges[:-1] + edges[1:]) / 2.0
        return (centres, {"units": units, "standard_name": name, "long_name": name,
                          "axis": letter, "bounds": bounds})

    coords = {
        "lat": ("lat", *axis(lat_edges, "degrees_north", "latitude", "Y", "lat_bnds")),
        "lon": ("lon", *axis(lon_edges, "degrees_east", "longitude", "X", "lon_bnds")),
        "lat_bnds": (("lat", "bnds"), _np.stack([lat_edges[:-1], lat_edges[1:]], axis=1)),
        "lon_bnds": (("lon", "bnds"), _np.stack([lon_edges[:-1], lon_edges[1:]], axis=1)),
    }
    plain = _np.asarray(cells)
    # Every figure a float64 variable, the counts too, as the NetCDF file holds them, so
    # that Dataset.to_netcdf writes what --format netcdf writes.
    variables = {
        name: (("lat", "lon"),
               _np.ascontiguousarray(grid.reshape(plain[name]), dtype=_np.float64),
               {"units": units, "long_name": long_name})
        for name, units, long_name in _CELL_VARIABLES
    }
    # The NetCDF file's global attributes, named, typed and ordered as it writes them.
    attrs = {
        "Conventions": "CF-1.8",
        "region_south": grid.south,
        "region_west": grid.west + shift,
        "region_north": grid.north,
        "region_east": grid.east + shift,
        "cell_deg": grid.cell,
        "source": "KOVA overflights, region revisit figures",
        "version": __version__,
        "start": answer["start"],
        "stop": answer["stop"],
        "radius_km": str(answer["radius_km"]),
        "conditions": answer.get("conditions") or "none",
    }
    dataset = xarray.Dataset(variables, coords=coords, attrs=attrs)
    for name in coords:  # coordinates have no missing values: no _FillValue in a file
        dataset[name].encoding["_FillValue"] = None
    return dataset


def _coverage_answer(search: "Search", request, xarray):
    answer = _many_answer(search, request)
    cells = answer["records"].view(CoverageArray)
    cells.grid = Grid(answer["grid"])
    return cells if xarray is None else _coverage_dataset(xarray, cells, answer)


# ---- An area of interest --------------------------------------------------------------------

#: What --area names in the messages about an area given as GeoJSON text or a mapping.
AREA_TEXT_NAME = "(geojson)"


def _area_input(area):
    """(the name --area gives it in messages, the GeoJSON bytes or None for a file)."""
    import json as _json

    geo = getattr(area, "__geo_interface__", None)  # a shapely geometry, a geopandas frame
    if geo is not None and not isinstance(area, (str, bytes, dict)):
        area = dict(geo)
    if isinstance(area, dict):
        try:
            return AREA_TEXT_NAME, _json.dumps(area, allow_nan=False).encode("utf-8")
        except (TypeError, ValueError) as error:
            raise ValueError(f"--area {AREA_TEXT_NAME}: the mapping is not JSON: {error}") \
                from error
    if isinstance(area, bytes):
        if area.lstrip().startswith(b"{"):
            return AREA_TEXT_NAME, area
        return _os.fsdecode(area), None
    if isinstance(area, str):
        if area.lstrip().startswith("{"):
            return AREA_TEXT_NAME, area.encode("utf-8")
        return area, None
    if isinstance(area, _os.PathLike):
        return _os.fsdecode(_os.fspath(area)), None
    raise TypeError("area: expected a GeoJSON text, a mapping, an object with "
                    "__geo_interface__, or the path of a GeoJSON file, not "
                    f"{type(area).__name__}")


def _area_request(area, cell, radius, start, stop, threads, conditions=()):
    name, text = _area_input(area)
    options = [("start", _date_text("start", start)), ("stop", _date_text("stop", stop)),
               ("area", name), ("cell", _number_text("cell", cell)),
               ("radius", _number_text("radius", radius))]
    if threads is not None:
        options.append(("threads", _number_text("threads", threads)))
    return _kova.read_request(options + list(conditions), text)


class AreaAnswer:
    """What :meth:`Search.area` found over an area of interest.

    Attributes (NumPy structured arrays, as ``overflights --area`` writes them):

    - ``passes``: one record per pass (one segment of one orbit) whose swath covers part
      of the area, by first crossing: ``orbit`` (int32), ``segment``, ``area_fraction``
      (float64, the share of the area's surface that pass sees), ``cells_seen`` (int32),
      ``first_crossing_utc``, ``last_crossing_utc`` (texts, to the second),
      ``first_crossing_tai``, ``last_crossing_tai`` (float64, TAI seconds), then
      ``first_crossing_time``, ``last_crossing_time`` (datetime64[ns], UTC);
    - ``curve``: the share of the area seen at least once as time goes on, one record per
      pass that first sees some of it (the ``--curve`` csv): ``time_utc``, ``time_tai``,
      ``orbit``, ``segment``, ``new_cells``, ``fraction_seen``, then ``time``
      (datetime64[ns]);
    - ``cells``: the cells whose centres lie inside the area, in grid order: ``lat``,
      ``lon`` (float32, the centre searched), ``south``, ``west``, ``north``, ``east``
      (degrees), ``weight_km2`` (the cell's surface on the sphere), ``times_seen`` (the
      passes that see it);

    ``figures`` (a dict, as ``--area --stats``): ``cells``, ``cells_seen``, ``passes``,
    ``fraction_seen``, ``time_to_full_h`` (hours from the start until every cell has been
    seen; NaN when some cell is not seen within the window), ``max_gap_h``,
    ``mean_gap_h``, ``median_gap_h`` (hours between the passes' first crossings, NaN with
    fewer than two passes) and ``total_km2``; ``conditions``, the conditions applied in
    words ("" without any); ``start``, ``stop``, ``radius_km`` (as searched).
    """

    __slots__ = ("passes", "curve", "cells", "figures", "conditions", "start", "stop",
                 "radius_km")

    def __init__(self, answer: dict):
        area = answer["area"]
        self.passes = area["passes"]
        self.curve = area["curve"]
        self.cells = area["cells"]
        self.figures = dict(area["figures"])
        self.conditions = answer["conditions"]
        self.start = answer["start"]
        self.stop = answer["stop"]
        self.radius_km = answer["radius_km"]

    def __repr__(self) -> str:
        f = self.figures
        return (f"kova.AreaAnswer({self.start} .. {self.stop}, {f['cells']} cells, "
                f"{f['passes']} passes, fraction_seen={f['fraction_seen']:.6g})")


def _area_answer(search: "Search", request) -> AreaAnswer:
    return AreaAnswer(_many_answer(search, request))


# ---- Matchups of ground records with passes --------------------------------------------------

#: What --observations names in the messages about observations given as CSV text.
OBSERVATIONS_TEXT_NAME = "(text)"


def _observations_input(observations):
    """(the name --observations gives it in messages, the CSV bytes or None for a file): a
    text or bytes holding a line break is the CSV itself, anything else a path."""
    if isinstance(observations, str):
        if "\n" in observations or "\r" in observations:
            return OBSERVATIONS_TEXT_NAME, observations.encode("utf-8")
        return observations, None
    if isinstance(observations, bytes):
        if b"\n" in observations or b"\r" in observations:
            return OBSERVATIONS_TEXT_NAME, observations
        return _os.fsdecode(observations), None
    if isinstance(observations, _os.PathLike):
        return _os.fsdecode(_os.fspath(observations)), None
    raise TypeError("observations: expected the path of an observations CSV file or its "
                    f"text, not {type(observations).__name__}")


def _matchups(search: "Search", observations, within, radius, all, threads) -> _np.ndarray:
    name, text = _observations_input(observations)
    options = [("observations", name), ("within", _number_text("within", within))]
    if radius is not None:
        options.append(("radius", _number_text("radius", radius)))
    if not isinstance(all, (bool, _np.bool_)):
        raise TypeError(f"all: expected True or False, not {type(all).__name__}")
    if all:
        options.append(("all", None))
    if threads is not None:
        options.append(("threads", _number_text("threads", threads)))
    for option, value in options:  # as readPlanOptions refuses one: no argument holds it
        if value is not None and "\x00" in value:
            raise ValueError(f"--{option}: the value holds a NUL character")
    return _checked_answer(search._handle.matchups(options, text))["records"]


# ---- The search ---------------------------------------------------------------------------

def _reopen(data_dir: str, leap_file: str) -> "Search":
    search = Search.__new__(Search)
    search._handle = _kova.Search.open(data_dir, leap_file)
    return search


class Search:
    """The overflight search on one data directory: opened once (``kova.open(data)``), then
    only queried. Its methods answer as ``overflights`` does, with NumPy arrays built from
    the planning library's values; one object serves any number of threads, and searches
    release the interpreter's lock. A run of many points can be stopped with Ctrl-C
    (KeyboardInterrupt).

    ``data`` as ``overflights --data`` takes it (see :func:`data_paths`); ``data_dir`` and
    ``leap_file`` say which directory and leap-second table the search reads. The object
    pickles as its paths (it is opened again where it is unpickled).
    """

    def __init__(self, data=None):
        data_dir, leap_file = data_paths(data)
        self._handle = _kova.Search.open(data_dir, leap_file)

    @property
    def data_dir(self) -> str:
        return self._handle.data_dir

    @property
    def leap_file(self) -> str:
        return self._handle.leap_file

    def __repr__(self) -> str:
        return f"kova.Search(data_dir={self.data_dir!r}, leap_file={self.leap_file!r})"

    def __reduce__(self):
        return (_reopen, (self.data_dir, self.leap_file))

    def passes(self, start, stop, lat, lon, radius, band: bool = False, tz=None, *,
               segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
        """The passes of one query, as ``overflights --format csv`` lists them.

        start, stop: the date range, ``"YYYY-MM-DD"`` or :class:`datetime.date` (the search
        runs from the start date at 00:00:00 UTC to the stop date at 01:00:00 UTC); lat, lon:
        the point, degrees (-90 .. 90, -360 .. 360); radius: km, 0 .. 800, searched in 20 km
        steps; band: the band search (latitudes 24 to 37 degrees within 5 degrees of
        longitude of the point) instead of the point search. The values are read as the
        command line reads them (numbers may also be given as text) and a refused one raises
        ValueError with the command line's message, as does a point latitude that no swath
        reaches.

        Returns a NumPy structured array of :data:`PASS_DTYPE`, one element per pass in
        orbit order: ``orbit`` (int32), ``range_km`` (int32), ``segment`` ("ascending" or
        "descending"), ``direction`` ("NE", "NW", "SE", "SW", or "" within 20 km),
        ``crossing_utc`` ("YYYY-MM-DDThh:mm:ssZ", to the second, second 60 inside a leap
        second), ``crossing_tai`` (float64, TAI seconds since 1993-01-01T00:00:00 UTC, the
        search's full precision), ``lmst`` ("hh:mm:ss", local mean solar time at the point),
        ``lon_max_lat`` (float32, the orbit's maximum-latitude longitude the search tested):
        the csv's columns (``sun_elevation_deg`` last, below); then ``crossing_time``, the crossing as ``datetime64[ns]`` UTC to
        the microsecond (the instant of :func:`tai_to_utc`; datetime64 counts no leap
        seconds, so a crossing inside one is given as 23:59:59.999999999 of its day). No
        pass gives an empty array. With ``tz`` (an IANA zone name such as
        ``"America/New_York"``, or a :class:`zoneinfo.ZoneInfo`), as ``overflights --tz``, a
        last field ``local_time`` gives the crossing in the zone's civil time with its
        offset (``"2011-11-14T21:02:14-05:00"``), from the system's time-zone database. The
        last field, ``sun_elevation_deg`` (float64), is the sun's elevation at the point at
        the crossing, degrees to one decimal, as the csv's last column.

        The conditions (keyword only; every method that lists passes or gives figures takes
        them, as every kind of ``overflights`` run does) keep the passes that meet all those
        given, and every figure is computed over those: ``segment`` ("ascending" or
        "descending", ``--segment``); ``lmst`` and ``ut`` (``--lmst``, ``--ut``): a window of
        local mean solar time at the point, or of UTC, at the crossing, "HH:MM-HH:MM" or a
        pair (start, end) of "HH:MM" texts or :class:`datetime.time` values, the start
        included and the end excluded, an end before the start wrapping past midnight
        ("18:00-06:00"); ``sun_above`` and ``sun_below`` (``--sun-above``, ``--sun-below``):
        the sun's elevation at the point at the crossing strictly above, below these degrees
        (-90 .. 90), as ``sun_elevation_deg`` gives it. A refused value raises ValueError with
        the command line's message (``--lmst: ...``). The conditions applied are issued once,
        in words, as a :class:`ConditionsWarning`.

        The search's notices and warnings are issued as :class:`SearchWarning`, a range past
        the prediction table or the mission as :class:`RangeWarning`; an error that ends the
        search raises :class:`SearchError` with the program's message.
        """
        conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
        return _point_answer(self, _passes_request(start, stop, lat, lon, radius, band, tz,
                                                   conditions))

    def sites(self, start, stop, sites, radius=None, threads=None, tz=None, *,
              segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
        """The passes over every site of a sites file, as ``overflights --sites FILE
        --format csv`` lists them.

        sites: the path of the sites file (a CSV file with the columns lat and lon, and
        optionally name and radius_km), or a table of them: a pandas DataFrame with those
        columns, or records (mappings with those keys, or tuples (lat, lon) or (name, lat,
        lon[, radius_km])), read exactly as such a file (a fault is then named in "--sites
        (table)"); radius: km, for the sites without a radius_km of their own (it may be
        left out when every site has one); threads: how many threads search (the command
        line's --threads; default every core). The other arguments as in :meth:`passes`.

        Returns a structured array: ``site`` (the site's name, or its 1-based data-row
        number when it has none) and then the fields of :meth:`passes` (``crossing_time``
        included, ``local_time`` with ``tz``), site by site in the file's order. A site the
        swath never reaches has no passes; the program's line saying how many such sites
        there are is issued as a :class:`SearchWarning`, as are the search's notices. A
        refused option or a fault in the file raises ValueError with the command line's
        message.
        """
        conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
        request = _sites_request(start, stop, sites, radius, threads, stats=False, tz=tz,
                                 conditions=conditions)
        return _many_answer(self, request)["records"]

    def stats(self, start, stop, sites, radius=None, threads=None, *,
              segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
        """The revisit figures of every site of a sites file, as ``overflights --sites FILE
        --stats --format csv`` gives them.

        Arguments as in :meth:`sites`. Returns a structured array: ``site``, ``latitude``
        and ``longitude`` (float32, as searched), ``radius_km`` (int32, the radius searched)
        and the fields of :data:`FIGURES_DTYPE`: ``passes``, ``ascending``, ``descending``,
        ``day_passes`` (local mean solar time 06:00:00 <= lmst < 18:00:00), ``first_utc``,
        ``last_utc``, ``max_gap_h``, ``mean_gap_h``, ``median_gap_h``.
        """
        conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
        request = _sites_request(start, stop, sites, radius, threads, stats=True,
                                 conditions=conditions)
        return _many_answer(self, request)["records"]

    def coverage(self, start, stop, region, cell, radius, threads=None, as_xarray=None, *,
                 segment=None, lmst=None, ut=None, sun_above=None, sun_below=None):
        """The revisit figures of every cell of a region's grid, as ``overflights --region
        S,W,N,E --cell DEG --format csv`` gives them.

        region: (south, west, north, east), degrees (or the text "S,W,N,E"); cell: the
        cells' size, degrees; radius: km; threads as in :meth:`sites`.

        With xarray installed (and ``as_xarray`` not False), returns an
        :class:`xarray.Dataset` on the dimensions ``lat`` (rows, south to north) and
        ``lon`` (columns, west to east): coordinates ``lat`` and ``lon``, the cells' centres
        (halfway between their edges, CF attributes), with ``lat_bnds`` and ``lon_bnds``
        (the exact edges, the clipped last row and column included); one variable per
        figure, float64 as ``--format netcdf`` writes them (``passes``, ``ascending``,
        ``descending``, ``day_passes``, ``max_gap_h``, ``mean_gap_h``, ``median_gap_h``,
        NaN with fewer than two passes, ``sunlit_passes``, ``days_with_pass``,
        ``response_mean_h``, ``response_max_h``), each with ``units`` and ``long_name``;
        the file's attributes ``Conventions`` ("CF-1.8"), ``region_south``,
        ``region_west``, ``region_north``, ``region_east``, ``cell_deg`` (numbers),
        ``source``, ``version``, ``start``, ``stop``, ``radius_km`` (km as searched, as
        text) and ``conditions`` (in words, "none" without any), so that
        ``Dataset.to_netcdf`` writes the variables and attributes the command line's file
        holds. Longitudes are moved by the multiple of 360 degrees that brings the
        region's west edge into -180 .. 180 (as the NetCDF and GeoTIFF outputs), and stay
        continuous across 180. ``as_xarray=True`` raises ImportError without xarray.

        Otherwise (without xarray, or ``as_xarray=False``) returns the structured array: one
        record per cell, row by row from the south-west corner (south to north, west to
        east within a row), ``lat`` and ``lon`` (float32, the cell's centre as searched)
        and the fields of :data:`FIGURES_DTYPE`, as a :class:`CoverageArray` whose ``grid``
        (a :class:`Grid`) reshapes its fields to ``(lat, lon)``.
        """
        xarray = _xarray(as_xarray)
        conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
        request = _coverage_request(start, stop, region, cell, radius, threads, conditions)
        return _coverage_answer(self, request, xarray)


    def area(self, area, cell, radius, start, stop, threads=None, *,
             segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> AreaAnswer:
        """The passes over an area of interest, its figures and its curve, as ``overflights
        --area FILE --cell DEG --radius KM --start START --stop STOP`` (with ``--format
        json``, ``--stats`` and ``--curve``) gives them.

        area: the area as GeoJSON (a Polygon, a MultiPolygon, a Feature or a
        FeatureCollection of them; longitude, latitude in degrees, holes honoured, an area
        across 180 degrees given split or with longitudes beyond 180): its text (beginning
        with "{"), a mapping (written with json.dumps), an object with
        ``__geo_interface__`` (a shapely geometry), or the path of a GeoJSON file, read
        exactly as ``--area`` reads it; cell: the size of the cells laid over it, degrees
        (a cell belongs to the area when its centre lies inside it, and counts with its
        surface on the sphere); radius: km, the point search at each cell's centre;
        start, stop: the window, as in :meth:`passes`; threads as in :meth:`sites`; the
        conditions as in :meth:`passes`.

        Returns an :class:`AreaAnswer` (``passes``, ``figures``, ``curve``, ``cells``).
        A refused value, a file or text that is not a usable area (an invalid polygon with
        GEOS's reason and place), too many cells, or an area the swath never reaches
        raises ValueError with the command line's message; an area no pass covers within
        the window, or with some cells beyond the swath's reach, is said as a
        :class:`SearchWarning`.
        """
        conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
        request = _area_request(area, cell, radius, start, stop, threads, conditions)
        return _area_answer(self, request)


    def matchups(self, observations, within, radius=None, all=False,  # noqa: A002
                 threads=None) -> _np.ndarray:
        """Each ground record paired with the passes whose crossing lies within ``within``
        minutes of its time and whose swath covers its place, as ``overflights matchups
        --observations FILE --within MINUTES [--radius KM] [--all]`` lists them.

        observations: the path of an observations CSV file (UTF-8, RFC 4180, a header row
        naming ``lat``, ``lon``, ``time`` — ISO 8601, UTC or with an offset — and optionally
        ``name`` and ``radius_km``), or its text (a text holding a line break), read exactly
        as the command line reads the file (a fault is named in "--observations (text)");
        within: minutes, the window's half-width (both ends included, on TAI seconds, so a
        leap second between them counts); radius: km, for the records without a radius_km
        of their own; all: also list each record without a pass, once; threads as in
        :meth:`sites`.

        Returns a structured array, one record per (ground record, pass) pair in the file's
        order: ``name``, ``lat``, ``lon`` (float32), ``time`` (the record's time as written),
        ``record_time`` (datetime64[ns], its instant in UTC), ``radius_km`` (float32, as
        asked), then the fields of :meth:`passes` (``orbit`` to ``sun_elevation_deg``, with
        ``crossing_time``), then ``offset_min`` (float64: crossing minus record, minutes;
        the csv writes it to three decimals). A record without a pass (``all=True``) has
        ``orbit`` and ``range_km`` -1, empty texts, NaN and NaT in its pass fields. A
        refused option or a fault in the observations (a bad time, a missing column: line
        and column named) raises ValueError with the command line's message; the search's
        notices and the line saying how many records lie beyond the swath's reach come as
        :class:`SearchWarning`.
        """
        return _matchups(self, observations, within, radius, all, threads)


def open(data=None) -> Search:  # noqa: A001 (kova.open, as a loader's open)
    """The :class:`Search` of a data directory: ``data`` as ``overflights --data`` takes it,
    ``None`` for the installed data directory (see :func:`data_paths`). Raises ValueError
    for an empty name and OSError (FileNotFoundError, NotADirectoryError, PermissionError)
    for a directory that cannot be used, with the command line's message. The files are
    read once per process for each directory and leap-second table (:func:`clear_cache`)."""
    return Search(data)


# ---- The shorthands on a default search ----------------------------------------------------
# Each reads its values first and then opens the data, as the command line does, so that a
# refused value is reported before a missing directory.

def passes(start, stop, lat, lon, radius, band: bool = False, data=None,
           tz=None, *, segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
    """``kova.open(data).passes(start, stop, lat, lon, radius, band, tz, ...)`` with the
    same conditions: see :meth:`Search.passes`."""
    conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
    request = _passes_request(start, stop, lat, lon, radius, band, tz, conditions)
    return _point_answer(Search(data), request)


def sites(start, stop, sites, radius=None, data=None, threads=None, tz=None, *,
          segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
    """``kova.open(data).sites(start, stop, sites, radius, threads, tz, ...)`` with the
    same conditions: see :meth:`Search.sites`."""
    conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
    request = _sites_request(start, stop, sites, radius, threads, stats=False, tz=tz,
                             conditions=conditions)
    return _many_answer(Search(data), request)["records"]


def stats(start, stop, sites, radius=None, data=None, threads=None, *,
          segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> _np.ndarray:
    """``kova.open(data).stats(start, stop, sites, radius, threads, ...)`` with the same
    conditions: see :meth:`Search.stats`."""
    conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
    request = _sites_request(start, stop, sites, radius, threads, stats=True,
                             conditions=conditions)
    return _many_answer(Search(data), request)["records"]


def coverage(start, stop, region, cell, radius, data=None, threads=None, as_xarray=None, *,
             segment=None, lmst=None, ut=None, sun_above=None, sun_below=None):
    """``kova.open(data).coverage(start, stop, region, cell, radius, threads, as_xarray,
    ...)`` with the same conditions: see :meth:`Search.coverage` (an xarray.Dataset with
    xarray installed, else a :class:`CoverageArray`)."""
    xarray = _xarray(as_xarray)
    conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
    request = _coverage_request(start, stop, region, cell, radius, threads, conditions)
    return _coverage_answer(Search(data), request, xarray)


def area(area, cell, radius, start, stop, data=None, threads=None, *,
         segment=None, lmst=None, ut=None, sun_above=None, sun_below=None) -> AreaAnswer:
    """``kova.open(data).area(area, cell, radius, start, stop, threads, ...)`` with the same
    conditions: see :meth:`Search.area`."""
    conditions = _condition_options(segment=segment, lmst=lmst, ut=ut, sun_above=sun_above, sun_below=sun_below)
    request = _area_request(area, cell, radius, start, stop, threads, conditions)
    return _area_answer(Search(data), request)


def matchups(observations, within, radius=None, all=False, data=None,  # noqa: A002
             threads=None) -> _np.ndarray:
    """``kova.open(data).matchups(observations, within, radius, all, threads)``: see
    :meth:`Search.matchups`."""
    return _matchups(Search(data), observations, within, radius, all, threads)


def to_pandas(passes_array: _np.ndarray):
    """The passes (or any structured array of this module) as a pandas DataFrame, one column
    per field. Raises ImportError when pandas is not installed."""
    try:
        import pandas
    except ImportError as error:
        raise ImportError(
            "kova.to_pandas needs pandas, which is not installed "
            "(Debian: apt-get install python3-pandas)"
        ) from error
    return pandas.DataFrame.from_records(_np.asarray(passes_array))


# ---- Time conversions ----------------------------------------------------------------------

def _check_errors(errors: str) -> None:
    if errors not in ("raise", "return"):
        raise ValueError(f"errors: '{errors}' is not one of raise, return")


def _leap_file(data) -> str:
    return data_paths(data)[1]


def _first_failure(statuses: _np.ndarray, inputs: _np.ndarray, scalar: bool, what: str,
                   leap_file: str) -> TimeError | None:
    failed = _np.flatnonzero(~_np.isin(statuses, _SUCCESS))
    if failed.size == 0:
        return None
    flat = int(failed[0])
    status = int(statuses.reshape(-1)[flat])
    value = inputs.reshape(-1)[flat]
    value = value.item() if isinstance(value, _np.generic) else value
    index = None if scalar else tuple(int(i) for i in _np.unravel_index(flat, statuses.shape))
    where = "" if scalar else f" (at index {index if len(index) > 1 else index[0]})"
    message = f"{_status_name(status)} ({status}): cannot convert {value!r} {what}{where}"
    if (isinstance(value, str) and "\x00" in value) or (isinstance(value, bytes) and
                                                          b"\x00" in value):
        message += ": the text holds a NUL character"
    table = _kova.table_status(leap_file)
    if table != TIME_OK:
        message += f": no usable leap-second table {leap_file} ({_status_name(table)})"
    return TimeError(message, status, value, index)


def tai_to_utc(seconds, errors: str = "raise", data=None):
    """TAI seconds (since 1993-01-01T00:00:00 UTC) to UTC text, form A
    ``"YYYY-MM-DDThh:mm:ss.ffffffZ"``, exactly as the time library's ``QTK_TD_TAItoUTC``
    writes it (rounded to the microsecond; second 60 inside a leap second).

    seconds: a number or an array of numbers, any shape. Returns a str for a scalar, else a
    ``<U27`` array of the same shape. The leap-second table is that of ``data`` (see
    :func:`data_paths`).

    errors="raise" (the default): a failed conversion raises :class:`TimeError` naming its
    status. errors="return": returns ``(texts, statuses)`` instead, with the time library's
    status of every element (``TIME_OK``, ``TIME_PREDICTED_LEAPS`` for success) and ``""``
    where the conversion failed.
    """
    _check_errors(errors)
    values = _np.asarray(seconds)
    if values.dtype.kind not in "iuf":
        raise TypeError(f"tai_to_utc: expected TAI seconds (numbers), not {values.dtype}")
    values = _np.asarray(values, dtype=_np.float64, order="C")
    leap_file = _leap_file(data)
    texts, statuses = _kova.tai_to_utc(leap_file, values)
    scalar = values.ndim == 0
    if errors == "raise":
        failure = _first_failure(statuses, values, scalar, "to UTC", leap_file)
        if failure is not None:
            raise failure
    if scalar:
        texts, statuses = str(texts[()]), int(statuses[()])
    return texts if errors == "raise" else (texts, statuses)


def _holds_nul(texts) -> _np.ndarray:
    """Which of the texts (str or bytes, any nesting NumPy reads) hold a NUL; NumPy drops
    NULs at the end of a text, so this is asked before the texts become an array."""
    array = _np.asarray(texts, dtype=object)
    flat = [isinstance(t, (str, bytes)) and ("\x00" in t if isinstance(t, str) else b"\x00" in t)
            for t in array.reshape(-1)]
    return _np.array(flat, dtype=bool).reshape(array.shape)


def _text_array(texts) -> _np.ndarray:
    array = _np.asarray(texts)
    if array.size == 0 and array.dtype.kind not in "US":
        array = _np.zeros(array.shape, dtype="U1")  # [] has no kind of its own
    if array.dtype.kind == "O":
        flat = array.reshape(-1)
        for item in flat:
            if not isinstance(item, (str, bytes)):
                raise TypeError(
                    f"utc_to_tai: expected UTC texts (str), not {type(item).__name__}"
                )
        array = _np.array(
            [item.decode("latin-1") if isinstance(item, bytes) else item for item in flat],
            dtype=str,
        ).reshape(array.shape)
    elif array.dtype.kind == "S":
        array = _np.char.decode(array, "latin-1")
    elif array.dtype.kind != "U":
        raise TypeError(f"utc_to_tai: expected UTC texts (str), not {array.dtype}")
    if array.dtype.itemsize == 0:
        array = array.astype("U1")
    return _np.asarray(array, order="C")


def utc_to_tai(texts, errors: str = "raise", data=None):
    """UTC text, CCSDS ASCII time code form A (``"YYYY-MM-DDThh:mm:ss.ffffffZ"``) or form B
    (``"YYYY-DDDThh:mm:ss.ffffffZ"``), to TAI seconds since 1993-01-01T00:00:00 UTC, exactly
    as the time library's ``QTK_TD_UTCtoTAI`` gives them (second 60 names a leap second).

    texts: a str or an array of str (bytes are read as Latin-1), any shape. Returns a float
    for a scalar, else a float64 array of the same shape. The leap-second table is that of
    ``data`` (see :func:`data_paths`).

    errors="raise" (the default): a failed conversion raises :class:`TimeError` naming its
    status (``TIME_BAD_FORMAT``, ``TIME_BAD_VALUE``, ``TIME_FAILED``). errors="return":
    returns ``(seconds, statuses)`` instead, NaN where the conversion failed. A text holding
    a NUL character anywhere is ``TIME_BAD_FORMAT``, as :func:`passes` refuses a NUL.
    """
    _check_errors(errors)
    array = _text_array(texts)
    leap_file = _leap_file(data)
    values, statuses = _kova.utc_to_tai(leap_file, array)
    shown = array
    if not isinstance(texts, _np.ndarray) or texts.dtype.kind == "O":
        # A NUL refuses its text as passes() refuses one in an option, also where NumPy
        # would drop it (at the end); interior ones the module refuses itself.
        nul = _holds_nul(texts)
        if nul.shape == statuses.shape and nul.any():
            statuses[nul] = TIME_BAD_FORMAT
            values[nul] = _np.nan
            shown = _np.asarray(texts, dtype=object)  # the texts as given, NULs and all
    scalar = array.ndim == 0
    if errors == "raise":
        failure = _first_failure(statuses, shown, scalar, "to TAI", leap_file)
        if failure is not None:
            raise failure
    if scalar:
        values, statuses = float(values[()]), int(statuses[()])
    return values if errors == "raise" else (values, statuses)
