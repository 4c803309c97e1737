"""Polyfold: geometry processing on triangle meshes.

A Document holds one mesh and runs the menu commands of the desktop app and
of polyfold-batch: by keyword methods (smooth, add_noise, curvature,
subdivide, simplify, detect_ridges, detect_creases, strokes, errors) whose
keywords start from the dialogs' defaults, or by run(menu_path, **fields)
with the dialogs' labels. Arrays come as numpy copies.

Threads: operations use POLYFOLD_THREADS threads, else OMP_NUM_THREADS, else
every core; set_threads(n) changes that for the process. Results are the
same bits for every count. Idle threads sleep rather than spin unless
OMP_WAIT_POLICY says otherwise.
"""
from __future__ import annotations

import os as _os


def _import_core():
    # OpenMP reads its wait policy once, when its runtime loads with the core.
    unset = "OMP_WAIT_POLICY" not in _os.environ
    if unset:
        _os.environ["OMP_WAIT_POLICY"] = "passive"
    try:
        from . import _polyfold
    finally:
        if unset:
            del _os.environ["OMP_WAIT_POLICY"]
    return _polyfold


_core = _import_core()

from . import _operations  # noqa: E402
from ._document import AttributeInfo, Document  # noqa: E402
from ._values import PolyfoldWarning, integer as _integer  # noqa: E402

__version__ = _core.__version__
__all__ = ["AttributeInfo", "Document", "PolyfoldWarning", "commands", "get_threads", "set_threads"]

_operations.attach(Document)


def set_threads(n: int) -> None:
    """Operations use at most n threads (n >= 1) from now on, in every
    document of the process."""
    _core.set_threads(_integer("n", n))


def get_threads() -> int:
    """The threads operations may use."""
    return _core.get_threads()


def commands() -> list:
    """The menu paths of every command that has an operation."""
    return _core.commands()


def _threads_from_environment() -> None:
    # POLYFOLD_THREADS is read by the core; OMP_NUM_THREADS ("4" or "4,2")
    # stands in for it when it is unset.
    if "POLYFOLD_THREADS" in _os.environ:
        return
    first = _os.environ.get("OMP_NUM_THREADS", "").split(",")[0].strip()
    if first.isdigit() and int(first) > 0:
        _core.set_threads(int(first))


_threads_from_environment()
