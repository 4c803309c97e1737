"""Attribute arrays and info() on a large mesh, against a numpy copy of the same array.

Run from the source root after a build:
    PYTHONPATH=build/default/python /usr/bin/python3 bench/python/attribute_bench.py [MESH]
(default ../shared/data/dragon-870k.ply)
"""
import sys
import time

import numpy as np

import polyfold


def best(f, repeat=20):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times), sorted(times)[len(times) // 2]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "../shared/data/dragon-870k.ply"
    doc = polyfold.Document()
    doc.open(path)
    doc.run("Visualization/Curvature/Curvature/mean")
    print(f"{path}: {doc.info()['usedVertices']} vertices, {doc.info()['liveFaces']} faces")
    doc.info()
    fastest, median = best(doc.info, 200)
    print(f"info(): {fastest * 1e3:.3f} ms fastest, {median * 1e3:.3f} ms median")
    for name in ["vertexNormals", "vertices", "faces", "maxCurvature", "meanCurvature"]:
        reference = doc.attribute(name)
        copy_time, _ = best(lambda: np.array(reference, copy=True))
        attribute_time, attribute_median = best(lambda: doc.attribute(name))
        print(f"attribute({name!r}): {attribute_time * 1e3:.2f} ms fastest ({attribute_median * 1e3:.2f} median), "
              f"numpy copy {copy_time * 1e3:.2f} ms, ratio {attribute_time / copy_time:.2f}")


if __name__ == "__main__":
    main()
