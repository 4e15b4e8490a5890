# Several Python threads calling at once get the answers of one thread, and the searches and
# conversions let other threads run meanwhile.
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import kova
from kova import _kova

QUERIES = [
    ("2011-11-15", "2011-11-30", 30.5, -80.5, 780, False),
    ("2011-11-15", "2011-11-30", 30.5, -80.5, 780, True),
    ("2011-12-15", "2012-01-10", -20, 100, 200, False),
    ("2011-11-15", "2011-11-25", 30, 179.9, 800, False),
]
SECONDS = np.linspace(-1.0e9, 2.0e9, 20001)


def work(k):
    query = QUERIES[k % len(QUERIES)]
    found = kova.passes(*query[:5], band=query[5])
    west = -90 + k % len(QUERIES)
    cells = kova.coverage("2011-11-15", "2011-11-20", (20, west, 22, -86), 1, 300, threads=2,
                          as_xarray=False)
    texts = kova.tai_to_utc(SECONDS)
    return k % len(QUERIES), (found, cells), texts, kova.utc_to_tai(texts)


# The warnings module's filters are process-wide: set once for the test, not per thread.
@pytest.mark.filterwarnings("ignore::kova.SearchWarning")
def test_threads_calling_at_once_get_the_single_thread_answers():
    kova.clear_cache()  # the threads also race to open the data directory first
    with ThreadPoolExecutor(max_workers=8) as pool:
        answers = list(pool.map(work, range(32)))
    expected = {}
    for k in range(len(QUERIES)):
        _, found_and_cells, texts, back = work(k)
        expected[k] = (found_and_cells, texts, back)
    for k, (found, cells), texts, back in answers:
        (want_found, want_cells), want_texts, want_back = expected[k]
        assert np.array_equal(found, want_found)
        assert repr(cells.tolist()) == repr(want_cells.tolist())
        assert np.array_equal(texts, want_texts)
        assert np.array_equal(back, want_back)


def ran_meanwhile(call):
    """Whether another Python thread ran while call() was inside the module. The switch
    interval is made so long that the interpreter never takes the lock from this thread by
    itself: only a call that releases it lets the other thread count."""
    count = [0]
    done = threading.Event()

    def counter():
        while not done.is_set():
            count[0] += 1
            time.sleep(0)  # hands the lock back at once

    thread = threading.Thread(target=counter)
    interval = sys.getswitchinterval()
    thread.start()
    try:
        while count[0] == 0:
            time.sleep(0.001)
        sys.setswitchinterval(1000.0)
        before = count[0]
        call()
        after = count[0]
    finally:
        sys.setswitchinterval(interval)
        done.set()
        thread.join()
    return after > before


def test_searches_and_conversions_release_the_interpreter_lock():
    # The compiled functions themselves (the package's wrappers make system calls, which
    # release the lock anyway), with the data directory and the table already open.
    data_dir, leap_file = kova.data_paths()
    seconds = np.linspace(0.0, 7.0e8, 300_000)
    texts, _ = _kova.tai_to_utc(leap_file, seconds)
    search = _kova.Search.open(data_dir, leap_file)
    request = _kova.read_request([("start", "1998-01-01"), ("stop", "2011-12-31"),
                                  ("lat", "30.5"), ("lon", "-80.5"), ("radius", "800")], None)
    assert search.run(request)["failure"] == "none"
    assert ran_meanwhile(lambda: _kova.tai_to_utc(leap_file, seconds))
    assert ran_meanwhile(lambda: _kova.utc_to_tai(leap_file, texts))
    assert ran_meanwhile(lambda: search.run(request))
