#!/usr/bin/env bash
# pip install from the clone into a fresh venv, and a wheel built with
# python -m build installed into another; each then runs an example from a
# folder outside the clone. Offline (--no-index): numpy comes from the
# system's site packages. The already built CMake tree is installed from,
# not rebuilt.
#   pip_install_test.sh PYTHON SOURCE_DIR CMAKE_BUILD_DIR SCRATCH_DIR
set -euo pipefail
python=$1 source=$2 tree=$3 scratch=$4
rm -rf "$scratch" && mkdir -p "$scratch/run"
export VESK_CMAKE_BUILD_DIR=$tree VESK_SETUPTOOLS_DIR=$scratch/setuptools PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1
cp "$source/examples/python/field_map.py" "$scratch/run/"

check() {  # VENV: vesk comes from VENV, works, and the example writes its PNG
  local venv=$1
  (cd "$scratch/run" && "$venv/bin/python" - "$venv" <<'PY'
import os, sys
import numpy as np, vesk
assert vesk.__file__.startswith(sys.argv[1]), vesk.__file__
assert os.path.isfile(os.path.join(os.path.dirname(vesk.__file__), "py.typed"))
assert vesk.path[0].startswith(sys.argv[1]), vesk.path
h = vesk.sir([[0, 0, 50]], vesk.Plate(10, 10), dt=0.025, nt=600, delay=32, threads=2)
assert h.shape == (1, 600) and abs(h.max() - 1500) < 5, h.max()
print("vesk", vesk.__version__, "from", vesk.__file__)
PY
  cd "$scratch/run" && MPLBACKEND=Agg "$venv/bin/python" field_map.py "$scratch/run/field_map_${venv##*/}.png" 41
  test -s "$scratch/run/field_map_${venv##*/}.png")
}

"$python" -m venv --system-site-packages "$scratch/venv"
(cd "$source" && "$scratch/venv/bin/python" -m pip install --no-build-isolation .)
check "$scratch/venv"

if "$python" -c "import build" 2>/dev/null; then
  (cd "$source" && "$python" -m build --wheel --no-isolation --outdir "$scratch/dist" .)
  "$python" -m venv --system-site-packages "$scratch/wheel-venv"
  "$scratch/wheel-venv/bin/python" -m pip install "$scratch"/dist/vesk-*.whl
  check "$scratch/wheel-venv"
else
  echo "python -m build is not installed (python3-build): wheel not tested"
fi
