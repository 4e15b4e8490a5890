#!/usr/bin/env python3
"""kova.tai_to_utc and kova.utc_to_tai on 10^6 values against ERFA's array functions.

Run with the build tree's package and the system's Python (Debian's python3-erfa and
python3-numpy), for example after `cmake --workflow --preset bench`:

    PYTHONPATH=build/bench/python /usr/bin/python3 bench/python_time_bench.py

What is timed, on 10^6 TAI seconds spread over 1993-01-01 .. 2015-12-31 on whole
milliseconds, once in ascending order (a time series) and once shuffled:

- tai_to_utc: kova.tai_to_utc(seconds), form A texts; against the same seconds split into a
  TAI Julian date pair as the time library splits them (NumPy), erfa.taiutc and
  erfa.d2dtf("UTC", 6, ...): ERFA's calendar fields, without writing them as text (which
  favours ERFA).
- utc_to_tai: kova.utc_to_tai(texts) on those texts; against erfa.dtf2d("UTC", ...) on the
  same calendar fields already parsed (favouring ERFA again), erfa.utctai and the pair back
  to TAI seconds (NumPy).

Each side is first checked to give the same answers as the other. Every figure is the
median of the repetitions, the two sides timed by turns; the machine's load is printed with
them. The goal is a ratio of at most 1.0 (kova no slower than ERFA).
"""
import os
import sys
import time

import numpy as np

try:
    import erfa
except ImportError:
    print("python_time_bench: ERFA's Python bindings are not installed (Debian: python3-erfa)")
    sys.exit(0)

import kova

COUNT = 1_000_000
REPEATS = 7
SECONDS_PER_DAY = 86400.0
EPOCH_TAI_DAY = 2448988.5  # Julian date of 1993-01-01T00:00:00
EPOCH_TAI_MINUS_UTC = 0.0003125  # 27 s in days


def instants(sort: bool) -> np.ndarray:
    rng = np.random.default_rng(0x4B4F5641)
    ms = rng.integers(0, 8400 * 86400 * 1000, COUNT)
    seconds = ms.astype(np.float64) / 1000.0
    return np.sort(seconds) if sort else seconds


def tai_pair(seconds: np.ndarray):
    r = np.fmod(seconds, SECONDS_PER_DAY)
    day = (seconds - r) / SECONDS_PER_DAY + EPOCH_TAI_DAY
    fraction = r / SECONDS_PER_DAY + EPOCH_TAI_MINUS_UTC
    over = fraction >= 1.0
    day = np.where(over, day + 1.0, day)
    fraction = np.where(over, fraction - 1.0, fraction)
    return day, fraction


def erfa_tai_to_utc(seconds: np.ndarray):
    day, fraction = tai_pair(seconds)
    u1, u2 = erfa.taiutc(day, fraction)
    return erfa.d2dtf("UTC", 6, u1, u2)


def erfa_utc_to_tai(fields):
    iy, im, iday, ihmsf = fields
    sec = ihmsf["s"] + ihmsf["f"] / 1e6
    u1, u2 = erfa.dtf2d("UTC", iy, im, iday, ihmsf["h"], ihmsf["m"], sec)
    a1, a2 = erfa.utctai(u1, u2)
    return (a1 - EPOCH_TAI_DAY) * SECONDS_PER_DAY + (a2 - EPOCH_TAI_MINUS_UTC) * SECONDS_PER_DAY


def check(seconds, texts, fields, back_kova, back_erfa):
    iy, im, iday, ihmsf = fields
    for i in range(0, COUNT, COUNT // 997):
        h = ihmsf[i]
        want = (f"{iy[i]:04d}-{im[i]:02d}-{iday[i]:02d}T{h['h']:02d}:{h['m']:02d}:"
                f"{h['s']:02d}.{h['f']:06d}Z")
        if texts[i] != want:
            sys.exit(f"python_time_bench: kova and ERFA disagree at {seconds[i]}: "
                     f"{texts[i]} / {want}")
    if not np.allclose(back_kova, seconds, rtol=0.0, atol=1e-6):
        sys.exit("python_time_bench: kova.utc_to_tai does not give the seconds back")
    if not np.allclose(back_erfa, seconds, rtol=0.0, atol=1e-6):
        sys.exit("python_time_bench: ERFA does not give the seconds back")


def median_times(sides):
    """{name: median seconds} of each callable, the sides run by turns."""
    times = {name: [] for name in sides}
    for _ in range(REPEATS):
        for name, run in sides.items():
            start = time.perf_counter()
            run()
            times[name].append(time.perf_counter() - start)
    return {name: float(np.median(t)) for name, t in times.items()}


def main() -> int:
    print(f"python_time_bench: {COUNT} values, median of {REPEATS}, "
          f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}, "
          f"{os.cpu_count()} cores")
    met = True
    for order, sort in (("ascending", True), ("shuffled", False)):
        seconds = instants(sort)
        texts = kova.tai_to_utc(seconds)
        fields = erfa_tai_to_utc(seconds)
        check(seconds, texts, fields, kova.utc_to_tai(texts), erfa_utc_to_tai(fields))
        t = median_times({
            "kova.tai_to_utc": lambda: kova.tai_to_utc(seconds),
            "erfa taiutc+d2dtf": lambda: erfa_tai_to_utc(seconds),
            "kova.utc_to_tai": lambda: kova.utc_to_tai(texts),
            "erfa dtf2d+utctai": lambda: erfa_utc_to_tai(fields),
        })
        for ours, theirs in (("kova.tai_to_utc", "erfa taiutc+d2dtf"),
                             ("kova.utc_to_tai", "erfa dtf2d+utctai")):
            ratio = t[ours] / t[theirs]
            met &= ratio <= 1.0
            print(f"  {order:9s} {ours:16s} {t[ours] * 1e3:7.1f} ms / {theirs:17s} "
                  f"{t[theirs] * 1e3:7.1f} ms = {ratio:5.2f}  (goal <= 1.0"
                  f"{'' if ratio <= 1.0 else ', MISSED'})")
    print(f"  load average now {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print("Every ratio meets its goal." if met else "Some ratios miss their goal.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
