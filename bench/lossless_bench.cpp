// Lossless discrete-representation throughput, surface elements per second
// on one thread. The fair yardstick (a vectorised plain loop) runs beside
// the kernels in yardstick_bench.cpp.
//   build/bench/vesk_bench --benchmark_filter=Lossless
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/error_level.h"
#include "sir/plate_sir.h"

namespace {

// 10 x 10 mm piston at 0.05 mm: 40000 elements per point.
const double side = 10, step = 0.05, dt = 0.01, cp = 1500;
const int nt = 4000;

void BM_LosslessPlateSir(benchmark::State& state) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    plate_sir(2, 1, 30, side, side, step, step, dt, nt, 18, 1, cp, 0, column.data(), Warn);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_LosslessPlateSir);

}  // namespace
