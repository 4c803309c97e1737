"""Overhead of a module call over the C++ command, and a 1M-face mesh from numpy.

Run from the source root after a build:
    PYTHONPATH=build/default/python /usr/bin/python3 bench/python/module_bench.py
"""
import os
import sys
import tempfile
import time

import numpy as np

import polyfold


def grid(n):
    """An n x n vertex grid in the plane, 2 (n - 1)^2 faces."""
    ys, xs = np.mgrid[0:n, 0:n]
    vertices = np.column_stack([xs.ravel(), ys.ravel(), np.sin(xs.ravel() * 0.1) * np.cos(ys.ravel() * 0.1)])
    i = (ys[:-1, :-1] * n + xs[:-1, :-1]).ravel()
    faces = np.vstack([np.column_stack([i, i + 1, i + n + 1]), np.column_stack([i, i + n + 1, i + n])])
    return vertices.astype(float), faces.astype(np.int64)


def best(f, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    small = polyfold.Document.from_arrays(*grid(3))
    calls = 20000
    per_call = best(lambda: [small.run("Visualization/Points") for _ in range(calls)], 3) / calls
    print(f"run('Visualization/Points') on a 8-face mesh: {per_call * 1e6:.1f} us per call")
    info_call = best(lambda: [small.info() for _ in range(calls)], 3) / calls
    print(f"info() on a 8-face mesh: {info_call * 1e6:.1f} us per call")

    vertices, faces = grid(708)
    print(f"grid: {len(vertices)} vertices, {len(faces)} faces")
    from_arrays = best(lambda: polyfold.Document.from_arrays(vertices, faces), 3)
    print(f"Document.from_arrays: {from_arrays * 1e3:.0f} ms")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "grid.ply")
        polyfold.Document.from_arrays(vertices, faces).save(path)

        def read():
            polyfold.Document().open(path)

        print(f"Document.open of the same mesh as binary PLY: {best(read, 3) * 1e3:.0f} ms")


if __name__ == "__main__":
    sys.exit(main())
