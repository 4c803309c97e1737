"""scripts/gallery makes every picture that the README's gallery shows, and
no other, from the shared meshes and, where they are absent, from the
generated turned part; the committed pictures are that set at those sizes."""
import re

import pytest

from docs_checks import ROOT, pictures, run_script


def shown_in_readme():
    return set(re.findall(r"docs/gallery/([\w-]+\.png)", (ROOT / "README.md").read_text()))


@pytest.mark.parametrize("meshes", ["shared", "generated"])
def test_gallery_makes_the_pictures_the_readme_shows(tmp_path, meshes):
    env = {"POLYFOLD_SHARED_DATA": str(tmp_path / "absent")} if meshes == "generated" else {}
    done = run_script("gallery", tmp_path / "gallery", env=env)
    if meshes == "generated":
        assert "using samples/turned-part.ply2" in done.stderr
    made = pictures(tmp_path / "gallery")
    assert set(made) == shown_in_readme()
    assert made == pictures(ROOT / "docs" / "gallery")
