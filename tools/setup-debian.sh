#!/usr/bin/env bash
# Installs the Debian packages that vesk needs to build, test and run its
# demo, when any of them is missing. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config      # build
  libfftw3-dev                          # FFT library of the toolbox
  libhwy-dev                            # Highway: the element pass on every processor's vectors
  libgtest-dev libbenchmark-dev         # tests and benchmarks
  g++-aarch64-linux-gnu                 # the aarch64 build test (objects only)
  octave liboctave-dev                  # GNU Octave host: interpreter and mex.h
  make                                  # pkg install of the Octave package runs it
  gnuplot-nox                           # plots of the demo, without a display
  python3-dev pybind11-dev python3-numpy python3-pytest   # Python front end and its tests
  python3-dask python3-distributed python3-matplotlib     # vesk.dask and the Python examples
  python3-venv python3-pip python3-setuptools python3-build # pip install . and wheels, offline
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
