"""Shared fixtures: generated meshes as numpy arrays, the paths the tests use,
and a way to run Python in a process of its own."""
import os
import pathlib
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import polyfold

SOURCE = pathlib.Path(__file__).resolve().parents[2]
SAMPLES = SOURCE / "samples"


def icosphere(radius=1.0, level=3):
    """Vertices on a sphere of the given radius and consistently oriented faces."""
    t = (1.0 + 5.0 ** 0.5) / 2.0
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
         (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
         (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
         (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    vertices = [np.array(p, dtype=float) / np.linalg.norm(p) for p in v]
    for _ in range(level):
        midpoints = {}
        refined = []

        def middle(a, b):
            key = (min(a, b), max(a, b))
            if key not in midpoints:
                m = vertices[a] + vertices[b]
                vertices.append(m / np.linalg.norm(m))
                midpoints[key] = len(vertices) - 1
            return midpoints[key]

        for a, b, c in f:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            refined += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        f = refined
    return np.array(vertices) * radius, np.array(f, dtype=np.int64)


def run_python(code, *, env=None, timeout=120, cwd=None):
    """Runs code in a new interpreter with this one's module path; returns
    the finished process."""
    environment = dict(os.environ, **(env or {}))
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          timeout=timeout, env=environment, cwd=cwd)


@pytest.fixture
def sphere_doc():
    vertices, faces = icosphere(1.0, 2)
    return polyfold.Document.from_arrays(vertices, faces)


@pytest.fixture
def batch_exe():
    path = os.environ.get("POLYFOLD_BATCH")
    if not path or not os.path.exists(path):
        pytest.skip("POLYFOLD_BATCH is not set to the batch tool")
    return path
