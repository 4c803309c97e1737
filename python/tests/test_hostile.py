"""Hostile meshes and files through the module: refused with an error or
usable by every command, never a crash of the interpreter."""
import numpy as np
import pytest

import polyfold
from conftest import icosphere

SPHERE_V, SPHERE_F = icosphere(1.0, 1)

MESHES = {
    "empty": (np.zeros((0, 3)), np.zeros((0, 3), dtype=np.int64)),
    "points_only": (np.eye(3), np.zeros((0, 3), dtype=np.int64)),
    "one_triangle": (np.eye(3), np.array([[0, 1, 2]])),
    "all_faces_invalid": (np.eye(3), np.array([[0, 0, 1], [0, 1, 7]])),
    "duplicate_faces": (SPHERE_V, np.vstack([SPHERE_F, SPHERE_F[:10]])),
    "bow_tie": (np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [-1, 0, 0], [0, -1, 0]], float),
                np.array([[0, 1, 2], [0, 3, 4]])),
    "edge_on_three_faces": (np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1]], float),
                            np.array([[0, 1, 2], [1, 0, 3], [0, 1, 4]])),
    "far_away": (SPHERE_V * 1e-3 + 1e6, SPHERE_F),
}


@pytest.mark.parametrize("name", sorted(MESHES))
def test_every_command_on_a_hostile_mesh(name, tmp_path):
    vertices, faces = MESHES[name]
    for path in polyfold.Document().commands():
        doc = polyfold.Document.from_arrays(vertices, faces)
        try:
            doc.run(path)
        except RuntimeError:
            pass  # a command may refuse; the document must stay usable
        assert np.all(np.isfinite(doc.vertices)), path
        doc.render(str(tmp_path / "view.png"), 32, 24)
        for ext in ["ply2", "ply", "off"]:
            doc.save(str(tmp_path / f"saved.{ext}"))
            back = polyfold.Document()
            back.open(str(tmp_path / f"saved.{ext}"))
            assert back.info()["liveFaces"] == doc.info()["liveFaces"], (path, ext)


@pytest.mark.parametrize("name, text", [
    ("nan.ply2", "3\n1\nnan 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
    ("huge_count.ply2", "2147483647\n1\n0 0 0\n"),
    ("negative.off", "OFF\n-3 1 0\n"),
    ("truncated.obj", "v 0 0 0\nv 1 0"),
    ("binary.stl", "\x00" * 90),
])
def test_hostile_files_are_refused_and_keep_the_mesh(name, text, tmp_path):
    doc = polyfold.Document.from_arrays(SPHERE_V, SPHERE_F)
    before = doc.vertices
    (tmp_path / name).write_text(text)
    try:
        doc.open(str(tmp_path / name))
    except OSError as error:
        assert name in str(error)
        np.testing.assert_array_equal(doc.vertices, before)
    else:
        assert np.all(np.isfinite(doc.vertices))
