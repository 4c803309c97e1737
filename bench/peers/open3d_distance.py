"""Open3D's point-to-surface distance, the peer of our vertex errors: each
vertex of a mesh, moved by Gaussian noise of 0.1% of the largest extent (as
the error benchmark noises its meshes), against the mesh itself, through a
RaycastingScene built once outside the timing (as our ideal is kept). Prints
the medians of --repeat calls' wall and process CPU time on every core. The
scene's queries run on Embree's own thread pool, which OMP_NUM_THREADS does
not limit: for one thread, pin the process to one processor.

  /usr/bin/python3 bench/peers/open3d_distance.py MESH.ply [--repeat R]
  taskset -c 3 /usr/bin/python3 bench/peers/open3d_distance.py MESH.ply

Debian's Open3D 0.16 stops on an assertion in compute_distance for some
meshes (the 870k-face dragon); compute_closest_points, the same search that
also returns the point, is timed instead, the distance taken with numpy.
"""
import argparse
import statistics
import time

import numpy as np
import open3d as o3d


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mesh")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    mesh = o3d.io.read_triangle_mesh(args.mesh)
    vertices = np.asarray(mesh.vertices, dtype=np.float32)
    faces = np.asarray(mesh.triangles, dtype=np.uint32)
    scene = o3d.t.geometry.RaycastingScene()
    scene.add_triangles(o3d.core.Tensor(vertices), o3d.core.Tensor(faces))
    extent = float((vertices.max(axis=0) - vertices.min(axis=0)).max())
    noise = np.random.default_rng(11).normal(0.0, 0.001 * extent, vertices.shape)
    queries = o3d.core.Tensor((vertices + noise).astype(np.float32))

    def distances():
        closest = scene.compute_closest_points(queries)["points"].numpy()
        return np.linalg.norm(closest - queries.numpy(), axis=1)

    distances()  # the scene builds its tree on the first query
    times, cpu = [], []
    for _ in range(args.repeat):
        start, cpu_start = time.perf_counter(), time.process_time()
        distances()
        times.append((time.perf_counter() - start) * 1e3)
        cpu.append((time.process_time() - cpu_start) * 1e3)
    print(f"tool=open3d op=vertex-errors call=compute_closest_points vertices={len(vertices)} faces={len(faces)} "
          f"wall_ms={statistics.median(times):.1f} cpu_ms={statistics.median(cpu):.1f}")


if __name__ == "__main__":
    main()
