# Shared helpers of the kova module's tests: the command line to compare with, and the data
# sets (the build's shipped data, the command line's small fixtures).
#
# ctest sets KOVA_OVERFLIGHTS (the program), KOVA_DATA_BUILD_DIR (the build's data),
# KOVA_SOURCE_DIR, KOVA_BINARY_DIR, KOVA_CMAKE_COMMAND, KOVA_PYTHON_INSTALL_DIR, KOVA_CONFIG,
# KOVA_PY_SANITIZER (asan or tsan in those builds, else empty) and PYTHONPATH (the build
# tree's package), and unsets NDCFILES.
import csv
import io
import os
import shutil
import subprocess
from dataclasses import dataclass

import pytest

OVERFLIGHTS = os.environ.get("KOVA_OVERFLIGHTS", "")
SHIPPED = os.environ.get("KOVA_DATA_BUILD_DIR", "")
SOURCE_DIR = os.environ.get("KOVA_SOURCE_DIR", "")

if not (OVERFLIGHTS and SHIPPED and SOURCE_DIR):
    raise RuntimeError("run these tests through ctest (it sets KOVA_OVERFLIGHTS and more)")


@dataclass
class Run:
    status: int
    out: str
    err: str


def run_overflights(args, cwd=None, env=None) -> Run:
    """overflights with args, NDCFILES unset unless env sets it."""
    environment = {k: v for k, v in os.environ.items() if k != "NDCFILES"}
    environment.update(env or {})
    done = subprocess.run([OVERFLIGHTS, *args], cwd=cwd, env=environment,
                          capture_output=True, text=True, timeout=300)
    return Run(done.returncode, done.stdout, done.stderr)


def query_args(start, stop, lat, lon, radius, band=False):
    args = ["--start", start, "--stop", stop, "--lat", lat, "--lon", lon, "--radius", radius]
    return args + (["--band"] if band else [])


def cli_csv_rows(query, data, env=None, more=()):
    """The csv rows (dicts of text) of overflights for the query, and its standard error."""
    r = run_overflights(query_args(*query) + ["--data", data, "--format", "csv", *more],
                        env=env)
    assert r.status == 0, r.err
    return list(csv.DictReader(io.StringIO(r.out, newline=""))), r.err


def usage_message(run: Run) -> str:
    """The message of a bad-usage run: "overflights: MESSAGE" on the first line."""
    assert run.status == 2, run
    first = run.err.splitlines()[0]
    assert first.startswith("overflights: ")
    return first[len("overflights: "):]


@pytest.fixture
def data_set(tmp_path):
    """data_set(name): a data directory: "shipped" (the build's), or one of the planner's
    fixtures (long.dat and pred_fit.dat) with the shipped parameters and leap seconds, or
    "faulty_params" (the shipped tables with a faulty parameter file)."""

    def make(name):
        if name == "shipped":
            return SHIPPED
        directory = tmp_path / f"data-{name}"
        directory.mkdir()
        fixtures = os.path.join(SOURCE_DIR, "tests", "apps", "fixtures", name)
        if name == "faulty_params":
            for f in ("long.dat", "pred_fit.dat", "leapsec.dat"):
                shutil.copy(os.path.join(SHIPPED, f), directory / f)
            shutil.copy(os.path.join(fixtures, "spa_model_params.dat"), directory)
        else:
            for f in ("long.dat", "pred_fit.dat"):
                shutil.copy(os.path.join(fixtures, f), directory / f)
            for f in ("spa_model_params.dat", "leapsec.dat"):
                shutil.copy(os.path.join(SOURCE_DIR, "data", f), directory / f)
        return str(directory)

    return make
