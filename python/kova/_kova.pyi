# Type hints of kova._kova, the compiled part of kova (use the package's functions instead).
import numpy as np
import numpy.typing as npt

PASS_DTYPE: np.dtype
TEXT_WIDTH: int

def check_query(
    start: str, stop: str, lat: str, lon: str, radius: str, band: bool, tz: str | None
) -> None: ...
def find_passes(
    start: str, stop: str, lat: str, lon: str, radius: str, band: bool, tz: str | None,
    data_dir: str, leap_file: str,
) -> tuple[bool, np.ndarray | None, list[tuple[str, str]], str]: ...
def tai_to_utc(
    leap_file: str, seconds: npt.NDArray[np.float64]
) -> tuple[npt.NDArray[np.str_], npt.NDArray[np.int32]]: ...
def utc_to_tai(
    leap_file: str, texts: npt.NDArray[np.str_]
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.int32]]: ...
def table_status(leap_file: str) -> int: ...
def clear_cache() -> None: ...
def _qtk_tai_to_utc(
    seconds: npt.NDArray[np.float64],
) -> tuple[npt.NDArray[np.str_], npt.NDArray[np.int32]]: ...
def _qtk_utc_to_tai(
    texts: npt.NDArray[np.str_],
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.int32]]: ...
