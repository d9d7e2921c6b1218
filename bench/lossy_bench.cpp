// The lossy rectangular piston, one observation point per iteration: the
// column-wise spectrum (plate_sir), against one inverse FFT per surface
// element done well (plan made once per column, spectrum per element), and
// against the literal filter per element.
//
// 10 x 10 mm piston, dx = dy = 0.1 mm (10 000 elements), nt = 1024,
// dt = 0.02 us, cp = 1500 m/s, alpha = 0.5 dB/(cm MHz); a point on the axis
// at z = 50 mm and one off it at (8, 3, 40) mm, the window opening 2 us
// before the nearest element's arrival. Single thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/fftw_gate.h"
#include "attenuation/lossy_impulse.h"
#include "runtime/out_of_bounds.h"
#include "sir/plate_sir.h"

namespace {

const double side = 10.0, step = 0.1, dt = 0.02, v = 1.0, cp = 1500.0, alpha = 0.5;
const int nt = 1024;
const double two_pi = 6.283185307179586;

struct Point {
  double x, y, z, delay;
};

Point make_point(double x, double y, double z) {
  // Nearest point of the piston, 2 us before its arrival.
  const double nx = std::min(std::max(x, -side / 2), side / 2), ny = std::min(std::max(y, -side / 2), side / 2);
  const double nearest = std::sqrt((x - nx) * (x - nx) + (y - ny) * (y - ny) + z * z);
  return {x, y, z, nearest * 1000.0 / cp - 2.0};
}

const Point on_axis = make_point(0.0, 0.0, 50.0);
const Point off_axis = make_point(8.0, 3.0, 40.0);

// Visits the piston's elements as plate_sir does (carried sums), giving r,
// the sample index and the weight of each element inside the window.
template <typename Visit>
void for_each_element(const Point& p, Visit visit) {
  const double v_dA = v * (step * step);
  for (double yc = -side / 2 + step / 2; yc <= side / 2; yc += step) {
    const double ry = p.y - yc;
    for (double xc = -side / 2 + step / 2; xc <= side / 2; xc += step) {
      const double r = std::sqrt(((p.x - xc) * (p.x - xc) + ry * ry) + p.z * p.z);
      const double w = v_dA / (two_pi * r) / dt * 1000.0;
      const double n = round_half_even((r * 1000.0 / cp - p.delay) / dt);
      if (n >= 0 && n < nt) visit(r, static_cast<int>(n), w);
    }
  }
}

// One FFTW inverse real transform per element: the spectrum of the filter
// built per element into the transform's own input, the plan made once.
void per_element_fft_column(const Point& p, double* column) {
  std::fill(column, column + nt, 0.0);
  const int half = nt / 2;
  fftw_complex* bins = fftw_alloc_complex(half + 1);
  double* out = fftw_alloc_real(nt);
  fftw_plan plan = plan_inverse_real(nt, bins, out);
  const double dt_s = dt / 1e6, a = alpha / 86860.0;
  std::vector<double> loss(half + 1), dispersion(half + 1);
  for (int i = 1; i <= half; ++i) {  // what does not depend on the element
    const double omega = (two_pi / nt) * i / dt_s;
    loss[i] = a * (omega / two_pi) / 1e3;
    dispersion[i] = (a * omega / 9.869604401089358) * std::log(1.0 / (0.95 * dt_s * omega / 3.141592653589793)) / 1e3;
  }
  for_each_element(p, [&](double r, int k, double w) {
    bins[0][0] = 1.0;
    bins[0][1] = 0.0;
    for (int i = 1; i <= half; ++i) {
      const double magnitude = std::exp(-r * loss[i]);
      const double phase = -r * dispersion[i] - two_pi * static_cast<double>((i * k) % nt) / nt;
      bins[i][0] = magnitude * std::cos(phase);
      bins[i][1] = magnitude * std::sin(phase);
    }
    bins[half][1] = 0.0;
    fftw_execute_dft_c2r(plan, bins, out);
    const double scale = w / nt;
    for (int m = 0; m < nt; ++m) column[m] += scale * out[m];
  });
  destroy_plan(plan);
  fftw_free(out);
  fftw_free(bins);
}

void literal_filter_column(const Point& p, double* column) {
  std::fill(column, column + nt, 0.0);
  for_each_element(p, [&](double r, int k, double w) { add_lossy_impulse(alpha, r, k, dt, cp, column, nt, w); });
}

// Largest difference from the column-wise spectrum, relative to its largest
// sample: shown beside the timings so that a fast wrong answer shows.
double relative_difference(const Point& p, const std::vector<double>& column) {
  std::vector<double> fast(nt);
  plate_sir(p.x, p.y, p.z, side, side, step, step, dt, nt, p.delay, v, cp, alpha, fast.data(), -1);
  double difference = 0.0, scale = 0.0;
  for (int m = 0; m < nt; ++m) {
    difference = std::max(difference, std::fabs(column[m] - fast[m]));
    scale = std::max(scale, std::fabs(fast[m]));
  }
  return difference / scale;
}

void BM_ColumnSpectrum(benchmark::State& state, Point p) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    plate_sir(p.x, p.y, p.z, side, side, step, step, dt, nt, p.delay, v, cp, alpha, column.data(), -1);
    benchmark::DoNotOptimize(column.data());
  }
}

void BM_FftPerElement(benchmark::State& state, Point p) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    per_element_fft_column(p, column.data());
    benchmark::DoNotOptimize(column.data());
  }
  state.counters["rel_diff"] = relative_difference(p, column);
}

void BM_LiteralFilter(benchmark::State& state, Point p) {
  std::vector<double> column(nt);
  for (auto _ : state) {
    literal_filter_column(p, column.data());
    benchmark::DoNotOptimize(column.data());
  }
  state.counters["rel_diff"] = relative_difference(p, column);
}

BENCHMARK_CAPTURE(BM_ColumnSpectrum, on_axis, on_axis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnSpectrum, off_axis, off_axis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FftPerElement, on_axis, on_axis)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FftPerElement, off_axis, off_axis)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LiteralFilter, on_axis, on_axis)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_LiteralFilter, off_axis, off_axis)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
