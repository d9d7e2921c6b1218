// The column kernels: the blocked direct convolution against a plain loop
// that vectorises (the same double loop, built with the same flags and for
// the same AVX2/FMA unit), the FFT column with and without a shared filter
// spectrum, and the column driver on 1 to 15 threads.
//   build/bench/vesk_bench --benchmark_filter=Colfilt\|Specfilt\|Columns
#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

#include "runtime/fftw_gate.h"
#include "runtime/column_driver.h"
#include "runtime/interrupt.h"
#include "signal/colfilt_column.h"
#include "signal/in_place_mode.h"
#include "signal/specfilt_column.h"
#include "yardstick_target.h"

namespace {

const int M = 4096;

std::vector<double> noise(size_t n) {
  std::mt19937 g(1);
  std::normal_distribution<double> u;
  std::vector<double> v(n);
  for (double& e : v) e = u(g);
  return v;
}

// The yardstick: y[i + j] += h[j] x[i], j inner, a contiguous axpy that the
// compiler vectorises (checked in the generated code: vfmadd on ymm).
VESK_YARDSTICK_AVX2_FMA void plain_loop(const double* x, int m, const double* h, int k, double* y) {
  for (int n = 0; n < m + k - 1; ++n) y[n] = 0.0;
  for (int i = 0; i < m; ++i) {
    const double xi = x[i];
    double* yi = y + i;
    for (int j = 0; j < k; ++j) yi[j] += h[j] * xi;
  }
}

void BM_ColfiltColumn(benchmark::State& state) {
  const int K = static_cast<int>(state.range(0));
  const std::vector<double> x = noise(M), h = noise(static_cast<size_t>(K));
  std::vector<double> y(static_cast<size_t>(M + K - 1));
  for (auto _ : state) {
    colfilt_column(x.data(), M, h.data(), K, y.data(), 0, Assign);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(M) * K);  // multiply-adds
}
BENCHMARK(BM_ColfiltColumn)->Arg(65)->Arg(1025);

void BM_ColfiltYardstick(benchmark::State& state) {
  const int K = static_cast<int>(state.range(0));
  const std::vector<double> x = noise(M), h = noise(static_cast<size_t>(K));
  std::vector<double> y(static_cast<size_t>(M + K - 1));
  for (auto _ : state) {
    plain_loop(x.data(), M, h.data(), K, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(M) * K);
}
BENCHMARK(BM_ColfiltYardstick)->Arg(65)->Arg(1025);

struct FftColumn {
  int K, L;
  std::vector<double> x, h, y;
  SpectralArrays a{};
  SpectralPlans plans{};
  fftw_complex* shared;
  explicit FftColumn(int k)
      : K(k), L(M + k - 1), x(noise(M)), h(noise(static_cast<size_t>(k))), y(static_cast<size_t>(L)),
        shared(fftw_alloc_complex(spectrum_stride(L))) {
    spectral_arrays_alloc(&a, L);
    spectral_plans_make(&plans, &a, FFTW_ESTIMATE);
    filter_spectrum(h.data(), K, &plans, &a, shared);
  }
  ~FftColumn() {
    fftw_free(shared);
    spectral_plans_destroy(&plans);
    spectral_arrays_free(&a);
  }
};

// range(1): 1 when the filter's spectrum is shared, 0 when each column
// transforms its filter.
void BM_SpecfiltColumn(benchmark::State& state) {
  FftColumn c(static_cast<int>(state.range(0)));
  const fftw_complex* B = state.range(1) ? c.shared : nullptr;
  for (auto _ : state) {
    specfilt_column(c.x.data(), M, c.h.data(), c.K, c.y.data(), &c.a, &c.plans, 0, Assign, B);
    benchmark::DoNotOptimize(c.y.data());
  }
  state.counters["L"] = c.L;
}
BENCHMARK(BM_SpecfiltColumn)->Args({65, 0})->Args({65, 1})->Args({1025, 0})->Args({1025, 1});

// 1024 columns of 4096 samples, 65 taps, in place, on 1 to 15 threads.
struct ColumnsCall {
  std::vector<double> X, h, Y;
};
void columns_one(void* data, int c, void*) {
  ColumnsCall* k = static_cast<ColumnsCall*>(data);
  const size_t L = static_cast<size_t>(M + 64);
  colfilt_column(k->X.data() + static_cast<size_t>(c) * M, M, k->h.data(), 65, k->Y.data() + c * L, 1, Assign);
}
void BM_ColumnsThreads(benchmark::State& state) {
  ColumnsCall k{noise(static_cast<size_t>(M) * 1024), noise(65), std::vector<double>(static_cast<size_t>(M + 64) * 1024)};
  const ColumnJob job{"bench", &k, nullptr, nullptr, columns_one};
  run_flag.store(1);
  for (auto _ : state) run_columns(&job, 1024, static_cast<int>(state.range(0)), true);
  state.SetItemsProcessed(state.iterations() * 1024 * static_cast<int64_t>(M) * 65);
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_ColumnsThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
