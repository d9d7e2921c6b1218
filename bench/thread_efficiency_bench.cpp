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
// Beside each, the machine's own ceiling measured in the same run: n
// independent one-thread processes, each computing 1/n of the points, are
// started together, and the time of one such process alone is set against
// the slowest of them (ceiling = T_alone / T_slowest; 1 on an idle machine
// with n free cores). vs_ceiling = efficiency / ceiling.
// The GNU Octave counterpart is bench/octave/thread_efficiency.m.
#include <benchmark/benchmark.h>

#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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
// Share k of n takes every n-th point from the k-th (all points cost the
// same lossless: every element of the piston lies in every window).
const int all_points = 1200;
std::vector<vesk_host::Value> inputs(bool lossy, int cpus, int share = 0, int shares = 1) {
  const int No = (all_points - share + shares - 1) / shares;
  vesk_host::Value points = vesk_host::matrix(No, 3);
  for (int i = 0; i < No; ++i) {
    points.re[static_cast<size_t>(i)] = -12 + 24.0 * (share + i * shares) / all_points;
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

// Runs share k of n on one thread in `count` processes started together
// (each its own share: k = 0 .. count-1); returns the slowest one's time
// inside the plug-in, or -1 when a process failed.
double slowest_of_processes(vesk_host::Plugin* p, bool lossy, int n, int count) {
  int go[2], back[2];
  if (pipe(go) != 0 || pipe(back) != 0) return -1;
  std::vector<pid_t> children;
  for (int k = 0; k < count; ++k) {
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      close(go[1]);
      close(back[0]);
      const std::vector<vesk_host::Value> in = inputs(lossy, 1, k, n);
      char c;
      if (read(go[0], &c, 1) < 0) _exit(1);  // the start: the parent closes its end
      const vesk_host::CallResult r = vesk_host::call(p, 2, in);
      const double t = r.ok ? r.seconds : -1.0;
      if (write(back[1], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) _exit(1);
      _exit(0);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(back[1]);
  usleep(200000);  // every child has built its inputs and waits
  close(go[1]);    // all start
  double slowest = children.size() == static_cast<size_t>(count) ? 0.0 : -1.0, t;
  for (size_t k = 0; k < children.size(); ++k) {
    if (read(back[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t) || t < 0) slowest = -1.0;
    if (slowest >= 0) slowest = std::max(slowest, t);
  }
  close(back[0]);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  return slowest;
}

// The machine's ceiling for n threads (see the top of the file): the
// median of three trials, each one alone and then n together.
double machine_ceiling(vesk_host::Plugin* p, bool lossy, int n) {
  if (n == 1) return 1.0;
  std::vector<double> trials;
  for (int trial = 0; trial < 3; ++trial) {
    const double alone = slowest_of_processes(p, lossy, n, 1);
    const double together = slowest_of_processes(p, lossy, n, n);
    if (!(alone > 0 && together > 0)) return 0.0;
    trials.push_back(alone / together);
  }
  std::sort(trials.begin(), trials.end());
  return trials[1];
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
    const double ceiling = machine_ceiling(p, lossy, cpus);
    state.counters["ceiling"] = ceiling;
    if (ceiling > 0) state.counters["vs_ceiling"] = one.inside / (cpus * t.inside) / ceiling;
  }
}

void BM_ThreadEfficiencyLossless(benchmark::State& state) { run(state, false); }
void BM_ThreadEfficiencyLossy(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ThreadEfficiencyLossless)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadEfficiencyLossy)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
