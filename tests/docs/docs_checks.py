"""Helpers of the documentation tests: the source root, running a script of
scripts/ as a user does, and the pictures of a folder with their sizes."""
import os
import pathlib
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]


def run_script(name, *args, env=None):
    """Runs scripts/NAME with the environment of the test (which names the
    built tools) plus `env`; fails the test on a non-zero exit."""
    done = subprocess.run([str(ROOT / "scripts" / name), *map(str, args)], capture_output=True, text=True,
                          env={**os.environ, **(env or {})})
    assert done.returncode == 0, f"scripts/{name} failed:\n{done.stdout}\n{done.stderr}"
    return done


def png_size(path):
    """(width, height) from the PNG header; fails on anything else."""
    head = path.read_bytes()[:24]
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def pictures(folder):
    """{file name: (width, height)} of the PNG files in `folder`."""
    return {p.name: png_size(p) for p in pathlib.Path(folder).glob("*.png")}
