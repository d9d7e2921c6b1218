// The attenuation filter's inverse transform of one long column: one FFTW
// execution (FFTW_ESTIMATE, as the filter plans) against the batched steps
// that let Ctrl-C in between, at 2^22 and 2^26 samples. Single thread.
// The split must not cost the uninterrupted call much (at most 1.3 times).
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <vector>

#include "attenuation/lossy_impulse.h"

namespace {

void BM_InverseTransform(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool split = state.range(1) != 0;
  std::vector<double> re(static_cast<size_t>(n)), im(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  for (int b = 0; b < n; ++b) {  // a lossy pulse's spectrum, roughly
    re[static_cast<size_t>(b)] = std::exp(-1e-6 * b) * std::cos(0.01 * b);
    im[static_cast<size_t>(b)] = std::exp(-1e-6 * b) * std::sin(0.01 * b);
  }
  for (auto _ : state) {
    host_ifft_real_part(re.data(), im.data(), out.data(), n, split ? 1 : INT_MAX);
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_InverseTransform)
    ->ArgNames({"n", "split"})
    ->Args({1 << 22, 0})
    ->Args({1 << 22, 1})
    ->Args({1 << 26, 0})
    ->Args({1 << 26, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
