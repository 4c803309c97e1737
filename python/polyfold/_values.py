"""What the Python side hands to the document core: paths, field values,
arrays; and what comes back from it as warnings and file errors."""
from __future__ import annotations

import errno
import numbers
import os
import sys
import warnings
from typing import Any, Iterable, Union

import numpy as np

PathType = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


class PolyfoldWarning(UserWarning):
    """A notice of a command that still succeeded: implicit smoothing steps
    left out because their solve diverged, data a reader read past, faces
    dropped from input arrays."""


def warn_notices(notices: Iterable[str]) -> None:
    """Each notice as a PolyfoldWarning attributed to the caller's line
    outside this package."""
    for notice in notices:
        warnings.warn(notice, PolyfoldWarning, stacklevel=_outside_level())


def _outside_level() -> int:
    level = 1
    frame = sys._getframe(1)
    while frame is not None and os.path.dirname(os.path.abspath(frame.f_code.co_filename)) == _PACKAGE_DIR:
        frame = frame.f_back
        level += 1
    return level


def path_text(path: Any) -> str:
    """A str, bytes or os.PathLike path as text (a NUL in it is the core's
    to refuse, as for the batch tool)."""
    return os.fsdecode(os.fspath(path))


def file_error(path: str, message: str, reading: bool = False) -> OSError:
    """The OSError subclass that says why path could not be read or written;
    a plain OSError when the cause is in the file's contents or unknown."""
    if "\0" in path:
        return OSError(message)
    full = os.path.abspath(path)
    folder = os.path.dirname(full)
    if reading and not os.path.lexists(full) or not reading and not os.path.isdir(folder):
        code = errno.ENOTDIR if os.path.exists(folder) and not reading else errno.ENOENT
        return (NotADirectoryError if code == errno.ENOTDIR else FileNotFoundError)(code, message, path)
    if os.path.isdir(full):
        return IsADirectoryError(errno.EISDIR, message, path)
    if reading and not os.access(full, os.R_OK) or (
            not reading and not os.access(folder, os.W_OK) and not os.access(full, os.W_OK)):
        return PermissionError(errno.EACCES, message, path)
    return OSError(message)


def integer(name: str, value: Any) -> int:
    """An int or numpy integer (not a boolean) as int."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    return int(value)


def field_text(name: str, value: Any) -> str:
    """The text a field value stands for in the record tables: booleans as 0
    or 1, integers and reals (numpy scalars too) as numbers, text as is."""
    if isinstance(value, (bool, np.bool_)):
        return "1" if value else "0"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        return repr(float(value))
    if isinstance(value, str):
        return str(value)
    raise TypeError(f"{name}: field values are numbers, booleans or strings, not {type(value).__name__}")


def field_assignments(fields: dict) -> list:
    return [(name, field_text(name, value)) for name, value in fields.items()]


def position_array(name: str, values: Any) -> np.ndarray:
    """An (N, 3) array of real numbers as float64."""
    array = np.asarray(values)
    if array.dtype.kind not in "iuf" and array.size:
        raise ValueError(f"{name} must be an array of real numbers, not {array.dtype}")
    return np.ascontiguousarray(array, dtype=np.float64)


def index_array(name: str, values: Any) -> np.ndarray:
    """An (F, 3) array of integers as int64; an empty array may be of any
    real type."""
    array = np.asarray(values)
    if array.dtype.kind not in "iu" and (array.size or array.dtype.kind not in "f"):
        raise ValueError(f"{name} must be an array of integers, not {array.dtype}")
    if array.dtype.kind == "u" and array.size and array.max() > np.iinfo(np.int64).max:
        raise ValueError(f"{name} holds an index beyond the int64 range")
    return np.ascontiguousarray(array, dtype=np.int64)
