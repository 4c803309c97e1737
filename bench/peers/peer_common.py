"""Shared by the Python peers: command line, timing and result lines.

Every peer times only the operation (medians of --repeat runs, each on a
fresh copy of the input prepared outside the timed region; wall time and the
process's CPU time) and prints one line per operation:
    tool=NAME op=OURS_OP call=PEER_CALL vertices=V faces=F wall_ms=W cpu_ms=C [out_faces=N]
where OURS_OP is the polyfold-bench operation the call stands for.
"""
import argparse
import statistics
import time


def parse_arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--mesh", required=True, help="input mesh file (.ply)")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--threads", choices=["1", "all"], default="1",
                        help="one thread, or the library's own parallel backend on every core")
    parser.add_argument("--target-faces", type=int, required=True,
                        help="face count decimation aims for")
    parser.add_argument("--decimated", required=True,
                        help="where the decimated mesh is written (.ply)")
    parser.add_argument("--ops", default="",
                        help="comma-separated operations to run, named as polyfold-bench names them (all when empty)")
    return parser.parse_args()


def selected(args, op):
    """Whether --ops asks for the operation."""
    return not args.ops or op in args.ops.split(",")


def median_ms(repeat, prepare, operation):
    """Median (wall, CPU) milliseconds of operation(prepare()) over repeat runs, and its last result."""
    wall, cpu = [], []
    result = None
    for _ in range(repeat):
        state = prepare()
        cpu_start = time.process_time()
        start = time.perf_counter()
        result = operation(state)
        wall.append((time.perf_counter() - start) * 1000.0)
        cpu.append((time.process_time() - cpu_start) * 1000.0)
    return (statistics.median(wall), statistics.median(cpu)), result


def add_times(a, b):
    return (a[0] + b[0], a[1] + b[1])


def report(tool, op, call, vertices, faces, ms, **extra):
    fields = [f"tool={tool}", f"op={op}", f"call={call}", f"vertices={vertices}",
              f"faces={faces}", f"wall_ms={ms[0]:.3f}", f"cpu_ms={ms[1]:.3f}"]
    fields += [f"{key}={value}" for key, value in extra.items()]
    print(" ".join(fields), flush=True)
