// Element rates of the line source (flat, carried centres) and the focused
// rectangle (numbered centres with a focusing delay per element), each
// beside a plain loop of the same work that vectorises, built with the same
// flags; and the lossy cost of focusing against the unfocused piston of
// the same size, with the literal filter per element as the far yardstick.
//   build/bench/vesk_bench --benchmark_filter='Strip|PlateFocus'
// Single thread; surface elements per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "runtime/out_of_bounds.h"
#include "sir/plate_focus_sir.h"
#include "sir/plate_sir.h"
#include "sir/strip_sir.h"
#include "parallel_iterations.h"

namespace {

const double two_pi = 6.283185307179586;

// ---- Lossless: the line source --------------------------------------------------
// 40 mm at 0.001 mm: 40000 elements per point, as many as the flat piston
// benchmark's.
const double strip_a = 40, strip_dx = 0.001, strip_dy = 0.05, dt = 0.01, cp = 1500;
const int nt = 4000;

void BM_StripSir(benchmark::State& state) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    strip_sir(2, 1, 30, strip_a, strip_dx, strip_dy, dt, nt, 18, 1, cp, 0, column.data(), Warn);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 40000);
}
BENCHMARK(BM_StripSir);

void BM_StripPlainLoop(benchmark::State& state) {
  std::vector<double> xc;
  for (double x = -strip_a / 2 + strip_dx / 2; x <= strip_a / 2; x += strip_dx) xc.push_back(x);
  std::vector<double> column(nt);
  const double x = 2, y = 1, z = 30, delay = 18, v_dA = strip_dx * strip_dy;
  for (auto _ : state) {
    for (size_t e = 0; e < xc.size(); ++e) {
      const double r = std::sqrt((x - xc[e]) * (x - xc[e]) + y * y + z * z);
      const double w = v_dA / (two_pi * r) / dt * 1000;
      const long n = std::lrint((r * 1000 / cp - delay) / dt);
      if (n >= 0 && n < nt) column[static_cast<size_t>(n)] += w;
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(xc.size()));
}
BENCHMARK(BM_StripPlainLoop);

// ---- Lossless: the focused rectangle -----------------------------------------------
// 10 x 10 mm at 0.05 mm, "xy" focused at 40 mm: 40000 elements per point.
const double side = 10, step = 0.05, F = 40;

void BM_PlateFocusSir(benchmark::State& state) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    plate_focus_sir(2, 1, 30, side, side, step, step, dt, nt, 18, 1, cp, 0, 4, F, column.data(), Warn);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_PlateFocusSir);

// The yardstick: numbered centres and the "xy" delay in flat arrays, then a
// plain loop of distance, delay, weight, rounding and scatter.
void BM_PlateFocusPlainLoop(benchmark::State& state) {
  std::vector<double> xc, yc;
  for (int j = 0; j < 200; ++j)
    for (int i = 0; i < 200; ++i) {
      xc.push_back((-side / 2 + i * step) + step / 2);
      yc.push_back((-side / 2 + j * step) + step / 2);
    }
  std::vector<double> column(nt);
  const double x = 2, y = 1, z = 30, delay = 18, v_dA = step * step;
  const double reference = std::sqrt(F * F + 2 * side * side);
  for (auto _ : state) {
    for (size_t e = 0; e < xc.size(); ++e) {
      const double r = std::sqrt((x - xc[e]) * (x - xc[e]) + (y - yc[e]) * (y - yc[e]) + z * z);
      const double d = (reference - std::sqrt(F * F + xc[e] * xc[e] + yc[e] * yc[e])) * 1000 / cp;
      const double w = v_dA / (two_pi * r) / dt * 1000;
      const long n = std::lrint((r * 1000 / cp - delay + d) / dt);
      if (n >= 0 && n < nt) column[static_cast<size_t>(n)] += w;
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(xc.size()));
}
BENCHMARK(BM_PlateFocusPlainLoop);

// ---- Lossy: focusing against the unfocused piston ------------------------------------
// 10 x 10 mm at 0.1 mm (10000 elements), nt = 1024, dt = 0.02 us,
// alpha = 0.5 dB/(cm MHz); a point on the axis at 50 mm and one off it at
// (8, 3, 40) mm, the window opening 2 us before the nearest arrival.
const double lossy_step = 0.1, lossy_dt = 0.02, alpha = 0.5;
const int lossy_nt = 1024;

struct Point {
  double x, y, z, delay;
};
const Point lossy_points[] = {{0, 0, 50, 50 * 1000 / cp - 2}, {8, 3, 40, 40.0 * 1000 / cp - 2}};

void BM_LossyPlateSir(benchmark::State& state) {
  const Point p = lossy_points[state.range(0)];
  std::vector<double> column(lossy_nt);
  for (auto _ : state) {
    plate_sir(p.x, p.y, p.z, side, side, lossy_step, lossy_step, lossy_dt, lossy_nt, p.delay, 1, cp, alpha,
              column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_LossyPlateSir)->Arg(0)->Arg(1);

void BM_LossyPlateFocusSir(benchmark::State& state) {
  const Point p = lossy_points[state.range(0)];
  std::vector<double> column(lossy_nt);
  for (auto _ : state) {
    plate_focus_sir(p.x, p.y, p.z, side, side, lossy_step, lossy_step, lossy_dt, lossy_nt, p.delay, 1, cp, alpha, 4,
                    F, column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_LossyPlateFocusSir)->Arg(0)->Arg(1);

// The focused piston with the literal filter, one spectrum and inverse
// transform per element.
void BM_LossyPlateFocusPerElementFilter(benchmark::State& state) {
  const Point p = lossy_points[state.range(0)];
  std::vector<double> column(lossy_nt);
  const double reference = std::sqrt(F * F + 2 * side * side);
  for (auto _ : state) {
    std::fill(column.begin(), column.end(), 0.0);
    for (int j = 0; j < 100; ++j) {
      const double yc = (-side / 2 + j * lossy_step) + lossy_step / 2;
      for (int i = 0; i < 100; ++i) {
        const double xc = (-side / 2 + i * lossy_step) + lossy_step / 2;
        const double r = std::sqrt((p.x - xc) * (p.x - xc) + (p.y - yc) * (p.y - yc) + p.z * p.z);
        const double d = (reference - std::sqrt(F * F + xc * xc + yc * yc)) * 1000 / cp;
        const double w = lossy_step * lossy_step / (two_pi * r) / lossy_dt * 1000;
        const double n = round_half_even((r * 1000 / cp - p.delay + d) / lossy_dt);
        if (n >= 0 && n < lossy_nt)
          add_lossy_impulse(alpha, r, static_cast<int>(n), lossy_dt, cp, column.data(), lossy_nt, w);
      }
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_LossyPlateFocusPerElementFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- The twin: the focused rectangle on 1 to 8 threads ------------------------------
// 256 points along x at z = 30 mm, the lossless and the lossy piston above.
struct FocusedArgs {
  double step, dt;
  int nt;
  double alpha;
};

int focused_point(const void* g, double x, double y, double z, double delay, double* column, int level) {
  const FocusedArgs* f = static_cast<const FocusedArgs*>(g);
  return plate_focus_sir(x, y, z, side, side, f->step, f->step, f->dt, f->nt, delay, 1, cp, f->alpha, 4, F, column,
                         level);
}

void run_focused_parallel(benchmark::State& state, const FocusedArgs& args, double delay) {
  const int No = 256;
  std::vector<double> points(3 * static_cast<size_t>(No)), H(static_cast<size_t>(args.nt) * No);
  for (int i = 0; i < No; ++i) {
    points[static_cast<size_t>(i)] = -8 + 16.0 * i / No;
    points[static_cast<size_t>(i + 2 * No)] = 30;
  }
  const SirJob job{No, points.data(), args.nt, 0, &delay, H.data(), Ignore, focused_point, &args};
  run_flag.store(1);
  run_parallel_iterations(state, job, H, static_cast<int>(state.range(0)));
  const double elements = 10 / args.step;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(No * elements * elements));
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void BM_PlateFocusParallel(benchmark::State& state) { run_focused_parallel(state, {step, dt, nt, 0.0}, 18); }
BENCHMARK(BM_PlateFocusParallel)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LossyPlateFocusParallel(benchmark::State& state) {
  run_focused_parallel(state, {lossy_step, lossy_dt, lossy_nt, alpha}, 18);
}
BENCHMARK(BM_LossyPlateFocusParallel)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
