// Synthetic aperture focusing on 128 A-scans of 2000 samples and a 200 x 200
// image (z fastest, and x fastest once), aperture 20 mm: the plug-ins' run form on 1 thread and
// on 1 .. all cores, against two yardsticks built with the same flags: the
// literal sum point by point, and the same sum point by point in two passes
// (branch-free positions over the A-scans, which vectorise, then the
// gather). Items are image points.
//   build/bench/vesk_bench --benchmark_filter=Synthfocus
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "imaging/focus_shares.h"
#include "imaging/synthfocus_point.h"
#include "imaging/synthfocus_run.h"
#include "runtime/interrupt.h"

namespace {

const int M = 2000, N = 128, side = 200;
const double dt = 0.025, cp = 1500, delay = 0, aperture = 20;

struct Workload {
  std::vector<double> ascans, positions, points, image;
  FocusWorkerArgs call;
  explicit Workload(bool z_fastest) {
    std::mt19937_64 rng(3);
    std::normal_distribution<double> noise;
    ascans.resize(static_cast<size_t>(M) * N);
    for (double& v : ascans) v = noise(rng);
    positions.assign(3 * N, 0.0);
    for (int j = 0; j < N; ++j) positions[static_cast<size_t>(j)] = -19.05 + 0.3 * j;
    const int H = side * side;
    points.resize(3 * static_cast<size_t>(H));
    for (int i = 0; i < side; ++i)
      for (int k = 0; k < side; ++k) {
        // Point of column i (x) and row k (z), stored z fastest or x fastest.
        const size_t p = z_fastest ? static_cast<size_t>(i) * side + k : static_cast<size_t>(k) * side + i;
        points[p] = -20 + 40.0 * i / (side - 1);
        points[p + 2 * static_cast<size_t>(H)] = 5 + 30.0 * k / (side - 1);
      }
    image.assign(static_cast<size_t>(H), 0.0);
    call = FocusWorkerArgs{
        H, 0, H, points.data(), dt, 0, &delay, cp, aperture, M, N, positions.data(), ascans.data(), image.data()};
  }
};
const Workload& workload() {
  static const Workload w(true);
  return w;
}
const Workload& workload_x_fastest() {
  static const Workload w(false);
  return w;
}

void counters(benchmark::State& state, int threads) {
  state.SetItemsProcessed(state.iterations() * side * side);
  state.counters["threads"] = threads;
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void BM_SynthfocusLiteralPerPoint(benchmark::State& state) {
  const Workload& w = workload();
  const FocusWorkerArgs& c = w.call;
  std::vector<double> image(static_cast<size_t>(c.H));
  const size_t H = static_cast<size_t>(c.H);
  for (auto _ : state) {
    for (size_t i = 0; i < H; ++i)
      image[i] = synthfocus_point(c.points[i], c.points[i + H], c.points[i + 2 * H], c.positions, N, c.ascans, M,
                                  c.delays, 0, dt, cp, aperture);
    benchmark::DoNotOptimize(image.data());
  }
  counters(state, 1);
}
BENCHMARK(BM_SynthfocusLiteralPerPoint)->Unit(benchmark::kMillisecond);

// The yardstick that vectorises: per image point, the positions of all A-scans
// in one branch-free pass, then the gather in A-scan order.
void BM_SynthfocusTwoPassPerPoint(benchmark::State& state) {
  const Workload& w = workload();
  const FocusWorkerArgs& c = w.call;
  const size_t H = static_cast<size_t>(c.H);
  std::vector<double> image(H), K(N), f(N), in(N);
  const double* P = c.positions;
  for (auto _ : state) {
    for (size_t i = 0; i < H; ++i) {
      const double x = c.points[i], y = c.points[i + H], z = c.points[i + 2 * H];
      for (int j = 0; j < N; ++j) {
        const double dx = P[j] - x, dy = P[j + N] - y, dz = z - P[j + 2 * N];
        const double dh = std::sqrt(dx * dx + dy * dy);
        const double s = (2.0 * std::sqrt(dh * dh + dz * dz) / cp * 1000.0 - 2.0 * delay) / dt;
        K[j] = (s + 6755399441055744.0) - 6755399441055744.0;
        f[j] = s - K[j];
        in[j] = aperture * 0.5 >= dh ? 1.0 : 0.0;
      }
      double sum = 0;
      for (int j = 0; j < N; ++j) {
        if (in[j] == 0.0 || !(K[j] + 1.0 < M && K[j] - 1.0 > 0.0)) continue;
        const double* a = c.ascans + static_cast<size_t>(j) * M;
        const size_t k = static_cast<size_t>(K[j]);
        const double g = std::fabs(f[j]);
        sum += (1.0 - g) * a[k];
        sum += g * a[f[j] >= 0.0 ? k + 1 : k - 1];
      }
      image[i] = sum;
    }
    benchmark::DoNotOptimize(image.data());
  }
  counters(state, 1);
}
BENCHMARK(BM_SynthfocusTwoPassPerPoint)->Unit(benchmark::kMillisecond);

// What synthfocus runs, on a workload.
void synthfocus_runs(benchmark::State& state, const Workload& w) {
  FocusWorkerArgs c = w.call;
  std::vector<double> image(static_cast<size_t>(c.H));
  c.output = image.data();
  for (auto _ : state) {
    synthfocus_share(&c, 0, c.H, nullptr, nullptr);
    benchmark::DoNotOptimize(image.data());
  }
  counters(state, 1);
}

void BM_SynthfocusRuns(benchmark::State& state) { synthfocus_runs(state, workload()); }
BENCHMARK(BM_SynthfocusRuns)->Unit(benchmark::kMillisecond);

// The same image with its points stored x fastest: grouped by column first.
void BM_SynthfocusRunsXFastest(benchmark::State& state) { synthfocus_runs(state, workload_x_fastest()); }
BENCHMARK(BM_SynthfocusRunsXFastest)->Unit(benchmark::kMillisecond);

// What synthfocus_mt runs, on 1 thread up to every core.
void BM_SynthfocusThreads(benchmark::State& state) {
  const Workload& w = workload();
  FocusWorkerArgs c = w.call;
  std::vector<double> image(static_cast<size_t>(c.H));
  c.output = image.data();
  const int threads = static_cast<int>(state.range(0));
  run_flag.store(1);
  for (auto _ : state) {
    run_focus_shares(&c, threads);
    benchmark::DoNotOptimize(image.data());
  }
  counters(state, threads);
}
BENCHMARK(BM_SynthfocusThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
