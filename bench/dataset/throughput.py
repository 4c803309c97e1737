"""Meshes per second over a collection of 200 meshes against the number of
workers, for polyfold-batch --each and for polyfold.dataset on a local Dask
cluster, and the largest peak memory of a worker against the largest mesh.

The collection is the shared meshes (../shared/data, the 870k-face dragon
left out) and 16 generated variants of each (noise, smoothing flows,
subdivision), made by polyfold-batch --each itself. Every mesh runs the
crease statistics of the README. Run from the source root after a build:

    /usr/bin/python3 bench/dataset/throughput.py [--workers 1,2,4,8,15] [--no-dask]

POLYFOLD_SHARED_DATA names another folder of shared meshes. With
build/default/python on PYTHONPATH (added when present) and Debian's
python3-distributed installed, the Dask cluster is measured too.
"""
import argparse
import csv
import os
import pathlib
import resource
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BATCH = ROOT / "build/default/app/batch/polyfold-batch"
SHARED = pathlib.Path(os.environ.get("POLYFOLD_SHARED_DATA", ROOT.parent / "shared/data"))

VARIANTS = {
    "noise02": '"Edit/Smoothing/Noise" "Noise Size=0.02"',
    "noise05": '"Edit/Smoothing/Noise" "Noise Size=0.05"',
    "noise10": '"Edit/Smoothing/Noise" "Noise Size=0.1"',
    "noise20": '"Edit/Smoothing/Noise" "Noise Size=0.2"',
    "taubin10": '"Edit/Smoothing/Shape" "Method=Taubin Smoothing (k=0.1)" Iteration=10 "Animate flow=0"',
    "taubin100": '"Edit/Smoothing/Shape" "Method=Taubin Smoothing (k=0.1)" Iteration=100 "Animate flow=0"',
    "laplacian10": '"Edit/Smoothing/Shape" "Method=Laplacian Flow" Iteration=10 "Animate flow=0"',
    "bilaplacian5": '"Edit/Smoothing/Shape" "Method=Bilaplacian (Kobbelt)" Iteration=5 "Animate flow=0"',
    "mcf5": '"Edit/Smoothing/Shape" "Method=Mean Curvature Flow (Desbrun)" Iteration=5 "Animate flow=0"',
    "noisy-taubin": '"Edit/Smoothing/Noise" "Noise Size=0.05"\n'
                    '"Edit/Smoothing/Shape" "Method=Taubin Smoothing (k=0.1)" Iteration=20 "Animate flow=0"',
    "noisy-laplacian": '"Edit/Smoothing/Noise" "Noise Size=0.05"\n'
                       '"Edit/Smoothing/Shape" "Method=Laplacian Flow" Iteration=5 "Animate flow=0"',
    "loop": '"Edit/Subdivision" method=Loop',
    "butterfly": '"Edit/Subdivision" "method=Modified butterfly"',
    "linear": '"Edit/Subdivision" method=Linear',
    "averaging": '"Edit/Subdivision" "method=Normal averaging(angle)"',
    "noisy-loop": '"Edit/Smoothing/Noise" "Noise Size=0.02"\n"Edit/Subdivision" method=Loop',
}

CREASES = """open {file}
"Edit/Edge Detection/Face Angle" "Threshold=Constant Angle (0-180)" "Constant Angle (0-180)=150"
record creaseEdges creaseLines count
record ridgeEdges ridgeLines count
record meanCurvature meanCurvature mean
"""


def shared_meshes():
    names = sorted(p for p in SHARED.iterdir() if p.suffix in (".off", ".ply", ".stl") and "870k" not in p.name)
    return [str(p) for p in names]


def make_collection(folder):
    """The shared meshes and their variants as ply2 files; 200 paths."""
    originals = shared_meshes()
    listing = folder / "originals.txt"
    listing.write_text("".join(p + "\n" for p in originals))
    for name, lines in VARIANTS.items():
        script = folder / f"make-{name}.batch"
        script.write_text(f"open {{file}}\n{lines}\nsave {folder}/{{stem}}-{name}.ply2\n")
        subprocess.run([str(BATCH), "--each", str(listing), "--results", str(folder / f"make-{name}.csv"),
                        "--out", str(folder / "unused"), str(script)], check=True, stderr=subprocess.DEVNULL)
    files = originals + [str(folder / f"{pathlib.Path(p).stem}-{name}.ply2") for name in VARIANTS for p in originals]
    return files[:200]


def batch_rate(folder, files, workers):
    listing = folder / "collection.txt"
    listing.write_text("".join(p + "\n" for p in files))
    script = folder / "creases.batch"
    script.write_text(CREASES)
    table = folder / f"batch-{workers}.csv"
    table.unlink(missing_ok=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([str(BATCH), "--each", str(listing), "--jobs", str(workers), "--results", str(table),
                    "--out", str(folder / "out"), str(script)], check=True, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    with open(table, newline="") as f:
        rows = list(csv.DictReader(f))
    return (len(files) / seconds, max(int(r["peakMemoryKiB"]) for r in rows), 1000 * cpu / len(files),
            max(float(r["wallSeconds"]) for r in rows))


def dask_rate(folder, files, workers):
    from dask.distributed import Client, LocalCluster
    import polyfold.dataset

    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with Client(cluster) as client:
            polyfold.dataset.run(CREASES, files[:workers], client=client, out=str(folder / "dask-warm"),
                                 progress=False)
            start = time.perf_counter()
            rows = polyfold.dataset.run(CREASES, files, client=client, out=str(folder / "dask-out"),
                                        progress=False)
            seconds = time.perf_counter() - start
    rows = rows.to_dict("records") if hasattr(rows, "to_dict") else rows
    return (len(files) / seconds, max(r["peakMemoryKiB"] for r in rows), None,
            max(r["wallSeconds"] for r in rows))


def report(title, rates):
    base = rates[0][1]
    print(f"\n{title}\n\n| workers | meshes/s | speed-up | of linear | CPU ms per mesh | longest mesh (s) "
          "| largest peak memory (MiB) |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for workers, rate, peak, cpu, longest in rates:
        speedup = rate / base
        cpu_text = "-" if cpu is None else f"{cpu:.1f}"
        print(f"| {workers} | {rate:.1f} | {speedup:.2f} | {speedup / workers:.2f} | {cpu_text} | {longest:.2f} "
              f"| {peak / 1024:.0f} |")
    print(f"(load average {os.getloadavg()[0]:.1f} at the end)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", default=",".join(str(k) for k in (1, 2, 4, 8, len(os.sched_getaffinity(0)))))
    parser.add_argument("--no-dask", action="store_true")
    args = parser.parse_args()
    if not SHARED.is_dir():
        sys.exit(f"throughput: {SHARED} is absent")
    workers = sorted({int(k) for k in args.workers.split(",")})
    build_python = ROOT / "build/default/python"
    if build_python.is_dir():
        sys.path.insert(0, str(build_python))
    with tempfile.TemporaryDirectory(prefix="polyfold-dataset-bench-") as tmp:
        folder = pathlib.Path(tmp)
        files = make_collection(folder)
        print(f"{len(files)} meshes, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start")
        report("polyfold-batch --each", [(k, *batch_rate(folder, files, k)) for k in workers])
        if not args.no_dask:
            try:
                import dask.distributed  # noqa: F401
                import polyfold.dataset  # noqa: F401
            except ImportError as e:
                print(f"\nDask: skipped ({e})")
                return
            report("polyfold.dataset on a local Dask cluster", [(k, *dask_rate(folder, files, k)) for k in workers])


if __name__ == "__main__":
    main()
