// What every plug-in does with inputs that a new user may well hand it:
// values of another class, a material or sampling that has no finite
// answer, sizes that overflow, counts that set a great deal of work, and
// scratch that cannot be had. Each ends with a clear message, or, for long
// but valid calls, with the interrupt message soon after Ctrl-C.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "memory_cut.h"
#include "plugin_fixture.h"
#include "gateway/args.h"

using namespace vesk_host;

namespace {

const double nan_value = std::nan("");
const double inf = INFINITY;

struct GoodCall {
  std::string name;
  std::vector<Value> inputs;
  std::vector<size_t> numeric;  // 0-based positions that are read as numbers
};

std::vector<GoodCall> good_calls() {
  const Value P = points({{0, 0, 20}, {2, 1, 30}});
  const Value S = row({0.5, 0.5, 0.05, 200}), M = row({1, 1500, 0});
  const Value T = row({0.05, 300}), V = row({1, 1500});
  return {
      {"vesk_plate", {P, row({4, 4}), S, scalar(10), M, text("ignore")}, {0, 1, 2, 3, 4}},
      {"vesk_plate_mt", {P, row({4, 4}), S, scalar(10), M, scalar(2), text("ignore")}, {0, 1, 2, 3, 4, 5}},
      {"vesk_disc", {P, scalar(2), S, scalar(10), M, text("ignore")}, {0, 1, 2, 3, 4}},
      {"vesk_disc_mt", {P, scalar(2), S, scalar(10), M, scalar(2), text("ignore")}, {0, 1, 2, 3, 4, 5}},
      {"plate_exact", {P, row({10, 6}), T, scalar(10), V}, {0, 1, 2, 3, 4}},
      {"disc_exact", {P, scalar(5), T, scalar(10), V}, {0, 1, 2, 3, 4}},
      {"disc_exact_avg", {P, scalar(5), T, scalar(10), V, scalar(10)}, {0, 1, 2, 3, 4, 5}},
  };
}

std::vector<Value> with(std::vector<Value> inputs, size_t at, Value v) {
  inputs[at] = std::move(v);
  return inputs;
}

// The value with its shape and numbers, in another class.
std::vector<Value> other_classes(const Value& v) {
  std::vector<Value> out;
  for (Kind k : {Kind::Sparse, Kind::Single, Kind::Int32, Kind::Logical, Kind::Cell, Kind::Struct,
                 Kind::FunctionHandle})
    out.push_back(of_kind(k, v.rows, v.cols, v.re));
  Value complex = v;
  complex.im.assign(v.re.size(), 0.5);
  out.push_back(complex);
  if (v.rows == 1) out.push_back(text(std::string(v.cols, '1')));
  return out;
}

TEST(BadInputs, EveryPluginGoodCallsSucceed) {
  for (const GoodCall& g : good_calls()) {
    const CallResult r = call(plugin(g.name), 1, g.inputs);
    EXPECT_TRUE(r.ok) << g.name << ": " << r.error;
  }
}

// Sparse, complex, integer, logical, single, text, cell, struct and
// function handles, at every position that is read as numbers, in the
// shape that the position takes: refused before anything reads the data.
TEST(BadInputs, OnlyFullRealDoublesAreReadAsNumbers) {
  for (const GoodCall& g : good_calls())
    for (size_t at : g.numeric)
      for (const Value& v : other_classes(g.inputs[at]))
        expect_error(g.name, 1, with(g.inputs, at, v), "Argument " + std::to_string(at + 1) + " must be a double matrix!");
}

// A million points stored as one sparse value: once read as a dense
// matrix, far past its storage.
TEST(BadInputs, HugeSparsePointsAreRefused) {
  for (const GoodCall& g : good_calls())
    expect_error(g.name, 1, with(g.inputs, 0, of_kind(Kind::Sparse, 1000000, 3)), "Argument 1 must be a double matrix!");
}

struct Defect {
  size_t at;
  Value value;
  std::string message;
};

// Materials and sizes without a finite answer, in the discrete plug-ins.
TEST(BadInputs, DiscreteMaterialsStepsAndSizesWithoutAFiniteAnswer) {
  const std::vector<Defect> defects = {
      {4, row({1, 1500, nan_value}), "Argument 5: alpha must be non-negative and finite!"},
      {4, row({1, 1500, inf}), "Argument 5: alpha must be non-negative and finite!"},
      {4, row({1, 1500, -inf}), "Argument 5: alpha must be non-negative and finite!"},
      {4, row({1, 1500, -0.5}), "Argument 5: alpha must be non-negative and finite!"},
      {4, row({1, 1500, 1e308}), "Argument 5: alpha is too large!"},
      {4, row({nan_value, 1500, 0}), "Argument 5: v must be finite!"},
      {4, row({-inf, 1500, 0}), "Argument 5: v must be finite!"},
      {4, row({1, 0, 0}), "Argument 5: cp must be positive and finite!"},
      {4, row({1, -1500, 0}), "Argument 5: cp must be positive and finite!"},
      {4, row({1, nan_value, 0}), "Argument 5: cp must be positive and finite!"},
      {4, row({1, inf, 0}), "Argument 5: cp must be positive and finite!"},
      {4, row({1e308, 1500, 0}), "Argument 5: v*dx*dy/dt is too large!"},
      {2, row({1e300, 1e300, 0.05, 200}), "Argument 3: dx*dy is too large!"},
  };
  for (const GoodCall& g : good_calls()) {
    if (g.name.rfind("vesk_", 0) != 0) continue;
    for (const Defect& d : defects) expect_error(g.name, 1, with(g.inputs, d.at, d.value), d.message);
    const bool plate = g.name.rfind("vesk_plate", 0) == 0;
    expect_error(g.name, 1, with(g.inputs, 1, plate ? row({-4, 4}) : scalar(-2)),
                 plate ? "Argument 2: a must be non-negative and finite!" : "Argument 2: R must be non-negative and finite!");
    // An element weight that overflows only through v.
    expect_error(g.name, 1, with(with(g.inputs, 2, row({1e154, 1e154, 1, 1})), 4, row({1e10, 1500, 0})),
                 "Argument 5: v*dx*dy is too large!");
  }
  // As a user met it: a side and steps of 1e308 gave an all-Inf response.
  expect_error("vesk_plate", 1, {points({{-10, 1, 30}}), row({10, 1e308}), row({2, 1e308, 1e308, 1}), scalar(32),
                                 row({0.5, 343, 0})},
               "Argument 3: dx*dy is too large!");
}

TEST(BadInputs, ClosedFormMaterialsAndSteps) {
  for (const GoodCall& g : good_calls()) {
    if (g.name.rfind("vesk_", 0) == 0) continue;
    expect_error(g.name, 1, with(g.inputs, 4, row({nan_value, 1500})), "Argument 5: v must be finite!");
    expect_error(g.name, 1, with(g.inputs, 4, row({inf, 1500})), "Argument 5: v must be finite!");
    // A step lost when taken to seconds: the mean divided by it was NaN.
    expect_error(g.name, 1, with(g.inputs, 2, row({1e-320, 4})), "Argument 3: dt is too small!");
    if (g.name != "plate_exact")  // the disc responses are v cp at most
      expect_error(g.name, 1, with(g.inputs, 4, row({1e300, 1e10})), "Argument 5: v*cp is too large!");
  }
  // The mean over a sample is formed as an integral over it first: with a
  // huge piston, dt and cp it overflowed to Inf.
  expect_error("disc_exact_avg", 1,
               {points({{0, 0, 4294967296}}), scalar(1e308), row({2147483648, 600}), scalar(5e-324),
                row({1, 1.7976931348623157e308}), scalar(33.4)},
               "Argument 5: v*cp*dt is too large!");
}

// A CPU count that is no number gave the host's own message, without the
// plug-in's name; an Inf one started a thread per point.
TEST(BadInputs, CpuCounts) {
  for (const GoodCall& g : good_calls()) {
    if (g.name.find("_mt") == std::string::npos) continue;
    for (Kind k : {Kind::Cell, Kind::Struct, Kind::FunctionHandle})
      expect_error(g.name, 1, with(g.inputs, 5, of_kind(k, 1, 1)), "Argument 6 must be a double matrix!");
    expect_error(g.name, 1, with(g.inputs, 5, text("4")), "Argument 6 must be a double matrix!");
  }
}

int threads_now() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key)
    if (key == "Threads:") {
      int n = 0;
      status >> n;
      return n;
    }
  return -1;
}

TEST(BadInputs, AnInfiniteCpuCountStartsABoundedNumberOfThreads) {
  const int before = threads_now();
  ASSERT_GT(before, 0);
  const size_t No = 5000;
  Value P = matrix(No, 3);
  for (size_t i = 0; i < No; ++i) P.re[i + 2 * No] = 20 + 1e-3 * static_cast<double>(i);
  for (const char* name : {"vesk_plate_mt", "vesk_disc_mt"}) {
    std::atomic<bool> done{false};
    std::atomic<int> most{0};
    std::thread counter([&] {
      while (!done.load()) {
        most.store(std::max(most.load(), threads_now()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const Value geometry = std::string(name) == "vesk_plate_mt" ? row({4, 4}) : scalar(2);
    const CallResult r = call(plugin(name), 1, {P, geometry, row({0.05, 0.05, 0.05, 200}), scalar(10),
                                                row({1, 1500, 0}), scalar(inf), text("ignore")});
    done.store(true);
    counter.join();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].cols, No);
    EXPECT_LE(most.load(), before + 1 + max_cpu_count) << name;
  }
}

// Sends SIGINT while the plug-in's handler is in place (again now and
// then, should one land before the run flag is set) and gives the time
// from the first signal to the end of the call.
struct Interrupted {
  CallResult result;
  double seconds_after_signal = -1;
};

extern "C" void test_sigint(int) {}

Interrupted interrupt_call(const std::string& name, const std::vector<Value>& inputs) {
  using Clock = std::chrono::steady_clock;
  void (*previous)(int) = signal(SIGINT, test_sigint);
  std::atomic<bool> done{false};
  std::atomic<bool> sent{false};
  Clock::time_point first;
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (!done.load()) {
      struct sigaction now;
      sigaction(SIGINT, nullptr, &now);
      if (now.sa_handler != test_sigint) {
        if (!sent.load()) first = Clock::now();
        sent.store(true);
        kill(getpid(), SIGINT);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  Interrupted out;
  capture_console();
  out.result = call(plugin(name), 1, inputs);
  const Clock::time_point end = Clock::now();
  captured_console();
  done.store(true);
  sender.join();
  signal(SIGINT, previous);
  if (sent.load()) out.seconds_after_signal = std::chrono::duration<double>(end - first).count();
  return out;
}

// Long but valid calls of the closed forms: minutes of work, or of one
// sample, end within a fifth of a second of Ctrl-C. The sanitizers slow
// the loops several times over and take their time to release a large
// output (the thread sanitizer also hands a signal on only when the thread
// next enters a function that it intercepts).
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
const double signal_to_end_bound = 2.0;
#else
const double signal_to_end_bound = 0.2;
#endif

TEST(BadInputs, LongClosedFormCallsEndSoonAfterCtrlC) {
  // Points near the rim of a large piston: every sample lies in the edge
  // part of the response, seconds of work in all.
  const size_t No = 6000;
  Value many = matrix(No, 3);
  for (size_t i = 0; i < No; ++i) {
    many.re[i] = 999;
    many.re[i + 2 * No] = 20 + 1e-4 * static_cast<double>(i);
  }
  struct Long {
    std::string name;
    std::vector<Value> inputs;
  };
  const std::vector<Long> calls = {
      // 2^31 - 1 trapezoids for each of 4 samples.
      {"disc_exact_avg", {points({{2, 0, 50}}), scalar(5), row({0.1, 4}), scalar(33.4), row({1, 1500}), scalar(2147483647)}},
      {"plate_exact", {many, row({2000, 2000}), row({0.1, 10000}), scalar(14), row({1, 1500})}},
      {"disc_exact", {many, scalar(1000), row({0.1, 10000}), scalar(14), row({1, 1500})}},
      // One point of 2 x 10^8 samples.
      {"plate_exact", {points({{1, 2, 20}}), row({10, 10}), row({1e-7, 2e8}), scalar(13.3), row({1, 1500})}},
  };
  for (const Long& c : calls) {
    const Interrupted o = interrupt_call(c.name, c.inputs);
    EXPECT_FALSE(o.result.ok) << c.name << " finished before the signal";
    EXPECT_EQ(o.result.error, "CTRL-C pressed!\n") << c.name;
    EXPECT_GE(o.seconds_after_signal, 0) << c.name;
    EXPECT_LT(o.seconds_after_signal, signal_to_end_bound) << c.name;
    std::printf("%s ended %.4f s after the first signal\n", c.name.c_str(), o.seconds_after_signal);
    // The next call computes again.
    for (const GoodCall& g : good_calls()) {
      if (g.name == c.name) {
        EXPECT_TRUE(call(plugin(c.name), 1, g.inputs).ok) << c.name;
      }
    }
  }
}

// A lossy call whose work arrays cannot be had ended with NaN columns and
// status 0. Here the address space is cut so that the output fits and the
// lossy scratch does not (in a child process, which the cut cannot harm).
TEST(BadInputs, LossyScratchThatCannotBeHadEndsTheCallWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer runtime reserves its address space up front";
#else
  // The output of 2^25 samples takes 256 MiB; the scratch of a lossy
  // column of that length several times more.
  expect_error_with_memory_cut("vesk_plate", 2,
                               {points({{0, 0, 20}}), row({1, 1}), row({0.5, 0.5, 0.01, 33554432}), scalar(0),
                                row({1, 1500, 0.5}), text("ignore")},
                               400ull << 20, "Not enough memory for the lossy pulses!");
#endif
}

// An answer that fits while the embedded host's copy of it does not: the
// call ends as one that ran out of memory (the host goes on), instead of
// throwing out of the host's call.
TEST(BadInputs, AnAnswerTheHostCannotCopyEndsTheCallOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer runtime reserves its address space up front";
#else
  // The output of 2^25 samples takes 256 MiB; its copy 256 MiB more.
  expect_error_with_memory_cut("vesk_plate", 1,
                               {points({{0, 0, 20}}), row({1, 1}), row({0.5, 0.5, 0.01, 33554432}), scalar(0),
                                row({1, 1500, 0}), text("ignore")},
                               400ull << 20, "Out of memory.");
#endif
}

}  // namespace

// The plug-ins read through the shared SIR readers (strips, focused pistons,
// shells, arrays) refuse a weight or a loss that overflows as the plate and
// disc do; each call is sound before its defect.
TEST(BadInputs, SharedReadersRefuseWeightsAndLossesThatOverflow) {
  const Value P = points({{0, 0, 20}, {2, 1, 30}});
  const Value S = row({0.5, 0.5, 0.05, 400}), M = row({1, 1500, 0.5});
  const Value E = points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  struct Line {
    std::string name;
    std::vector<Value> inputs;
    size_t sampling, material;  // 0-based positions
  };
  const std::vector<Line> lines = {
      {"vesk_strip", {P, scalar(10), S, scalar(10), M, text("ignore")}, 2, 4},
      {"vesk_plate_foc", {P, row({4, 4}), S, scalar(10), M, text("x"), scalar(20), text("ignore")}, 2, 4},
      {"vesk_disc_foc_mt", {P, scalar(2), S, scalar(10), M, text("xy"), scalar(20), scalar(2), text("ignore")}, 2, 4},
      {"vesk_bowl_in", {P, row({5, 10}), S, scalar(10), M, text("ignore")}, 2, 4},
      {"vesk_tube_out_mt", {P, row({10, 6, 8}), S, scalar(10), M, scalar(2), text("ignore")}, 2, 4},
      {"vesk_set_plate", {P, row({0.5, 4}), E, S, scalar(10), M, text("x"), scalar(20), text("off"), row({0, 0}),
                          text("off"), matrix(0, 0), scalar(0), text("ignore")}, 3, 5},
      {"vesk_set_rings", {P, row({1, 2, 3}), S, scalar(10), M, text("off"), scalar(20), text("off"), matrix(0, 0),
                          scalar(0), text("ignore")}, 2, 4},
  };
  for (const Line& l : lines) {
    const CallResult good = call(plugin(l.name), 1, l.inputs);
    EXPECT_TRUE(good.ok) << l.name << ": " << good.error;
    const std::string m = "Argument " + std::to_string(l.material + 1) + ": ";
    expect_error(l.name, 1, with(l.inputs, l.material, row({1e308, 1500, 0})), m + "v*dx*dy/dt is too large!");
    expect_error(l.name, 1, with(l.inputs, l.material, row({1, 1500, 1e308})), m + "alpha is too large!");
    expect_error(l.name, 1, with(l.inputs, l.sampling, row({1e300, 1e300, 0.05, 400})),
                 "Argument " + std::to_string(l.sampling + 1) + ": dx*dy is too large!");
  }
}

// The arrays' element weights, given or from a law, scale every surface
// element: one that is not finite, or whose product overflows, gave
// non-finite columns.
TEST(BadInputs, ArrayWeightsMustStayFinite) {
  const Value P = points({{0, 0, 20}});
  const Value E = points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  const auto disc = [&](const std::string& apod, Value weights, double p) {
    return std::vector<Value>{P, scalar(0.5), E, row({0.1, 0.1, 0.05, 400}), scalar(10), row({1, 1500, 0}),
                              text("off"), scalar(20), text("off"), row({0, 0}), text(apod), weights, scalar(p),
                              text("ignore")};
  };
  expect_error("vesk_set_disc", 1, disc("ud", row({1, inf, 1}), 0), "Argument 12: w must be finite!");
  expect_error("vesk_set_disc", 1, disc("ud", row({1, 1e308, 1}), 0), "Argument 12: w*v*dx*dy/dt is too large!");
  expect_error("vesk_set_disc", 1, disc("gauss", matrix(0, 0), -1e308), "Argument 13: w must be finite!");
  expect_error("vesk_set_disc", 1, disc("raised", matrix(0, 0), 1e308), "Argument 13: w*v*dx*dy/dt is too large!");
  EXPECT_TRUE(call(plugin("vesk_set_disc"), 1, disc("ud", row({1, 2, 1}), 0)).ok);
  expect_error("vesk_set_rings_mt", 1,
               {P, row({1, 2, 3}), row({0.1, 0.1, 0.05, 400}), scalar(10), row({1, 1500, 0}), text("off"),
                scalar(20), text("ud"), row({1, nan_value, 1}), scalar(0), scalar(2), text("ignore")},
               "Argument 9: w must be finite!");
  // A sparse or complex matrix of centres holds other data than Ne x 3 doubles.
  for (Value bad : {of_kind(Kind::Sparse, 100000, 3), E}) {
    if (bad.kind == Kind::Double) bad.im.assign(bad.re.size(), 1.0);
    std::vector<Value> in = disc("off", matrix(0, 0), 0);
    in[2] = bad;
    expect_error("vesk_set_disc", 1, in, "Argument 3 must be a double matrix!");
  }
}

TEST(BadInputs, TaperAndMediumResponseRefuseWhatHasNoFiniteAnswer) {
  expect_error("vesk_taper", 1, {text("gauss"), scalar(8), scalar(nan_value)}, "Argument 3: p must be finite!");
  expect_error("vesk_taper", 1, {text("raised"), scalar(8), scalar(-inf)}, "Argument 3: p must be finite!");
  expect_error("vesk_taper", 1, {text("gauss"), scalar(8), scalar(-1e308)}, "Argument 3: w is too large!");
  EXPECT_TRUE(call(plugin("vesk_taper"), 1, {text("gauss"), scalar(8), scalar(-3)}).ok);
  const Value P = points({{1, 2, 20}});
  const auto loss = [&](Value ro, Value t, double delay, Value m) {
    return std::vector<Value>{std::move(ro), std::move(t), scalar(delay), std::move(m)};
  };
  expect_error("vesk_loss", 1, loss(P, row({5e-324, 100}), 0, row({1500, 0})), "Argument 2: dt is too small!");
  expect_error("vesk_loss", 1, loss(P, row({1e-300, 100}), 0, row({1500, 0.5})), "Argument 4: alpha is too large!");
  expect_error("vesk_loss", 1, loss(P, row({0.05, 100}), 0, row({1500, 1e308})), "Argument 4: alpha is too large!");
  expect_error("vesk_loss", 1, loss(points({{1, 2, 1e200}}), row({0.05, 100}), 0, row({1500, 0})),
               "Argument 1: r*1000/cp/dt is too large!");
  expect_error("vesk_loss", 1, loss(P, row({0.05, 100}), -1e308, row({1500, 0})),
               "Argument 1: r*1000/cp/dt is too large!");
  EXPECT_TRUE(call(plugin("vesk_loss"), 1, loss(P, row({0.05, 400}), 0, row({1500, 0.5}))).ok);
}

// Readers of the column utilities and the synthetic focus: a thread count
// without a number, and sparse data, were read as numbers.
TEST(BadInputs, ColumnAndImagingReadersRefuseOtherClasses) {
  for (Kind k : {Kind::Cell, Kind::Struct, Kind::FunctionHandle})
    expect_error("colfilt_mt", 1, {matrix(8, 3, std::vector<double>(24, 1.0)), row({1, 2}), of_kind(k, 1, 1)},
                 "Argument 3 must be a double matrix!");
  expect_error("colfilt_mt", 1, {of_kind(Kind::Sparse, 100000, 3), row({1, 2}), scalar(2)},
               "Argument 1 must be a full real double matrix!");
  std::vector<Value> focus = {of_kind(Kind::Sparse, 100000, 3), points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}),
                              scalar(0), scalar(0.05), scalar(1500), points({{0, 0, 2}, {0, 0, 3}}), scalar(3)};
  expect_error("synthfocus", 1, focus, "Argument 1 must be a double matrix!");
  focus.push_back(scalar(2));
  expect_error("synthfocus_mt", 1, focus, "Argument 1 must be a double matrix!");
}

// An empty signal with a filter: the filter's spectrum was copied past the
// end of the work array (M + K - 1 samples). The result is all zeros.
TEST(BadInputs, SpectralFiltersOfAnEmptySignal) {
  for (const std::string name : {"specfilt_mt", "colfilt_mt"}) {
    const CallResult r = call(plugin(name), 1, {matrix(0, 3), row({1, 2, 3, 4, 5}), scalar(2)});
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    EXPECT_EQ(r.outputs[0].rows, 4u);
    EXPECT_EQ(r.outputs[0].cols, 3u);
    for (double x : r.outputs[0].re) EXPECT_EQ(x, 0.0) << name;
  }
  Value pages = matrix(0, 6);
  pages.dims = {0, 3, 2};
  const CallResult r = call(plugin("specfilt_sum_mt"), 1, {pages, matrix(5, 2, std::vector<double>(10, 1.0)), scalar(2)});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outputs[0].rows, 4u);
  for (double x : r.outputs[0].re) EXPECT_EQ(x, 0.0);
}

// A lossy array element of a far lane met a hash table already full of the
// near lanes' pairs and probed it for ever.
TEST(BadInputs, LossyArrayOnAVeryLargeCylinderEnds) {
  const CallResult r =
      call(plugin("vesk_set_tube_in"), 1,
           {points({{5.7, -2.86, 4.21}}), row({20, 6, 2147483648.0}), points({{-1.5, 0, 0}, {-0.5, 0, 0}, {0.5, 0, 0}, {1.5, 0, 0}}),
            row({3, 0.25, 0.1, 1000}), scalar(0), row({0.5, 1500, 0.5}), text("xy"), scalar(30), text("xy"),
            row({15, -5}), text("triangle"), matrix(0, 0), scalar(0), text("ignore")});
  ASSERT_TRUE(r.ok) << r.error;
  for (double x : r.outputs[0].re) ASSERT_TRUE(std::isfinite(x));
}

// An array element row of billions of surface elements looks at the run
// flag between its chunks.
TEST(BadInputs, LongArrayElementRowsEndSoonAfterCtrlC) {
  const Interrupted o = interrupt_call(
      "vesk_set_plate", {points({{3.6, 7.3, 14.5}}), row({2147483648.0, 1}), points({{-1.25, -0.625, 0}}),
                         row({0.5, 0.25, 1, 1000}), scalar(0), row({1, 1540, 0}), text("y"), scalar(20), text("x"),
                         row({90, 0}), text("raised"), matrix(0, 0), scalar(64), text("ignore")});
  EXPECT_EQ(o.result.error, "CTRL-C pressed!\n");
  EXPECT_GE(o.seconds_after_signal, 0);
  EXPECT_LT(o.seconds_after_signal, signal_to_end_bound);
}
