"""Markdown tables from the result lines of bench/peers/run.

Usage: tables.py --header FILE --single FILE... --all-cores FILE --scaling FILE
Every result line is key=value fields: tool, op, wall_ms and cpu_ms (one
round each; the tables give medians over the rounds), or the distance lines
op=decimate-distance, or polyfold's scaling and memory-floor lines.
--single files are NAME-file.txt and NAME-locality.txt: one mesh in its file's
vertex order and renumbered breadth-first.
"""
import argparse
import statistics
from collections import defaultdict
from pathlib import Path

PEERS = [("vtk", "VTK"), ("open3d", "Open3D"), ("openmesh", "OpenMesh"), ("cgal", "CGAL")]
LABEL = dict(PEERS + [("polyfold", "ours")])

# (op, peer or None for the best peer, required ratio, wording, ratio scale):
# ratio = scale * peer CPU time / our CPU time.
SINGLE_TARGETS = [
    ("laplacian", None, 6.0, "Laplacian >= 6x the best peer", 1.0),
    # VTK's 20 windowed-sinc iterations apply 20 Laplacian passes, our 20 pass pairs 40.
    ("taubin-uniform", "vtk", 3.0, "Taubin >= 3x VTK's windowed sinc per Laplacian pass", 2.0),
    ("bilaplacian", "openmesh", 3.0, "bi-Laplacian >= 3x OpenMesh", 1.0),
    ("loop", "cgal", 1.5, "Loop >= 1.5x CGAL", 1.0),
    ("butterfly", "openmesh", 1.5, "butterfly >= 1.5x OpenMesh", 1.0),
    ("linear", "open3d", 1.5, "linear >= 1.5x Open3D's midpoint", 1.0),
    ("decimate", "vtk", 3.0, "decimation to 10% >= 3x VTK", 1.0),
    ("implicit-mean-curvature", "cgal", 3.0, "implicit mean-curvature step >= 3x CGAL at the equivalent step", 1.0),
]
SCALED_OPS = ["normals", "curvature", "laplacian", "bilaplacian", "taubin-uniform", "mean-curvature"]


def parse(path):
    rows = []
    for line in Path(path).read_text().splitlines():
        fields = dict(item.split("=", 1) for item in line.split() if "=" in item)
        if "tool" in fields and "op" in fields:
            rows.append(fields)
    return rows


def medians(rows):
    """(tool, op) -> dict with wall, cpu medians, rounds and the last row's fields."""
    lists = defaultdict(lambda: {"wall": [], "cpu": [], "faults": [], "row": None})
    for r in rows:
        if "wall_ms" not in r:
            continue
        cell = lists[(r["tool"], r["op"])]
        cell["wall"].append(float(r["wall_ms"]))
        cell["cpu"].append(float(r["cpu_ms"]))
        if "minor_faults" in r:
            cell["faults"].append(float(r["minor_faults"]))
        cell["row"] = r
    return {key: {"wall": statistics.median(c["wall"]), "cpu": statistics.median(c["cpu"]),
                  "faults": statistics.median(c["faults"]) if c["faults"] else None,
                  "rounds": len(c["wall"]), "row": c["row"]} for key, c in lists.items()}


def distances(rows):
    return {r["tool"]: r for r in rows if r["op"] == "decimate-distance" and "rms" in r}


def figure(x):
    """Milliseconds with three or four significant digits."""
    return f"{x:.0f}" if x >= 100 else f"{x:.1f}" if x >= 10 else f"{x:.2f}"


def produced(cell):
    """False for a peer call that gave an empty mesh (it refused the input)."""
    return cell["row"].get("out_faces") != "0"


def speed_table(found, tools):
    lines = ["| operation | ours wall / CPU (ms) | "
             + " | ".join(f"{LABEL[t]} wall / CPU (ms), CPU ratio" for t in tools) + " |",
             "|---|---:|" + "---:|" * len(tools)]
    ops = [op for (tool, op) in found if tool == "polyfold"]
    for op in ops:
        ours = found[("polyfold", op)]
        cells = []
        for t in tools:
            peer = found.get((t, op))
            if not peer:
                cells.append("-")
            elif not produced(peer):
                cells.append("no output")
            else:
                cells.append(f"{figure(peer['wall'])} / {figure(peer['cpu'])} ({peer['cpu'] / ours['cpu']:.2f}x)")
        lines.append(f"| {op} | {figure(ours['wall'])} / {figure(ours['cpu'])} | " + " | ".join(cells) + " |")
    return lines


def decimation_table(found, dist):
    lines = ["| tool | call | CPU (ms) | faces kept | RMS distance | max distance |",
             "|---|---|---:|---:|---:|---:|"]
    for key in ["polyfold"] + [k for k, _ in PEERS]:
        run, d = found.get((key, "decimate")), dist.get(key)
        if not run or not d:
            continue
        call = run["row"].get("call", "Decimator::decimate")
        lines.append(f"| {LABEL[key]} | {call} | {figure(run['cpu'])} | {run['row']['out_faces']} | "
                     f"{float(d['rms']):.3g} | {float(d['max']):.3g} |")
    return lines


RMS_WORDING = "decimation RMS distance <= VTK's"


def target_results(found, dist):
    """Per single-thread target: (wording, ratio or None when unmeasured, met, how the ratio was formed)."""
    out = []
    for op, tool, required, wording, scale in SINGLE_TARGETS:
        ours = found.get(("polyfold", op))
        peers = [(key, found[(key, op)]) for key, _ in PEERS
                 if (key, op) in found and (tool is None or key == tool) and produced(found[(key, op)])]
        if not ours or not peers:
            out.append((wording, None, False, ""))
            continue
        key, best = min(peers, key=lambda kv: kv[1]["cpu"])
        ratio = scale * best["cpu"] / ours["cpu"]
        how = (f"{LABEL[key]} {figure(best['cpu'])} ms / ours {figure(ours['cpu'])} ms"
               f"{' x ' + str(scale) if scale != 1.0 else ''} = {ratio:.2f}x")
        out.append((wording, ratio, ratio >= required, how))
    ours, vtk = dist.get("polyfold"), dist.get("vtk")
    if ours and vtk:
        ratio = float(ours["rms"]) / float(vtk["rms"])
        out.append((RMS_WORDING, ratio, ratio <= 1.0, f"ours / VTK = {ratio:.2f}"))
    return out


def summary(single_paths):
    """One row per single-thread target, one column per mesh and vertex order."""
    columns, cells = [], {}
    for path in single_paths:
        rows = parse(path)
        name = Path(path).stem
        column = name.rsplit("-", 1)[0] + (", file order" if name.endswith("-file") else ", locality order")
        columns.append(column)
        for wording, ratio, met, _ in target_results(medians(rows), distances(rows)):
            if wording == RMS_WORDING:
                wording += " (ours / VTK)"
            cells[(wording, column)] = "-" if ratio is None else f"{ratio:.2f}{'' if met else ' **missed**'}"
    wordings = list(dict.fromkeys(w for (w, _) in cells))
    lines = ["## Targets at a glance (one thread, CPU time; the ratio peer / ours, or ours / VTK for the RMS)", "",
             "| target | " + " | ".join(columns) + " |", "|---|" + "---:|" * len(columns)]
    for w in wordings:
        lines.append(f"| {w} | " + " | ".join(cells.get((w, c), "-") for c in columns) + " |")
    return lines + [""]


SUBDIVISION_OPS = ["loop", "butterfly", "linear"]


def fault_table(found):
    """Page faults per subdivision call, for the tools that count them (the C++ programs)."""
    tools = [k for k in ["polyfold"] + [k for k, _ in PEERS]
             if any(found.get((k, op), {}).get("faults") is not None for op in SUBDIVISION_OPS)]
    lines = ["| operation | " + " | ".join(LABEL[t] for t in tools) + " |", "|---|" + "---:|" * len(tools)]
    for op in SUBDIVISION_OPS:
        cells = [found.get((t, op), {}).get("faults") for t in tools]
        if any(c is not None for c in cells):
            lines.append(f"| {op} | " + " | ".join("-" if c is None else f"{c:.0f}" for c in cells) + " |")
    return lines


def single_targets(found, dist):
    lines = []
    for wording, ratio, met, how in target_results(found, dist):
        if ratio is None:
            lines.append(f"- {wording}: not measured (peer or operation absent)")
        else:
            lines.append(f"- {wording}: {'met' if met else '**missed**'} ({how})")
    return lines


def single_section(path):
    rows = parse(path)
    found, dist = medians(rows), distances(rows)
    ours = next(c for (t, _), c in found.items() if t == "polyfold")
    name = Path(path).stem
    order = "file order" if name.endswith("-file") else "locality order (renumbered breadth-first)"
    rounds = ours["rounds"]
    faces = int(ours["row"]["faces"])
    note = (" (fewer than 10: 1M faces or more)" if rounds < 10 and faces >= 1000000
            else " (fewer than 10, as the run was asked)" if rounds < 10 else "")
    tools = [k for k, _ in PEERS if any(t == k for t, _ in found)]
    out = [f"### {name.rsplit('-', 1)[0]}, {order}", "",
           f"{ours['row']['vertices']} vertices, {faces} faces; rounds: {rounds}{note}.", ""]
    out += speed_table(found, tools) + [""]
    out += ["Decimation (distances in the file's units, symmetric vertex-to-surface, by `polyfold-bench --distance`):", ""]
    out += decimation_table(found, dist) + [""]
    out += ["Page faults per subdivision call (median minor faults; the Python tools do not count them):", ""]
    out += fault_table(found) + [""]
    out += ["Targets (single thread, CPU time):", ""] + single_targets(found, dist) + [""]
    return out


def all_cores_section(path, single_paths):
    rows = parse(path)
    found = medians(rows)
    if not found:
        return []
    ours = found.get(next(k for k in found if k[0] == "polyfold"))
    mesh = Path(path).stem.replace("-all-cores", "")
    single = {}
    for p in single_paths:
        if Path(p).stem == f"{mesh}-file":
            single = medians(parse(p))
    threads = ours["row"].get("threads", "?")
    out = [f"## All cores: {mesh}, file order", "",
           f"Every tool on all the cores it is given: ours with POLYFOLD_THREADS unset ({threads} threads), VTK with "
           "its TBB backend, Open3D with its OpenMP loops (OpenMesh and CGAL have no parallel path for these calls "
           f"and are left out); rounds: {ours['rounds']}. Wall time in ms; in brackets our speed-up over our own "
           "single-thread run of the table above and the peer's wall time over ours.", "",
           "| operation | ours, 1 thread | ours, all cores | VTK, all cores | Open3D, all cores |",
           "|---|---:|---:|---:|---:|"]
    for (tool, op), cell in found.items():
        if tool != "polyfold":
            continue
        one = single.get(("polyfold", op))
        cells = [figure(one["wall"]) if one else "-",
                 f"{figure(cell['wall'])}" + (f" ({one['wall'] / cell['wall']:.1f}x)" if one else "")]
        for peer in ["vtk", "open3d"]:
            p = found.get((peer, op))
            cells.append(f"{figure(p['wall'])} ({p['wall'] / cell['wall']:.2f}x)" if p and produced(p) else "-")
        out.append(f"| {op} | " + " | ".join(cells) + " |")
    return out + [""]


def scaling_section(path):
    rows = parse(path)
    by_mesh = defaultdict(lambda: defaultdict(dict))
    skipped, floors, faces = defaultdict(list), {}, {}
    for r in rows:
        mesh = r.get("mesh", "?")
        if r["op"] == "scaling":
            skipped[mesh].append(r["threads"])
        elif r["op"] == "memory-floor":
            floors[mesh] = r
        elif "wall_ms" in r:
            by_mesh[mesh][r["op"]][int(r["threads"])] = r
            faces[mesh] = int(r["faces"])
    out = ["## Our scaling over threads", ""]
    for mesh, ops in by_mesh.items():
        counts = sorted({t for op in ops.values() for t in op})
        out += [f"### {Path(mesh.replace('loop:', '')).stem}{' refined once by Loop' if mesh.startswith('loop:') else ''}"
                f" ({faces[mesh]} faces)", "",
                f"Wall time in ms, median of {next(iter(next(iter(ops.values())).values()))['repeat']} runs; "
                "in brackets the speed-up over one thread."
                + (f" Not measured: {', '.join(skipped[mesh])} threads (fewer cores available)." if skipped[mesh] else ""),
                "",
                "| operation | " + " | ".join(f"{t} thread{'s' if t > 1 else ''}" for t in counts) + " |",
                "|---|" + "---:|" * len(counts)]
        for op, by_threads in ops.items():
            one = float(by_threads[1]["wall_ms"]) if 1 in by_threads else None
            cells = []
            for t in counts:
                r = by_threads.get(t)
                if not r:
                    cells.append("-")
                    continue
                w = float(r["wall_ms"])
                cells.append(figure(w) + (f" ({one / w:.1f}x)" if one and t > 1 else ""))
            out.append(f"| {op} | " + " | ".join(cells) + " |")
        out += [""] + scaling_targets(ops, floors.get(mesh), faces[mesh]) + [""]
    return out


# The all-cores targets name 1M-face meshes; the generated sphere1m has 999,698.
ONE_MILLION_FACES = 990000


def scaling_targets(ops, floor, faces):
    if faces < ONE_MILLION_FACES:
        return ["Targets apply to meshes of 1M faces or more (to within 1%)."]
    lines = ["Targets (all cores, 1M+ faces):", ""]
    eight = 8
    for op in SCALED_OPS:
        r = ops.get(op, {})
        if 1 not in r or eight not in r:
            lines.append(f"- {op} >= 6x our single thread at 8 threads: not measured")
            continue
        s = float(r[1]["wall_ms"]) / float(r[eight]["wall_ms"])
        lines.append(f"- {op} >= 6x our single thread at 8 threads: {'met' if s >= 6 else '**missed**'} ({s:.1f}x)")
    most = max(t for op in ops.values() for t in op)
    one_iteration = ops.get("laplacian-1", {}).get(most)
    if floor and one_iteration:
        ratio = float(one_iteration["wall_ms"]) / float(floor["floor_ms"])
        lines.append(f"- one Laplacian iteration within 3x of the memory-bandwidth floor: "
                     f"{'met' if ratio <= 3 else '**missed**'} ({figure(float(one_iteration['wall_ms']))} ms at "
                     f"{most} threads against a floor of {float(floor['floor_ms']):.2f} ms: "
                     f"{int(floor['laplacian_bytes']) / 1e6:.1f} MB at {float(floor['bandwidth_gbs']):.1f} GB/s "
                     f"(triad); {ratio:.1f}x)")
        twenty = ops.get("laplacian", {}).get(most)
        if twenty:
            each = float(twenty["wall_ms"]) / 20
            lines.append(f"  - the same iteration inside a 20-iteration call (set-up shared): {figure(each)} ms, "
                         f"{each / float(floor['floor_ms']):.1f}x the floor")
    for op, wording in [("laplacian-1", "one smoothing iteration"), ("curvature", "curvature"),
                        ("loop", "one Loop level")]:
        r = ops.get(op, {}).get(most)
        if r:
            w = float(r["wall_ms"])
            lines.append(f"- {wording} under 100 ms wall: {'met' if w < 100 else '**missed**'} "
                         f"({figure(w)} ms at {most} threads)")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--header", required=True)
    parser.add_argument("--single", nargs="+", default=[])
    parser.add_argument("--all-cores")
    parser.add_argument("--scaling")
    args = parser.parse_args()
    lines = [Path(args.header).read_text().rstrip(), ""]
    if args.single:
        lines += summary(args.single)
    lines += ["## One thread per tool", ""]
    for path in args.single:
        lines += single_section(path)
    if args.all_cores:
        lines += all_cores_section(args.all_cores, args.single)
    if args.scaling:
        lines += scaling_section(args.scaling)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
