"""Polyfold: geometry processing on triangle meshes.

A Document holds one mesh and runs the menu commands of the desktop app and
of polyfold-batch: by keyword methods (smooth, add_noise, curvature,
subdivide, simplify, detect_ridges, detect_creases, strokes, errors) whose
keywords start from the dialogs' defaults, or by run(menu_path, **fields)
with the dialogs' labels. Arrays come as numpy copies.

Threads: operations use POLYFOLD_THREADS threads, else OMP_NUM_THREADS, else
the cores other processes leave free; set_threads(n) changes that for the
process. Results are the same bits for every count.
"""
from __future__ import annotations

from . import _operations
from . import _polyfold as _core
from ._document import AttributeInfo, Document
from ._values import PolyfoldWarning, integer as _integer

__version__ = _core.__version__
__all__ = ["AttributeInfo", "Document", "PolyfoldWarning", "commands", "get_threads", "set_threads"]

_operations.attach(Document)


def set_threads(n: int) -> None:
    """Operations use n threads (n >= 1) from now on, in every document of
    the process, whatever the machine's load."""
    _core.set_threads(_integer("n", n))


def get_threads() -> int:
    """The most threads operations may use (fewer while other processes
    keep cores busy, unless set_threads or a variable fixed the count)."""
    return _core.get_threads()


def commands() -> list:
    """The menu paths of every command that has an operation."""
    return _core.commands()
