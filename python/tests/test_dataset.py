"""polyfold.dataset over a small collection (the project's samples under
names with a space and a double quote, a missing file, a file that holds no
mesh): in this process, on three pool workers, on a local Dask cluster of two
worker processes and through polyfold-batch --each, with the same outputs
and the same table apart from the timings."""
import csv
import os
import pathlib
import shutil
import subprocess

import pytest

import polyfold.dataset as dataset

SAMPLES = pathlib.Path(__file__).resolve().parents[2] / "samples"
TIMINGS = ("wallSeconds", "peakMemoryKiB")

SCRIPT = """# curvature statistics per mesh
open {file}
"Edit/Smoothing/Shape" "Method=Taubin Smoothing (k=0.1)" Iteration=4
"Visualization/Curvature/Curvature/mean"
record meanMax maxCurvature mean
record lowestMin minCurvature min
record faces info.liveFaces
export minCurvature {out}/kmin.csv
render "{out}/{stem}.png" 96x72
save "{out}/{stem}.ply2"
"""


@pytest.fixture(scope="module")
def collection(tmp_path_factory):
    folder = tmp_path_factory.mktemp("collection")
    files = []
    for sample, name in [("icosphere.ply2", "ico sphere.ply2"), ("torus.ply2", 'to"rus.ply2'),
                         ("block.ply2", "block.ply2"), ("noisy-icosphere.ply2", "noisy.ply2")]:
        shutil.copy(SAMPLES / sample, folder / name)
        files.append(str(folder / name))
    (folder / "notes.obj").write_text("this file holds no mesh\n")
    files[2:2] = [str(folder / "missing.off"), str(folder / "notes.obj")]
    return folder, files


def rows_of(table):
    """A table as a list of dicts with the timings left out."""
    rows = table.to_dict("records") if hasattr(table, "to_dict") else table
    return [{k: v for k, v in r.items() if k not in TIMINGS and v == v} for r in rows]


def files_under(root):
    root = pathlib.Path(root)
    return {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


def batch_each(folder, files, name, jobs):
    listing = folder / f"{name}.txt"
    listing.write_text("".join(f + "\n" for f in files))
    script = folder / "script.batch"
    script.write_text(SCRIPT)
    table = folder / f"{name}.csv"
    run = subprocess.run([os.environ["POLYFOLD_BATCH"], "--each", str(listing), "--jobs", str(jobs), "--results",
                          str(table), "--out", str(folder / name), str(script)], capture_output=True, text=True)
    assert run.returncode == 1, run.stderr
    return table


def test_sequential_pool_dask_and_batch_give_the_same_outputs_and_table(collection, tmp_path):
    folder, files = collection
    sequential = dataset.run(SCRIPT, files, jobs=1, out=tmp_path / "sequential", progress=False)
    pool = dataset.run(SCRIPT, files, jobs=3, out=tmp_path / "pool", results=tmp_path / "pool.csv",
                       progress=False)
    batch_table = batch_each(tmp_path, files, "batch", 3)

    rows = rows_of(sequential)
    assert [r["status"] for r in rows] == ["ok", "ok", "failed", "failed", "ok", "ok"]
    assert [r["input"] for r in rows] == files
    assert "missing.off" in rows[2]["message"] and rows[2]["message"].startswith("line 2: ")
    assert "notes.obj" in rows[3]["message"]
    assert rows[0]["faces"] == rows[0]["liveFaces"] == 1280
    assert rows[1]["hasUndo"] is True and isinstance(rows[1]["meanMax"], float)
    assert rows_of(pool) == rows
    assert rows_of(dataset.read_table(batch_table)) == rows

    outputs = files_under(tmp_path / "sequential")
    assert len(outputs) == 4 * 3
    assert files_under(tmp_path / "pool") == outputs
    assert files_under(tmp_path / "batch") == outputs

    # The table Python writes is the batch tool's text, timings aside.
    def cells(path):
        with open(path, newline="") as f:
            records = list(csv.reader(f))
        return [r[:3] + r[5:] for r in records]

    assert cells(tmp_path / "pool.csv") == cells(batch_table)

    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        on_dask = dataset.run(SCRIPT, files, client=client, out=tmp_path / "dask", progress=False)
        assert rows_of(on_dask) == rows
        assert files_under(tmp_path / "dask") == outputs
        workers = set(client.run(os.getpid).values())
        assert len(workers) == 2 and os.getpid() not in workers


def faces_and_name(doc, path, out):
    """A function for the runs: values from the document, a file in out."""
    (out / "faces.txt").write_text(str(doc.info()["liveFaces"]))
    if "noisy" in path:
        raise ArithmeticError("refused on purpose")
    return {"faces": doc.info()["liveFaces"], "name": pathlib.Path(path).name}


def test_function_runs_record_its_values_and_its_failures(collection, tmp_path):
    folder, files = collection
    rows = rows_of(dataset.run(faces_and_name, files, jobs=1, out=tmp_path / "one", progress=False))
    assert [r["status"] for r in rows] == ["ok", "ok", "failed", "failed", "ok", "failed"]
    assert rows[0]["faces"] == rows[0]["liveFaces"] == 1280 and rows[0]["name"] == "ico sphere.ply2"
    assert rows[2]["message"].startswith("FileNotFoundError: ") and "missing.off" in rows[2]["message"]
    assert rows[5]["message"] == "ArithmeticError: refused on purpose"
    assert "faces" not in rows[2] and "liveFaces" not in rows[2]
    assert rows_of(dataset.run(faces_and_name, files, jobs=2, out=tmp_path / "two", progress=False)) == rows
    assert files_under(tmp_path / "two") == files_under(tmp_path / "one")


def test_a_script_that_cannot_run_is_refused_before_any_mesh(collection, tmp_path):
    folder, files = collection
    for script, message in [("open {file}\nrecord n info.boxMin\n", "line 2: record: unknown info key"),
                            ("open mesh.off\n", "never names {file}"),
                            ("open {file}\nsave {out}/{nmae}.ply2\n", "line 2: unknown placeholder {nmae}")]:
        with pytest.raises(ValueError, match=message.replace("{", r"\{").replace("}", r"\}")):
            dataset.run(script, files, jobs=1, out=tmp_path / "never")
    with pytest.raises(ValueError, match="listed twice"):
        dataset.run(SCRIPT, files + files[:1], jobs=1, out=tmp_path / "never")
    assert not (tmp_path / "never").exists()


def test_parquet_table_reads_back_as_returned(collection, tmp_path):
    folder, files = collection
    if not _has("pyarrow"):
        with pytest.raises(ImportError, match="pyarrow"):
            dataset.run(SCRIPT, files, jobs=1, out=tmp_path / "p", results=tmp_path / "t.parquet")
        pytest.skip("pyarrow is not installed")
    pandas = pytest.importorskip("pandas")
    table = dataset.run(SCRIPT, files, jobs=1, out=tmp_path / "p", results=tmp_path / "t.parquet", progress=False)
    assert rows_of(pandas.read_parquet(tmp_path / "t.parquet")) == rows_of(table)


def _has(module):
    try:
        __import__(module)
    except ImportError:
        return False
    return True
