// The timed loop of the parallel SIR benchmarks: the job on n worker threads
// once per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "runtime/parallel.h"

// The host hands a job its output zero-filled, and the kernels count on it
// (they do not clear a column again), so H is zeroed between iterations,
// outside the timing.
// setup() is what the plug-in does once per call before its points (a
// surface built once), timed with them.
struct NoCallSetup {
  void operator()() const {}
};
template <class Setup = NoCallSetup>
inline void run_parallel_iterations(benchmark::State& state, const SirJob& job, std::vector<double>& H, int threads,
                                    const Setup& setup = Setup()) {
  ParallelFailure failure;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(H.begin(), H.end(), 0.0);
    state.ResumeTiming();
    setup();
    run_points_parallel(&job, threads, &failure);
  }
}
