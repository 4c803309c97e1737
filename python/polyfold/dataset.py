"""Runs over many meshes: one script, or one Python function, applied to every
mesh of a collection, in this process, on a pool of worker processes or on a
Dask cluster, into one results table.

A script is the text of a polyfold-batch script with the placeholders {file}
(the mesh's path), {stem} (its file name without the extension) and {out}
(a folder of its own under `out`); it runs through the same code as
``polyfold-batch --each``, so outputs and tables are the same however the
run goes, apart from the wallSeconds and peakMemoryKiB columns.

The table has one row per mesh, in the order of `files`: input, status
("ok" or "failed"), message, wallSeconds, peakMemoryKiB, the info values at
the end (boxMin and boxMax as boxMinX ... boxMaxZ), then the values of the
script's record lines or of the dict the function returned. Empty cells are
None.
"""
from __future__ import annotations

import csv
import multiprocessing
import os
import pathlib
import re
import sys
import time
from typing import Any, Callable, Iterable, List, Optional, Union

from . import _polyfold

__all__ = ["read_table", "run"]

_TEXT_COLUMNS = ("input", "status", "message")
_INTEGER = re.compile(r"-?[0-9]+")


def _cell_value(text: str) -> Any:
    """A table cell as a Python value: None, bool, int, float or the text."""
    if text == "":
        return None
    if text in ("true", "false"):
        return text == "true"
    if _INTEGER.fullmatch(text):
        return int(text)
    try:
        return float(text)
    except ValueError:
        return text


def _cell_text(value: Any) -> str:
    """A Python value as a table cell, written as the core writes numbers."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return "%.17g" % value if value == value and abs(value) != float("inf") else ""
    return str(value)


def _typed(columns: List[str], cells: List[str]) -> dict:
    return {name: (text if name in _TEXT_COLUMNS else _cell_value(text)) for name, text in zip(columns, cells)}


def _table(rows: List[dict]):
    try:
        import pandas
    except ImportError:
        return rows
    return pandas.DataFrame(rows)


def read_table(path: Union[str, os.PathLike]):
    """A results table written by run() or polyfold-batch --each, with the
    values typed as run() returns them: a pandas DataFrame where pandas is
    installed, else a list of dicts."""
    with open(path, newline="") as f:
        records = list(csv.reader(f))
    if not records:
        return _table([])
    return _table([_typed(records[0], r) for r in records[1:]])


# The peak resident memory of this process since the last reset, in KiB;
# Linux lets a process reset it (/proc/self/clear_refs), so a worker that
# runs many meshes reports each mesh's own peak.
def _reset_peak() -> None:
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
    except OSError:
        pass


def _peak_kib() -> int:
    try:
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    import resource

    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def _one_thread_unless_chosen() -> None:
    # A worker runs one mesh at a time on one thread unless the user chose
    # otherwise, so the workers do not oversubscribe the machine.
    if "POLYFOLD_THREADS" not in os.environ and "OMP_NUM_THREADS" not in os.environ:
        from . import set_threads

        set_threads(1)
    os.environ.setdefault("LP_NUM_THREADS", "1")


def _measured(work: Callable[[], List[str]]) -> List[str]:
    """status and message, wallSeconds and peakMemoryKiB, then the rest."""
    _reset_peak()
    start = time.perf_counter()
    cells = work()
    seconds = time.perf_counter() - start
    return cells[:2] + ["%.3f" % seconds, str(_peak_kib())] + cells[2:]


def _script_task(text: str, keep_going: bool, file: str, out_root: str, folder: str, worker: bool) -> List[str]:
    script = _polyfold.MeshScript(text)
    if not worker:
        return _measured(lambda: script.run(file, out_root, folder, keep_going))
    # In a worker each mesh runs in a fork of it, as polyfold-batch --each
    # runs them: the worker itself never draws (a Dask worker runs tasks off
    # its main thread, where Qt's painting must not start), a crash fails
    # only that mesh, and the peak memory is the mesh's own.
    _one_thread_unless_chosen()
    return script.run_in_child(file, out_root, folder, keep_going)


def _info_cells(info: dict, names: List[str]) -> List[str]:
    cells = []
    for name in names:
        if name in info:
            cells.append(_cell_text(info[name]))
        else:
            corner = info.get(name[:-1])
            cells.append(_cell_text(corner["XYZ".index(name[-1])]) if corner else "")
    return cells


def _function_task(function: Callable, file: str, out_root: str, folder: str, worker: bool) -> tuple:
    """The cells from the status to the info columns, and the returned values."""
    if worker:
        _one_thread_unless_chosen()
    from . import Document

    info_names = _polyfold.result_columns([])[5:]
    values: dict = {}

    def work() -> List[str]:
        out = pathlib.Path(out_root) / folder
        doc = Document()
        try:
            out.mkdir(parents=True, exist_ok=True)
            doc.open(file)
            returned = function(doc, file, out)
            values.update(returned or {})
        except Exception as error:  # the mesh fails, the run goes on
            return ["failed", f"{type(error).__name__}: {error}"] + [""] * len(info_names)
        return ["ok", ""] + _info_cells(doc.info(), info_names)

    return _measured(work), values


def _progress_bar(total: int, enabled: Optional[bool]):
    if enabled is False:
        return None
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return None
    return tqdm(total=total, unit="mesh", desc="polyfold", file=sys.stderr)


def _file_size(path: str) -> int:
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def _default_jobs() -> int:
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)


def _check_results(results: Optional[Union[str, os.PathLike]]) -> Optional[pathlib.Path]:
    if results is None:
        return None
    path = pathlib.Path(results)
    if path.suffix == ".parquet":
        try:
            import pyarrow  # noqa: F401
        except ImportError:
            raise ImportError("a Parquet table needs pyarrow; write a .csv table instead") from None
    return path


def run(script_or_function: Union[str, os.PathLike, Callable], files: Iterable[Union[str, os.PathLike]],
        jobs: Optional[int] = None, client: Any = None, out: Union[str, os.PathLike] = "out",
        results: Optional[Union[str, os.PathLike]] = None, keep_going: bool = False,
        progress: Optional[bool] = None):
    """Runs a script, or a function, on every mesh of `files` and returns the
    results table: a pandas DataFrame where pandas is installed, else a list
    of dicts (one per mesh, in the order of `files`).

    script_or_function: the text of a script (str), a script file
    (pathlib.Path), or a function f(doc, path, out) called with a Document
    opened on the mesh, its path and its output folder (made first), which
    may return a dict of values to record. A script is checked before any
    mesh runs (ValueError naming the line).

    jobs: worker processes when no client is given (default: every core);
    1 runs the meshes one after another in this process. Workers use one
    thread each unless POLYFOLD_THREADS or OMP_NUM_THREADS is set. They start fresh and import
    the main script as multiprocessing does: guard its top level with
    ``if __name__ == "__main__":``, and give a function defined in a module
    or in that script (not typed at a prompt), as with Dask.

    client: a dask.distributed Client; the meshes then run as tasks on its
    workers, which need polyfold installed and the files at the same paths.

    out: the root of the per-mesh output folders ({out} in a script).
    results: a table to write as well: .csv (the same text as
    polyfold-batch --each writes) or .parquet (needs pyarrow).
    keep_going: a failing script line is recorded and the script goes on.
    progress: a tqdm progress bar where tqdm is installed (False: none).

    A failing mesh (missing file, no mesh in it, a failing line or an
    exception from the function) is recorded with its message and the run
    goes on.
    """
    files = [os.fspath(f) for f in files]
    seen = set()
    for f in files:
        if f in seen:
            raise ValueError(f"{f!r} is listed twice")
        seen.add(f)
    results_path = _check_results(results)
    out_root = os.fspath(out)
    folders = _polyfold.output_folder_names(files)
    if callable(script_or_function):
        task: Callable = _function_task
        fixed_args: tuple = (script_or_function,)
        record_names: Optional[List[str]] = None
    else:
        text = script_or_function
        if isinstance(text, os.PathLike):
            text = pathlib.Path(text).read_text()
        record_names = list(_polyfold.MeshScript(text).record_names)
        task = _script_task
        fixed_args = (text, keep_going)

    jobs = _default_jobs() if jobs is None else int(jobs)
    if jobs < 1:
        raise ValueError("jobs must be at least 1")
    # Largest file first, as polyfold-batch --each starts them: the longest
    # meshes start early and the workers stay busy to the end.
    order = sorted(range(len(files)), key=lambda i: -_file_size(files[i]))
    outcomes: List[Any] = [None] * len(files)
    bar = _progress_bar(len(files), progress)
    failed = 0

    def finished(index: int, outcome: Any) -> None:
        nonlocal failed
        outcomes[index] = outcome
        cells = outcome if record_names is not None else outcome[0]
        if cells[0] != "ok":
            failed += 1
        if bar is not None:
            bar.set_postfix(failed=failed, refresh=False)
            bar.update(1)

    try:
        if client is not None:
            from distributed import as_completed

            futures = {client.submit(task, *fixed_args, files[i], out_root, folders[i], True, pure=False): i
                       for i in order}
            for future in as_completed(futures):
                finished(futures[future], future.result())
        elif jobs == 1:
            for i, (f, d) in enumerate(zip(files, folders)):
                finished(i, task(*fixed_args, f, out_root, d, False))
        else:
            from concurrent.futures import ProcessPoolExecutor, as_completed as completed

            # Workers start from a fresh server process, never from a fork of
            # this one: a GL context or a thread team here would be inherited
            # half alive (a render's rasteriser threads, then a deadlock).
            context = multiprocessing.get_context("forkserver")
            with ProcessPoolExecutor(max_workers=min(jobs, max(1, len(files))), mp_context=context) as pool:
                futures = {pool.submit(task, *fixed_args, files[i], out_root, folders[i], True): i for i in order}
                for future in completed(futures):
                    finished(futures[future], future.result())
    finally:
        if bar is not None:
            bar.close()

    if record_names is not None:
        columns = _polyfold.result_columns(record_names)
        texts = [[f] + cells for f, cells in zip(files, outcomes)]
    else:
        value_names: List[str] = []
        for _, values in outcomes:
            value_names += [k for k in values if k not in value_names]
        columns = _polyfold.result_columns(value_names)
        texts = [[f] + cells + [_cell_text(values.get(k)) for k in value_names]
                 for f, (cells, values) in zip(files, outcomes)]
    rows = [_typed(columns, cells) for cells in texts]
    table = _table(rows)
    if results_path is not None:
        if results_path.suffix == ".parquet":
            import pandas

            pandas.DataFrame(rows, columns=columns).to_parquet(results_path)
        else:
            # Written beside the table and renamed over it: a table is whole
            # or absent, never cut short.
            partial = results_path.with_name(f".{results_path.name}.{os.getpid()}.tmp")
            partial.write_text("".join(_polyfold.csv_line(cells) for cells in [columns] + texts))
            os.replace(partial, results_path)
    return table
