// vesk_pressure beside the SIR call of the same points, in one run, through
// the embedded host: a 64-element linear array (0.25 x 5 mm elements at a
// 0.3 mm pitch, surface steps 0.05 mm: 5 x 100 surface elements each,
// 32 000 per point) focused "x" at 30 mm, 300 points of the x-z plane
// (x -10 .. 10 mm, z 10 .. 50 mm), a 2-cycle 5 MHz pulse at dt = 0.01 us.
// The SIR call is vesk_set_plate on the windows vesk_pressure chose (its
// start times, nt the longest response), so both form the same h; the
// difference is the pressure's window search and its convolution with D v.
// Each iteration times both calls (the time inside mexFunction) and the
// counters give the two times and their ratio (pressure / SIR).
//   build/bench/vesk_bench --benchmark_filter=Fields
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "vesk_host.h"

namespace {

using vesk_host::Value;

const int Ne = 64, No = 300, L = 40;
const double pitch = 0.3, a = 0.25, b = 5, step = 0.05, dt = 0.01, cp = 1500, rho0 = 1000, F = 30;

vesk_host::Plugin* load(const char* name) {
  std::string error;
  return vesk_host::load_plugin(std::string(VESK_EMBEDDED_DIR) + "/" + name + ".so", &error);
}

Value centres() {
  Value e = vesk_host::matrix(Ne, 3);
  for (int i = 0; i < Ne; ++i) e.re[static_cast<size_t>(i)] = (i - (Ne - 1) / 2.0) * pitch;
  return e;
}

Value field_points() {
  Value p = vesk_host::matrix(No, 3);
  for (int i = 0; i < No; ++i) {
    p.re[static_cast<size_t>(i)] = -10 + 20.0 * (i % 20) / 19;
    p.re[static_cast<size_t>(i + 2 * No)] = 10 + 40.0 * (i / 20) / 14;
  }
  return p;
}

// The array's arguments after the material, in vesk_set_plate's order.
std::vector<Value> drive() {
  return {vesk_host::text("x"),   vesk_host::scalar(F),
          vesk_host::text("off"), vesk_host::row({0, 0}),
          vesk_host::text("off"), vesk_host::matrix(Ne, 1, std::vector<double>(Ne, 1.0)),
          vesk_host::scalar(0)};
}

void BM_FieldsPressureBesideSir(benchmark::State& state) {
  const int cpus = static_cast<int>(state.range(0));
  vesk_host::Plugin* pressure = load("vesk_pressure");
  vesk_host::Plugin* sir = load(cpus == 1 ? "vesk_set_plate" : "vesk_set_plate_mt");
  if (!pressure || !sir) {
    state.SkipWithError("cannot load the plug-ins");
    return;
  }
  const Value Ro = field_points(), E = centres();
  std::vector<Value> args = {vesk_host::row({a, b}), E};
  for (Value& v : drive()) args.push_back(v);
  const Value ap = vesk_host::structure(
      {{"kind", vesk_host::text("set_plate")}, {"args", vesk_host::cell(args)}, {"step", vesk_host::row({step, step})}});
  std::vector<double> pulse(L);
  for (int k = 0; k < L; ++k) pulse[static_cast<size_t>(k)] = std::sin(2 * M_PI * 5 * k * dt);
  const std::vector<Value> pressure_inputs = {Ro, ap, vesk_host::row(pulse), vesk_host::scalar(dt),
                                              vesk_host::row({rho0, cp, 0}), vesk_host::scalar(cpus)};

  // The windows the pressure chose, for the SIR call.
  const vesk_host::CallResult first = vesk_host::call(pressure, 2, pressure_inputs);
  if (!first.ok) {
    state.SkipWithError(first.error.c_str());
    return;
  }
  const double nh = static_cast<double>(first.outputs[0].rows) - (L - 1);
  Value t0 = first.outputs[1];
  std::vector<Value> sir_inputs = {Ro, vesk_host::row({a, b}), E, vesk_host::row({step, step, dt, nh}), t0,
                                   vesk_host::row({1, cp, 0})};
  for (Value& v : drive()) sir_inputs.push_back(v);
  if (cpus > 1) sir_inputs.push_back(vesk_host::scalar(cpus));
  sir_inputs.push_back(vesk_host::text("ignore"));

  double pressure_seconds = 0, sir_seconds = 0;
  for (auto _ : state) {
    const vesk_host::CallResult p = vesk_host::call(pressure, 2, pressure_inputs);
    const vesk_host::CallResult h = vesk_host::call(sir, 1, sir_inputs);
    if (!p.ok || !h.ok) {
      state.SkipWithError((p.error + h.error).c_str());
      return;
    }
    pressure_seconds += p.seconds;
    sir_seconds += h.seconds;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pressure_ms"] = 1e3 * pressure_seconds / n;
  state.counters["sir_ms"] = 1e3 * sir_seconds / n;
  state.counters["ratio"] = pressure_seconds / sir_seconds;
  state.counters["nt_sir"] = nh;
  state.counters["threads"] = cpus;
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_FieldsPressureBesideSir)->Arg(1)->Arg(4)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
