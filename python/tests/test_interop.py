"""Round trips with open3d's TriangleMesh and meshio's Mesh (each test skips
when its library is not installed)."""
import numpy as np
import pytest

import polyfold
from conftest import SAMPLES, icosphere


def test_round_trip_with_open3d():
    open3d = pytest.importorskip("open3d")
    doc = polyfold.Document(SAMPLES / "torus.ply2")
    mesh = doc.to_open3d()
    assert isinstance(mesh, open3d.geometry.TriangleMesh)
    np.testing.assert_array_equal(np.asarray(mesh.vertices), doc.vertices)
    np.testing.assert_array_equal(np.asarray(mesh.triangles), doc.faces)
    assert mesh.is_edge_manifold() and mesh.is_vertex_manifold()
    back = polyfold.Document.from_open3d(mesh)
    np.testing.assert_array_equal(back.vertices, doc.vertices)
    np.testing.assert_array_equal(back.faces, doc.faces)
    sphere = open3d.geometry.TriangleMesh.create_sphere(radius=2.0, resolution=20)
    made = polyfold.Document.from_open3d(sphere)
    assert made.info()["liveFaces"] == len(sphere.triangles)
    assert np.mean(made.curvature("mean")) == pytest.approx(0.5, rel=0.05)


def test_round_trip_with_meshio(tmp_path):
    meshio = pytest.importorskip("meshio")
    doc = polyfold.Document.from_arrays(*icosphere(3.0, 2))
    mesh = doc.to_meshio()
    assert isinstance(mesh, meshio.Mesh) and mesh.cells[0].type == "triangle"
    meshio.write(tmp_path / "sphere.vtu", mesh)
    back = polyfold.Document.from_meshio(meshio.read(tmp_path / "sphere.vtu"))
    np.testing.assert_array_equal(back.vertices, doc.vertices)
    np.testing.assert_array_equal(back.faces, doc.faces)
    # Quads and lines are not triangles: only the triangle blocks come in.
    mixed = meshio.Mesh(mesh.points, [("line", np.array([[0, 1]])), ("triangle", doc.faces[:10]),
                                      ("triangle", doc.faces[10:])])
    np.testing.assert_array_equal(polyfold.Document.from_meshio(mixed).faces, doc.faces)
