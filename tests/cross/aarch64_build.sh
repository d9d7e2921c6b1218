#!/usr/bin/env bash
# The toolbox builds off x86: configures it for aarch64 with Debian's cross
# compiler (g++-aarch64-linux-gnu) and compiles every object of the kernels,
# the runtime, the hosts' gateways, the plug-ins and the benchmarks (NEON, and
# SVE through Highway's dispatch). Objects only: the libraries that the
# configure finds are the build machine's own, so nothing is linked but the
# kernels' static library. Exits 77 (skipped) without the cross compiler.
# usage: aarch64_build.sh SOURCE_DIR BUILD_DIR FFTW3_THREADS_LIB HOST_LIBRARY_ARCHITECTURE
set -euo pipefail
src=$1 out=$2 fftw_threads=$3 host_arch=$4
if ! command -v aarch64-linux-gnu-g++ >/dev/null; then
  echo "aarch64-linux-gnu-g++ not installed: skipped"
  exit 77
fi
# No optimisation: the compile is what is checked, and it is faster so.
cmake -S "$src" -B "$out" -G Ninja -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
  -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_BUILD_TYPE=Plain -DVESK_TESTS=OFF \
  -DFFTW3_THREADS_LIB="$fftw_threads" -DCMAKE_PREFIX_PATH="/usr/lib/$host_arch/cmake" >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log"; exit 1; }
mapfile -t objects < <(ninja -C "$out" -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
echo "compiling ${#objects[@]} objects for aarch64"
ninja -C "$out" -j 2 "${objects[@]}" vesk_core
