# The module is built for one interpreter: the build tree's launcher runs that one, and an
# import from another interpreter fails with a message naming the right one.
import os
import shutil
import subprocess
import sys

import pytest

import kova
from kova import _config

BUILD_PYTHON_DIR = os.path.join(os.environ["KOVA_BINARY_DIR"], "python")
PACKAGE_PARENT = os.path.dirname(os.path.dirname(kova.__file__))


def same_file(a, b):
    return os.path.realpath(a) == os.path.realpath(b)


def run(interpreter, code, env_changes=None):
    env = dict(os.environ, PYTHONPATH=PACKAGE_PARENT)
    env.update(env_changes or {})
    return subprocess.run([interpreter, "-c", code], env=env, capture_output=True, text=True,
                          timeout=120)


def test_the_module_names_the_interpreter_it_was_built_for():
    assert same_file(_config.PYTHON, sys.executable)
    assert _config.PYTHON_VERSION == ".".join(map(str, sys.version_info[:3]))
    assert same_file(_config.PYTHON_PREFIX, sys.prefix)


def test_the_build_trees_launcher_runs_that_interpreter_with_the_build_trees_kova():
    launcher = os.path.join(BUILD_PYTHON_DIR, "python")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    done = subprocess.run(
        [launcher, "-c", "import sys, kova; print(sys.executable); print(kova.__file__)"],
        env=env, capture_output=True, text=True, timeout=120, cwd="/")
    assert done.returncode == 0, done.stderr
    executable, package = done.stdout.splitlines()
    assert same_file(executable, _config.PYTHON)
    assert same_file(package, os.path.join(BUILD_PYTHON_DIR, "kova", "__init__.py"))


def expect_named_refusal(done, why):
    assert done.returncode != 0, done.stdout
    last = done.stderr.strip().splitlines()[-1]
    assert last.startswith("ImportError: kova was built for the Python interpreter "
                           f"{_config.PYTHON} (Python {_config.PYTHON_VERSION}"), done.stderr
    assert why in last, done.stderr
    assert f"Run it with {_config.PYTHON}" in last, done.stderr


def test_a_virtual_environment_without_numpy_is_told_which_interpreter_to_use(tmp_path):
    venv = tmp_path / "venv"
    made = subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(venv)],
                          capture_output=True, text=True, timeout=120)
    if made.returncode != 0:
        pytest.skip(f"no virtual environment could be made: {made.stderr.strip()}")
    python = str(venv / "bin" / "python")
    if run(python, "import numpy").returncode == 0:
        pytest.skip("the virtual environment sees NumPy")
    expect_named_refusal(run(python, "import kova"), "No module named 'numpy'")


def other_interpreters():
    """Working interpreters on PATH other than the module's (another installation or
    version), one per installation."""
    probe = "import sys; print(sys.executable); print(sys.prefix)"
    seen = {(os.path.realpath(_config.PYTHON), os.path.realpath(_config.PYTHON_PREFIX))}
    found = []
    minor = sys.version_info[1]
    names = ["python3", "python"] + [f"python3.{m}" for m in range(minor - 3, minor + 4)]
    for name in names:
        path = shutil.which(name)
        if not path:
            continue
        try:
            done = subprocess.run([path, "-c", probe], capture_output=True, text=True,
                                  timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            continue
        lines = done.stdout.splitlines()
        if done.returncode != 0 or len(lines) != 2:
            continue  # a launcher without its interpreter (an uninstalled version)
        key = (os.path.realpath(lines[0]), os.path.realpath(lines[1]))
        if key not in seen:
            seen.add(key)
            found.append(path)
    return found


@pytest.mark.parametrize("interpreter", other_interpreters() or [None])
def test_another_interpreter_that_cannot_import_it_is_told_which_one_to_use(interpreter):
    if interpreter is None:
        pytest.skip("no other Python interpreter on PATH")
    done = run(interpreter, "import kova")
    if done.returncode == 0:
        pytest.skip(f"{interpreter} imports this build's kova (same version, NumPy present)")
    expect_named_refusal(done, "")
