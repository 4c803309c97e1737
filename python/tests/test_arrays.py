"""The arrays a document gives: live faces only, per-face attributes in the
same rows, every attribute with its listed dtype, shape and units, file
units by default; and the arrays from_arrays refuses."""
import numpy as np
import pytest

import polyfold
from conftest import icosphere

# Two out-of-range faces in the middle of a sphere's faces: slots 5 and 9
# are deleted, the rest stay in order.
SPHERE_V, SPHERE_F = icosphere(1.0, 2)
HOLED_F = SPHERE_F.copy()
HOLED_F[5] = (0, 1, 10_000)
HOLED_F[9] = (-4, 2, 3)
LIVE = [f for f in range(len(SPHERE_F)) if f not in (5, 9)]


def holed_doc():
    with pytest.warns(polyfold.PolyfoldWarning, match="2 of 320 faces were dropped"):
        return polyfold.Document.from_arrays(SPHERE_V, HOLED_F)


def test_vertices_and_faces_are_both_properties_numpy_libraries_can_index():
    assert isinstance(polyfold.Document.vertices, property) and isinstance(polyfold.Document.faces, property)
    doc = polyfold.Document.from_arrays(SPHERE_V, SPHERE_F)
    corners = doc.vertices[doc.faces]
    assert corners.shape == (320, 3, 3)
    np.testing.assert_allclose(corners, SPHERE_V[SPHERE_F], atol=2e-6)


def test_faces_leave_out_deleted_rows_and_face_ids_name_their_slots():
    doc = holed_doc()
    assert doc.info()["faceSlots"] == 320 and doc.info()["liveFaces"] == 318
    np.testing.assert_array_equal(doc.faces, SPHERE_F[LIVE])
    np.testing.assert_array_equal(doc.face_ids, LIVE)
    assert doc.faces.min() >= 0
    intact = polyfold.Document.from_arrays(SPHERE_V, SPHERE_F)
    np.testing.assert_array_equal(intact.face_ids, np.arange(320))


def test_per_face_attributes_follow_the_rows_of_faces():
    doc = holed_doc()
    v, f = doc.vertices.astype(np.float64), doc.faces
    normals = doc.attribute("faceNormals")
    assert normals.shape == (318, 3)
    cross = np.cross(v[f[:, 1]] - v[f[:, 0]], v[f[:, 2]] - v[f[:, 0]])
    np.testing.assert_allclose(normals, cross / np.linalg.norm(cross, axis=1)[:, None], atol=1e-5)
    # A neighbour across edge k (a row of faces) holds that edge's two corners.
    neighbours = doc.attribute("faceNeighbours")
    for row, across in enumerate(neighbours):
        for k, other in enumerate(across):
            if other >= 0:
                assert {f[row][k], f[row][(k + 1) % 3]} <= set(f[other]), (row, k)
    assert np.count_nonzero(neighbours == -1) == 6  # the two holes' edges
    doc.run("Visualization/Edge Curvature")
    assert doc.attribute("edgeCurvature").shape == (318, 3)


def test_pick_returns_the_row_of_the_face_it_marks(tmp_path):
    doc = holed_doc()
    doc.render(tmp_path / "view.png", 200, 150)
    face = doc.pick(100, 75)
    labels = doc.attribute("regionLabels")
    assert labels.shape == (318,)
    assert np.flatnonzero(labels == 0).tolist() == [face]
    # The view's centre pixel looks at the sphere from the eye at (26, -48, 40).
    centre = doc.vertices[doc.faces[face]].mean(axis=0)
    eye = np.array([26.0, -48.0, 40.0])
    assert np.dot(centre / np.linalg.norm(centre), eye / np.linalg.norm(eye)) > 0.99


def test_every_attribute_has_its_listed_dtype_shape_and_units():
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 3))
    doc.run("Visualization/Curvature/Curvature/mean")
    doc.run("Edit/Edge Detection/Local Max", **{"(5) Visualization": "Edge"})
    doc.run("Edit/Edge Detection/Face Angle")
    doc.run("Visualization/Edge Curvature")
    doc.run("Visualization/Curvature/Stroke/max", **{"Amount of Seed": 5})
    doc.run("Visualization/Silhouette")
    doc.run("EXPERIMET/Show Vertex Error")
    counts = {"vertex": 642, "face": 1280, "face edge": 1280}
    listed = doc.attributes()
    assert {"vertices", "faces", "maxCurvature", "meanCurvature", "strokes", "faceErrors"} <= set(listed)
    for name, info in listed.items():
        if not name.startswith("working") and "coordinates" not in info.units:
            assert "working" not in info.units and "file" not in info.working_units, name
        if not info.present:
            continue
        values = doc.attribute(name)
        assert values.dtype == info.dtype, name
        assert values.shape[1:] == info.shape[1:] and values.ndim == len(info.shape), name
        if info.element in counts:
            assert len(values) == counts[info.element], name


@pytest.mark.parametrize("radius", [1.0, 3.0, 250.0])
def test_curvature_and_positions_come_in_file_units(radius):
    vertices, faces = icosphere(radius, 4)
    doc = polyfold.Document.from_arrays(vertices, faces)
    mean = doc.curvature("mean")
    assert np.mean(mean) == pytest.approx(1 / radius, rel=0.02)
    assert np.mean(doc.curvature("gauss")) == pytest.approx(1 / radius ** 2, rel=0.05)
    # Working units: the sphere spans 20, so its radius there is 10.
    assert np.mean(doc.attribute("meanCurvature", units="working")) == pytest.approx(0.1, rel=0.02)
    np.testing.assert_array_equal(doc.attribute("vertices"), vertices.astype(np.float32))
    np.testing.assert_allclose(np.linalg.norm(doc.attribute("workingVertices"), axis=1), 10, rtol=1e-5)
    with pytest.raises(ValueError, match="file coordinates only .workingVertices"):
        doc.attribute("vertices", units="working")
    with pytest.raises(ValueError, match="units"):
        doc.attribute("vertices", units="metres")


@pytest.mark.parametrize("vertices, faces, argument", [
    (SPHERE_V, SPHERE_F + 0.5, "faces"),
    (SPHERE_V, SPHERE_F.astype(float), "faces"),
    (SPHERE_V, SPHERE_F.astype(bool), "faces"),
    (SPHERE_V, SPHERE_F.astype(complex), "faces"),
    (SPHERE_V, SPHERE_F.astype(str), "faces"),
    (SPHERE_V + 1j, SPHERE_F, "vertices"),
    (SPHERE_V > 0, SPHERE_F, "vertices"),
    (SPHERE_V.astype(str), SPHERE_F, "vertices"),
])
def test_from_arrays_refuses_arrays_that_are_not_integer_indices_or_real_positions(vertices, faces, argument):
    with pytest.raises(ValueError, match=f"^{argument} must be"):
        polyfold.Document.from_arrays(vertices, faces)


def test_from_arrays_takes_any_integer_type_and_empty_arrays():
    for dtype in (np.int8, np.uint16, np.int32, np.uint64):
        doc = polyfold.Document.from_arrays(icosphere(1.0, 0)[0], icosphere(1.0, 0)[1].astype(dtype))
        assert doc.info()["liveFaces"] == 20, dtype
    assert polyfold.Document.from_arrays(np.zeros((0, 3)), np.zeros((0, 3))).info()["usedVertices"] == 0
