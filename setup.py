"""The setuptools build of the Python package: the Python sources come from
python/polyfold, the core module _polyfold and the stub file from a CMake
build of the target python_package with POLYFOLD_PYTHON_ONLY.

CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs (default: every core).
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Polyfold VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), *generator, "-DCMAKE_BUILD_TYPE=Release",
                        "-DPOLYFOLD_PYTHON_ONLY=ON", f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "python_package", "--parallel", jobs],
                       check=True)
        built = build / "python" / "polyfold"
        target.mkdir(parents=True, exist_ok=True)
        for name in [pathlib.Path(self.get_ext_filename(ext.name)).name, "__init__.pyi"]:
            shutil.copy2(built / name, target / name)


setup(
    version=project_version(),
    packages=["polyfold"],
    package_dir={"polyfold": "python/polyfold"},
    package_data={"polyfold": ["py.typed"]},
    ext_modules=[Extension("polyfold._polyfold", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
