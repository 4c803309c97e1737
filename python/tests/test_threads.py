"""Thread settings: set_threads and get_threads, the environment variables
the module honours, and results that do not depend on the count."""
import os
import subprocess
import sys

import pytest

import polyfold
from conftest import icosphere

THREAD_VARIABLES = ("POLYFOLD_THREADS", "OMP_NUM_THREADS")


def python_with(code, **environment):
    """Runs code in a new interpreter whose environment has none of the
    thread variables but those given."""
    clean = {k: v for k, v in os.environ.items() if k not in THREAD_VARIABLES}
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60,
                          env=dict(clean, **environment))
    assert done.returncode == 0, done.stderr
    return done


@pytest.mark.parametrize("environment, threads", [
    ({"POLYFOLD_THREADS": "3"}, 3),
    ({"OMP_NUM_THREADS": "2"}, 2),
    ({"OMP_NUM_THREADS": "5,2"}, 5),
    ({"POLYFOLD_THREADS": "3", "OMP_NUM_THREADS": "2"}, 3),
    ({"OMP_NUM_THREADS": "none"}, None),
    ({}, None),
])
def test_the_thread_count_comes_from_the_environment(environment, threads):
    done = python_with("import polyfold; print(polyfold.get_threads())", **environment)
    assert int(done.stdout) == (threads or len(os.sched_getaffinity(0)))
    assert ("not a positive integer" in done.stderr) == (environment.get("OMP_NUM_THREADS") == "none")


def test_set_threads_changes_the_count_and_keeps_the_results():
    before = polyfold.get_threads()
    results = []
    try:
        for n in (1, 4, before):
            polyfold.set_threads(n)
            assert polyfold.get_threads() == n
            doc = polyfold.Document.from_arrays(*icosphere(1.0, 5))
            doc.smooth(method="taubin_smoothing_k_0_1", iterations=4, animate=False)
            doc.subdivide()
            results.append((doc.vertices, doc.curvature("mean")))
    finally:
        polyfold.set_threads(before)
    for vertices, mean in results[1:]:
        assert vertices.tobytes() == results[0][0].tobytes()
        assert mean.tobytes() == results[0][1].tobytes()
    with pytest.raises(ValueError, match="at least 1"):
        polyfold.set_threads(0)
    with pytest.raises(TypeError):
        polyfold.set_threads(2.0)
