// The yardstick of the Python front end's overhead: the README's piston
// example (10 x 10 mm, dx = dy = 0.05 mm, 600 samples) at 400 points,
// called straight through the embedded host from C++.
//   vesk_embedded_call_bench TOOLBOX_EMBEDDED_DIR [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vesk_host.h"

namespace {

std::string toolbox;

std::vector<vesk_host::Value> piston_inputs(size_t n) {
  vesk_host::Value points = vesk_host::matrix(n, 3);
  for (size_t i = 0; i < n; ++i) {
    const double x = -7.5 + 15.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    points.re[i] = x;
    points.re[i + n] = 0.25 * x;
    points.re[i + 2 * n] = 50.0;
  }
  return {points, vesk_host::row({10, 10}), vesk_host::row({0.05, 0.05, 0.025, 600}), vesk_host::scalar(32),
          vesk_host::row({1, 1500, 0})};
}

void embedded_call(benchmark::State& state) {
  std::string error;
  vesk_host::Plugin* plugin = vesk_host::load_plugin(toolbox + "/vesk_plate.so", &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<vesk_host::Value> inputs = piston_inputs(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    vesk_host::CallResult r = vesk_host::call(plugin, 1, inputs);
    benchmark::DoNotOptimize(r.outputs.data());
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(embedded_call)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TOOLBOX_EMBEDDED_DIR [benchmark flags]\n", argv[0]);
    return 2;
  }
  toolbox = argv[1];
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
