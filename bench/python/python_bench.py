"""Figures of the Python front end, each beside its yardstick in one run.

1. Overhead of vesk.call over the embedded host's own call (C++,
   vesk_embedded_call_bench), the README's piston example at 400 points;
   and whether column-major float64 inputs reach the plug-in uncopied.
2. vesk.dask.field on a local cluster (default 4 workers x 3 threads) over
   1e5 points against one single-threaded call.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/python_bench.py BUILD_DIR [overhead|dask|all]
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np

import vesk


def load():
    return os.getloadavg()


def piston_points(n):
    x = np.linspace(-7.5, 7.5, n)
    return np.asfortranarray(np.column_stack([x, 0.25 * x, np.full(n, 50.0)]))


PISTON = ([10.0, 10.0], [0.05, 0.05, 0.025, 600], 32.0, [1.0, 1500.0, 0.0])


def python_times(repeats, points):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        vesk.call("vesk_plate", points, *PISTON)
        times.append(time.perf_counter() - start)
    return times


def embedded_times(build, repeats):
    binary = os.path.join(build, "bench", "python", "vesk_embedded_call_bench")
    out = subprocess.run([binary, os.path.join(build, "toolbox", "embedded"), "--benchmark_format=json",
                          f"--benchmark_repetitions={repeats}", "--benchmark_min_time=0.2"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return [b["real_time"] / 1000 for b in runs]  # ms -> s


def overhead(build):
    points = piston_points(400)
    vesk.call("vesk_plate", points, *PISTON)  # load and warm up
    py, emb = [], []
    print(f"load before: {load()}")
    for _ in range(5):  # interleaved, so that both see the same machine
        emb += embedded_times(build, 3)
        py += python_times(10, points)
    print(f"load after: {load()}")
    for label, t in (("embedded host (C++)", emb), ("vesk.call (Python)", py)):
        print(f"{label:22s} min {min(t) * 1e3:8.3f} ms  median {statistics.median(t) * 1e3:8.3f} ms  ({len(t)} runs)")
    print(f"overhead: min {100 * (min(py) / min(emb) - 1):+.2f} %, median "
          f"{100 * (statistics.median(py) / statistics.median(emb) - 1):+.2f} %")
    # Lending: the address the plug-in sees is the array's own.
    probe = os.path.join(build, "tests", "python", "probes")
    if os.path.isdir(probe):
        vesk.path.append(probe)
        seen = vesk.call("address_probe", points)[0, 0]
        print(f"column-major float64 points lent uncopied: {seen == points.ctypes.data}")


def dask_speedup(workers=4, threads=3, n=100000, chunk=10000):
    import vesk.dask

    points = piston_points(n)
    args = ([10.0, 10.0], [0.1, 0.1, 0.025, 600], 32.0, [1.0, 1500.0, 0.0])
    client = vesk.dask.local_client(n_workers=workers, threads_per_worker=threads)
    vesk.dask.field("vesk_plate", points[:100], *args, chunk=50, client=client)  # workers load the plug-in
    print(f"load before: {load()}")
    start = time.perf_counter()
    H1 = vesk.call("vesk_plate", points, *args)
    one = time.perf_counter() - start
    print(f"one call, 1 thread, {n} points: {one:.2f} s   (load {load()[0]:.1f})")
    # The serial plug-in (one call at a time per worker process), then its
    # multi-threaded twin with one thread per worker thread.
    for name, extra, c in (("vesk_plate", (), chunk), ("vesk_plate", (), 2500), ("vesk_plate_mt", (threads,), chunk)):
        start = time.perf_counter()
        H = vesk.dask.field(name, points, *args, *extra, chunk=c, client=client)
        spread = time.perf_counter() - start
        print(f"vesk.dask.field {name}{extra}, {workers} workers x {threads} threads, chunk {c}: {spread:.2f} s, "
              f"speed-up {one / spread:.2f}, equal: {np.array_equal(H, H1)}   (load {load()[0]:.1f})")


if __name__ == "__main__":
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    what = sys.argv[2] if len(sys.argv) > 2 else "all"
    if what in ("overhead", "all"):
        overhead(build)
    if what in ("dask", "all"):
        dask_speedup()
