"""Overhead of a module call over the C++ command, and a 1M-face mesh from
numpy: making it, reading it, copying its arrays out.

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
    per_call = {
        "run('Visualization/Points')": lambda: small.run("Visualization/Points"),
        "the same through the core module": lambda: small._core.run("Visualization/Points", []),
        "smooth(iterations=1, animate=False)": lambda: small.smooth(iterations=1, animate=False),
        "run('Edit/Smoothing/Shape', Iteration=1)": lambda: small.run("Edit/Smoothing/Shape", Iteration=1),
        "info()": small.info,
        "vertices": lambda: small.vertices,
    }
    for name, call in per_call.items():
        seconds = best(lambda: [call() for _ in range(calls)], 3) / calls
        print(f"{name} on a 8-face mesh: {seconds * 1e6:.1f} us per call")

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

    doc = polyfold.Document.from_arrays(vertices, faces)
    doc.curvature("mean")
    for name in ["vertices", "faces", "vertexNormals", "faceNormals", "maxCurvature", "meanCurvature"]:
        reference = doc.attribute(name)
        copy = best(lambda: np.array(reference, copy=True), 10)
        attribute = best(lambda: doc.attribute(name), 10)
        print(f"attribute({name!r}) {reference.shape}: {attribute * 1e3:.2f} ms, numpy copy {copy * 1e3:.2f} ms")
    print(f"faces property: {best(lambda: doc.faces, 10) * 1e3:.2f} ms")
    holed = faces.copy()
    holed[::100] = -1
    with_holes = polyfold.Document.from_arrays(vertices, holed)
    print(f"faces property with 1% of the faces deleted: {best(lambda: with_holes.faces, 10) * 1e3:.2f} ms")


if __name__ == "__main__":
    sys.exit(main())
