"""File names the system cannot take are refused, as str and as bytes."""
import os

import pytest


@pytest.mark.parametrize("as_bytes", [False, True], ids=["str", "bytes"])
@pytest.mark.parametrize("method, suffix", [("open", ".ply2"), ("save", ".ply2"), ("render", ".png"),
                                            ("histogram", ".png")])
def test_a_name_with_a_nul_is_refused_and_nothing_is_written(sphere_doc, tmp_path, method, suffix, as_bytes):
    # The system would see the name cut at the NUL: "cut", which exists.
    (tmp_path / "cut").write_text("old")
    name = os.path.join(str(tmp_path), "cut\0" + suffix)
    sphere_doc.run("Visualization/Curvature/Curvature/mean")
    with pytest.raises(OSError, match=r"cut\\0\.p.*the name holds a NUL character"):
        getattr(sphere_doc, method)(os.fsencode(name) if as_bytes else name)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["cut"]
    assert (tmp_path / "cut").read_text() == "old"
