# Type hints of the kova package (see the docstrings of kova/__init__.py).
import datetime
import os
import zoneinfo
from typing import Iterable, Literal, Mapping, overload

import numpy as np
import numpy.typing as npt

__version__: str
PASS_DTYPE: np.dtype
FIGURES_DTYPE: np.dtype

TIME_OK: int
LEAPSEC_CLOSE_FAILED: int
LEAPSEC_NO_FILE: int
TIME_FAILED: int
TIME_IS_FORMAT_B: int
TIME_IN_LEAP_SECOND: int
TIME_PREDICTED_LEAPS: int
TIME_OUT_OF_CLOCK_RANGE: int
TIME_BAD_FORMAT: int
TIME_BAD_VALUE: int
STATUS_NAMES: dict[int, str]
SITES_TABLE_NAME: str
AREA_TEXT_NAME: str
OBSERVATIONS_TEXT_NAME: str
SEGMENTS: tuple[str, str]

_Date = str | datetime.date
_Number = float | int | str
_Data = str | os.PathLike[str] | None
_Errors = Literal["raise", "return"]
_Segment = Literal["ascending", "descending"]
_Clock = str | datetime.time
_Window = str | tuple[_Clock, _Clock]
_Area = str | bytes | os.PathLike[str] | Mapping[str, object]

class TimeError(ValueError):
    status: int
    status_name: str
    value: object
    index: tuple[int, ...] | None
    def __init__(
        self, message: str, status: int, value: object = ..., index: object = ...
    ) -> None: ...

class SearchError(RuntimeError):
    messages: list[str]
    code: str | None
    def __init__(self, message: str, messages: list[str], code: str | None = ...) -> None: ...

class SearchWarning(UserWarning):
    text: str
    def __init__(self, text: str, message: str | None = ...) -> None: ...

class RangeWarning(SearchWarning): ...
class ConditionsWarning(SearchWarning):
    conditions: str
    def __init__(self, conditions: str) -> None: ...

class AreaAnswer:
    passes: np.ndarray
    curve: np.ndarray
    cells: np.ndarray
    figures: dict[str, float | int]
    conditions: str
    start: str
    stop: str
    radius_km: int

_Sites = str | os.PathLike[str] | Iterable[Mapping[str, object] | tuple] | "pandas.DataFrame"  # type: ignore[name-defined]
_Region = tuple[_Number, _Number, _Number, _Number] | str
_Zone = str | zoneinfo.ZoneInfo | None

class Grid:
    rows: int
    columns: int
    south: float
    west: float
    north: float
    east: float
    cell: float
    lat_edges: npt.NDArray[np.float64]
    lon_edges: npt.NDArray[np.float64]
    @property
    def shape(self) -> tuple[int, int]: ...
    @property
    def size(self) -> int: ...
    @property
    def lat(self) -> npt.NDArray[np.float64]: ...
    @property
    def lon(self) -> npt.NDArray[np.float64]: ...
    def reshape(self, values: npt.ArrayLike) -> np.ndarray: ...

class CoverageArray(np.ndarray):
    grid: Grid | None

class Search:
    def __init__(self, data: _Data = ...) -> None: ...
    @property
    def data_dir(self) -> str: ...
    @property
    def leap_file(self) -> str: ...
    def passes(
        self, start: _Date, stop: _Date, lat: _Number, lon: _Number, radius: _Number,
        band: bool = ..., tz: _Zone = ..., *,
        segment: _Segment | None = ..., lmst: _Window | None = ..., ut: _Window | None = ...,
        sun_above: _Number | None = ..., sun_below: _Number | None = ...,
    ) -> np.ndarray: ...
    def sites(
        self, start: _Date, stop: _Date, sites: _Sites, radius: _Number | None = ...,
        threads: int | None = ..., tz: _Zone = ..., *,
        segment: _Segment | None = ..., lmst: _Window | None = ..., ut: _Window | None = ...,
        sun_above: _Number | None = ..., sun_below: _Number | None = ...,
    ) -> np.ndarray: ...
    def stats(
        self, start: _Date, stop: _Date, sites: _Sites, radius: _Number | None = ...,
        threads: int | None = ..., *,
        segment: _Segment | None = ..., lmst: _Window | None = ..., ut: _Window | None = ...,
        sun_above: _Number | None = ..., sun_below: _Number | None = ...,
    ) -> np.ndarray: ...
    def coverage(
        self, start: _Date, stop: _Date, region: _Region, cell: _Number, radius: _Number,
        threads: int | None = ..., as_xarray: bool | None = ..., *,
        segment: _Segment | None = ..., lmst: _Window | None = ..., ut: _Window | None = ...,
        sun_above: _Number | None = ..., sun_below: _Number | None = ...,
    ) -> "xarray.Dataset | CoverageArray": ...  # type: ignore[name-defined]
    def area(
        self, area: _Area, cell: _Number, radius: _Number, start: _Date, stop: _Date,
        threads: int | None = ..., *,
        segment: _Segment | None = ..., lmst: _Window | None = ..., ut: _Window | None = ...,
        sun_above: _Number | None = ..., sun_below: _Number | None = ...,
    ) -> AreaAnswer: ...
    def matchups(
        self, observations: str | bytes | os.PathLike[str], within: _Number,
        radius: _Number | None = ..., all: bool = ..., threads: int | None = ...,
    ) -> np.ndarray: ...

def open(data: _Data = ...) -> Search: ...
def grid(region: _Region, cell: _Number) -> Grid: ...
def data_paths(data: _Data = ...) -> tuple[str, str]: ...
def clear_cache() -> None: ...
def passes(
    start: _Date,
    stop: _Date,
    lat: _Number,
    lon: _Number,
    radius: _Number,
    band: bool = ...,
    data: _Data = ...,
    tz: _Zone = ...,
    *,
    segment: _Segment | None = ...,
    lmst: _Window | None = ...,
    ut: _Window | None = ...,
    sun_above: _Number | None = ...,
    sun_below: _Number | None = ...,
) -> np.ndarray: ...
def sites(
    start: _Date,
    stop: _Date,
    sites: _Sites,
    radius: _Number | None = ...,
    data: _Data = ...,
    threads: int | None = ...,
    tz: _Zone = ...,
    *,
    segment: _Segment | None = ...,
    lmst: _Window | None = ...,
    ut: _Window | None = ...,
    sun_above: _Number | None = ...,
    sun_below: _Number | None = ...,
) -> np.ndarray: ...
def stats(
    start: _Date,
    stop: _Date,
    sites: _Sites,
    radius: _Number | None = ...,
    data: _Data = ...,
    threads: int | None = ...,
    *,
    segment: _Segment | None = ...,
    lmst: _Window | None = ...,
    ut: _Window | None = ...,
    sun_above: _Number | None = ...,
    sun_below: _Number | None = ...,
) -> np.ndarray: ...
def coverage(
    start: _Date,
    stop: _Date,
    region: _Region,
    cell: _Number,
    radius: _Number,
    data: _Data = ...,
    threads: int | None = ...,
    as_xarray: bool | None = ...,
    *,
    segment: _Segment | None = ...,
    lmst: _Window | None = ...,
    ut: _Window | None = ...,
    sun_above: _Number | None = ...,
    sun_below: _Number | None = ...,
) -> "xarray.Dataset | CoverageArray": ...  # type: ignore[name-defined]
def area(
    area: _Area,
    cell: _Number,
    radius: _Number,
    start: _Date,
    stop: _Date,
    data: _Data = ...,
    threads: int | None = ...,
    *,
    segment: _Segment | None = ...,
    lmst: _Window | None = ...,
    ut: _Window | None = ...,
    sun_above: _Number | None = ...,
    sun_below: _Number | None = ...,
) -> AreaAnswer: ...
def matchups(
    observations: str | bytes | os.PathLike[str],
    within: _Number,
    radius: _Number | None = ...,
    all: bool = ...,
    data: _Data = ...,
    threads: int | None = ...,
) -> np.ndarray: ...
def to_pandas(passes_array: np.ndarray) -> "pandas.DataFrame": ...  # type: ignore[name-defined]

@overload
def tai_to_utc(seconds: float, errors: Literal["raise"] = ..., data: _Data = ...) -> str: ...
@overload
def tai_to_utc(seconds: float, errors: Literal["return"], data: _Data = ...) -> tuple[str, int]: ...
@overload
def tai_to_utc(
    seconds: npt.ArrayLike, errors: Literal["raise"] = ..., data: _Data = ...
) -> npt.NDArray[np.str_]: ...
@overload
def tai_to_utc(
    seconds: npt.ArrayLike, errors: Literal["return"], data: _Data = ...
) -> tuple[npt.NDArray[np.str_], npt.NDArray[np.int32]]: ...
@overload
def utc_to_tai(texts: str, errors: Literal["raise"] = ..., data: _Data = ...) -> float: ...
@overload
def utc_to_tai(texts: str, errors: Literal["return"], data: _Data = ...) -> tuple[float, int]: ...
@overload
def utc_to_tai(
    texts: npt.ArrayLike, errors: Literal["raise"] = ..., data: _Data = ...
) -> npt.NDArray[np.float64]: ...
@overload
def utc_to_tai(
    texts: npt.ArrayLike, errors: Literal["return"], data: _Data = ...
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.int32]]: ...
