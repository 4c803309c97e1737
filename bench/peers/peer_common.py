"""Shared by the Python peers: command line, timing and result lines.

Every peer times only the operation (median of --repeat runs, the input
prepared outside the timed region) and prints one line per operation:
    tool=NAME op=OURS_OP call=PEER_CALL vertices=V faces=F median_ms=T [out_faces=N]
where OURS_OP is the polyfold-bench operation the call stands for.
"""
import argparse
import statistics
import time


def parse_arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--mesh", required=True, help="input mesh file (.ply)")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--target-faces", type=int, required=True,
                        help="face count decimation aims for")
    parser.add_argument("--decimated", required=True,
                        help="where the decimated mesh is written (.ply)")
    return parser.parse_args()


def median_ms(repeat, prepare, operation):
    """Median milliseconds of operation(prepare()) over repeat runs, and its last result."""
    times = []
    result = None
    for _ in range(repeat):
        state = prepare()
        start = time.perf_counter()
        result = operation(state)
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times), result


def report(tool, op, call, vertices, faces, ms, **extra):
    fields = [f"tool={tool}", f"op={op}", f"call={call}", f"vertices={vertices}",
              f"faces={faces}", f"median_ms={ms:.3f}"]
    fields += [f"{key}={value}" for key, value in extra.items()]
    print(" ".join(fields), flush=True)
