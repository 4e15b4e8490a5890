# docs/examples/revisit.ipynb runs top to bottom in a fresh kernel (nbclient, ipykernel),
# offline, and is kept with its outputs stripped. Skipped, saying what is missing, without
# the packages it runs with.
import os

import pytest

from conftest import SOURCE_DIR

NOTEBOOK = os.path.join(SOURCE_DIR, "docs", "examples", "revisit.ipynb")

# (module, Debian package): what runs the notebook, and what it imports.
NEEDS = [("nbformat", "python3-nbformat"), ("nbclient", "python3-nbclient"),
         ("ipykernel", "python3-ipykernel"), ("pandas", "python3-pandas"),
         ("xarray", "python3-xarray"), ("matplotlib", "python3-matplotlib"),
         ("cartopy", "python3-cartopy")]


def needed():
    modules = {}
    for module, package in NEEDS:
        modules[module] = pytest.importorskip(
            module, reason=f"the notebook needs {module} (Debian: {package})")
    return modules


def test_the_notebook_is_saved_without_outputs():
    nbformat = pytest.importorskip("nbformat", reason="needs nbformat (Debian: python3-nbformat)")
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    nbformat.validate(notebook)
    code = [cell for cell in notebook.cells if cell.cell_type == "code"]
    assert code
    for cell in code:
        assert cell.outputs == [] and cell.execution_count is None, cell.source[:60]


@pytest.mark.skipif(os.environ.get("KOVA_PY_SANITIZER") == "tsan",
                    reason="the kernel's messaging (ZeroMQ, not instrumented) is not run "
                           "under ThreadSanitizer")
def test_the_notebook_runs_top_to_bottom_offline(tmp_path):
    modules = needed()
    notebook = modules["nbformat"].read(NOTEBOOK, as_version=4)
    # The kernel inherits this process's environment: the build tree's kova on PYTHONPATH.
    client = modules["nbclient"].NotebookClient(
        notebook, timeout=300, kernel_name="python3",
        resources={"metadata": {"path": str(tmp_path)}})
    client.execute()  # raises CellExecutionError naming the cell that failed
    outputs = [out for cell in notebook.cells if cell.cell_type == "code"
               for out in cell.outputs]
    assert not [out for out in outputs if out.output_type == "error"]
    images = [out for out in outputs if "image/png" in out.get("data", {})]
    assert len(images) == 2  # the passes over the site, the region's map
    texts = "".join(out.get("text", "") + out.get("data", {}).get("text/plain", "")
                    for out in outputs)
    assert "Cape Canaveral" in texts and "max_gap_h" in texts
    assert "1 of the 5 sites lie north or south of the swath's reach" in texts
    # Nothing was fetched: cartopy warns when it downloads Natural Earth files.
    assert "Download" not in texts
    assert os.listdir(tmp_path) == []  # and nothing was left in the working directory
