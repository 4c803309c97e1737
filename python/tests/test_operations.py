"""The keyword methods made from the record tables: their signatures, docs
and stubs, their defaults, and the persistence of run()."""
import importlib.util
import inspect
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import polyfold
from conftest import SAMPLES, icosphere
from polyfold import _operations, _stubgen

SHAPE = "Edit/Smoothing/Shape"
LOCAL_MAX = "Edit/Edge Detection/Local Max"
METHODS = {m.op.name: m for m in _operations.methods()}


def noisy():
    return polyfold.Document(SAMPLES / "noisy-icosphere.ply2")


def test_each_keyword_is_a_dialog_field_with_its_default():
    doc = polyfold.Document()
    for name, method in METHODS.items():
        signature = inspect.signature(getattr(polyfold.Document, name))
        fields = {f["name"]: f for f in doc.fields(method.menu)}
        for keyword in method.keywords:
            field = fields[keyword.field]
            parameter = signature.parameters[keyword.name]
            assert parameter.kind is inspect.Parameter.KEYWORD_ONLY
            default = field["default"]
            expected = {"integer": int, "number": float, "0 or 1": lambda text: text == "1"}.get(field["kind"], str)
            if keyword.items:
                assert dict(keyword.items)[parameter.default] == default, (name, keyword)
            else:
                assert parameter.default == expected(default), (name, keyword)
            assert keyword.name in getattr(polyfold.Document, name).__doc__
        assert {k.field for k in method.keywords} == {f for f, v in fields.items() if v["enabled"]}, name
    assert set(inspect.signature(polyfold.Document.run).parameters) == {"self", "menu_path", "fields"}


def test_a_keyword_method_is_its_command_with_those_fields():
    cases = [
        (lambda d: d.smooth(method="taubin_smoothing_k_0_1", iterations=7, step_size=0.3, animate=False),
         SHAPE, {"Method": "Taubin Smoothing (k=0.1)", "Iteration": 7, "Step Size": 0.3, "Animate flow": 0}),
        (lambda d: d.smooth(method="Bilaplacian (Kobbelt)", iterations=3), SHAPE,
         {"Method": "Bilaplacian (Kobbelt)", "Iteration": 3}),
        (lambda d: d.add_noise(noise_size=0.2), "Edit/Smoothing/Noise", {"Noise Size": 0.2}),
        (lambda d: d.subdivide(method="modified_butterfly"), "Edit/Subdivision", {"method": "Modified butterfly"}),
        (lambda d: d.simplify(reduction_rate=0.3), "Edit/Simplification (not yet)", {"Reduction rate (0-1)": 0.3}),
        (lambda d: d.smooth_adaptive(outer_iterations=2, weight_function="weight_function"),
         "Edit/Smoothing/Shape(Adaptive)", {"Outer Iteration": 2, "Weight function": "Weight function"}),
        (lambda d: d.smooth_curvature_tensor(target="min_direction", curvature_iterations=3),
         "Edit/Smoothing/Curvature Tensor", {"max": "min + direction", "Curvature/Iteration": 3}),
        (lambda d: d.detect_creases(threshold="constant_angle", constant_angle=150),
         "Edit/Edge Detection/Face Angle", {"Threshold": "Constant Angle (0-180)", "Constant Angle (0-180)": 150}),
    ]
    for call, menu, fields in cases:
        by_keyword, by_label = noisy(), noisy()
        call(by_keyword)
        by_label.run(menu, **fields)
        np.testing.assert_array_equal(by_keyword.vertices, by_label.vertices, err_msg=menu)
        assert by_keyword.info() == by_label.info(), menu


@pytest.mark.parametrize("method", [alias for alias, _ in METHODS["smooth"].keywords[0].items])
def test_every_smoothing_method_runs_from_its_keyword(method):
    doc = noisy()
    before = doc.vertices
    doc.smooth(method=method, iterations=2, step_size=0.05 if "implicit" in method else 0.5)
    assert np.abs(doc.vertices - before).max() > 1e-6
    assert np.all(np.isfinite(doc.vertices))


def test_keywords_not_given_take_the_defaults_never_an_earlier_call():
    doc, fresh = noisy(), noisy()
    doc.run(SHAPE, Method="Taubin Smoothing (k=0.1)", Iteration=50, **{"Step Size": 0.1})
    doc.undo()
    doc.smooth(iterations=5)
    fresh.run(SHAPE, Iteration=5)
    np.testing.assert_array_equal(doc.vertices, fresh.vertices)
    # The record run() set is as it was.
    values = {f["name"]: f["value"] for f in doc.fields(SHAPE)}
    assert (values["Method"], values["Iteration"], values["Step Size"]) == ("Taubin Smoothing (k=0.1)", "50", "0.1")
    # Nested dialogs too: Local Max's pre-smoothing uses the smoothing dialog.
    ridges, reference = noisy(), noisy()
    ridges.set(SHAPE, Iteration=99)
    ridges.detect_ridges(pre_smoothing="common", smoothing={"iterations": 3})
    reference.set(SHAPE, Iteration=3)
    reference.run(LOCAL_MAX, **{"(1) Pre-Smoothing": "Common"})
    np.testing.assert_array_equal(ridges.attribute("ridgeMark"), reference.attribute("ridgeMark"))
    np.testing.assert_array_equal(ridges.vertices, reference.vertices)
    assert {f["name"]: f["value"] for f in ridges.fields(SHAPE)}["Iteration"] == "99"


def test_run_keeps_its_fields_for_later_runs_and_across_open():
    doc = noisy()
    doc.run(SHAPE, Iteration=7)
    doc.open(SAMPLES / "torus.ply2")
    assert {f["name"]: f["value"] for f in doc.fields(SHAPE)}["Iteration"] == "7"
    assert doc.fields("Visualization/Flat Shading") == []


def test_results_of_the_reading_methods():
    doc = noisy()
    assert doc.curvature("mean").shape == (642,)
    assert doc.info()["displayMode"] == 18
    np.testing.assert_array_equal(doc.curvature("max", units="working"),
                                  doc.attribute("maxCurvature", units="working"))
    strokes = doc.strokes("min", seeds=4)
    assert strokes.shape[1] == 6 and set(strokes[:, 0]) == {0, 1, 2, 3}
    assert doc.info()["displayMode"] == 25
    doc.add_noise()
    assert doc.errors("vertex").shape == (642,) and doc.errors("face").shape == (1280,)
    assert doc.errors("vertex").max() > 0


@pytest.mark.parametrize("call, error, message", [
    (lambda d: d.smooth(iteration=3), TypeError, "iteration"),
    (lambda d: d.smooth(3), TypeError, "positional"),
    (lambda d: d.smooth(method="laplacian"), ValueError, "method takes one of 'laplacian_flow'"),
    (lambda d: d.smooth(iterations=0), ValueError, "iterations must be between 1 and 10000"),
    (lambda d: d.smooth(preserve_volume=2), TypeError, "preserve_volume"),
    (lambda d: d.curvature("average"), ValueError, "kind takes one of 'max'"),
    (lambda d: d.curvature("mean", units="si"), ValueError, "units"),
    (lambda d: d.detect_ridges(smoothing={"iteration": 2}), TypeError, "smooth\\(\\) has no keyword 'iteration'"),
])
def test_bad_keywords_are_refused_before_anything_runs(call, error, message):
    doc = noisy()
    before = doc.vertices
    with pytest.raises(error, match=message):
        call(doc)
    np.testing.assert_array_equal(doc.vertices, before)
    assert doc.info()["hasUndo"] is False


def test_the_package_ships_the_stubs_the_tables_make():
    package = pathlib.Path(polyfold.__file__).parent
    assert (package / "py.typed").exists()
    assert (package / "__init__.pyi").read_text() == _stubgen.stub_text()
    for name in METHODS:
        assert f"    def {name}(self" in _stubgen.stub_text()


@pytest.mark.skipif(importlib.util.find_spec("mypy") is None, reason="mypy is not installed")
def test_a_type_checker_reads_the_stubs(tmp_path):
    (tmp_path / "good.py").write_text(
        "import polyfold\n"
        "doc = polyfold.Document('mesh.ply2')\n"
        "doc.smooth(method='taubin_smoothing_k_0_1', iterations=3)\n"
        "k = doc.curvature('mean') * 2.0\n"
        "faces = doc.faces[:, 0]\n")
    (tmp_path / "bad.py").write_text(
        "import polyfold\n"
        "doc = polyfold.Document()\n"
        "doc.smooth(method='taubin')\n"
        "doc.subdivide(level=2)\n")
    check = [sys.executable, "-m", "mypy", "--no-incremental", "--cache-dir", str(tmp_path / "cache")]
    # An installed package is found by its py.typed; one on PYTHONPATH through MYPYPATH.
    folder = pathlib.Path(polyfold.__file__).parents[1]
    env = dict(os.environ, **({} if folder.name.endswith("-packages") else {"MYPYPATH": str(folder)}))
    good = subprocess.run(check + [str(tmp_path / "good.py")], capture_output=True, text=True, cwd=tmp_path, env=env)
    assert good.returncode == 0, good.stdout
    bad = subprocess.run(check + [str(tmp_path / "bad.py")], capture_output=True, text=True, cwd=tmp_path, env=env)
    assert 'bad.py:3: error: Argument "method"' in bad.stdout
    assert 'bad.py:4: error: Unexpected keyword argument "level"' in bad.stdout


def test_fit_view_turns_the_view_back_for_the_next_render(tmp_path):
    vertices, faces = icosphere(1.0, 2)
    doc = polyfold.Document.from_arrays(vertices * [1.0, 0.2, 0.2], faces)
    doc.render(tmp_path / "first.png", 64, 48)
    doc.run("Option/View Direction", Rx=0, Ry=90, Rz=0)
    doc.render(tmp_path / "turned.png", 64, 48)
    doc.fit_view()
    doc.render(tmp_path / "fit.png", 64, 48)
    turned, fit = (tmp_path / "turned.png").read_bytes(), (tmp_path / "fit.png").read_bytes()
    assert turned != (tmp_path / "first.png").read_bytes()
    assert fit != turned
    with pytest.raises(RuntimeError, match="no mesh"):
        polyfold.Document().fit_view()
