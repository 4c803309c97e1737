"""What keeps a notebook session safe: one document shared by threads, calls
from its own progress callback, warnings, Ctrl-C, file errors, the Python
types a user passes, repr and copy."""
import copy
import pathlib
import signal
import subprocess
import sys
import textwrap
import threading
import warnings

import numpy as np
import pytest

import polyfold
from conftest import SAMPLES, icosphere, run_python

SHAPE = "Edit/Smoothing/Shape"


def test_four_threads_on_one_document_never_crash_or_tear():
    # In a process of its own, so that a crash fails this test and not the run;
    # several rounds, since a race without the lock shows in about half of them.
    done = run_python(f"""
        import sys, threading
        import numpy as np
        sys.path.insert(0, {str(pathlib.Path(__file__).parent)!r})
        import polyfold
        from conftest import icosphere
        failures = []

        def noise(doc):
            for _ in range(300):
                doc.run("Edit/Smoothing/Noise", **{{"Noise Size": 0.01}})

        def curvature(doc):
            for _ in range(300):
                doc.run("Visualization/Curvature/Curvature/mean")
                k = doc.attribute("meanCurvature")
                if k.shape != (642,) or not np.all(np.isfinite(k)):
                    failures.append(("curvature", k.shape))

        def arrays(doc):
            for _ in range(2000):
                v, f = doc.vertices, doc.faces
                if f.max() >= len(v) or v.shape != (642, 3) or not np.all(np.isfinite(v)):
                    failures.append(("arrays", v.shape, f.max()))

        def info(doc):
            for _ in range(2000):
                i = doc.info()
                if i["usedVertices"] != 642 or i["liveFaces"] != 1280:
                    failures.append(("info", i))

        for round in range(5):
            doc = polyfold.Document.from_arrays(*icosphere(1.0, 3))
            threads = [threading.Thread(target=t, args=(doc,)) for t in (noise, curvature, arrays, info)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        print("failures", failures)
    """, timeout=300)
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.strip() == "failures []"


def test_a_call_from_another_thread_waits_for_the_running_command():
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 3))
    events = []
    started = threading.Event()

    def progress(position, lower, upper):
        started.set()
        threading.Event().wait(0.01)
        events.append(("step", position))

    doc.on_progress = progress
    runner = threading.Thread(target=lambda: doc.run(SHAPE, Iteration=20, per=1))
    runner.start()
    started.wait(30)
    info = doc.info()
    events.append(("info", info["hasUndo"]))
    runner.join()
    assert events[-1] == ("info", True)
    assert [e for e in events if e[0] == "step"] == [("step", p) for p in range(1, 21)]


def test_the_progress_callback_may_read_but_not_change_the_document(tmp_path):
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 2))
    before = doc.vertices
    other = SAMPLES / "torus.ply2"
    seen = []

    def reenter(position, lower, upper):
        seen.append(doc.vertices.shape)
        seen.append(doc.info()["usedVertices"])
        doc.open(other)

    doc.on_progress = reenter
    with pytest.raises(RuntimeError, match="cannot be changed from its own progress callback"):
        doc.run(SHAPE, Iteration=5)
    assert seen == [(162, 3), 162]
    np.testing.assert_array_equal(doc.vertices, before)
    for change in (lambda: doc.undo(), lambda: doc.run("Edit/Smoothing/Noise"), lambda: doc.smooth(),
                   lambda: doc.set(SHAPE, Iteration=3), lambda: doc.save(tmp_path / "x.ply2")):
        def attempt(position, lower, upper, change=change):
            change()

        doc.on_progress = attempt
        with pytest.raises(RuntimeError, match="progress callback"):
            doc.run(SHAPE, Iteration=2)
    doc.on_progress = None
    doc.undo()  # the undo copy is the sphere's, not another file's
    np.testing.assert_array_equal(doc.vertices, before)
    assert doc.info()["usedVertices"] == 162


def two_spheres():
    """A sphere of radius 10 beside one of 0.1: mean curvature flow collapses
    the small one and its implicit solves diverge."""
    big_v, big_f = icosphere(10.0, 2)
    small_v, small_f = icosphere(0.1, 2)
    return np.vstack([big_v, small_v + (15, 0, 0)]), np.vstack([big_f, small_f + len(big_v)])


def test_left_out_implicit_steps_and_data_read_past_are_polyfold_warnings(tmp_path):
    doc = polyfold.Document.from_arrays(*two_spheres())
    with pytest.warns(polyfold.PolyfoldWarning, match="of 20 steps did not converge and were left out") as caught:
        doc.run(SHAPE, **{"Method": "Mean Curvature Flow (Desbrun, implicit)", "Iteration": 20,
                          "Step Size": 0.01, "Animate flow": 0})
    assert caught[0].filename == __file__
    doc = polyfold.Document.from_arrays(*two_spheres())
    with pytest.warns(polyfold.PolyfoldWarning, match="did not converge") as caught:
        doc.smooth(method="mean_curvature_flow_desbrun_implicit", iterations=20, step_size=0.01)
    assert caught[0].filename == __file__
    (tmp_path / "marks.ply2").write_text("3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n0\n2\n")
    with pytest.warns(polyfold.PolyfoldWarning, match="data after the 3 vertices and 1 face"):
        doc.open(tmp_path / "marks.ply2")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        polyfold.Document.from_arrays(*icosphere(1.0, 2)).smooth()


CTRL_C = """
    import signal, sys, numpy as np
    sys.path.insert(0, {tests!r})
    import polyfold
    from conftest import icosphere
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 5))
    before = doc.vertices
    calls = []
    announce = lambda *a: calls or calls.append(print("started", flush=True))
    if {callback}:
        doc.on_progress = announce
    else:
        print("started", flush=True)
    try:
        doc.run("Edit/Smoothing/Shape", Iteration=10000, **{{"Animate flow": 1}})
        print("finished")
    except KeyboardInterrupt:
        same = np.array_equal(doc.vertices, before)
        print("interrupted", "restored" if same else "changed", doc.info()["hasUndo"])
"""


@pytest.mark.parametrize("callback", [False, True])
def test_ctrl_c_stops_a_command_restores_the_mesh_and_raises_keyboard_interrupt(callback):
    code = textwrap.dedent(CTRL_C.format(tests=str(pathlib.Path(__file__).parent), callback=callback))
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "started"
        threading.Event().wait(0.3)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 0, err
    assert out.strip() == "interrupted restored True"


@pytest.mark.parametrize("command", [lambda d: d.subdivide(), lambda d: d.simplify(), lambda d: d.smooth()])
def test_an_error_in_the_progress_callback_puts_the_mesh_back_also_after_a_command_without_batches(command):
    doc = polyfold.Document(SAMPLES / "torus.ply2")
    before = doc.vertices

    def stop(position, lower, upper):
        raise KeyboardInterrupt("stop")

    doc.on_progress = stop
    with pytest.raises(KeyboardInterrupt, match="stop"):
        command(doc)
    np.testing.assert_array_equal(doc.vertices, before)
    doc.on_progress = None
    command(doc)
    assert doc.vertices.shape != before.shape or not np.array_equal(doc.vertices, before)


def test_every_file_problem_is_an_os_error(tmp_path):
    doc = polyfold.Document(SAMPLES / "torus.ply2")
    doc.curvature("mean")
    missing = tmp_path / "missing" / "folder"
    (tmp_path / "folder.png").mkdir()
    (tmp_path / "folder.ply2").mkdir()
    cases = [
        (lambda: doc.render(missing / "view.png", 40, 30), FileNotFoundError),
        (lambda: doc.render(tmp_path / "folder.png", 40, 30), IsADirectoryError),
        (lambda: doc.histogram(missing / "bins.csv"), FileNotFoundError),
        (lambda: doc.histogram(missing / "bins.png"), FileNotFoundError),
        (lambda: doc.save(missing / "mesh.ply2"), FileNotFoundError),
        (lambda: doc.open(missing / "mesh.ply2"), FileNotFoundError),
        (lambda: doc.open(tmp_path / "folder.ply2"), IsADirectoryError),
    ]
    for call, error in cases:
        with pytest.raises(error):
            call()
    (tmp_path / "bad.off").write_text("OFF\nnot numbers\n")
    with pytest.raises(OSError, match="bad.off"):
        doc.open(tmp_path / "bad.off")
    assert doc.info()["usedVertices"] > 0


def test_path_like_paths_and_numpy_scalars_are_accepted(tmp_path):
    doc = polyfold.Document(SAMPLES / "noisy-icosphere.ply2")
    reference = polyfold.Document(str(SAMPLES / "noisy-icosphere.ply2"))
    doc.run(SHAPE, Iteration=np.int64(3), **{"Step Size": np.float32(0.25), "Animate flow": np.bool_(False)})
    reference.run(SHAPE, Iteration=3, **{"Step Size": 0.25, "Animate flow": False})
    np.testing.assert_array_equal(doc.vertices, reference.vertices)
    doc.smooth(iterations=np.int32(2), step_size=np.float64(0.1), preserve_volume=np.bool_(False))
    doc.save(tmp_path / "out.ply2")
    doc.save(bytes(tmp_path / "out.obj"))
    doc.render(tmp_path / "view.png", width=np.int64(64), height=np.uint8(48))
    assert doc.pick(np.int16(32), np.int64(24)) is not None
    assert polyfold.Document(tmp_path / "out.ply2").info()["usedVertices"] == 642
    with pytest.raises(OSError, match="NUL"):
        doc.save(str(tmp_path / "a\0b.ply2"))
    with pytest.raises(TypeError):
        doc.smooth(iterations=2.5)
    with pytest.raises(TypeError):
        doc.run(SHAPE, Iteration=[3])


def test_repr_shows_the_file_the_counts_and_the_display_mode():
    assert repr(polyfold.Document()) == "<polyfold.Document no file: 0 vertices, 0 faces, display mode 0>"
    doc = polyfold.Document(SAMPLES / "torus.ply2")
    counts = f"{doc.info()['usedVertices']} vertices, {doc.info()['liveFaces']} faces"
    assert repr(doc) == f"<polyfold.Document 'torus.ply2': {counts}, display mode 2 (Visualization/Flat Shading)>"
    doc.curvature("gauss")
    assert repr(doc).endswith("display mode 19 (Visualization/Curvature/Curvature/gauss)>")


def test_copy_is_an_independent_document():
    doc = polyfold.Document(SAMPLES / "noisy-icosphere.ply2")
    doc.run(SHAPE, Iteration=4, **{"Animate flow": 0})
    doc.set("Edit/Smoothing/Noise", **{"Noise Size": 0.2})
    doc.curvature("mean")
    for twin in (doc.copy(), copy.copy(doc), copy.deepcopy(doc)):
        assert repr(twin) == repr(doc)
        assert twin.info() == doc.info()
        np.testing.assert_array_equal(twin.attribute("meanCurvature"), doc.attribute("meanCurvature"))
        assert twin.fields("Edit/Smoothing/Noise") == doc.fields("Edit/Smoothing/Noise")
        before = doc.vertices
        twin.run("Edit/Smoothing/Noise")
        np.testing.assert_array_equal(doc.vertices, before)
        assert np.abs(twin.vertices - before).max() > 0.01  # the copied Noise Size, 0.2
    twin = doc.copy()
    twin.undo()  # the undo copy came along: the mesh before the smoothing
    np.testing.assert_array_equal(twin.vertices, polyfold.Document(SAMPLES / "noisy-icosphere.ply2").vertices)
    np.testing.assert_array_equal(doc.vertices, before)
