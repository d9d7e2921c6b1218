// Lossless discrete-representation throughput, surface elements per second
// on one thread, beside a plain loop over the same grid.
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

// The yardstick: a plain loop of distance, weight, rounding and scatter-add
// over the same element centres, held in flat arrays.
void BM_LosslessPlainLoop(benchmark::State& state) {
  std::vector<double> xc, yc;
  for (double y = -side / 2 + step / 2; y <= side / 2; y += step)
    for (double x = -side / 2 + step / 2; x <= side / 2; x += step) {
      xc.push_back(x);
      yc.push_back(y);
    }
  std::vector<double> column(nt);
  const double x = 2, y = 1, z = 30, delay = 18, v_dA = step * step, two_pi = 6.283185307179586;
  for (auto _ : state) {
    for (size_t e = 0; e < xc.size(); ++e) {
      const double r = std::sqrt((x - xc[e]) * (x - xc[e]) + (y - yc[e]) * (y - yc[e]) + z * z);
      const double w = v_dA / (two_pi * r) / dt * 1000;
      const long n = std::lrint((r * 1000 / cp - delay) / dt);
      if (n >= 0 && n < nt) column[static_cast<size_t>(n)] += w;
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(xc.size()));
}
BENCHMARK(BM_LosslessPlainLoop);

}  // namespace
