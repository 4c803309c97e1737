"""The module and polyfold-batch give byte-identical files for the same script."""
import subprocess

import pytest

import polyfold
from conftest import SAMPLES

# Each case: the batch script's lines after "open", and the same as module calls.
CASES = {
    "laplacian": (['"Edit/Smoothing/Shape" Iteration=12 "Animate flow=0"'],
                  lambda d: d.run("Edit/Smoothing/Shape", Iteration=12, **{"Animate flow": 0})),
    "implicit": (['"Edit/Smoothing/Shape" "Method=Laplacian Flow (implicit)" Iteration=2'],
                 lambda d: d.run("Edit/Smoothing/Shape", Method="Laplacian Flow (implicit)", Iteration=2)),
    "noise_loop": (['"Edit/Smoothing/Noise" "Noise Size=0.1"', '"Edit/Subdivision" method=Loop'],
                   lambda d: (d.run("Edit/Smoothing/Noise", **{"Noise Size": 0.1}),
                              d.run("Edit/Subdivision", method="Loop"))),
    "decimate": (['"Edit/Simplification (not yet)" "Reduction rate (0-1)=0.3"'],
                 lambda d: d.run("Edit/Simplification (not yet)", **{"Reduction rate (0-1)": 0.3})),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_module_matches_the_batch_tool(name, tmp_path, batch_exe):
    lines, calls = CASES[name]
    sample = SAMPLES / "noisy-icosphere.ply2"
    script = "\n".join([f"open {sample}", *lines, "\"Visualization/Curvature/Curvature/max\"",
                        f"save {tmp_path / 'batch.ply2'}", f"export maxCurvature {tmp_path / 'batch.csv'}"])
    (tmp_path / "script.txt").write_text(script + "\n")
    done = subprocess.run([batch_exe, str(tmp_path / "script.txt")], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr

    doc = polyfold.Document()
    doc.open(str(sample))
    calls(doc)
    doc.run("Visualization/Curvature/Curvature/max")
    doc.save(str(tmp_path / "module.ply2"))
    assert (tmp_path / "batch.ply2").read_bytes() == (tmp_path / "module.ply2").read_bytes()
    rows = (tmp_path / "batch.csv").read_text().splitlines()
    kmax = doc.attribute("maxCurvature", units="working")  # as the batch export writes it
    assert len(rows) == len(kmax)
    assert [float(r.split(",")[1]) for r in rows] == list(kmax)
