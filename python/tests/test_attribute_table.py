"""Attributes derived on request from the curvature: shape index and curvedness."""
import numpy as np
import pytest

import polyfold

from conftest import icosphere


def test_shape_index_and_curvedness_of_a_sphere():
    doc = polyfold.Document.from_arrays(*icosphere(1.0, 3))
    doc.run("Visualization/Curvature/Curvature/shape index")
    assert doc.info()["displayMode"] == 31
    s = doc.attribute("shapeIndex")
    c = doc.attribute("curvedness")
    assert s.dtype == np.float64 and s.shape == (len(doc.vertices),)
    assert s.min() > 0.8
    assert c.mean() == pytest.approx(1.0, abs=0.1)  # radius 1 in file units
    assert doc.attribute("curvedness", units="working").mean() == pytest.approx(0.1, abs=0.01)  # radius 10

