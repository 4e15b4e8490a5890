"""KOVA overflights and time conversions for Python.

The overflight search of the ``overflights`` command line and the time library's UTC/TAI
conversions, over NumPy arrays:

    >>> import kova
    >>> p = kova.passes("2011-11-15", "2011-11-17", 30.5, -80.5, 300)
    >>> p[["orbit", "range_km", "crossing_utc"]][:2]
    >>> kova.to_pandas(p)                       # a pandas DataFrame (needs pandas)
    >>> kova.tai_to_utc(p["crossing_tai"])      # form A UTC texts
    >>> kova.utc_to_tai("2012-06-30T23:59:60.5Z")

Every call that takes ``data`` reads the data directory as ``overflights --data`` does;
``data=None`` is the installed data directory, found as ``overflights`` finds it. Each data
directory (and each leap-second table) is read once per process and then shared by every
thread; :func:`clear_cache` forgets them, so that files changed since are read again. The
searches and conversions run without the interpreter's lock, so Python threads calling at
once run in parallel.
"""

from __future__ import annotations

import datetime as _datetime
import errno as _errno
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

__all__ = [
    "FIGURES_DTYPE",
    "PASS_DTYPE",
    "SearchError",
    "RangeWarning",
    "SearchWarning",
    "TimeError",
    "STATUS_NAMES",
    "clear_cache",
    "coverage",
    "data_paths",
    "passes",
    "sites",
    "stats",
    "tai_to_utc",
    "to_pandas",
    "utc_to_tai",
]

#: The fields of :func:`passes`, named and ordered as the csv columns of ``overflights``.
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
    """An error ended the search. ``messages`` holds every message of the search, in order,
    as ``overflights`` prints them; the exception's text is what ``overflights`` then says
    (the last message itself, or its own closing message, such as the one for an unusable
    leap-second table)."""

    def __init__(self, message: str, messages: list[str]):
        super().__init__(message)
        self.messages = messages


class SearchWarning(UserWarning):
    """A notice or warning of the search (the mission-start notice, a faulty parameter
    file). ``text`` holds it exactly as ``overflights`` prints it, line breaks included;
    the warning's message is that text without its surrounding blank lines."""

    def __init__(self, text: str):
        super().__init__(text.strip("\n"))
        self.text = text


class RangeWarning(SearchWarning):
    """The date range reaches past the prediction table's last orbit (the orbits after it
    are extrapolated from the fit) or past the mission's last orbit. ``text`` is the line
    ``overflights`` prints after ``"overflights: warning: "``."""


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


# ---- Passes --------------------------------------------------------------------------------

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


def passes(start, stop, lat, lon, radius, band: bool = False, data=None,
           tz=None) -> _np.ndarray:
    """The passes of one query, as ``overflights --format csv`` lists them.

    start, stop: the date range, ``"YYYY-MM-DD"`` or :class:`datetime.date` (the search runs
    from the start date at 00:00:00 UTC to the stop date at 01:00:00 UTC); lat, lon: the
    point, degrees (-90 .. 90, -360 .. 360); radius: km, 0 .. 800, searched in 20 km steps;
    band: the band search (latitudes 24 to 37 degrees within 5 degrees of longitude of the
    point) instead of the point search; data: the data directory (see :func:`data_paths`).
    The values are read as the command line reads them (numbers may also be given as text)
    and a refused one raises ValueError with the command line's message, as does a point
    latitude that no swath reaches.

    Returns a NumPy structured array of :data:`PASS_DTYPE`, one element per pass in orbit
    order: ``orbit`` (int32), ``range_km`` (int32), ``segment`` ("ascending" or
    "descending"), ``direction`` ("NE", "NW", "SE", "SW", or "" within 20 km),
    ``crossing_utc`` ("YYYY-MM-DDThh:mm:ssZ", to the second, second 60 inside a leap
    second), ``crossing_tai`` (float64, TAI seconds since 1993-01-01T00:00:00 UTC, the
    search's full precision), ``lmst`` ("hh:mm:ss", local mean solar time at the point) and
    ``lon_max_lat`` (float32, the orbit's maximum-latitude longitude the search tested).
    No pass gives an empty array. With ``tz`` (an IANA zone name such as
    ``"America/New_York"``, or a :class:`zoneinfo.ZoneInfo`), as ``overflights --tz``, a
    last field ``local_time`` gives the crossing in the zone's civil time with its offset
    (``"2011-11-14T21:02:14-05:00"``), from the system's time-zone database.

    The search's notices and warnings are issued as :class:`SearchWarning`, a range past
    the prediction table or the mission as :class:`RangeWarning`; an error that ends the
    search raises :class:`SearchError` with the program's message.
    """
    query = (
        _date_text("start", start),
        _date_text("stop", stop),
        _number_text("lat", lat),
        _number_text("lon", lon),
        _number_text("radius", radius),
        bool(band),
        _zone_name(tz),
    )
    _kova.check_query(*query)  # the values first, then the data, as the command line does
    data_dir, leap_file = data_paths(data)
    ok, found, messages, failure = _kova.find_passes(*query, data_dir, leap_file)
    if not ok:
        texts_only = [text for _, text in messages]
        if not failure:
            failure = texts_only[-1].strip() if texts_only else "the search failed"
        raise SearchError(failure, texts_only)
    for severity, text in messages:
        category = RangeWarning if severity == "range" else SearchWarning
        _warnings.warn(category(text), stacklevel=2)
    return found


# ---- Many points: sites, their figures, a region's cells ------------------------------------

#: The revisit figures (the ``--stats`` columns): pass counts, the first and last crossings'
#: texts ("" with no pass), the gaps between successive crossings in hours (NaN with fewer
#: than two passes).
FIGURES_DTYPE: _np.dtype = _np.dtype([
    ("passes", "=i4"), ("ascending", "=i4"), ("descending", "=i4"), ("day_passes", "=i4"),
    ("first_utc", "=U20"), ("last_utc", "=U20"), ("max_gap_h", "=f8"), ("mean_gap_h", "=f8"),
    ("median_gap_h", "=f8"),
])

def _structured(header: list[str], rows: list[list[str]], types: dict[str, str]) -> _np.ndarray:
    """CSV rows of overflights as a structured array: every field its exact value (the
    program writes numbers in their shortest exact form), an empty number NaN."""
    dtype = []
    for name in header:
        kind = types[name]
        if kind == "site":  # text of the width its longest value needs
            width = max([len(row[header.index(name)]) for row in rows] + [1])
            kind = f"=U{width}"
        dtype.append((name, kind))
    dtype = _np.dtype(dtype)
    array = _np.zeros(len(rows), dtype=dtype)
    for k, name in enumerate(header):
        column = [row[k] for row in rows]
        field = dtype[name]
        if field.kind == "f":
            array[name] = [field.type(text) if text != "" else _np.nan for text in column]
        elif field.kind == "i":
            array[name] = [int(text) for text in column]
        else:
            array[name] = column
    return array


_PASS_TYPES = {name: PASS_DTYPE[name].str for name in PASS_DTYPE.names}
_FIGURE_TYPES = {name: FIGURES_DTYPE[name].str for name in FIGURES_DTYPE.names}


def _many_points(options: list, data, types: dict[str, str], table: bytes | None = None
                 ) -> _np.ndarray:
    import csv as _csv
    import io as _io

    options = options + [("format", "csv")]
    # The options and the sites first, then the data directory, as the command line.
    _kova.check_many_points(options, table)
    data_dir, leap_file = data_paths(data)
    status, out, err = _kova.many_points(options, table, data_dir, leap_file)
    err = err.decode("utf-8", "replace")
    if status != 0:
        lines = [line for line in err.splitlines() if line.strip()]
        last = lines[-1] if lines else "the run failed"
        raise SearchError(last[len("overflights: "):] if last.startswith("overflights: ")
                          else last, [err])
    if err:
        _warnings.warn(SearchWarning(err), stacklevel=3)
    rows = list(_csv.reader(_io.StringIO(out.decode("utf-8"), newline="")))
    header, rows = (rows[0], rows[1:]) if rows else (list(types), [])
    return _structured(header, rows, types)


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


def _sites_options(start, stop, sites, radius, threads,
                   stats: bool) -> tuple[list, bytes | None]:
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
    return options, table


def sites(start, stop, sites, radius=None, data=None, threads=None, tz=None) -> _np.ndarray:
    """The passes over every site of a sites file, as ``overflights --sites FILE --format
    csv`` lists them.

    sites: the path of the sites file (a CSV file with the columns lat and lon, and
    optionally name and radius_km), or a table of them: a pandas DataFrame with those
    columns, or records (mappings with those keys, or tuples (lat, lon) or (name, lat, lon[,
    radius_km])), read exactly as such a file (a fault is then named in "--sites (table)");
    radius: km, for the sites without a radius_km of their own (it may be left out when
    every site has one); threads: how many threads search (the command line's --threads;
    default every core). The other arguments as in :func:`passes` (``tz`` adds the last
    field ``local_time``, as ``--tz``).

    Returns a structured array: ``site`` (the site's name, or its 1-based data-row number
    when it has none) and then the fields of :data:`PASS_DTYPE`, site by site in the file's
    order. A site the swath never reaches has no passes; the program's line saying how many
    such sites there are is issued as a :class:`SearchWarning`, as are the search's notices.
    A refused option or a fault in the file raises ValueError with the command line's
    message.
    """
    options, table = _sites_options(start, stop, sites, radius, threads, stats=False)
    types = dict(site="site", **_PASS_TYPES)
    zone = _zone_name(tz)
    if zone is not None:
        options.append(("tz", zone))
        types["local_time"] = "site"
    return _many_points(options, data, types, table)


def stats(start, stop, sites, radius=None, data=None, threads=None) -> _np.ndarray:
    """The revisit figures of every site of a sites file, as ``overflights --sites FILE
    --stats --format csv`` gives them.

    Arguments as in :func:`sites`. Returns a structured array: ``site``, ``latitude`` and
    ``longitude`` (float32, as searched), ``radius_km`` (int32, the radius searched) and the
    fields of :data:`FIGURES_DTYPE`: ``passes``, ``ascending``, ``descending``,
    ``day_passes`` (local mean solar time 06:00:00 <= lmst < 18:00:00), ``first_utc``,
    ``last_utc``, ``max_gap_h``, ``mean_gap_h``, ``median_gap_h``.
    """
    options, table = _sites_options(start, stop, sites, radius, threads, stats=True)
    types = dict(site="site", latitude="=f4", longitude="=f4", radius_km="=i4", **_FIGURE_TYPES)
    return _many_points(options, data, types, table)


def coverage(start, stop, region, cell, radius, data=None, threads=None) -> _np.ndarray:
    """The revisit figures of every cell of a region's grid, as ``overflights --region
    S,W,N,E --cell DEG --format csv`` gives them.

    region: (south, west, north, east), degrees (or the text "S,W,N,E"); cell: the cells'
    size, degrees; radius: km. Cells are ordered row by row from the south-west corner:
    south to north, and west to east within a row; the last row and column are clipped to
    the region. Returns a structured array: ``lat`` and ``lon`` (float32, the cell's centre
    as searched) and the fields of :data:`FIGURES_DTYPE`.
    """
    if isinstance(region, str):
        region_text = region
    else:
        bounds = list(region)
        if len(bounds) != 4:
            raise ValueError("region: expected (south, west, north, east)")
        region_text = ",".join(_number_text("region", value) for value in bounds)
    options = [("start", _date_text("start", start)), ("stop", _date_text("stop", stop)),
               ("region", region_text), ("cell", _number_text("cell", cell)),
               ("radius", _number_text("radius", radius))]
    if threads is not None:
        options.append(("threads", _number_text("threads", threads)))
    return _many_points(options, data, dict(lat="=f4", lon="=f4", **_FIGURE_TYPES))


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
