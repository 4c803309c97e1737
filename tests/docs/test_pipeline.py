"""scripts/pipeline, the series that scripts/run renders without a display:
every picture it writes is a PNG, and it names each one it wrote."""
import pathlib
import re

from docs_checks import pictures, run_script


def test_pipeline_names_every_picture_it_renders(tmp_path):
    done = run_script("pipeline", tmp_path)
    named = [pathlib.Path(p) for p in re.findall(r"^  (\S+\.png) ", done.stdout, re.M)]
    assert {p.parent for p in named} == {tmp_path}
    assert sorted(p.name for p in named) == sorted(pictures(tmp_path))
