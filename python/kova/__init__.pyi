# Type hints of the kova package (see the docstrings of kova/__init__.py).
import datetime
import os
import zoneinfo
from typing import Iterable, Literal, Mapping, overload

import numpy as np
import numpy.typing as npt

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

_Date = str | datetime.date
_Number = float | int | str
_Data = str | os.PathLike[str] | None
_Errors = Literal["raise", "return"]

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
    def __init__(self, message: str, messages: list[str]) -> None: ...

class SearchWarning(UserWarning):
    text: str
    def __init__(self, text: str) -> None: ...

class RangeWarning(SearchWarning): ...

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
    tz: str | zoneinfo.ZoneInfo | None = ...,
) -> np.ndarray: ...
def sites(
    start: _Date,
    stop: _Date,
    sites: str | os.PathLike[str] | Iterable[Mapping[str, object] | tuple] | "pandas.DataFrame",  # type: ignore[name-defined]
    radius: _Number | None = ...,
    data: _Data = ...,
    threads: int | None = ...,
    tz: str | zoneinfo.ZoneInfo | None = ...,
) -> np.ndarray: ...
def stats(
    start: _Date,
    stop: _Date,
    sites: str | os.PathLike[str] | Iterable[Mapping[str, object] | tuple] | "pandas.DataFrame",  # type: ignore[name-defined]
    radius: _Number | None = ...,
    data: _Data = ...,
    threads: int | None = ...,
) -> np.ndarray: ...
def coverage(
    start: _Date,
    stop: _Date,
    region: tuple[_Number, _Number, _Number, _Number] | str,
    cell: _Number,
    radius: _Number,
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
