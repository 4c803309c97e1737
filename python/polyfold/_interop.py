"""Meshes of open3d and meshio, imported only when asked for."""
from __future__ import annotations

from typing import Any

import numpy as np


def to_open3d(vertices: np.ndarray, faces: np.ndarray) -> Any:
    import open3d

    mesh = open3d.geometry.TriangleMesh()
    mesh.vertices = open3d.utility.Vector3dVector(vertices.astype(np.float64))
    mesh.triangles = open3d.utility.Vector3iVector(faces)
    return mesh


def to_meshio(vertices: np.ndarray, faces: np.ndarray) -> Any:
    import meshio

    return meshio.Mesh(vertices, [("triangle", faces)])


def meshio_triangles(mesh: Any) -> np.ndarray:
    """The faces of every "triangle" cell block, in order."""
    blocks = [block.data for block in mesh.cells if block.type == "triangle"]
    if not blocks:
        return np.zeros((0, 3), dtype=np.int64)
    return np.concatenate(blocks)
