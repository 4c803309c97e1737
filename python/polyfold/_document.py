"""The Document: one mesh, the menu commands that act on it, its arrays."""
from __future__ import annotations

import os
from typing import Any, Callable, NamedTuple, Optional

import numpy as np

from . import _interop, _polyfold
from ._values import (PathType, field_assignments, file_error, index_array, integer, path_text, position_array,
                      warn_notices)

ProgressCallback = Callable[[int, int, int], Any]


class AttributeInfo(NamedTuple):
    """What attribute(name) returns: its element, dtype and shape (None for
    the element count), its units in file and in working units, and whether
    the document has it current now (curvature attributes are computed on
    request)."""
    name: str
    element: str
    dtype: np.dtype
    shape: tuple
    units: str
    working_units: str
    present: bool


class Document:
    """One triangle mesh and the menu commands of the desktop app and of
    polyfold-batch that act on it.

    Arrays are copies taken when asked for: they stay valid whatever runs
    next. Calls from several threads into one document wait for one another;
    commands release the interpreter while they run, so several documents
    work in parallel.
    """

    def __init__(self, path: Optional[PathType] = None) -> None:
        """An empty document, or one with the mesh file at path opened."""
        self._core = _polyfold.Core()
        if path is not None:
            self.open(path)

    @classmethod
    def _of(cls, core: Any) -> Document:
        document = cls.__new__(cls)
        document._core = core
        return document

    @classmethod
    def from_arrays(cls, vertices: Any, faces: Any) -> Document:
        """A document whose mesh is made from an (N, 3) array of positions
        and an (F, 3) integer array of vertex indices, normalised as a file
        read is. Faces with an index out of range or repeated are dropped
        (with a PolyfoldWarning); non-integer, boolean or complex input
        raises ValueError naming the argument."""
        points = position_array("vertices", vertices)
        triangles = index_array("faces", faces)
        document = cls._of(_polyfold.Core.from_arrays(points, triangles))
        dropped = len(triangles) - document._core.summary()["faces"]
        if dropped:
            warn_notices([f"{dropped} of {len(triangles)} faces were dropped (an index out of range or repeated)"])
        return document

    # ---- files ----
    def open(self, path: PathType) -> None:
        """Reads a mesh file (ply2, plyR, ply, data, obj, off, stl by
        extension). Raises OSError naming the file, line and what was
        expected; the current mesh is then kept."""
        text = path_text(path)
        self._file_call(text, lambda: self._core.open(text), reading=True)

    def save(self, path: PathType) -> None:
        """Writes the mesh in its file coordinates (ply2, plyR, ply, obj, off
        by extension; none gives .ply2). Raises OSError; an existing file is
        then left as it was."""
        text = path_text(path)
        self._file_call(text, lambda: self._core.save(text))

    def render(self, path: PathType, width: int = 800, height: int = 600) -> None:
        """Draws the current display mode headlessly into a PNG file of
        width x height pixels (1 to 8192 each). Later pick() calls use this
        size."""
        text = path_text(path)
        if not text.endswith(".png"):
            raise ValueError(f"render writes PNG files: {text!r}")
        size = (integer("width", width), integer("height", height))
        if not all(1 <= side <= 8192 for side in size):
            raise ValueError(f"the size must be between 1x1 and 8192x8192, not {size[0]}x{size[1]}")
        self._file_call(text, lambda: self._core.render(text, *size))

    def histogram(self, path: PathType) -> None:
        """Writes the histogram window's picture (.png) or its bins (.csv)
        for the last colour map shown."""
        text = path_text(path)
        if not text.endswith((".png", ".csv")):
            raise ValueError(f"histogram writes .png or .csv files: {text!r}")
        self._file_call(text, lambda: self._core.histogram(text))

    @staticmethod
    def _file_call(path: str, call: Callable[[], list], reading: bool = False) -> None:
        """Runs a call that reads or writes path; its OSError becomes the
        subclass that says why."""
        try:
            notices = call()
        except OSError as error:
            raise file_error(path, str(error), reading) from None
        warn_notices(notices)

    # ---- commands ----
    def run(self, menu_path: str, **fields: Any) -> None:
        """Runs a menu command, e.g. run("Edit/Smoothing/Shape",
        Method="Laplacian Flow", Iteration=10), with fields named by their
        dialog labels as fields(menu_path) lists them (**{...} for labels
        that are not identifiers). The values given stay in the command's
        record, as a dialog keeps them: later runs of any command that uses
        that record, and runs after open(), start from them. The keyword
        methods (smooth, add_noise, ...) start from the defaults instead.
        A bad label, value or item raises ValueError before anything
        changes; a failing command raises RuntimeError after the mesh was
        restored."""
        warn_notices(self._core.run(menu_path, field_assignments(fields)))

    def set(self, menu_path: str, **fields: Any) -> None:
        """Sets a command's dialog fields without running it (for the
        dialogs a command shows inside another); they stay as run() says."""
        self._core.set(menu_path, field_assignments(fields))

    def undo(self) -> None:
        """Restores the geometry before the last editing command (one level)."""
        warn_notices(self._core.undo())

    @staticmethod
    def commands() -> list:
        """The menu paths of every command that has an operation."""
        return _polyfold.commands()

    def fields(self, menu_path: str) -> list:
        """The fields of a command's dialog as dicts: name, kind, default,
        value (the record's current one), minimum, maximum, items, enabled;
        empty for a command without a dialog."""
        return self._core.fields(menu_path)

    def fit_view(self) -> None:
        """Turns the view back, centres and zooms it so that the whole mesh
        fills the next render, as "View/Fit view" does."""
        warn_notices(self._core.fit_view())

    def pick(self, x: int, y: int) -> Optional[int]:
        """A double-click at pixel (x, y) of the last render's view (800x600
        before any): returns the row in faces of the face hit, which becomes
        the picked face with its region (attribute "regionLabels"), or None
        when the ray misses."""
        face = self._core.pick(integer("x", x), integer("y", y))
        return None if face < 0 else face

    # ---- what the document holds ----
    def info(self) -> dict:
        """A summary as a dict: usedVertices, liveFaces, vertexSlots,
        faceSlots, interior, boundary, nonManifold, boundaryEdges,
        components, boundaryLoops, boxMin, boxMax, extent and signedVolume
        (the used vertices' box, its extent and the volume, in file units),
        fileScale, normalisationBoxMin and normalisationBoxMax (working =
        (file - box centre) / fileScale), displayMode, hasUndo."""
        return self._core.info()

    @property
    def vertices(self) -> np.ndarray:
        """The vertex positions in file coordinates, float32 (N, 3), one row
        per vertex slot (unused vertices included): exactly those a save
        writes, and those read for a vertex no command moved."""
        return self._core.attribute("vertices", True)

    @property
    def faces(self) -> np.ndarray:
        """The live faces as vertex indices, int32 (F, 3); deleted faces are
        left out (face_ids gives each row's slot)."""
        return self._core.faces()

    @property
    def face_ids(self) -> np.ndarray:
        """The face slot of each row of faces (and of every per-face
        attribute), int32 (F,): the face numbers of polyfold-batch's export."""
        return self._core.face_ids()

    @property
    def vertex_kind(self) -> np.ndarray:
        """Per vertex: 0 interior, 1 boundary, 2 non-manifold (int32)."""
        return self._core.attribute("vertexKind", True)

    def attribute(self, name: str, units: str = "file") -> np.ndarray:
        """An attribute by its export name as attributes() lists it (per
        vertex slot, per live face in the rows of faces, per line-graph edge
        or per stroke sample). Curvatures and lengths come in file units, or
        in the normalised working units (largest extent 20, centred) with
        units="working"; positions in the coordinates of their name
        (vertices, workingVertices). ValueError when it is unknown or not
        computed."""
        if units not in ("file", "working"):
            raise ValueError(f'units is "file" or "working", not {units!r}')
        return self._core.attribute(name, units == "file")

    def attributes(self) -> dict:
        """Every attribute name with its AttributeInfo."""
        out = {}
        for a in self._core.attributes():
            shape = (None,) if a["columns"] == 1 else (None, a["columns"])
            out[a["name"]] = AttributeInfo(a["name"], a["element"], np.dtype(a["dtype"]), shape, a["units"],
                                           a["working_units"], a["present"])
        return out

    @property
    def on_progress(self) -> Optional[ProgressCallback]:
        """None, or a callable f(position, lower, upper) called after every
        batch of a long command and every phase of subdivision, decimation
        and curvature maps. An exception it raises stops the command, which
        restores the mesh, and is raised again. It may read the document
        (vertices, attributes, info) but not change it: that raises
        RuntimeError."""
        return self._core.on_progress

    @on_progress.setter
    def on_progress(self, callback: Optional[ProgressCallback]) -> None:
        if callback is not None and not callable(callback):
            raise TypeError("on_progress takes a callable or None")
        self._core.on_progress = callback

    # ---- Python conventions ----
    def copy(self) -> Document:
        """An independent document with copies of the mesh, its attributes,
        the undo copy, every dialog's values, the display mode and the view."""
        return Document._of(self._core.copy())

    def __copy__(self) -> Document:
        return self.copy()

    def __deepcopy__(self, memo: dict) -> Document:
        return self.copy()

    def __repr__(self) -> str:
        s = self._core.summary()
        file = repr(os.path.basename(s["file"])) if s["file"] else "no file"
        mode = f"display mode {s['display_mode']}"
        if s["display_command"]:
            mode += f" ({s['display_command']})"
        return f"<polyfold.Document {file}: {s['vertices']} vertices, {s['faces']} faces, {mode}>"

    # ---- other libraries ----
    def to_open3d(self) -> Any:
        """An open3d.geometry.TriangleMesh with the vertices and live faces."""
        return _interop.to_open3d(self.vertices, self.faces)

    @classmethod
    def from_open3d(cls, mesh: Any) -> Document:
        """A document made from an open3d.geometry.TriangleMesh."""
        return cls.from_arrays(np.asarray(mesh.vertices), np.asarray(mesh.triangles))

    def to_meshio(self) -> Any:
        """A meshio.Mesh with the vertices and one "triangle" cell block."""
        return _interop.to_meshio(self.vertices, self.faces)

    @classmethod
    def from_meshio(cls, mesh: Any) -> Document:
        """A document made from the triangle cells of a meshio.Mesh."""
        return cls.from_arrays(mesh.points, _interop.meshio_triangles(mesh))

