#!/usr/bin/python3
"""Decimation alone, side by side with VTK's vtkQuadricDecimation on one thread.

    bench/simplify/versus_vtk.py [--mesh FILE] [--rounds R] [--rate X]

The mesh is exported as binary PLY in file order (polyfold-bench --export, as
bench/peers/run does); each round runs `polyfold-bench --op decimate` with
POLYFOLD_THREADS=1 and VTK's call of bench/peers/vtk_peer.py (Sequential SMP
backend, our kept face count as its target) in one process each, the two
taking turns. Prints the medians of the CPU times, their ratio (VTK / ours)
and the symmetric vertex-to-surface distances of both results to the input
(polyfold-bench --distance). Uses /usr/bin/python3, whose VTK module Debian
packages; POLYFOLD_BENCH names a polyfold-bench other than the default build's.
"""
import argparse
import os
import pathlib
import re
import statistics
import subprocess
import sys

repo = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(repo / "bench" / "peers"))


def field(line, name):
    return re.search(rf"\b{name}=(\S+)", line).group(1)


def vtk_child(mesh, target, out):
    """One VTK decimation in this process: prints its CPU milliseconds."""
    import vtk
    from peer_common import median_ms
    from vtk_peer import quadric, update

    vtk.vtkSMPTools.SetBackend("Sequential")
    vtk.vtkSMPTools.Initialize(1)
    vtk.vtkObject.GlobalWarningDisplayOff()
    reader = vtk.vtkPLYReader()
    reader.SetFileName(mesh)
    reader.Update()
    polydata = reader.GetOutput()
    make = quadric(1.0 - target / polydata.GetNumberOfCells())
    (wall, cpu), decimated = median_ms(1, lambda: make(polydata), update)
    writer = vtk.vtkPLYWriter()
    writer.SetFileName(out)
    writer.SetFileTypeToBinary()
    writer.SetInputData(decimated)
    writer.Write()
    print(f"cpu_ms={cpu:.3f} wall_ms={wall:.3f} out_faces={decimated.GetNumberOfCells()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mesh", default=str(repo.parent / "shared" / "data" / "dragon-870k.ply"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--rate", default="0.9", help="fraction of the used vertices removed")
    parser.add_argument("--vtk-child", nargs=3, metavar=("MESH", "TARGET", "OUT"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.vtk_child:
        vtk_child(args.vtk_child[0], int(args.vtk_child[1]), args.vtk_child[2])
        return

    bench = os.environ.get("POLYFOLD_BENCH", str(repo / "build" / "default" / "bench" / "tool" / "polyfold-bench"))
    work = repo / "build" / "versus-vtk"
    work.mkdir(parents=True, exist_ok=True)
    mesh = work / "input.ply"
    ours_out, vtk_out = work / "ours.ply", work / "vtk.ply"
    subprocess.run([bench, "--mesh", args.mesh, "--export", str(mesh), "--order", "file"], check=True)
    one_thread = dict(os.environ, POLYFOLD_THREADS="1")

    def ours():
        line = subprocess.run([bench, "--op", "decimate", "--mesh", str(mesh), "--repeat", "1", "--rate", args.rate,
                               "--save", str(ours_out)], env=one_thread, check=True, capture_output=True,
                              text=True).stdout
        return float(field(line, "cpu_ms")), int(field(line, "out_faces"))

    target = ours()[1]

    def peer():
        line = subprocess.run(["/usr/bin/python3", __file__, "--vtk-child", str(mesh), str(target), str(vtk_out)],
                              check=True, capture_output=True, text=True).stdout
        return float(field(line, "cpu_ms")), int(field(line, "out_faces"))

    times = {"ours": [], "vtk": []}
    faces = {}
    for r in range(args.rounds):
        order = [("ours", ours), ("vtk", peer)]
        for name, run in order if r % 2 == 0 else reversed(order):
            ms, faces[name] = run()
            times[name].append(ms)
    ours_ms, vtk_ms = statistics.median(times["ours"]), statistics.median(times["vtk"])
    print(f"mesh {args.mesh}, {args.rounds} rounds, load average {open('/proc/loadavg').read().split()[0]}")
    for name, out in (("ours", ours_out), ("vtk", vtk_out)):
        distance = subprocess.run([bench, "--distance", str(mesh), str(out)], check=True, capture_output=True,
                                  text=True).stdout.strip()
        print(f"{name}: cpu_ms median {statistics.median(times[name]):.0f} "
              f"(min {min(times[name]):.0f}, max {max(times[name]):.0f}), {faces[name]} faces, {distance}")
    print(f"VTK / ours: {vtk_ms / ours_ms:.2f}x")


if __name__ == "__main__":
    main()
