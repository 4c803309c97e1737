"""The README's Python examples run as printed."""
import importlib.util
import os
import re
import shutil
import subprocess
import sys

import pytest

from conftest import SAMPLES, SOURCE

EXAMPLES = re.findall(r"```python\n(.*?)```", (SOURCE / "README.md").read_text().split("## Python", 1)[1]
                      .split("\n## ", 1)[0], re.S)


def run_example(code, folder):
    (folder / "example.py").write_text(code)
    environment = dict(os.environ, MPLBACKEND="Agg")
    return subprocess.run([sys.executable, "example.py"], cwd=folder, capture_output=True, text=True, env=environment)


def test_the_first_example_smooths_and_prints_the_histogram(tmp_path):
    shutil.copytree(SAMPLES, tmp_path / "samples")
    done = run_example(EXAMPLES[0], tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split()[0] == "642"


@pytest.mark.skipif(importlib.util.find_spec("matplotlib") is None, reason="matplotlib is not installed")
def test_the_notebook_example_plots_the_mean_curvature_of_two_smoothings(tmp_path):
    shutil.copytree(SAMPLES, tmp_path / "samples")
    done = run_example(EXAMPLES[1], tmp_path)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "mean-curvature.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
