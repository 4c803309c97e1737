"""The Document's commands, arrays and errors."""
import threading

import numpy as np
import pytest

import polyfold
from conftest import SAMPLES, icosphere


def test_arrays_round_trip_through_the_document(tmp_path):
    vertices, faces = icosphere(3.0, 2)
    vertices += (100.0, -5.0, 2.0)
    doc = polyfold.Document.from_arrays(vertices, faces)
    np.testing.assert_allclose(doc.vertices, vertices, rtol=0, atol=2e-5)
    np.testing.assert_array_equal(doc.faces, faces)
    assert doc.vertices.dtype == np.float32 and doc.faces.dtype == np.int32
    normalised = doc.attribute("workingVertices")
    extent = normalised.max(axis=0) - normalised.min(axis=0)
    assert extent.max() == pytest.approx(20.0, rel=1e-6)
    assert np.all(doc.vertex_kind == 0)

    doc.save(str(tmp_path / "sphere.obj"))
    reread = polyfold.Document()
    reread.open(str(tmp_path / "sphere.obj"))
    np.testing.assert_allclose(reread.vertices, doc.vertices, rtol=0, atol=2e-5)
    np.testing.assert_array_equal(reread.faces, doc.faces)


def test_vertices_and_info_are_in_file_units_and_exact(tmp_path):
    vertices, faces = icosphere(10.0, 2)
    vertices = (vertices + (1e6, -1e6, 3.0)).astype(np.float32)
    doc = polyfold.Document.from_arrays(vertices, faces)
    np.testing.assert_array_equal(doc.vertices, vertices)
    np.testing.assert_array_equal(doc.attribute("vertices"), vertices)
    working = doc.attribute("workingVertices")
    assert (working.max(axis=0) - working.min(axis=0)).max() == pytest.approx(20.0, rel=1e-6)
    info = doc.info()
    assert info["boxMin"] == vertices.min(axis=0).tolist()
    assert info["boxMax"] == vertices.max(axis=0).tolist()
    doc.save(str(tmp_path / "far.ply"))
    assert doc.info() == info
    reread = polyfold.Document()
    reread.open(str(tmp_path / "far.ply"))
    np.testing.assert_array_equal(reread.vertices, vertices)


def test_from_arrays_drops_faces_out_of_range_and_refuses_bad_input():
    vertices, faces = icosphere(1.0, 1)
    faces = np.vstack([faces, [[0, 1, 999]], [[-1, 2, 3]]])
    with pytest.warns(polyfold.PolyfoldWarning, match="2 of 82 faces were dropped"):
        doc = polyfold.Document.from_arrays(vertices, faces)
    assert doc.info()["liveFaces"] == 80
    with pytest.raises(ValueError, match="shape"):
        polyfold.Document.from_arrays(vertices[:, :2], faces)
    with pytest.raises(ValueError, match="shape"):
        polyfold.Document.from_arrays(vertices, faces[:, :2])
    broken = vertices.copy()
    broken[5, 1] = np.nan
    with pytest.raises(ValueError, match="vertex 5"):
        polyfold.Document.from_arrays(broken, faces)
    with pytest.raises(ValueError, match="vertex 0"):
        polyfold.Document.from_arrays(np.full((3, 3), 1e300), [[0, 1, 2]])


def test_every_command_is_reachable_by_its_menu_path(sphere_doc):
    paths = sphere_doc.commands()
    assert "Edit/Smoothing/Shape" in paths and "Visualization/Curvature/Curvature/mean" in paths
    for path in paths:
        doc = polyfold.Document.from_arrays(*icosphere(1.0, 1))
        doc.run(path)
        assert doc.info()["liveFaces"] > 0, path


def test_mean_curvature_of_an_icosphere_is_one_over_its_radius():
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 4))
    doc.run("Visualization/Curvature/Curvature/mean")
    kmax, kmin = doc.attribute("maxCurvature"), doc.attribute("minCurvature")
    mean = 0.5 * (kmax + kmin)
    assert mean.shape == (2562,) and mean.dtype == np.float64
    assert np.mean(mean) == pytest.approx(1.0, rel=0.02)
    assert np.max(np.abs(mean - 1.0)) < 0.1
    assert doc.attribute("maxDirection").shape == (2562, 3)


def test_strokes_and_their_mask_as_arrays():
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 2))
    doc.run("Visualization/Curvature/Stroke/max", **{"Amount of Seed": 3})
    strokes = doc.attribute("strokes")
    assert strokes.shape[1] == 6
    assert sorted(set(zip(strokes[:, 0], strokes[:, 1]))) == [(s, f) for s in range(3) for f in (0.0, 1.0)]
    weights = strokes[:, 4] + strokes[:, 5]
    assert np.all((weights >= 0) & (weights <= 1 + 1e-12))
    doc.run("Visualization/Silhouette")
    mask = doc.attribute("strokeMask")
    assert mask.shape == (320,) and set(np.unique(mask)) <= {0, 1}


@pytest.mark.parametrize("fields, message", [
    ({"Iterations": 3}, 'no field "Iterations"'),
    ({"Method": "laplacian flow"}, '"Method" takes one of: "Laplacian Flow"'),
    ({"Iteration": 0}, "between 1 and 10000"),
    ({"Animate flow": 2}, "0 or 1"),
    ({"Step Size": "fast"}, "needs a number"),
])
def test_a_bad_field_raises_value_error_before_anything_changes(sphere_doc, fields, message):
    before = sphere_doc.vertices
    with pytest.raises(ValueError, match=message):
        sphere_doc.run("Edit/Smoothing/Shape", **fields)
    np.testing.assert_array_equal(sphere_doc.vertices, before)
    assert sphere_doc.info()["hasUndo"] is False


def test_unknown_commands_missing_files_and_absent_attributes(sphere_doc, tmp_path):
    with pytest.raises(ValueError, match="unknown menu command"):
        sphere_doc.run("Edit/Smoothing/Sharpen")
    with pytest.raises(OSError, match="nowhere.ply2"):
        sphere_doc.open(str(tmp_path / "nowhere.ply2"))
    (tmp_path / "garbage.off").write_bytes(b"\x00\xffOFF nonsense\n")
    with pytest.raises(OSError, match="garbage.off"):
        sphere_doc.open(str(tmp_path / "garbage.off"))
    assert sphere_doc.info()["liveFaces"] == 320
    with pytest.raises(ValueError, match="ridgeMark"):
        sphere_doc.attribute("ridgeMark")
    with pytest.raises(ValueError):
        sphere_doc.attribute("noSuchThing")
    with pytest.raises(OSError):
        sphere_doc.save(str(tmp_path / "missing-folder" / "x.ply2"))
    empty = polyfold.Document()
    with pytest.raises(ValueError, match="no mesh"):
        empty.vertices
    empty.run("Edit/Smoothing/Shape")
    assert empty.info()["usedVertices"] == 0


def test_set_then_run_and_undo(sphere_doc):
    before = sphere_doc.vertices
    sphere_doc.set("Edit/Smoothing/Shape", Iteration=7, **{"Animate flow": False})
    assert {f["name"]: f["value"] for f in sphere_doc.fields("Edit/Smoothing/Shape")}["Iteration"] == "7"
    sphere_doc.run("Edit/Smoothing/Noise", **{"Noise Size": 0.2})
    assert not np.array_equal(sphere_doc.vertices, before)
    sphere_doc.undo()
    np.testing.assert_array_equal(sphere_doc.vertices, before)


def test_progress_callback_sees_every_batch_and_can_stop_the_run(sphere_doc):
    seen = []
    sphere_doc.on_progress = lambda position, lower, upper: seen.append((position, lower, upper))
    sphere_doc.run("Edit/Smoothing/Shape", Iteration=30, per=10)
    assert seen == [(10, 0, 30), (20, 0, 30), (30, 0, 30)]

    before = sphere_doc.vertices

    def stop(position, lower, upper):
        raise KeyboardInterrupt("enough")

    sphere_doc.on_progress = stop
    with pytest.raises(KeyboardInterrupt, match="enough"):
        sphere_doc.run("Edit/Smoothing/Shape", Iteration=100, per=10)
    np.testing.assert_array_equal(sphere_doc.vertices, before)


def test_documents_run_in_threads_with_the_results_of_a_sequential_run():
    def smoothed(doc):
        doc.run("Edit/Smoothing/Shape", **{"Method": "Mean Curvature Flow (Desbrun, implicit)",
                                           "Iteration": 3, "Step Size": 0.01, "Animate flow": 0})

    reference = polyfold.Document.from_arrays(*icosphere(1.0, 4))
    smoothed(reference)
    docs = [polyfold.Document.from_arrays(*icosphere(1.0, 4)) for _ in range(4)]
    threads = [threading.Thread(target=smoothed, args=(d,)) for d in docs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for d in docs:
        np.testing.assert_array_equal(d.vertices, reference.vertices)


def test_render_and_histogram_write_their_files(tmp_path):
    doc = polyfold.Document()
    doc.open(str(SAMPLES / "torus.ply2"))
    doc.run("Visualization/Curvature/Curvature/gauss")
    doc.render(str(tmp_path / "gauss.png"), width=120, height=90)
    doc.histogram(str(tmp_path / "gauss.csv"))
    assert (tmp_path / "gauss.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert (tmp_path / "gauss.csv").stat().st_size > 0
    with pytest.raises(ValueError, match="8192"):
        doc.render(str(tmp_path / "huge.png"), width=100000, height=10)


def test_the_class_and_its_methods_are_documented():
    assert "Document" in polyfold.__doc__ or polyfold.Document.__doc__
    for name in ["open", "save", "undo", "info", "render", "histogram", "run", "set", "commands", "fields",
                 "vertices", "faces", "attribute", "attributes", "from_arrays", "copy", "pick", "smooth"]:
        assert len(getattr(polyfold.Document, name).__doc__) > 40, name


def test_face_angle_creases_of_a_cube_are_its_twelve_edges():
    corners = np.array([(x, y, z) for x in (-1.0, 1.0) for y in (-1.0, 1.0) for z in (-1.0, 1.0)])
    index = {tuple(p): i for i, p in enumerate(corners)}
    faces = []
    for axis in range(3):
        for side in (-1.0, 1.0):
            u, w = (axis + 1) % 3, (axis + 2) % 3  # u x w is the axis
            if side < 0:
                u, w = w, u  # counter-clockwise seen from outside
            quad = []
            for du, dw in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis], p[u], p[w] = side, du, dw
                quad.append(index[tuple(p)])
            faces += [(quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])]
    doc = polyfold.Document.from_arrays(corners, np.array(faces))
    with pytest.raises(ValueError, match="creaseLines"):
        doc.attribute("creaseLines")
    doc.run("Edit/Edge Detection/Face Angle", Threshold="Constant Angle (0-180)")
    creases = doc.attribute("creaseLines")
    assert creases.shape == (12, 2)
    assert np.all(creases[:, 0] < creases[:, 1])
    assert np.all(np.count_nonzero(corners[creases[:, 0]] != corners[creases[:, 1]], axis=1) == 1)
    np.testing.assert_array_equal(doc.attribute("ridgeLines"), creases)
    assert doc.attribute("ravineLines").shape == (0, 2)
    assert doc.info()["displayMode"] == 12


def test_errors_after_noise_and_the_region_of_a_pick(sphere_doc):
    doc = sphere_doc
    doc.run("EXPERIMET/Show Vertex Error")
    errors = doc.attribute("vertexErrors")
    assert errors.dtype == np.float32 and errors.shape == (162,)
    assert np.all(errors == 0)
    doc.run("Edit/Smoothing/Noise")
    doc.run("EXPERIMET/Show Face Error")
    assert doc.attribute("faceErrors").shape == (320,)
    assert doc.attribute("faceErrors").max() > 0
    face = doc.pick(400, 300)
    labels = doc.attribute("regionLabels")
    assert labels.dtype == np.int32 and labels.shape == (320,)
    assert np.flatnonzero(labels == 0).tolist() == [face]
    assert doc.info()["displayMode"] == 30
    assert doc.pick(0, 0) is None  # the corner of the view shows no face
    assert np.flatnonzero(doc.attribute("regionLabels") == 0).tolist() == [face]


def test_local_max_marks_are_integer_flags_on_every_line_vertex():
    # A spheroid flattened to half its height, whose equator is a ridge.
    vertices, faces = icosphere(1.0, 4)
    vertices[:, 2] *= 0.5
    doc = polyfold.Document.from_arrays(vertices, faces)
    doc.run("Edit/Edge Detection/Local Max", **{"(5) Visualization": "Edge", "(2) Curvature Tensor": 0})
    assert doc.info()["displayMode"] == 12
    marks = doc.attribute("ridgeMark")
    assert marks.dtype == np.int32 and marks.shape == (len(vertices),)
    assert set(np.unique(marks)) <= {0, 1}
    lines = doc.attribute("ridgeLines")
    assert len(lines) > 0
    assert np.all(marks[lines.ravel()] == 1)
