// Parallel efficiency of vesk_plate_mt through the embedded host: the real
// plug-in, loaded once, called with 1200 observation points on 1, 2, 4, 8
// and 15 threads, lossless and lossy, on two workloads:
//   Equal:  points of equal cost, on a circle of radius 4 mm about the
//           piston's axis at z = 30 mm (each sees the square piston alike,
//           up to its symmetry; lossless every element lies in every window);
//   Map:    a field map, 40 x 30 points over x -12 .. 12 mm, z 22 .. 38 mm
//           (x fastest), whose points cost unequally: lossy, a point far off
//           the axis gathers its pulses over many more samples.
// The Time column is the call on n threads. Efficiency at n threads is
// T(1) / (n T(n)) of the wall times spent inside the plug-in, T(1) and
// T(n) taken back to back (the median of 5 such rounds, as every ratio
// here); call_efficiency takes the whole host call instead, whose copies of the
// inputs and of the result into the host's own values run on one thread
// (MATLAB hands its arrays over without them). The CPU efficiency
// CPU(1) / CPU(n) compares the process's CPU time instead, which time
// stolen by other processes does not inflate.
//   build/bench/vesk_bench --benchmark_filter=ThreadEfficiency
// (VESK_PLUGIN_DIR=dir takes the plug-in from another build, to set two
// builds side by side.)
// Beside each, the machine's ceiling measured in the same rounds: n
// independent one-thread processes, process k computing the points of the
// plug-in's own share k (point_range, the fixed split the threads use),
// started together; ceiling = T(1) / (n T_slowest), the efficiency that
// the machine and the fixed shares allow (1 on an idle machine with n free
// cores and shares of equal cost), and vs_ceiling = efficiency / ceiling =
// T_slowest / T(n). The processes take the threads' own shares so that
// both sides do the same work: with every n-th point instead (balanced
// shares), the ceiling of a field map would credit the processes with a
// balance that the fixed split of the threads cannot have. share_balance
// is that split's own limit: the mean time of the n shares, each run alone
// on one thread, over the longest. load1 is the one-minute load average
// when the case ended (other work on the machine lowers the ceiling).
// The GNU Octave counterpart is bench/octave/thread_efficiency.m.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/share_runner.h"
#include "vesk_host.h"

namespace {

double now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const int all_points = 1200;
const int map_columns = 40;  // x values of the field map; 30 rows of z

struct Workload {
  bool lossy;
  bool map;  // the field map, else the points of equal cost
};

// Point i of the workload (mm).
void workload_point(const Workload& w, int i, double* x, double* y, double* z) {
  if (w.map) {
    const int ix = i % map_columns, iz = i / map_columns;
    *x = -12 + 24.0 * ix / (map_columns - 1);
    *y = 0;
    *z = 22 + 16.0 * iz / (all_points / map_columns - 1);
  } else {
    const double angle = 2 * M_PI * (i + 0.5) / all_points;
    *x = 4 * std::cos(angle);
    *y = 4 * std::sin(angle);
    *z = 30;
  }
}

// Points [first, end) of the workload on a 10 x 10 mm piston.
// Lossless: dx = dy = 0.05 mm (40000 elements a point); lossy: dx = dy =
// 0.2 mm (2500 elements a point), alpha 0.5. Equal: window from 18 us,
// nt 1600 lossless, 1024 lossy; Map: from 14 us, nt 1600 (every point's
// pulses start inside the window).
std::vector<vesk_host::Value> inputs(const Workload& w, int cpus, int first = 0, int end = all_points) {
  const int No = end - first;
  vesk_host::Value points = vesk_host::matrix(static_cast<size_t>(No), 3);
  for (int i = 0; i < No; ++i)
    workload_point(w, first + i, &points.re[static_cast<size_t>(i)], &points.re[static_cast<size_t>(i + No)],
                   &points.re[static_cast<size_t>(i + 2 * No)]);
  const double d = w.lossy ? 0.2 : 0.05;
  const double nt = w.lossy && !w.map ? 1024.0 : 1600.0;
  return {points,
          vesk_host::row({10, 10}),
          vesk_host::row({d, d, 0.01, nt}),
          vesk_host::scalar(w.map ? 14 : 18),
          vesk_host::row({1, 1500, w.lossy ? 0.5 : 0.0}),
          vesk_host::scalar(cpus),
          vesk_host::text("warn")};
}

vesk_host::Plugin* plate_mt() {
  static vesk_host::Plugin* p = [] {
    std::string error;
    const char* dir = getenv("VESK_PLUGIN_DIR");
    return vesk_host::load_plugin(std::string(dir ? dir : VESK_EMBEDDED_DIR) + "/vesk_plate_mt.so", &error);
  }();
  return p;
}

// Share k of n as the plug-in splits the points.
std::vector<vesk_host::Value> share_inputs(const Workload& w, int k, int n) {
  int first = 0, end = 0;
  point_range(k, n, all_points, &first, &end);
  return inputs(w, 1, first, end);
}

// Runs shares 0 .. n-1 of n, each on one thread in its own process, all
// started together; returns the slowest one's time inside the plug-in, or
// -1 when a process failed.
double slowest_of_processes(vesk_host::Plugin* p, const Workload& w, int n) {
  int go[2], back[2];
  if (pipe(go) != 0 || pipe(back) != 0) return -1;
  std::vector<pid_t> children;
  for (int k = 0; k < n; ++k) {
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      close(go[1]);
      close(back[0]);
      const std::vector<vesk_host::Value> in = share_inputs(w, k, n);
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
  double slowest = children.size() == static_cast<size_t>(n) ? 0.0 : -1.0, t;
  for (size_t k = 0; k < children.size(); ++k) {
    if (read(back[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t) || t < 0) slowest = -1.0;
    if (slowest >= 0) slowest = std::max(slowest, t);
  }
  close(back[0]);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  return slowest;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The mean time of the n shares, each alone on one thread, over the longest.
double share_balance(vesk_host::Plugin* p, const Workload& w, int n) {
  double sum = 0, longest = 0;
  for (int k = 0; k < n; ++k) {
    const vesk_host::CallResult r = vesk_host::call(p, 2, share_inputs(w, k, n));
    if (!r.ok) return 0.0;
    sum += r.seconds;
    longest = std::max(longest, r.seconds);
  }
  return longest > 0 ? sum / n / longest : 0.0;
}

struct Times {
  double inside = 0;  // inside mexFunction (wall)
  double call = 0;    // the whole host call (wall)
  double cpu = 0;     // the process's CPU time of the call
};

Times timed_call(vesk_host::Plugin* p, const std::vector<vesk_host::Value>& in, std::string* error) {
  const double w0 = now(CLOCK_MONOTONIC), c0 = now(CLOCK_PROCESS_CPUTIME_ID);
  const vesk_host::CallResult r = vesk_host::call(p, 2, in);
  Times t;
  t.call = now(CLOCK_MONOTONIC) - w0;
  t.cpu = now(CLOCK_PROCESS_CPUTIME_ID) - c0;
  t.inside = r.seconds;
  if (!r.ok) *error = r.error;
  return t;
}

// Rounds of the ratios below; each round times, back to back, the call on
// one thread, the call on n threads and the n processes, so that the load
// of the moment weighs on all three alike (on a shared machine it changes
// from one second to the next, and T(1) of another moment would move every
// ratio of the case); the counters are the medians of the rounds.
const int rounds = 5;

void run(benchmark::State& state, Workload w) {
  const int cpus = static_cast<int>(state.range(0));
  vesk_host::Plugin* p = plate_mt();
  if (!p) {
    state.SkipWithError("vesk_plate_mt not built");
    return;
  }
  const std::vector<vesk_host::Value> one_thread = inputs(w, 1), in = inputs(w, cpus);
  std::string error;
  for (auto _ : state) state.SetIterationTime(timed_call(p, in, &error).inside);
  std::vector<double> efficiency, call_efficiency, cpu_efficiency, ceiling, vs_ceiling;
  for (int round = 0; round < rounds && error.empty(); ++round) {
    const Times one = timed_call(p, one_thread, &error), t = timed_call(p, in, &error);
    const double slowest = cpus == 1 ? one.inside : slowest_of_processes(p, w, cpus);
    if (!(slowest > 0)) error = "a process of the ceiling failed";
    efficiency.push_back(one.inside / (cpus * t.inside));
    call_efficiency.push_back(one.call / (cpus * t.call));
    cpu_efficiency.push_back(one.cpu / t.cpu);
    ceiling.push_back(one.inside / (cpus * slowest));
    vs_ceiling.push_back(slowest / t.inside);
  }
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["threads"] = cpus;
  state.counters["efficiency"] = median(efficiency);
  state.counters["call_efficiency"] = median(call_efficiency);
  state.counters["cpu_efficiency"] = median(cpu_efficiency);
  state.counters["ceiling"] = median(ceiling);
  state.counters["vs_ceiling"] = median(vs_ceiling);
  state.counters["share_balance"] = cpus == 1 ? 1.0 : share_balance(p, w, cpus);
  double load[1];
  if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

void BM_ThreadEfficiencyLossless(benchmark::State& state) { run(state, {false, false}); }
void BM_ThreadEfficiencyLossy(benchmark::State& state) { run(state, {true, false}); }
void BM_ThreadEfficiencyMapLossless(benchmark::State& state) { run(state, {false, true}); }
void BM_ThreadEfficiencyMapLossy(benchmark::State& state) { run(state, {true, true}); }
void thread_counts(benchmark::internal::Benchmark* b) {
  for (int n : {1, 2, 4, 8, 15}) b->Arg(n);
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ThreadEfficiencyLossless)->Apply(thread_counts);
BENCHMARK(BM_ThreadEfficiencyLossy)->Apply(thread_counts);
BENCHMARK(BM_ThreadEfficiencyMapLossless)->Apply(thread_counts);
BENCHMARK(BM_ThreadEfficiencyMapLossy)->Apply(thread_counts);

}  // namespace
