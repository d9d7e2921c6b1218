// The curved single transducers, one thread, elements per second: the
// concave bowl and the concave strip beside the flat piston of the same
// aperture, and beside plainly written vectorisable loops of the same work
// (the bowl's eight square roots per element; the strip's height, distance and
// facing value per element), lossless; lossy, the column spectrum against
// the literal filter, one transform per element.
//   build/bench/vesk_bench --benchmark_filter=Curved
//
// Lossless: 10 mm apertures at 0.05 mm, nt = 4000, dt = 0.01 us, cp = 1500
// m/s; the point (2, 1, 30) mm. Bowl R = 5, Rc = 20 (31 400 elements);
// strip a = b = 10, R = 20 (about 40 000 elements); piston 10 x 10.
// Lossy: the same apertures at 0.1 mm, nt = 1024, dt = 0.02 us, alpha = 0.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "sir/bowl_sir.h"
#include "sir/plate_sir.h"
#include "sir/tube_sir.h"
#include "parallel_iterations.h"
#include "yardstick_target.h"

namespace {

const double aperture = 10, step = 0.05, dt = 0.01, cp = 1500, x = 2, y = 1, z = 30, delay = 18;
const double R = 5, Rc = 20, tube_R = 20;
const int nt = 4000;
const double two_pi = 6.283185307179586;

struct Centre {
  double xs, ys;
};

std::vector<Centre> bowl_centres(double s) {
  std::vector<Centre> c;
  for (double ys = -R + s / 2; ys <= R; ys += s) {
    const double G = std::sqrt(R * R - ys * ys);
    for (double xs = -G + s / 2; xs <= G; xs += s) c.push_back({xs, ys});
  }
  return c;
}

std::vector<Centre> tube_centres(double s) {
  double h, theta, dphi;
  tube_angles(aperture, tube_R, s, &h, &theta, &dphi);
  std::vector<Centre> c;
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi)
    for (double xs = -aperture / 2 + s / 2; xs <= aperture / 2; xs += s) c.push_back({xs, tube_R * std::sin(phi)});
  return c;
}

void BM_CurvedFlatPiston(benchmark::State& state) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    plate_sir(x, y, z, aperture, aperture, step, step, dt, nt, delay, 1, cp, 0, column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_CurvedFlatPiston);

void BM_CurvedBowlIn(benchmark::State& state) {
  const long elements = static_cast<long>(bowl_centres(step).size());
  std::vector<double> column(nt);
  for (auto _ : state) {
    bowl_in_sir(x, y, z, R, Rc, step, step, dt, nt, delay, 1, cp, 0, column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_CurvedBowlIn);

// The yardstick: the bowl element as written, over the centres in flat
// arrays, branch-free, then the scatter. Built for AVX2 and without traps,
// as the kernel's fill is, so that it vectorises as well.
VESK_YARDSTICK_AVX2 void bowl_plain(const double* xs, const double* ys, size_t count, double* w,
                                                double* n) {
  const double d = step, h = Rc - std::sqrt(Rc * Rc - R * R);
  const bool behind = z <= h && std::sqrt(x * x + y * y) > std::sqrt(z * (2 * Rc - z));
  for (size_t e = 0; e < count; ++e) {
    const double X = xs[e], Y = ys[e];
    const double Z0 = Rc - std::sqrt(Rc * Rc - X * X - Y * Y), Z1 = Rc - std::sqrt(Rc * Rc - (X + d) * (X + d) - Y * Y);
    const double Z2 = Rc - std::sqrt(Rc * Rc - X * X - (Y + d) * (Y + d));
    const double Z3 = Rc - std::sqrt(Rc * Rc - (X + d) * (X + d) - (Y + d) * (Y + d));
    const double zs = Rc - std::sqrt(Rc * Rc - X * X - Y * Y);
    const double d2 = d * d, d4 = d2 * d2;
    const double dA = 0.5 * std::sqrt((d4 + d2 * ((Z1 - Z0) * (Z1 - Z0))) + d2 * ((Z2 - Z0) * (Z2 - Z0))) +
                      0.5 * std::sqrt((d4 + d2 * ((Z3 - Z2) * (Z3 - Z2))) + d2 * ((Z3 - Z1) * (Z3 - Z1)));
    const double re = std::sqrt(((x - X) * (x - X) + (y - Y) * (y - Y)) + (z - zs) * (z - zs));
    const double facing = -(X * (x - X) + Y * (y - Y) + (zs - Rc) * (z - zs)) / (Rc * re);
    w[e] = ((facing < 0) | behind ? 0.0 : dA) / (two_pi * re) / dt * 1000;
    n[e] = std::nearbyint((re * 1000 / cp - delay) / dt);
  }
}

void BM_CurvedBowlPlainLoop(benchmark::State& state) {
  const std::vector<Centre> c = bowl_centres(step);
  std::vector<double> xs(c.size()), ys(c.size()), w(c.size()), n(c.size());
  for (size_t e = 0; e < c.size(); ++e) xs[e] = c[e].xs, ys[e] = c[e].ys;
  std::vector<double> column(nt);
  for (auto _ : state) {
    bowl_plain(xs.data(), ys.data(), c.size(), w.data(), n.data());
    for (size_t e = 0; e < c.size(); ++e)
      if (n[e] >= 0 && n[e] < nt) column[static_cast<size_t>(n[e])] += w[e];
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(c.size()));
}
BENCHMARK(BM_CurvedBowlPlainLoop);

void BM_CurvedTubeIn(benchmark::State& state) {
  const long elements = static_cast<long>(tube_centres(step).size());
  std::vector<double> column(nt);
  for (auto _ : state) {
    tube_in_sir(x, y, z, aperture, aperture, tube_R, step, step, dt, nt, delay, 1, cp, 0, column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_CurvedTubeIn);

// The yardstick: the strip element as written, over the centres in flat
// arrays (the row's height taken per element, as a plain loop would).
VESK_YARDSTICK_AVX2 void tube_plain(const double* xs, const double* ys, size_t count, double dA, double h,
                                                double* w, double* n) {
  const bool behind = z <= h && std::fabs(y) > std::sqrt(z * (2 * tube_R - z));
  for (size_t e = 0; e < count; ++e) {
    const double X = xs[e], Y = ys[e];
    const double zs = tube_R - std::sqrt(tube_R * tube_R - Y * Y);
    const double re = std::sqrt(((y - Y) * (y - Y) + (x - X) * (x - X)) + (z - zs) * (z - zs));
    const double facing = -(Y * (y - Y) + (zs - tube_R) * (z - zs)) / (tube_R * re);
    w[e] = ((facing < 0) | behind ? 0.0 : dA) / (two_pi * re) / dt * 1000;
    n[e] = std::nearbyint((re * 1000 / cp - delay) / dt);
  }
}

void BM_CurvedTubePlainLoop(benchmark::State& state) {
  const std::vector<Centre> c = tube_centres(step);
  std::vector<double> xs(c.size()), ys(c.size()), w(c.size()), n(c.size());
  for (size_t e = 0; e < c.size(); ++e) xs[e] = c[e].xs, ys[e] = c[e].ys;
  double h, theta, dphi;
  tube_angles(aperture, tube_R, step, &h, &theta, &dphi);
  std::vector<double> column(nt);
  for (auto _ : state) {
    tube_plain(xs.data(), ys.data(), c.size(), tube_R * step * dphi, h, w.data(), n.data());
    for (size_t e = 0; e < c.size(); ++e)
      if (n[e] >= 0 && n[e] < nt) column[static_cast<size_t>(n[e])] += w[e];
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(c.size()));
}
BENCHMARK(BM_CurvedTubePlainLoop);

// ---- Lossy ---------------------------------------------------------------------

const double lossy_step = 0.1, lossy_dt = 0.02, alpha = 0.5, lossy_delay = 18;
const int lossy_nt = 1024;

void BM_CurvedLossyBowlIn(benchmark::State& state) {
  std::vector<double> column(lossy_nt);
  for (auto _ : state) {
    bowl_in_sir(x, y, z, R, Rc, lossy_step, lossy_step, lossy_dt, lossy_nt, lossy_delay, 1, cp, alpha, column.data(),
                Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(bowl_centres(lossy_step).size()));
}
BENCHMARK(BM_CurvedLossyBowlIn)->Unit(benchmark::kMillisecond);

void BM_CurvedLossyTubeIn(benchmark::State& state) {
  std::vector<double> column(lossy_nt);
  for (auto _ : state) {
    tube_in_sir(x, y, z, aperture, aperture, tube_R, lossy_step, lossy_step, lossy_dt, lossy_nt, lossy_delay, 1, cp,
                alpha, column.data(), Ignore);
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(tube_centres(lossy_step).size()));
}
BENCHMARK(BM_CurvedLossyTubeIn)->Unit(benchmark::kMillisecond);

// One transform per element: the literal filter on the bowl's elements
// (their distances and samples from the plain loop; the areas do not
// change the cost).
void BM_CurvedLossyBowlPerElement(benchmark::State& state) {
  const std::vector<Centre> c = bowl_centres(lossy_step);
  std::vector<double> column(lossy_nt);
  for (auto _ : state) {
    std::fill(column.begin(), column.end(), 0.0);
    for (const Centre& e : c) {
      const double zs = Rc - std::sqrt(Rc * Rc - e.xs * e.xs - e.ys * e.ys);
      const double r = std::sqrt(((x - e.xs) * (x - e.xs) + (y - e.ys) * (y - e.ys)) + (z - zs) * (z - zs));
      const double n = std::nearbyint((r * 1000 / cp - lossy_delay) / lossy_dt);
      if (n >= 0 && n < lossy_nt)
        add_lossy_impulse(alpha, r, static_cast<int>(n), lossy_dt, cp, column.data(), lossy_nt,
                          lossy_step * lossy_step / (two_pi * r) / lossy_dt * 1000);
    }
    benchmark::DoNotOptimize(column.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(c.size()));
}
BENCHMARK(BM_CurvedLossyBowlPerElement)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- Threads -------------------------------------------------------------------

// vesk_bowl_in_mt's driver on 256 points along x at z = 30 mm; the argument
// is the thread count.
int bowl_point(const void*, double px, double py, double pz, double d, double* column, int level) {
  return bowl_in_sir(px, py, pz, R, Rc, step, step, dt, nt, d, 1, cp, 0, column, level);
}

void BM_CurvedBowlParallel(benchmark::State& state) {
  const int No = 256;
  std::vector<double> points(3 * static_cast<size_t>(No)), H(static_cast<size_t>(nt) * No);
  for (int i = 0; i < No; ++i) {
    points[static_cast<size_t>(i)] = -8 + 16.0 * i / No;
    points[static_cast<size_t>(i + 2 * No)] = z;
  }
  const SirJob job{No, points.data(), nt, 0, &delay, H.data(), Warn, bowl_point, nullptr};
  run_flag.store(1);
  run_parallel_iterations(state, job, H, static_cast<int>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * No * static_cast<long>(bowl_centres(step).size()));
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_CurvedBowlParallel)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
