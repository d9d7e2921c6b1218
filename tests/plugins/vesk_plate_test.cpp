// vesk_plate through the embedded host:
//   [H, err] = vesk_plate(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], level)
// every refusal with its exact message, the hand grids and the brute-force
// sum, levels with their console lines and status output, state across
// calls, and an interrupt raised while a long call runs.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "plugin_fixture.h"
#include "shared/brute_force.h"

using namespace vesk_host;

namespace {

const double two_pi = 6.283185307179586;
double weight(double v, double dA, double r, double dt) { return v * dA / (two_pi * r) / dt * 1000.0; }

std::vector<Value> inputs(const Value& points, std::vector<double> geometry, std::vector<double> sampling,
                          const Value& delays, std::vector<double> material) {
  return {points, row(std::move(geometry)), row(std::move(sampling)), delays, row(std::move(material))};
}

std::vector<Value> with(std::vector<Value> in, const Value& extra) {
  in.push_back(extra);
  return in;
}

std::string line(int offset) { return brute_force::report_lines({offset}); }

// Calls vesk_plate with the console captured.
struct Outcome {
  CallResult result;
  std::string console;
};
Outcome run(int nlhs, const std::vector<Value>& in) {
  capture_console();
  Outcome o;
  o.result = call(plugin("vesk_plate"), nlhs, in);
  o.console = captured_console();
  return o;
}

// The test's own handlers for the three signals, put in before each test, so
// that we can see the plug-in put them back.
volatile sig_atomic_t recorded_sigint = 0;
extern "C" void record_signal(int s) {
  if (s == SIGINT) ++recorded_sigint;
}
const int signals[3] = {SIGTERM, SIGABRT, SIGINT};

using Handler = void (*)(int);
Handler current_handler(int s) {
  struct sigaction now;
  sigaction(s, nullptr, &now);
  return now.sa_handler;
}

class VeskPlate : public testing::Test {
 protected:
  void SetUp() override {
    recorded_sigint = 0;
    for (int k = 0; k < 3; ++k) before[k] = std::signal(signals[k], record_signal);
  }
  void TearDown() override {
    for (int k = 0; k < 3; ++k) std::signal(signals[k], before[k]);
  }
  static void expect_own_handlers() {
    for (int s : signals) EXPECT_EQ(current_handler(s), &record_signal) << "signal " << s;
  }
  Handler before[3];
};

struct RefusalCase {
  const char* what;
  int nlhs;
  std::vector<Value> in;
  std::string message;
};

std::vector<RefusalCase> refusal_cases() {
  const Value P = points({{0, 0, 1}});
  const Value P3 = points({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  const std::vector<double> G = {1, 1}, S = {0.5, 0.5, 0.1, 100}, M = {1, 1500, 0};
  const Value D = scalar(0);
  const std::vector<Value> ok = inputs(P, G, S, D, M);
  auto set = [&](size_t k, const Value& v) {
    std::vector<Value> in = ok;
    in[k] = v;
    return in;
  };
  auto sampling = [&](std::vector<double> s) { return set(2, row(std::move(s))); };
  const std::string count = "vesk_plate requires 5 or 6 input arguments!";
  const std::string outputs = "Too many output arguments for vesk_plate !";
  const std::string points_shape = "Argument 1 must be a matrix with 3 columns (x, y, z)!";
  const std::string geometry = "Argument 2 must be a vector of length 2!";
  const std::string sampling_shape = "Argument 3 must be a vector of length 4!";
  const std::string dx = "Argument 3: dx must be positive and finite!";
  const std::string dy = "Argument 3: dy must be positive and finite!";
  const std::string dt = "Argument 3: dt must be positive and finite!";
  const std::string nt = "Argument 3: the number of samples must be from 0 to 2147483647!";
  const std::string delays =
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!";
  const std::string material = "Argument 5 must be a vector of length 3!";
  const std::string not_text = "Argument 6 must be a string";
  const std::string unknown = "Unknown error level!";
  auto not_double = [](int k) { return "Argument " + std::to_string(k) + " must be a double matrix!"; };
  const double inf = INFINITY, nan = NAN;
  return {
      {"no inputs", 1, {}, count},
      {"4 inputs", 1, {P, row(G), row(S), D}, count},
      {"7 inputs", 1, with(with(ok, text("warn")), scalar(1)), count},
      {"3 outputs", 3, ok, outputs},
      {"input count before output count", 3, {P}, count},
      {"points 1 x 2", 1, set(0, matrix(1, 2, {0, 1})), points_shape},
      {"points 2 x 1", 1, set(0, matrix(2, 1, {0, 1})), points_shape},
      {"points as text", 1, set(0, text("abc")), not_double(1)},
      {"geometry 1 x 3", 1, set(1, row({1, 1, 1})), geometry},
      {"geometry 2 x 2", 1, set(1, matrix(2, 2)), geometry},
      {"geometry scalar", 1, set(1, scalar(1)), geometry},
      {"geometry empty", 1, set(1, matrix(0, 0)), geometry},
      {"geometry text 'ab'", 1, set(1, text("ab")), not_double(2)},
      // A side that is not finite, or so long that a step does not move the
      // carried sum, would never end the element loop.
      {"a Inf", 1, set(1, row({inf, 1})), "Argument 2: a must be non-negative and finite!"},
      {"a NaN", 1, set(1, row({nan, 1})), "Argument 2: a must be non-negative and finite!"},
      {"b -Inf", 1, set(1, row({1, -inf})), "Argument 2: b must be non-negative and finite!"},
      {"dx lost against a", 1, inputs(P, {1e20, 1}, {1, 0.5, 0.1, 100}, D, M),
       "Argument 3: dx is too small for the side a!"},
      {"dy lost against b", 1, inputs(P, {1, 1e17}, {0.5, 1, 0.1, 100}, D, M),
       "Argument 3: dy is too small for the side b!"},
      // The steps are checked against the sides with input 3, before input 4.
      {"dx lost against a before the delays", 1, inputs(P, {1e20, 1}, {1, 0.5, 0.1, 100}, row({0, 0, 0, 0, 0}), M),
       "Argument 3: dx is too small for the side a!"},
      {"sampling of 3", 1, sampling({0.5, 0.5, 0.1}), sampling_shape},
      {"sampling of 5", 1, sampling({0.5, 0.5, 0.1, 100, 1}), sampling_shape},
      {"sampling 2 x 2", 1, set(2, matrix(2, 2, {0.5, 0.5, 0.1, 100})), sampling_shape},
      {"sampling text", 1, set(2, text("abcd")), not_double(3)},
      {"dx 0", 1, sampling({0, 0.5, 0.1, 100}), dx},
      {"dx < 0", 1, sampling({-0.5, 0.5, 0.1, 100}), dx},
      {"dx NaN", 1, sampling({nan, 0.5, 0.1, 100}), dx},
      {"dx Inf", 1, sampling({inf, 0.5, 0.1, 100}), dx},
      {"dy 0", 1, sampling({0.5, 0, 0.1, 100}), dy},
      {"dy -Inf", 1, sampling({0.5, -inf, 0.1, 100}), dy},
      {"dy NaN", 1, sampling({0.5, nan, 0.1, 100}), dy},
      {"dt 0", 1, sampling({0.5, 0.5, 0, 100}), dt},
      {"dt < 0", 1, sampling({0.5, 0.5, -0.1, 100}), dt},
      {"dt NaN", 1, sampling({0.5, 0.5, nan, 100}), dt},
      {"dt Inf", 1, sampling({0.5, 0.5, inf, 100}), dt},
      {"nt -1", 1, sampling({0.5, 0.5, 0.1, -1}), nt},
      {"nt NaN", 1, sampling({0.5, 0.5, 0.1, nan}), nt},
      {"nt 2^31", 1, sampling({0.5, 0.5, 0.1, 2147483648.0}), nt},
      {"nt Inf", 1, sampling({0.5, 0.5, 0.1, inf}), nt},
      {"nt -Inf", 1, sampling({0.5, 0.5, 0.1, -inf}), nt},
      {"dx before dy", 1, sampling({0, 0, 0.1, 100}), dx},
      {"dt before nt", 1, sampling({0.5, 0.5, 0, -1}), dt},
      {"2 delays for 3 points", 1, inputs(P3, G, S, row({0, 1}), M), delays},
      {"4 delays for 3 points", 1, inputs(P3, G, S, matrix(2, 2), M), delays},
      {"no delay", 1, set(3, matrix(0, 0)), delays},
      {"delay as text", 1, set(3, text("a")), not_double(4)},
      {"material of 2", 1, set(4, row({1, 1500})), material},
      {"material of 4", 1, set(4, row({1, 1500, 0, 0})), material},
      {"material text", 1, set(4, text("abc")), not_double(5)},
      {"level a number", 1, with(ok, scalar(1)), not_text},
      {"level a matrix", 2, with(ok, row({1, 2, 3, 4})), not_text},
      {"level 'Stop'", 1, with(ok, text("Stop")), unknown},
      {"level 'stop '", 1, with(ok, text("stop ")), unknown},
      {"level ''", 1, with(ok, text("")), unknown},
      {"level 'warning'", 1, with(ok, text("warning")), unknown},
      {"level 'st'", 1, with(ok, text("st")), unknown},
      {"level of 4000 characters", 1, with(ok, text("stop" + std::string(3996, 'p'))), unknown},
      {"argument 2 before the level", 1, with(set(1, scalar(1)), scalar(1)), geometry},
      {"argument 5 before the level", 1, with(set(4, scalar(1)), text("x")), material},
      {"argument 3 before argument 4", 1, inputs(P3, G, {0, 0.5, 0.1, 100}, row({0, 1}), M), dx},
      {"argument 1 before argument 2", 1, set(0, matrix(1, 2)), points_shape},
      {"output count before argument 1", 3, set(0, matrix(1, 2)), outputs},
      {"an output no memory can hold", 1, inputs(Value(matrix(1000, 3)), G, {0.5, 0.5, 0.1, 2147483647.0}, D, M),
       "Not enough memory for the output matrix!"},
  };
}

TEST_F(VeskPlate, RefusesMalformedInputsWithTheirMessages) {
  for (const RefusalCase& c : refusal_cases()) {
    SCOPED_TRACE(c.what);
    const size_t live = live_arrays();
    const Outcome o = run(c.nlhs, c.in);
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.error, c.message);
    EXPECT_TRUE(o.result.outputs.empty());
    EXPECT_EQ(o.console, "");
    EXPECT_EQ(live_arrays(), live);  // nothing left behind
    expect_own_handlers();           // refused before the handlers went in
  }
}

TEST_F(VeskPlate, FourElementGridByHand) {
  // Centres (+-0.25, +-0.25); from (0.25, 0.25, 1) at 1 mm/us, dt 0.05, the
  // distances 1, sqrt(1.25) twice, sqrt(1.5) land on samples 20, 22, 24.
  // From (-0.25, 0.25, 0), on a centre: Inf at sample 0, and 0.5 (twice),
  // sqrt(0.5) on samples 10 and 14.
  const Outcome o = run(
      2, inputs(points({{0.25, 0.25, 1}, {-0.25, 0.25, 0}}), {1, 1}, {0.5, 0.5, 0.05, 30}, scalar(0), {1, 1000, 0}));
  ASSERT_TRUE(o.result.ok) << o.result.error;
  ASSERT_EQ(o.result.outputs.size(), 2u);
  const Value& H = o.result.outputs[0];
  ASSERT_EQ(H.rows, 30u);
  ASSERT_EQ(H.cols, 2u);
  std::vector<double> want(60, 0.0);
  want[20] = weight(1, 0.25, 1, 0.05);
  want[22] = 2 * weight(1, 0.25, std::sqrt(1.25), 0.05);
  want[24] = weight(1, 0.25, std::sqrt(1.5), 0.05);
  want[30 + 0] = INFINITY;
  want[30 + 10] = 2 * weight(1, 0.25, 0.5, 0.05);
  want[30 + 14] = weight(1, 0.25, std::sqrt(0.5), 0.05);
  for (size_t n = 0; n < want.size(); ++n) {
    if (std::isinf(want[n]))
      EXPECT_EQ(H.re[n], want[n]) << n;
    else
      EXPECT_DOUBLE_EQ(H.re[n], want[n]) << n;
  }
  const Value& err = o.result.outputs[1];
  EXPECT_EQ(err.rows, 1u);
  EXPECT_EQ(err.cols, 1u);
  EXPECT_EQ(err.re, std::vector<double>{0.0});
  EXPECT_EQ(o.console, "");
}

TEST_F(VeskPlate, EdgeGrids) {
  struct Case {
    const char* what;
    std::vector<double> geometry, sampling;
    std::vector<double> point;
    double delay;
    std::vector<std::pair<size_t, double>> samples;  // all others 0
  };
  const Case cases[] = {
      // a = 1, dx = 2: one element at x = 0.5, seen from on top of it.
      {"dx = 2a", {1, 1}, {2, 1, 1, 5}, {0.5, 0, 0}, 0, {{0, INFINITY}}},
      {"dx = 2a, from z = 2", {1, 1}, {2, 1, 1, 5}, {0.5, 0, 2}, 0, {{2, weight(1, 2, 2, 1)}}},
      {"dx = 3a: empty", {1, 1}, {3, 1, 1, 5}, {0, 0, 0.5}, 0, {}},
      {"dy = 3b: empty", {1, 1}, {1, 3, 1, 5}, {0, 0, 0.5}, 0, {}},
      // One element at the origin, r = 3 exactly: positions 2.5 and 3.5.
      {"tie 2.5 -> 2", {1, 1}, {1, 1, 1, 8}, {0, 0, 3}, 0.5, {{2, weight(1, 1, 3, 1)}}},
      {"tie 3.5 -> 4", {1, 1}, {1, 1, 1, 8}, {0, 0, 3}, -0.5, {{4, weight(1, 1, 3, 1)}}},
      {"nt 10.9 -> 10", {1, 1}, {1, 1, 1, 10.9}, {0, 0, 3}, 0, {{3, weight(1, 1, 3, 1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run(2, inputs(points({c.point}), c.geometry, c.sampling, scalar(c.delay), {1, 1000, 0}));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    const Value& H = o.result.outputs[0];
    ASSERT_EQ(H.rows, static_cast<size_t>(std::trunc(c.sampling[3])));
    std::vector<double> want(H.rows, 0.0);
    for (const auto& s : c.samples) want[s.first] = s.second;
    for (size_t n = 0; n < want.size(); ++n) {
      if (std::isinf(want[n]))
        EXPECT_EQ(H.re[n], want[n]) << n;
      else
        EXPECT_DOUBLE_EQ(H.re[n], want[n]) << n;
    }
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{0.0});
    EXPECT_EQ(o.console, "");
  }
}

// Points, delays and the expected columns of a larger call.
struct BruteCall {
  std::vector<std::vector<double>> xyz;
  std::vector<double> geometry, sampling, material;
  std::vector<double> delays;
};

std::vector<double> brute_columns(const BruteCall& c) {
  const int nt = static_cast<int>(c.sampling[3]);
  const auto elements = brute_force::rectangle_elements(c.geometry[0], c.geometry[1], c.sampling[0], c.sampling[1]);
  std::vector<double> H;
  for (size_t i = 0; i < c.xyz.size(); ++i) {
    const double delay = c.delays.size() == 1 ? c.delays[0] : c.delays[i];
    const brute_force::Response r = brute_force::sir(elements, c.xyz[i][0], c.xyz[i][1], c.xyz[i][2], c.sampling[2], nt,
                                                     delay, c.material[0], c.material[1], c.material[2]);
    EXPECT_TRUE(r.offsets.empty()) << "point " << i << " should fit its window";
    H.insert(H.end(), r.column.begin(), r.column.end());
  }
  return H;
}

TEST_F(VeskPlate, MatchesTheBruteForceSumWithDelaysOfAnyShape) {
  const BruteCall c{{{0, 0, 20}, {3, -1, 15}, {-6, 2, 25}, {1.5, 4, -18}},
                    {8, 5},
                    {0.1, 0.125, 0.02, 800},
                    {1.2, 1480, 0},
                    {12, 9, 15.5, 11}};
  const std::vector<double> want = brute_columns(c);
  const Value column = matrix(4, 1, c.delays);
  const Value as_row = row(c.delays);
  const Value square = matrix(2, 2, c.delays);
  for (const Value* delays : {&column, &as_row, &square}) {
    const Outcome o = run(2, inputs(points(c.xyz), c.geometry, c.sampling, *delays, c.material));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    const Value& H = o.result.outputs[0];
    ASSERT_EQ(H.rows, 800u);
    ASSERT_EQ(H.cols, 4u);
    EXPECT_LE(brute_force::relative_error(H.re.data(), want.data(), want.size()), 1e-12)
        << delays->rows << " x " << delays->cols << " delays";
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{0.0});
    EXPECT_EQ(o.console, "");
  }
  // One delay serves every point.
  BruteCall one = c;
  one.delays = {10};
  const Outcome o = run(1, inputs(points(one.xyz), one.geometry, one.sampling, scalar(10), one.material));
  ASSERT_TRUE(o.result.ok) << o.result.error;
  const std::vector<double> want_one = brute_columns(one);
  EXPECT_LE(brute_force::relative_error(o.result.outputs[0].re.data(), want_one.data(), want_one.size()), 1e-12);
}

TEST_F(VeskPlate, LossyCallMatchesTheReferenceFilter) {
  const BruteCall c{{{0, 0, 10}, {2, 1, 12}}, {2, 3}, {0.25, 0.25, 0.05, 256}, {1, 1500, 0.5}, {5, 6}};
  const std::vector<double> want = brute_columns(c);
  const Outcome o = run(1, inputs(points(c.xyz), c.geometry, c.sampling, row(c.delays), c.material));
  ASSERT_TRUE(o.result.ok) << o.result.error;
  EXPECT_LE(brute_force::relative_error(o.result.outputs[0].re.data(), want.data(), want.size()), 1e-12);
}

TEST_F(VeskPlate, OutputsForEachRequestedCount) {
  const std::vector<Value> in = inputs(points({{0, 0, 1.5}}), {1, 1}, {1, 1, 0.1, 20}, scalar(0), {1, 1500, 0});
  for (int nlhs : {0, 1, 2}) {
    const Outcome o = run(nlhs, in);
    ASSERT_TRUE(o.result.ok) << o.result.error;
    ASSERT_EQ(o.result.outputs.size(), nlhs == 2 ? 2u : 1u);
    EXPECT_DOUBLE_EQ(o.result.outputs[0].re[10], weight(1, 1, 1.5, 0.1));
  }
}

TEST_F(VeskPlate, SampleCountsAndPointCounts) {
  // nt = -0.5 truncates to 0: an empty window in which every element reports.
  const std::vector<double> geometry = {1, 1}, material = {1, 1500, 0};
  const Value two = points({{0, 0, 1}, {0, 0, 2}});
  {
    const Outcome o = run(2, with(inputs(two, geometry, {0.5, 0.5, 0.1, -0.5}, scalar(0), material), text("ignore")));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_EQ(o.result.outputs[0].rows, 0u);
    EXPECT_EQ(o.result.outputs[0].cols, 2u);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-3.0});
    EXPECT_EQ(o.console, "");
  }
  {
    // Under the default Stop the first element ends the call.
    const Outcome o = run(1, inputs(two, geometry, {0.5, 0.5, 0.1, -0.5}, scalar(0), material));
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.error, "");
    EXPECT_EQ(o.console, line(8));  // r = sqrt(1.125) mm: 7.07 us -> sample 7, 7 - 0 + 1
  }
  // No points: an nt x 0 output, even for the largest nt.
  for (const Value& none : {matrix(0, 3), matrix(0, 0)}) {
    for (double nt : {100.0, 2147483647.9}) {
      const Outcome o = run(2, inputs(none, geometry, {0.5, 0.5, 0.1, nt}, scalar(0), material));
      ASSERT_TRUE(o.result.ok) << o.result.error;
      EXPECT_EQ(o.result.outputs[0].rows, static_cast<size_t>(nt));
      EXPECT_EQ(o.result.outputs[0].cols, 0u);
      EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{0.0});
    }
  }
}

// Three points on the four-element grid at 1 mm/us, dt 0.05: the first and
// the last, (0.25, 0.25, 1), put their elements on samples 24, 22, 22, 20 in
// element order; the middle one, (0.25, 0.25, 0.5), on 17, 14, 14, 10.
std::vector<Value> three_points(double nt) {
  return inputs(points({{0.25, 0.25, 1}, {0.25, 0.25, 0.5}, {0.25, 0.25, 1}}), {1, 1}, {0.5, 0.5, 0.05, nt}, scalar(0),
                {1, 1000, 0});
}

TEST_F(VeskPlate, LevelsReportsAndStatus) {
  const BruteCall all{
      {{0.25, 0.25, 1}, {0.25, 0.25, 0.5}, {0.25, 0.25, 1}}, {1, 1}, {0.5, 0.5, 0.05, 30}, {1, 1000, 0}, {0}};
  const std::vector<double> full = brute_columns(all);
  // Everything fits (nt = 30): status 0 and no line at any level.
  for (const char* level : {"", "stop", "warn", "ignore"}) {
    SCOPED_TRACE(level);
    const std::vector<Value> in = *level ? with(three_points(30), text(level)) : three_points(30);
    const Outcome o = run(2, in);
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_LE(brute_force::relative_error(o.result.outputs[0].re.data(), full.data(), full.size()), 1e-12);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{0.0});
    EXPECT_EQ(o.console, "");
  }
  // nt = 22: samples 24, 22, 22 of the outer points fall past the window
  // (offsets 3, 1, 1); sample 20 and the middle point fit.
  std::vector<double> cut(22 * 3, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int n = 0; n < 22; ++n) cut[22 * i + n] = full[30 * i + n];
  const std::string three = line(3) + line(1) + line(1);
  {
    const Outcome o = run(2, with(three_points(22), text("warn")));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_EQ(o.console, three + three);  // one line per element, every point
    EXPECT_LE(brute_force::relative_error(o.result.outputs[0].re.data(), cut.data(), cut.size()), 1e-12);
    EXPECT_DOUBLE_EQ(o.result.outputs[0].re[20], weight(1, 0.25, 1, 0.05));
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-2.0});
  }
  {
    const Outcome o = run(2, with(three_points(22), text("ignore")));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_EQ(o.console, "");
    EXPECT_LE(brute_force::relative_error(o.result.outputs[0].re.data(), cut.data(), cut.size()), 1e-12);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-3.0});
  }
  // Stop, named or by default: the first report ends the call, with an
  // empty message and no output, and the handlers are back.
  for (const std::vector<Value>& in : {with(three_points(22), text("stop")), three_points(22)}) {
    for (int nlhs : {1, 2}) {
      const Outcome o = run(nlhs, in);
      EXPECT_FALSE(o.result.ok);
      EXPECT_EQ(o.result.error, "");
      EXPECT_TRUE(o.result.outputs.empty());
      EXPECT_EQ(o.console, line(3));
      expect_own_handlers();
    }
  }
  // A call after a Stop starts afresh.
  const Outcome after = run(2, with(three_points(30), text("warn")));
  ASSERT_TRUE(after.result.ok) << after.result.error;
  EXPECT_EQ(after.result.outputs[1].re, std::vector<double>{0.0});
}

TEST_F(VeskPlate, OneElementAtSampleNtUnderWarn) {
  // One element at the origin, r = 3 mm: sample 3 = nt at 1 mm/us, dt 1.
  const Outcome o =
      run(2, with(inputs(points({{0, 0, 3}}), {1, 1}, {1, 1, 1, 3}, scalar(0), {1, 1000, 0}), text("warn")));
  ASSERT_TRUE(o.result.ok) << o.result.error;
  EXPECT_EQ(o.console, line(1));
  EXPECT_EQ(o.result.outputs[0].re, std::vector<double>(3, 0.0));
  EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-2.0});
}

// (A point or a delay that is no number is refused before any sample:
// bad_inputs_test.cpp.)
TEST_F(VeskPlate, HugePositionsAreReportedWithClampedOffsets) {
  struct Case {
    std::vector<double> point;
    double delay;
    int offset;
  };
  const Case cases[] = {{{0, 0, 1}, -1e300, INT_MAX},
                        {{0, 0, 1}, 1e300, INT_MIN},
                        {{0, 0, 1e300}, 0, INT_MAX}};
  for (const Case& c : cases) {
    const Outcome o =
        run(2, with(inputs(points({c.point}), {1, 1}, {1, 1, 1, 3}, scalar(c.delay), {1, 1000, 0}), text("warn")));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_EQ(o.console, line(c.offset));
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-2.0});
  }
}

// A long call: 100000 points of 100000 elements each, all inside the
// window; each point is short, so an interrupt is seen within one point.
std::vector<Value> long_call() {
  const size_t No = 100000;
  Value P = matrix(No, 3);
  for (size_t i = 0; i < No; ++i) P.re[i + 2 * No] = 10 + 1e-6 * static_cast<double>(i);
  return with(inputs(P, {1, 1}, {0.01, 0.001, 0.1, 20}, scalar(6), {1, 1500, 0}), text("ignore"));
}

// One point on a grid of 10^12 elements: an interrupt must end it within
// the point, not after it.
std::vector<Value> one_huge_point() {
  return with(inputs(points({{0, 0, 10}}), {1000, 1000}, {0.001, 0.001, 0.1, 20}, scalar(6), {1, 1500, 0}),
              text("ignore"));
}

TEST_F(VeskPlate, InterruptEndsALongCallAndPutsTheHandlersBack) {
  for (const std::vector<Value>& long_inputs : {long_call(), one_huge_point()}) {
    std::atomic<bool> done{false};
    std::thread sender([&done] {
      // Signal only while the plug-in's handler is in (ours would just count);
      // again now and then, should one land before the run flag is set.
      while (!done.load()) {
        if (current_handler(SIGINT) != &record_signal) kill(getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const Outcome o = run(2, long_inputs);
    done.store(true);
    sender.join();
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.error, "CTRL-C pressed!\n");
    EXPECT_TRUE(o.result.outputs.empty());
    EXPECT_EQ(o.console, "");
    expect_own_handlers();
    const int seen = recorded_sigint;
    raise(SIGINT);
    EXPECT_EQ(recorded_sigint, seen + 1);  // ours is the one that runs now
    // The next call sets the run flag again.
    const Outcome next = run(2, inputs(points({{0, 0, 1.5}}), {1, 1}, {1, 1, 0.1, 20}, scalar(0), {1, 1500, 0}));
    ASSERT_TRUE(next.result.ok) << next.result.error;
    EXPECT_DOUBLE_EQ(next.result.outputs[0].re[10], weight(1, 1, 1.5, 0.1));
    EXPECT_EQ(next.result.outputs[1].re, std::vector<double>{0.0});
  }
}

}  // namespace
