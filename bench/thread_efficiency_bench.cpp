// Parallel efficiency of vesk_plate_mt through the embedded host: the real
// plug-in, loaded once, called with 1200 observation points on 1, 2, 4, 8
// and 15 threads, lossless and lossy. Efficiency at n threads is
// T(1) / (n T(n)) of the wall times spent inside the plug-in, taken in the
// same run (the 1-thread case runs first); call_efficiency takes the whole
// host call instead, whose copies of the inputs and of the 1600 x 1200
// result into the host's own values run on one thread (MATLAB hands its
// arrays over without them). The CPU efficiency CPU(1) / CPU(n) compares
// the process's CPU time instead, which time stolen by other processes does
// not inflate: where it stays near 1 while the wall efficiency drops, the
// loss is the machine's load, not the plug-in's (a sibling hardware thread
// busy with another process still slows the CPU time down, though).
//   build/bench/vesk_bench --benchmark_filter=ThreadEfficiency
// The GNU Octave counterpart is bench/octave/thread_efficiency.m.
#include <benchmark/benchmark.h>

#include <time.h>

#include <map>
#include <string>
#include <vector>

#include "vesk_host.h"

namespace {

double now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// 1200 points on a line across the beam at z = 30 mm, 10 x 10 mm piston.
// Lossless: dx = dy = 0.05 mm (40000 elements a point), nt = 1600.
// Lossy: dx = dy = 0.2 mm (2500 elements a point), alpha 0.5, nt = 1024.
std::vector<vesk_host::Value> inputs(bool lossy, int cpus) {
  const int No = 1200;
  vesk_host::Value points = vesk_host::matrix(No, 3);
  for (int i = 0; i < No; ++i) {
    points.re[static_cast<size_t>(i)] = -12 + 24.0 * i / No;
    points.re[static_cast<size_t>(i + No)] = 1;
    points.re[static_cast<size_t>(i + 2 * No)] = 30;
  }
  const double d = lossy ? 0.2 : 0.05;
  return {points,
          vesk_host::row({10, 10}),
          vesk_host::row({d, d, 0.01, lossy ? 1024.0 : 1600.0}),
          vesk_host::scalar(18),
          vesk_host::row({1, 1500, lossy ? 0.5 : 0.0}),
          vesk_host::scalar(cpus),
          vesk_host::text("warn")};
}

vesk_host::Plugin* plate_mt() {
  static vesk_host::Plugin* p = [] {
    std::string error;
    return vesk_host::load_plugin(std::string(VESK_EMBEDDED_DIR) + "/vesk_plate_mt.so", &error);
  }();
  return p;
}

struct Times {
  double inside;  // inside mexFunction (wall)
  double call;    // the whole host call (wall)
  double cpu;     // the process's CPU time of the call
};

void run(benchmark::State& state, bool lossy) {
  const int cpus = static_cast<int>(state.range(0));
  vesk_host::Plugin* p = plate_mt();
  if (!p) {
    state.SkipWithError("vesk_plate_mt not built");
    return;
  }
  const std::vector<vesk_host::Value> in = inputs(lossy, cpus);
  double wall = 0, inside = 0, cpu = 0;
  for (auto _ : state) {
    const double w0 = now(CLOCK_MONOTONIC), c0 = now(CLOCK_PROCESS_CPUTIME_ID);
    const vesk_host::CallResult r = vesk_host::call(p, 2, in);
    const double w = now(CLOCK_MONOTONIC) - w0;
    cpu += now(CLOCK_PROCESS_CPUTIME_ID) - c0;
    wall += w;
    inside += r.seconds;
    state.SetIterationTime(r.seconds);
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  const double runs = static_cast<double>(state.iterations());
  const Times t{inside / runs, wall / runs, cpu / runs};
  static std::map<bool, Times> single;  // the 1-thread times of this run
  if (cpus == 1) single[lossy] = t;
  state.counters["threads"] = cpus;
  if (single.count(lossy)) {
    const Times& one = single[lossy];
    state.counters["efficiency"] = one.inside / (cpus * t.inside);
    state.counters["call_efficiency"] = one.call / (cpus * t.call);
    state.counters["cpu_efficiency"] = one.cpu / t.cpu;
  }
}

void BM_ThreadEfficiencyLossless(benchmark::State& state) { run(state, false); }
void BM_ThreadEfficiencyLossy(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ThreadEfficiencyLossless)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadEfficiencyLossy)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
