// The lossless element pass beside a fair yardstick, in one run.
//
// The yardstick is the plain loop a careful programmer writes for the same
// formula, and it vectorises: per chunk of elements, one loop of distance
// r = sqrt(((x - xc)^2 + (y - yc)^2) + z^2), weight v dA / (2 pi r) / dt *
// 1000, sample position (r * 1000 / cp - delay) / dt, rounding (halves to
// even) and window test, then a plain scatter-add. It is built with the
// project's flags (-ffp-contract=off among them) and for AVX2, like the
// kernel's pass; its element centres come ready in flat arrays, so it does
// not even pay for the carried sums the kernels walk.
//
// Each benchmark iteration times the yardstick and the kernel alternately on
// the same points, so that load from other processes hits both alike; the
// counters give both rates (elements per second) and the ratio
// kernel / yardstick. Single thread.
//   build/bench/vesk_bench --benchmark_filter=Yardstick
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "sir/focus_method.h"
#include "runtime/error_level.h"
#include "sir/disc_chord.h"
#include "sir/disc_sir.h"
#include "sir/disc_focus_sir.h"
#include "sir/plate_focus_sir.h"
#include "sir/plate_sir.h"
#include "sir/strip_sir.h"
#include "yardstick_target.h"

namespace {

const double two_pi = 6.283185307179586;

struct Workload {
  const char* name;
  std::vector<double> px, py, pz;  // observation points (mm)
  double dx, dt, delay, cp;        // element side (mm), time step (us), window start (us), m/s
  int nt;
};

// 400 points on a 20 x 20 grid, 1 mm apart, 30 mm in front of the piston;
// nt = 1600 holds every element of every point.
Workload grid_workload() {
  Workload w{"400 points, nt 1600", {}, {}, {}, 0.05, 0.01, 18.0, 1500.0, 1600};
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      w.px.push_back(-9.5 + i);
      w.py.push_back(-9.5 + j);
      w.pz.push_back(30.0);
    }
  return w;
}

// The one point of the older lossless benchmark: (2, 1, 30), nt = 4000.
Workload single_workload() {
  return Workload{"(2, 1, 30), nt 4000", {2.0}, {1.0}, {30.0}, 0.05, 0.01, 18.0, 1500.0, 4000};
}

struct Centres {
  std::vector<double> xc, yc;
};

// Element centres in the kernels' own carried sums, rows outer.
Centres plate_centres(double side, double d) {
  Centres c;
  for (double y = -side / 2 + d / 2; y <= side / 2; y += d)
    for (double x = -side / 2 + d / 2; x <= side / 2; x += d) {
      c.xc.push_back(x);
      c.yc.push_back(y);
    }
  return c;
}

Centres disc_centres(double R, double d) {
  Centres c;
  for (double y = -R + d / 2; y <= R; y += d) {
    double lo, hi;
    disc_chord_limits(y, R, 0.0, 0.0, &lo, &hi);
    for (double x = lo + d / 2; x <= hi; x += d) {
      c.xc.push_back(x);
      c.yc.push_back(y);
    }
  }
  return c;
}

const int yard_chunk = 256;

// The yardstick for one point. Returns the number of elements outside the
// window (none here), so that the window test is not optimised away.
VESK_YARDSTICK_AVX2 __attribute__((noinline)) long yardstick_point(const Centres& c, double x, double y, double z,
                                                               double v_dA, double dt, double delay, double cp,
                                                               int nt, double* column) {
  for (int k = 0; k < nt; ++k) column[k] = 0.0;
  const double nt_double = nt;
  const double z2 = z * z, shift = 6755399441055744.0;  // 1.5 * 2^52: round to nearest, halves to even
  const double* xc = c.xc.data();
  const double* yc = c.yc.data();
  const size_t count = c.xc.size();
  double w[yard_chunk];
  int index[yard_chunk];
  long outside = 0;
  for (size_t first = 0; first < count; first += yard_chunk) {
    const int n = static_cast<int>(count - first < static_cast<size_t>(yard_chunk) ? count - first
                                                                                   : static_cast<size_t>(yard_chunk));
    for (int e = 0; e < n; ++e) {
      const double ex = x - xc[first + e], ey = y - yc[first + e];
      const double r = std::sqrt((ex * ex + ey * ey) + z2);
      w[e] = v_dA / (two_pi * r) / dt * 1000.0;
      const double s = ((r * 1000.0 / cp - delay) / dt + shift) - shift;
      const bool inside = (s >= 0.0) & (s < nt_double);  // no short cut: a branch would stop vectorising
      index[e] = static_cast<int>(inside ? s : -1.0);
    }
    for (int e = 0; e < n; ++e) {
      if (index[e] >= 0)
        column[index[e]] += w[e];
      else
        ++outside;
    }
  }
  return outside;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Times yardstick and kernel alternately; kernel(i, column) computes point i.
template <class Kernel>
void side_by_side(benchmark::State& state, const Workload& w, const Centres& c, double v_dA, const Kernel& kernel) {
  std::vector<double> column(static_cast<size_t>(w.nt));
  const size_t points = w.px.size();
  double yard_time = 0, kernel_time = 0;
  long outside = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < points; ++i)
      outside += yardstick_point(c, w.px[i], w.py[i], w.pz[i], v_dA, w.dt, w.delay, w.cp, w.nt, column.data());
    benchmark::DoNotOptimize(column.data());
    yard_time += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < points; ++i) kernel(i, column.data());
    benchmark::DoNotOptimize(column.data());
    const double t = seconds_since(t0);
    kernel_time += t;
    state.SetIterationTime(t);
  }
  const double elements = static_cast<double>(state.iterations()) * static_cast<double>(points * c.xc.size());
  state.SetItemsProcessed(static_cast<int64_t>(elements));
  state.counters["kernel_Mel/s"] = elements / kernel_time / 1e6;
  state.counters["yardstick_Mel/s"] = elements / yard_time / 1e6;
  state.counters["ratio"] = yard_time / kernel_time;
  state.counters["outside"] = static_cast<double>(outside);
  state.SetLabel(w.name);
}

void plate_vs_yardstick(benchmark::State& state, const Workload& w) {
  const double side = 10;
  const Centres c = plate_centres(side, w.dx);
  const double v_dA = 1.0 * (w.dx * w.dx);
  side_by_side(state, w, c, v_dA, [&](size_t i, double* column) {
    plate_sir(w.px[i], w.py[i], w.pz[i], side, side, w.dx, w.dx, w.dt, w.nt, w.delay, 1.0, w.cp, 0.0, column, Warn);
  });
}

void disc_vs_yardstick(benchmark::State& state, const Workload& w) {
  const double R = 5.6;  // about the area of the 10 x 10 mm piston
  const Centres c = disc_centres(R, w.dx);
  const double v_dA = 1.0 * (w.dx * w.dx);
  side_by_side(state, w, c, v_dA, [&](size_t i, double* column) {
    disc_sir(w.px[i], w.py[i], w.pz[i], R, w.dx, w.dx, w.dt, w.nt, w.delay, 1.0, w.cp, 0.0, column, Warn);
  });
}

// The line source, 40 mm at 0.001 mm: one row of 40000 elements.
void strip_vs_yardstick(benchmark::State& state, const Workload& w) {
  const double a = 40, dx = 0.001, dy = 0.05;
  Centres c;
  for (double x = -a / 2 + dx / 2; x <= a / 2; x += dx) {
    c.xc.push_back(x);
    c.yc.push_back(0.0);
  }
  side_by_side(state, w, c, 1.0 * (dx * dy), [&](size_t i, double* column) {
    strip_sir(w.px[i], w.py[i], w.pz[i], a, dx, dy, w.dt, w.nt, w.delay, 1.0, w.cp, 0.0, column, Warn);
  });
}

// The focused rectangle (numbered centres; with a focusing law, one delay
// per element) beside the flat piston's yardstick, which has no delays to
// form: a conservative ratio. The level is "ignore": the focusing delays
// move a few elements out of the window, and their reports would be timed.
void plate_focus_vs_yardstick(benchmark::State& state, const Workload& w, int method) {
  const double side = 10;
  const Centres c = plate_centres(side, w.dx);
  side_by_side(state, w, c, 1.0 * (w.dx * w.dx), [&](size_t i, double* column) {
    plate_focus_sir(w.px[i], w.py[i], w.pz[i], side, side, w.dx, w.dx, w.dt, w.nt, w.delay, 1.0, w.cp, 0.0, method,
                    40.0, column, Ignore);
  });
}

// The focused disc ("xy" at 40 mm: carried centres, a delay per element)
// beside the flat disc's yardstick, which forms no delays.
void disc_focus_vs_yardstick(benchmark::State& state, const Workload& w) {
  const double R = 5.6;
  const Centres c = disc_centres(R, w.dx);
  side_by_side(state, w, c, 1.0 * (w.dx * w.dx), [&](size_t i, double* column) {
    disc_focus_sir(w.px[i], w.py[i], w.pz[i], R, w.dx, w.dx, w.dt, w.nt, w.delay, 1.0, w.cp, 0.0,
                   focus_code(FocusMethod::XY), 40.0, column, Ignore);
  });
}

void BM_YardstickStripGrid(benchmark::State& state) { strip_vs_yardstick(state, grid_workload()); }
void BM_YardstickPlateFocusOffGrid(benchmark::State& state) {
  plate_focus_vs_yardstick(state, grid_workload(), focus_code(FocusMethod::Off));
}
void BM_YardstickPlateFocusXYGrid(benchmark::State& state) {
  plate_focus_vs_yardstick(state, grid_workload(), focus_code(FocusMethod::XY));
}
BENCHMARK(BM_YardstickStripGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickPlateFocusOffGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickPlateFocusXYGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_YardstickDiscFocusXYGrid(benchmark::State& state) { disc_focus_vs_yardstick(state, grid_workload()); }
BENCHMARK(BM_YardstickDiscFocusXYGrid)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_YardstickPlateGrid(benchmark::State& state) { plate_vs_yardstick(state, grid_workload()); }
void BM_YardstickPlateSingle(benchmark::State& state) { plate_vs_yardstick(state, single_workload()); }
void BM_YardstickDiscGrid(benchmark::State& state) { disc_vs_yardstick(state, grid_workload()); }
void BM_YardstickDiscSingle(benchmark::State& state) { disc_vs_yardstick(state, single_workload()); }
BENCHMARK(BM_YardstickPlateGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickPlateSingle)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardstickDiscGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickDiscSingle)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
