// The parallel driver of vesk_plate_mt: 1 to 8 threads on one workload,
// lossless and lossy. Elements per second; the counters give the threads
// used and the cores of the machine.
//   build/bench/vesk_bench --benchmark_filter=Parallel
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "attenuation/lossy_column.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "sir/plate_sir.h"
#include "parallel_iterations.h"

namespace {

// 10 x 10 mm piston at 0.05 mm: 40000 elements per point.
const double side = 10, step = 0.05, dt = 0.01, cp = 1500;
const int nt = 4000;

struct PlateArgs {
  double a, b, dx, dy, dt;
  int nt;
  double v, cp, alpha;
};

int plate_point(const void* g, double x, double y, double z, double delay, double* column, int level) {
  const PlateArgs* p = static_cast<const PlateArgs*>(g);
  return plate_sir(x, y, z, p->a, p->b, p->dx, p->dy, p->dt, p->nt, delay, p->v, p->cp, p->alpha, column, level);
}

// No points along x at z = 30 mm; the argument is the thread count.
void run_parallel(benchmark::State& state, int No, double alpha) {
  std::vector<double> points(3 * static_cast<size_t>(No)), H(static_cast<size_t>(nt) * No);
  for (int i = 0; i < No; ++i) {
    points[static_cast<size_t>(i)] = -8 + 16.0 * i / No;
    points[static_cast<size_t>(i + 2 * No)] = 30;
  }
  const double delay = 18;
  const PlateArgs args{side, side, step, step, dt, nt, 1, cp, alpha};
  const SirJob job{No, points.data(), nt, 0, &delay, H.data(), Warn, plate_point, &args, release_lossy_scratch};
  run_flag.store(1);
  run_parallel_iterations(state, job, H, static_cast<int>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * No * 200 * 200);
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void BM_LosslessPlateParallel(benchmark::State& state) { run_parallel(state, 256, 0.0); }
BENCHMARK(BM_LosslessPlateParallel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LossyPlateParallel(benchmark::State& state) { run_parallel(state, 256, 0.5); }
BENCHMARK(BM_LossyPlateParallel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
