"""Markdown tables from the result lines of bench/peers/run.

Usage: tables.py HEADER_FILE RESULT_FILE...
Each result file holds the key=value lines of one mesh (polyfold-bench's
lines tagged tool=polyfold, the peers' lines, and the distance lines
op=decimate-distance). The header file's text comes first.
"""
import sys
from pathlib import Path

PEERS = [("vtk", "VTK"), ("open3d", "Open3D"), ("openmesh", "OpenMesh"), ("cgal", "CGAL")]

# (ours, peer tool or None for the best peer, required peer/ours ratio, wording)
SPEED_TARGETS = [
    ("laplacian", None, 3.0, "Laplacian smoothing >= 3x faster than the best peer"),
    ("taubin-uniform", None, 3.0, "Taubin smoothing >= 3x faster than the best peer"),
    ("bilaplacian", None, 3.0, "bi-Laplacian smoothing >= 3x faster than the best peer"),
    ("curvature", "vtk", 5.0, "curvature >= 5x faster than VTK Maximum + Minimum"),
    ("loop", "cgal", 1.0, "Loop no slower than CGAL"),
    ("butterfly", "openmesh", 1.5, "butterfly >= 1.5x faster than OpenMesh"),
    ("linear", "open3d", 1.0, "linear no slower than Open3D's midpoint"),
    ("decimate", "vtk", 2.0, "decimation >= 2x faster than VTK"),
    ("normals", "open3d", 1 / 1.5, "vertex normals within 1.5x of Open3D"),
]


def parse(path):
    rows = []
    for line in Path(path).read_text().splitlines():
        fields = dict(item.split("=", 1) for item in line.split() if "=" in item)
        if "tool" in fields and "op" in fields:
            rows.append(fields)
    return rows


def index(rows):
    return {(r["tool"], r["op"]): r for r in rows}


def produced(cell):
    """False for a peer call that gave an empty mesh (it refused the input)."""
    return cell.get("out_faces") != "0"


def ms(cell):
    return float(cell["median_ms"])


def figure(x):
    """Milliseconds with three or four significant digits."""
    return f"{x:.0f}" if x >= 100 else f"{x:.1f}" if x >= 10 else f"{x:.2f}"


def speed_table(rows, found):
    tools = [(key, label) for key, label in PEERS if any(r["tool"] == key for r in rows)]
    ours = [r for r in rows if r["tool"] == "polyfold" and "median_ms" in r]
    lines = ["| operation | ours (ms) | " + " | ".join(f"{label} (ms, peer/ours)" for _, label in tools) + " |",
             "|---|---:|" + "---:|" * len(tools)]
    for r in ours:
        cells = []
        for key, _ in tools:
            peer = found.get((key, r["op"]))
            if not peer:
                cells.append("-")
            elif not produced(peer):
                cells.append("no output")
            else:
                cells.append(f"{figure(ms(peer))} ({ms(peer) / ms(r):.2f}x)")
        lines.append(f"| {r['op']} | {figure(ms(r))} | " + " | ".join(cells) + " |")
    return lines


def decimation_table(rows, found):
    lines = ["| tool | call | time (ms) | faces kept | RMS distance | max distance |",
             "|---|---|---:|---:|---:|---:|"]
    for key, label in [("polyfold", "ours")] + PEERS:
        run, distance = found.get((key, "decimate")), found.get((key, "decimate-distance"))
        if not run or not distance:
            continue
        call = run.get("call", "Decimator::decimate")
        lines.append(f"| {label} | {call} | {figure(ms(run))} | {run['out_faces']} | "
                     f"{float(distance['rms']):.3g} | {float(distance['max']):.3g} |")
    return lines


def target_lines(found):
    lines = []
    for op, tool, required, wording in SPEED_TARGETS:
        ours = found.get(("polyfold", op))
        peers = [found[(key, op)] for key, _ in PEERS
                 if (key, op) in found and (tool is None or key == tool) and produced(found[(key, op)])]
        if not ours or not peers:
            lines.append(f"- {wording}: not measured (peer or operation absent)")
            continue
        best = min(peers, key=ms)
        ratio = ms(best) / ms(ours)
        verdict = "met" if ratio >= required else "**missed**"
        lines.append(f"- {wording}: {verdict} ({best['tool']} {figure(ms(best))} ms / ours {figure(ms(ours))} ms"
                     f" = {ratio:.2f}x)")
    ours, vtk = found.get(("polyfold", "decimate-distance")), found.get(("vtk", "decimate-distance"))
    if ours and vtk:
        ratio = float(ours["rms"]) / float(vtk["rms"])
        verdict = "met" if ratio <= 1.2 else "**missed**"
        lines.append(f"- decimation RMS within 1.2x of VTK's: {verdict} (ours / VTK = {ratio:.2f})")
    return lines


def mesh_section(path):
    rows = parse(path)
    found = index(rows)
    ours = next(r for r in rows if r["tool"] == "polyfold")
    out = [f"## {Path(path).stem}", "",
           f"{ours['vertices']} vertices, {ours['faces']} faces; repetitions: {ours['repeat']}.", ""]
    out += speed_table(rows, found) + [""]
    out += ["Decimation (distances in the file's units, symmetric vertex-to-surface, "
            "computed by `polyfold-bench --distance` for every tool):", ""]
    out += decimation_table(rows, found) + [""]
    out += ["Targets:", ""] + target_lines(found) + [""]
    peer_sizes = sorted({(r["tool"], r["faces"]) for r in rows
                         if r["tool"] != "polyfold" and r.get("faces", ours["faces"]) != ours["faces"]})
    if peer_sizes:
        out += ["Peers that read a different face count: "
                + ", ".join(f"{tool} {faces}" for tool, faces in peer_sizes) + ".", ""]
    return out


def main():
    header, *results = sys.argv[1:]
    lines = [Path(header).read_text().rstrip(), ""]
    for path in results:
        lines += mesh_section(path)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
