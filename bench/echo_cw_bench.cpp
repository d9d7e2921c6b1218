// The field plug-ins through the embedded host:
// * vesk_echo of 10^4 point scatterers (a cyst-phantom-like region, x from
//   -10 to 10 mm, z from 20 to 40 mm) for a 64-element linear array (pitch
//   0.3 mm, elements 0.25 x 5 mm, dx = dy = 0.05 mm), transmit focused at
//   30 mm, receive rx.each (64 columns), 2-cycle 5 MHz pulse, dt 0.01 us,
//   on 1 thread and on 15: the time inside the plug-in and the scatterers
//   per second. The Octave counterpart (the same result from the SIR
//   plug-ins and conv, as a user writes it) is bench/octave/echo_bench.m.
// * vesk_cw against the lossless SIR pass of the same surface: a disc of
//   radius 5 mm at dx = dy = 0.01 mm (785000 surface elements), 64 points
//   across the beam at z = 30 mm, one thread each: surface elements per
//   second (elements x points / time).
//   build/bench/vesk_bench --benchmark_filter="Echo|Cw"
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "vesk_host.h"

namespace {

using vesk_host::Value;

vesk_host::Plugin* load(const std::string& name) {
  std::string error;
  return vesk_host::load_plugin(std::string(VESK_EMBEDDED_DIR) + "/" + name + ".so", &error);
}

Value array_aperture(double step, bool each) {
  Value E = vesk_host::matrix(64, 3);
  for (int i = 0; i < 64; ++i) E.re[static_cast<size_t>(i)] = (i - 31.5) * 0.3;
  Value ap = vesk_host::structure(
      {{"kind", vesk_host::text("set_plate")},
       {"args", vesk_host::cell({vesk_host::row({0.25, 5}), E, vesk_host::text("x"), vesk_host::scalar(30),
                                 vesk_host::text("off"), vesk_host::row({0, 0}), vesk_host::text("off"),
                                 vesk_host::matrix(0, 0), vesk_host::scalar(0)})},
       {"step", vesk_host::row({step, step})}});
  if (each) {
    ap.field_names.push_back("each");
    ap.elements.push_back(vesk_host::scalar(1));
  }
  return ap;
}

void BM_EchoArray64(benchmark::State& state) {
  const int cpus = static_cast<int>(state.range(0));
  const int Ns = 10000;
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> ux(-10, 10), uz(20, 40), ua(-1, 1);
  Value Rs = vesk_host::matrix(Ns, 3), amp = vesk_host::matrix(Ns, 1);
  for (int i = 0; i < Ns; ++i) {
    Rs.re[static_cast<size_t>(i)] = ux(rng);
    Rs.re[static_cast<size_t>(i + 2 * Ns)] = uz(rng);
    amp.re[static_cast<size_t>(i)] = ua(rng);
  }
  std::vector<double> v(40);
  for (int k = 0; k < 40; ++k) v[static_cast<size_t>(k)] = std::sin(2 * M_PI * 5 * k * 0.01);
  const std::vector<Value> in = {Rs, amp, array_aperture(0.05, false), array_aperture(0.05, true),
                                 vesk_host::row(v), vesk_host::scalar(0.01), vesk_host::row({1000, 1540, 0}),
                                 vesk_host::scalar(cpus)};
  vesk_host::Plugin* p = load("vesk_echo");
  for (auto _ : state) {
    const vesk_host::CallResult r = vesk_host::call(p, 2, in);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["rows"] = static_cast<double>(r.outputs[0].rows);
  }
  state.counters["scatterers_per_s"] = benchmark::Counter(Ns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EchoArray64)->Arg(1)->Arg(15)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

// vesk_cw (state.range(0) = 1) or vesk_disc, lossless (0): the same disc,
// the same points.
void BM_CwBesideSir(benchmark::State& state) {
  const bool cw = state.range(0) == 1;
  const int No = 64;
  const double R = 5, d = 0.01;
  Value points = vesk_host::matrix(No, 3);
  for (int i = 0; i < No; ++i) {
    points.re[static_cast<size_t>(i)] = -8 + 16.0 * i / No;
    points.re[static_cast<size_t>(i + 2 * No)] = 30;
  }
  std::vector<Value> in;
  vesk_host::Plugin* p = nullptr;
  if (cw) {
    p = load("vesk_cw");
    in = {points, vesk_host::structure({{"kind", vesk_host::text("disc")},
                                        {"args", vesk_host::cell({vesk_host::scalar(R)})},
                                        {"step", vesk_host::row({d, d})}}),
          vesk_host::scalar(5), vesk_host::row({1000, 1500, 0})};
  } else {
    p = load("vesk_disc");
    // The window from 19.9 us holds every arrival (20 to 22.3 us).
    in = {points, vesk_host::scalar(R), vesk_host::row({d, d, 0.01, 300}), vesk_host::scalar(19.9),
          vesk_host::row({1, 1500, 0})};
  }
  double elements = 0;
  for (double yc = -R + d / 2; yc <= R; yc += d) elements += std::floor(2 * std::sqrt(R * R - yc * yc) / d);
  for (auto _ : state) {
    const vesk_host::CallResult r = vesk_host::call(p, 1, in);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["elements_per_s"] =
      benchmark::Counter(elements * No, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(cw ? "vesk_cw" : "vesk_disc lossless");
}
BENCHMARK(BM_CwBesideSir)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
