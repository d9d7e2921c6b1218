// A 128-element linear probe (0.3 x 5 mm elements at a 0.35 mm pitch,
// surface steps 0.05 mm: 6 x 100 surface elements each, 76 800 per point),
// focused "x" at 30 mm and steered by 10 degrees, at 1000 points of the x-z
// plane, nt = 2048, dt = 0.02 us. Surface elements per second.
//   Lossless: the probe on its surface built once per call (the build
//   timed) and point by point (/per_point:1), on 1, 8 and 15 threads,
//   beside the flat piston's kernel (plate_sir) on the same grid step and
//   window, and beside a plain vectorised loop over the array's surface
//   elements (distance, weight, rounding, scatter; the same flags).
//   Lossy (alpha 0.5): the same (one inverse transform per point) on 1
//   and 15 threads, beside the per-element literal form (one transform per
//   surface element) on one point.
//   build/bench/vesk_bench --benchmark_filter=Array
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "arrays/array_surface.h"
#include "arrays/set_plate_sir.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"
#include "runtime/parallel.h"
#include "sir/plate_sir.h"
#include "parallel_iterations.h"

namespace {

const int Ne = 128, nt = 2048, No = 1000;
const double a = 0.3, b = 5, pitch = 0.35, step = 0.05, dt = 0.02, cp = 1500;
const long long surface_per_point = 128LL * 6 * 100;

struct Probe {
  std::vector<double> centres, points, delays;
  ArrayDrive drive;
};

const Probe& probe() {
  static Probe p = [] {
    Probe q;
    q.centres.assign(3 * Ne, 0.0);
    for (int i = 0; i < Ne; ++i) q.centres[i] = (i - (Ne - 1) / 2.0) * pitch;
    q.points.assign(3 * No, 0.0);
    q.delays.assign(No, 0.0);
    for (int i = 0; i < No; ++i) {
      const double x = -20 + 40.0 * (i % 40) / 39, z = 10 + 50.0 * (i / 40) / 24;
      q.points[i] = x;
      q.points[i + 2 * No] = z;
      q.delays[i] = z * 1000 / cp - 2;  // 2 us before the nearest arrival
    }
    q.drive = ArrayDrive{Ne, q.centres.data(), FocusMethod::X, 30, nullptr, SteerMethod::X, 10, 0,
                         ApodOff, ApodMethod::UserDefined, nullptr, 0};
    return q;
  }();
  return p;
}

// The call's surface as the plug-in builds it (once per call, timed with
// the points), or null: every point forms it (/per_point).
struct Run {
  double alpha;
  const ArraySurface* surface;
};
int probe_point(const void* g, double x, double y, double z, double delay, double* column, int level) {
  const Run* r = static_cast<const Run*>(g);
  if (r->surface != nullptr) return array_sir_on(r->surface, x, y, z, dt, nt, delay, cp, r->alpha, column, level);
  return set_plate_sir(x, y, z, a, b, step, step, dt, nt, delay, 1, cp, r->alpha, &probe().drive, column, level);
}

void run_probe(benchmark::State& state, double alpha) {
  const Probe& p = probe();
  std::vector<double> H(static_cast<size_t>(nt) * No);
  const bool per_point = state.range(1) != 0;
  const ArrayGeometry g{ArrayShape::Plate, a, b, 0.0, step, step, 1.0, cp, &p.drive};
  std::vector<double> memory(array_surface_bytes(g, size_t(256) << 20) / sizeof(double) + 1);
  Run run{alpha, nullptr};
  const SirJob job{No, p.points.data(), nt, 1, p.delays.data(), H.data(), Ignore, probe_point, &run};
  run_flag.store(1);
  run_parallel_iterations(state, job, H, static_cast<int>(state.range(0)), [&] {
    if (!per_point) run.surface = array_surface_build(memory.data(), g);
  });
  state.SetItemsProcessed(state.iterations() * No * surface_per_point);
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void BM_ArrayLossless(benchmark::State& state) { run_probe(state, 0.0); }
BENCHMARK(BM_ArrayLossless)
    ->ArgNames({"threads", "per_point"})
    ->ArgsProduct({{1, 8, 15}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ArrayLossy(benchmark::State& state) { run_probe(state, 0.5); }
BENCHMARK(BM_ArrayLossy)
    ->ArgNames({"threads", "per_point"})
    ->ArgsProduct({{1, 15}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The flat piston's kernel, 6.4 x 5 mm at the same step (128 x 100
// elements), at the same points and windows: the element rate to compare.
void BM_ArrayYardstickFlatPiston(benchmark::State& state) {
  const Probe& p = probe();
  std::vector<double> column(nt);
  for (auto _ : state)
    for (int i = 0; i < No; i += 10)
      plate_sir(p.points[i], 0, p.points[i + 2 * No], 6.4, b, step, step, dt, nt, p.delays[i], 1, cp, 0,
                column.data(), Ignore);
  state.SetItemsProcessed(state.iterations() * (No / 10) * 128LL * 100);
}
BENCHMARK(BM_ArrayYardstickFlatPiston)->Unit(benchmark::kMillisecond);

// A plain vectorisable loop over the array's surface elements, held in flat
// arrays with their elements' delays: distance, weight, rounding, scatter.
void BM_ArrayYardstickPlainLoop(benchmark::State& state) {
  const Probe& p = probe();
  std::vector<double> xs, ys, td;
  const ArrayExtent extent = array_extent(p.centres.data(), p.centres.data() + Ne, Ne);
  for (int j = 0; j < Ne; ++j) {
    const double xc = p.centres[j];
    const double d = steering_delay(SteerMethod::X, 10, 0, xc, 0, extent, cp) +
                     focusing_delay(FocusMethod::X, 30, xc, 0, extent, cp);
    for (double y = -b / 2 + step / 2; y <= b / 2; y += step)
      for (double x = (xc - a / 2) + step / 2; x <= xc + a / 2; x += step) {
        xs.push_back(x);
        ys.push_back(y);
        td.push_back(d);
      }
  }
  const size_t n = xs.size();
  std::vector<double> column(nt), position(n), weight(n);
  const double two_pi = 6.283185307179586, v_dA = step * step;
  for (auto _ : state) {
    for (int i = 0; i < No; i += 10) {
      const double px = p.points[i], pz = p.points[i + 2 * No], delay = p.delays[i];
      for (size_t e = 0; e < n; ++e) {
        const double r = std::sqrt(ys[e] * ys[e] + ((px - xs[e]) * (px - xs[e]) + pz * pz));
        weight[e] = v_dA / (two_pi * r) / dt * 1000.0;
        position[e] = ((r * 1000.0 / cp - delay) + td[e]) / dt;
      }
      for (size_t e = 0; e < n; ++e) {
        const double k = round_half_even(position[e]);
        if (k >= 0 && k < nt) column[static_cast<size_t>(k)] += weight[e];
      }
      benchmark::DoNotOptimize(column.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * (No / 10) * static_cast<long long>(n));
}
BENCHMARK(BM_ArrayYardstickPlainLoop)->Unit(benchmark::kMillisecond);

// The literal per-element form: one inverse transform per surface element,
// at one point in the middle of the field.
void BM_ArrayLossyPerSurfaceElement(benchmark::State& state) {
  const Probe& p = probe();
  const ArrayDrive& d = p.drive;
  const ArrayExtent extent = array_extent(d.centres, d.centres + Ne, Ne);
  std::vector<double> column(nt), scratch(nt);
  const int i = 520;
  for (auto _ : state) {
    for (int j = 0; j < Ne; ++j) {
      const Point3 c = element_centre(d.centres, Ne, j);
      const double f = focusing_delay(d.focus, d.F, c.x, c.y, extent, cp);
      const double s = steering_delay(d.steer, d.theta, d.phi, c.x, c.y, extent, cp);
      plate_element_sir(p.points[i], 0, p.points[i + 2 * No], c.x, c.y, c.z, a, b, step, step, dt, nt, p.delays[i],
                        f, s, 1, cp, 0.5, 1, scratch.data(), Ignore);
      add_samples(scratch.data(), column.data(), nt);
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * surface_per_point);
}
BENCHMARK(BM_ArrayLossyPerSurfaceElement)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
