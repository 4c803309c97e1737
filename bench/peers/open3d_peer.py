"""Open3D's nearest equivalents of the polyfold-bench operations: on one
thread or with its OpenMP loops on every core."""
import os

from peer_common import median_ms, parse_arguments, report, selected

ARGS = parse_arguments(__doc__)
if ARGS.threads == "1":
    os.environ["OMP_NUM_THREADS"] = "1"
else:
    os.environ.pop("OMP_NUM_THREADS", None)

import open3d as o3d  # noqa: E402 (the thread count must be set before the import)

ITERATIONS = 20


def main():
    args = ARGS
    o3d.utility.set_verbosity_level(o3d.utility.VerbosityLevel.Error)
    mesh = o3d.io.read_triangle_mesh(args.mesh)
    vertices, faces = len(mesh.vertices), len(mesh.triangles)

    def run(op, call, operation):
        if not selected(args, op):
            return None
        ms, out = median_ms(args.repeat, lambda: o3d.geometry.TriangleMesh(mesh), operation)
        report("open3d", op, call, vertices, faces, ms, out_faces=len(out.triangles))
        return out

    run("normals", "compute_vertex_normals", lambda m: m.compute_vertex_normals())
    run("laplacian", "filter_smooth_laplacian",
        lambda m: m.filter_smooth_laplacian(number_of_iterations=ITERATIONS, lambda_filter=0.5))
    run("taubin-uniform", "filter_smooth_taubin",
        lambda m: m.filter_smooth_taubin(number_of_iterations=ITERATIONS, lambda_filter=0.5,
                                         mu=-0.5263))
    run("loop", "subdivide_loop", lambda m: m.subdivide_loop(number_of_iterations=1))
    run("linear", "subdivide_midpoint", lambda m: m.subdivide_midpoint(number_of_iterations=1))
    decimated = run("decimate", "simplify_quadric_decimation",
                    lambda m: m.simplify_quadric_decimation(args.target_faces))
    if decimated is not None:
        o3d.io.write_triangle_mesh(args.decimated, decimated, write_ascii=False)


if __name__ == "__main__":
    main()
