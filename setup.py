"""Builds the vesk package with CMake: the embedded host, its plug-ins and
the module, for the interpreter that runs this script, into a CMake folder
of its own (build/setuptools/cmake-TAG); the package then carries them in
vesk/ and vesk/embedded/.

Environment:
  VESK_CMAKE_BUILD_DIR  a CMake tree already configured and built for this
                        interpreter (e.g. the developers' build/): installed
                        from, not rebuilt.
  VESK_BUILD_JOBS       parallel build jobs (default: every core).
  VESK_SETUPTOOLS_DIR   setuptools' own build folder (default build/setuptools).
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_BASE = os.environ.get("VESK_SETUPTOOLS_DIR") or os.path.join("build", "setuptools")
os.makedirs(os.path.join(HERE, BUILD_BASE), exist_ok=True)


def project_version():
    with open(os.path.join(HERE, "CMakeLists.txt")) as f:
        m = re.search(r"project\(\s*vesk\s+VERSION\s+([0-9.]+)", f.read())
    if not m:
        raise RuntimeError("setup.py: no project version in CMakeLists.txt")
    return m.group(1)


class BinaryDistribution(Distribution):
    """The package holds compiled code: a platform wheel."""

    def has_ext_modules(self):
        return True


def run(command):
    print("setup.py:", " ".join(command), flush=True)
    subprocess.run(command, check=True)


class build_with_cmake(build_py):
    def run(self):
        super().run()
        tag = sysconfig.get_config_var("EXT_SUFFIX").strip(".").replace(".so", "")
        tree = os.environ.get("VESK_CMAKE_BUILD_DIR")
        if tree:
            tree = os.path.abspath(tree)
            modules = glob.glob(os.path.join(tree, "python", "vesk", "_vesk*.so"))
            suffix = sysconfig.get_config_var("EXT_SUFFIX")
            if not any(m.endswith(suffix) for m in modules):
                raise RuntimeError(f"setup.py: {tree} holds no module built for this interpreter ({suffix}); "
                                   "unset VESK_CMAKE_BUILD_DIR to build one")
        else:
            tree = os.path.join(HERE, BUILD_BASE, "cmake-" + tag)
            configure = ["cmake", "-S", HERE, "-B", tree, "-DCMAKE_BUILD_TYPE=Release", "-DVESK_TESTS=OFF",
                         "-DVESK_BENCH=OFF", "-DVESK_OCTAVE=OFF", "-DVESK_MATLAB=OFF",
                         f"-DVESK_PYTHON_EXECUTABLE={sys.executable}", "-DVESK_PYTHON_NEED_NUMPY=OFF"]
            if shutil.which("ninja") and not os.path.exists(os.path.join(tree, "CMakeCache.txt")):
                configure += ["-G", "Ninja"]
            run(configure)
            jobs = os.environ.get("VESK_BUILD_JOBS") or str(os.cpu_count() or 2)
            run(["cmake", "--build", tree, "-j", jobs])
        if not glob.glob(os.path.join(tree, "python", "vesk", "_vesk*.so")):
            raise RuntimeError("setup.py: CMake built no Python module; it needs the interpreter's headers "
                               "(python3-dev) and pybind11 (pybind11-dev): see the messages above")
        stage = os.path.join(HERE, BUILD_BASE, "stage-" + tag)
        shutil.rmtree(stage, ignore_errors=True)
        run(["cmake", "--install", tree, "--prefix", stage])
        package = os.path.join(self.build_lib, "vesk")
        for f in glob.glob(os.path.join(stage, "python", "vesk", "*")):
            shutil.copy2(f, package)
        embedded = os.path.join(package, "embedded")
        shutil.rmtree(embedded, ignore_errors=True)
        shutil.copytree(os.path.join(stage, "toolbox", "embedded"), embedded, symlinks=False)


setup(
    version=project_version(),
    package_dir={"": "python"},
    packages=["vesk"],
    package_data={"vesk": ["py.typed"]},
    include_package_data=False,
    zip_safe=False,
    distclass=BinaryDistribution,
    cmdclass={"build_py": build_with_cmake},
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
)
