// beamsum and beamsum_set through the embedded host:
//   [H, err] = beamsum(Ro, [dt nt], delay, cp, level)
//   [H, err] = beamsum_set(Ro, E, [dt nt], delay, cp, fmethod, focus, smethod, [theta phi],
//                          amethod, apod, p, level)
// every refusal with its exact message and console line, the reports of
// both plug-ins under stop, warn and ignore with their status output, and
// the array of one element at the origin against beamsum.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// Pairs what a call returned with what it printed, because a refusal can be spread over both:
// under "stop" the error text is empty and the reason stands on the console.
struct Outcome {
  CallResult result;
  std::string console;
};
// The capture starts before the call and is read straight after it, so the text belongs to this
// one call. Keep that order: otherwise the exact console comparisons could pick up output from
// elsewhere.
Outcome run(const std::string& name, int nlhs, const std::vector<Value>& in) {
  capture_console();
  Outcome o;
  o.result = call(plugin(name), nlhs, in);
  o.console = captured_console();
  return o;
}

// Takes the list by value, so the caller's base inputs stay as they were. Calls can be nested:
// with(with(ok, a), b) turns 4 inputs into 6 for the input count checks.
std::vector<Value> with(std::vector<Value> in, const Value& extra) {
  in.push_back(extra);
  return in;
}

// One bad call and its expected outcome. Cases that leave out console expect nothing printed, so
// an unexpected line fails them too.
struct RefusalCase {
  const char* what;
  int nlhs;
  std::vector<Value> in;
  std::string message;
  std::string console = "";
};

void expect_refusals(const std::string& name, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(name + ": " + c.what);
    // Counted after c.in was built, so the inputs are in both counts and the difference is what
    // the call itself left behind. A refusal that returns without freeing an array shows up as a
    // higher count afterwards.
    const size_t live = live_arrays();
    const Outcome o = run(name, c.nlhs, c.in);
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.error, c.message);
    EXPECT_TRUE(o.result.outputs.empty());
    EXPECT_EQ(o.console, c.console);
    EXPECT_EQ(live_arrays(), live);
  }
}

const double nan = NAN, inf = INFINITY;
// The same sentence for the two plug-ins, differing in the argument number: beamsum takes the
// delay third, beamsum_set fourth because the element centres E come second.
const std::string delays3 =
    "Argument 3 must be a scalar or a vector with a length equal to the number of observation points!";
const std::string delays4 =
    "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!";

TEST(Beamsum, RefusesMalformedInputsWithTheirMessages) {
  const Value P = points({{0, 0, 1}, {0, 1, 1}});
  // A well-formed call from which most cases change a single input, so the message expected can
  // come from one check alone.
  const std::vector<Value> ok = {P, row({0.1, 100}), scalar(0), scalar(1500)};
  // k counts from 0 while the messages count from 1: set(3, ...) replaces the input that the
  // messages call Argument 4. The base list is copied, so one case does not leak into the next.
  auto set = [&](size_t k, const Value& v) {
    std::vector<Value> in = ok;
    in[k] = v;
    return in;
  };
  const std::string count = "beamsum requires 4 or 5 input arguments!";
  // The cases sit on the edges of the checks. nt = 2147483648 is one more than the largest
  // accepted count, and 'Stop' and 'stop ' show that levels are compared exactly, with case and
  // trailing blanks. The last case has two faults, 3 outputs and a 1 x 2 matrix of points, and
  // expects the output message, which fixes the order of those checks.
  expect_refusals(
      "beamsum",
      {
          {"3 inputs", 1, {P, row({0.1, 100}), scalar(0)}, count},
          {"6 inputs", 1, with(with(ok, text("warn")), scalar(1)), count},
          {"3 outputs", 3, ok, "Too many output arguments for beamsum!"},
          {"points 1 x 2", 1, set(0, matrix(1, 2)), "Argument 1 must be a matrix with 3 columns (x, y, z)!"},
          {"sampling of 3", 1, set(1, row({0.1, 100, 1})), "Argument 2 must be a vector of length 2!"},
          {"sampling 2 x 2", 1, set(1, matrix(2, 2, {0.1, 100, 0, 0})), "Argument 2 must be a vector of length 2!"},
          {"dt 0", 1, set(1, row({0, 100})), "Argument 2: dt must be positive and finite!"},
          {"dt NaN", 1, set(1, row({nan, 100})), "Argument 2: dt must be positive and finite!"},
          {"nt -1", 1, set(1, row({0.1, -1})), "Argument 2: the number of samples must be from 0 to 2147483647!"},
          {"nt NaN", 1, set(1, row({0.1, nan})), "Argument 2: the number of samples must be from 0 to 2147483647!"},
          {"nt 2^31", 1, set(1, row({0.1, 2147483648.0})),
           "Argument 2: the number of samples must be from 0 to 2147483647!"},
          {"3 delays for 2 points", 1, set(2, row({0, 0, 0})), delays3},
          {"no delay", 1, set(2, matrix(0, 0)), delays3},
          {"cp 1 x 2", 1, set(3, row({1500, 1})), "Argument 4 must be a scalar!"},
          {"cp 0", 1, set(3, scalar(0)), "Argument 4: cp must be positive and finite!"},
          {"cp -Inf", 1, set(3, scalar(-inf)), "Argument 4: cp must be positive and finite!"},
          {"level a number", 1, with(ok, scalar(1)), "Argument 5 must be a string"},
          {"level 'Stop'", 1, with(ok, text("Stop")), "Unknown error level!"},
          {"level 'stop '", 1, with(ok, text("stop ")), "Unknown error level!"},
          {"level ''", 1, with(ok, text("")), "Unknown error level!"},
          {"output count before inputs", 3, set(0, matrix(1, 2)), "Too many output arguments for beamsum!"},
      });
}

// cp = 1000 m/s and dt = 1 us: a point at distance r mm lands on sample r.
TEST(Beamsum, UnitSamplesReportsAndStatus) {
  // The distances are 0, 13 (the root of 9 + 16 + 144), 12.5 and 30 mm. With 20 samples the first
  // three fall inside the window and the last one outside.
  const Value P = points({{0, 0, 0}, {3, 4, 12}, {0, 0, 12.5}, {0, 0, 30}});
  // Everything inside: status 0 under any level. The column form of the
  // sampling, nt truncated (20.9 gives 20), a 2 x 2 matrix of delays.
  for (const char* level : {"stop", "warn", "ignore"}) {
    SCOPED_TRACE(level);
    // The fourth point is 13.5 mm away instead of 30, and the fourth delay of 1 us brings it to
    // 12.5 samples. The 2 x 2 delays count as a vector of 4, since the number of values has to
    // match the points and not the shape.
    const Outcome o = run("beamsum", 2,
                          {points({{0, 0, 0}, {3, 4, 12}, {0, 0, 12.5}, {0, 0, 13.5}}), matrix(2, 1, {1, 20.9}),
                           matrix(2, 2, {0, 0, 0, 1}), scalar(1000), text(level)});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    const Value& H = o.result.outputs[0];
    EXPECT_EQ(H.rows, 20u);
    EXPECT_EQ(H.cols, 4u);
    // H is stored column after column, one column of 20 samples for each of the 4 points, so
    // sample r of point c is element 20 * c + r.
    std::vector<double> want(80, 0.0);
    want[0] = want[20 + 13] = want[40 + 12] = want[60 + 12] = 1;  // 12.5 to 12, 13.5 - 1 = 12.5 to 12
    EXPECT_EQ(H.re, want);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{0});
    EXPECT_EQ(o.console, "");
  }
  // z = 30 of 20 samples: offset 11.
  const std::string line = "Delay out of bounds (offset = 11 samples)\n";
  // The offset is counted from the last valid index: sample 30 against index 19 gives 11. The
  // other three points of P stay inside, so a single line is expected. The level is left off here
  // so that the blocks below can add their own.
  const std::vector<Value> in = {P, row({1, 20}), scalar(0), scalar(1000)};
  {
    // Under "warn" the call still succeeds: the line is printed and the status becomes -2.
    const Outcome o = run("beamsum", 2, with(in, text("warn")));
    ASSERT_TRUE(o.result.ok);
    EXPECT_EQ(o.console, line);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-2});
    // Elements 60 to 79 are the column of the point at 30 mm. It has to stay zero, because a
    // sample written past the window would land outside its column.
    for (size_t k = 60; k < 80; ++k) EXPECT_EQ(o.result.outputs[0].re[k], 0);
  }
  {
    // "ignore" prints nothing, but the status of -3 still tells the caller that a sample fell
    // outside.
    const Outcome o = run("beamsum", 2, with(in, text("ignore")));
    ASSERT_TRUE(o.result.ok);
    EXPECT_EQ(o.console, "");
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{-3});
  }
  // Leaving the level out has to behave exactly like "stop": the report goes to the console and
  // the call fails with an empty message.
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "'stop'" : "no level");
    const Outcome o = run("beamsum", 1, named ? with(in, text("stop")) : in);
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.error, "");
    EXPECT_EQ(o.console, line);
  }
  // Before the window: offset -1.
  const Outcome o = run("beamsum", 2, {points({{0, 0, 0}}), row({1, 20}), scalar(1), scalar(1000), text("warn")});
  // Below the window the offset is the index itself: distance 0 less a delay of 1 us gives sample
  // -1.
  EXPECT_EQ(o.console, "Delay out of bounds (offset = -1 samples)\n");
}

// A call of beamsum_set on points P with the element centres E.
std::vector<Value> set_call(const Value& P, const Value& E, const char* fm, const Value& focus, const char* sm,
                            const char* am, const Value& apod, double delay = 0) {
  // Builds the 12 required inputs without a level, so a caller adds the 13th by using with(). The
  // window is 40 samples of 1 us at 1000 m/s, which keeps 1 mm equal to one sample, and the last
  // valid index is 39. The steering angles are fixed at zero; a test that steers has to replace
  // index 8 itself.
  return {P,     E,        row({1, 40}), scalar(delay), scalar(1000), text(fm),
          focus, text(sm), row({0, 0}),  text(am),      apod,         scalar(0)};
}

TEST(BeamsumSet, RefusesMalformedInputsWithTheirMessages) {
  const Value P = points({{0, 0, 10}, {0, 1, 10}});
  const Value E = points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  const std::vector<Value> ok = set_call(P, E, "off", scalar(0), "off", "off", scalar(0));
  auto set = [&](size_t k, const Value& v) {
    std::vector<Value> in = ok;
    in[k] = v;
    return in;
  };
  // Changes two inputs at once. This is needed where a check depends on a method, such as "ud"
  // with its vector, and where two faults together show which check runs first.
  auto set2 = [&](size_t k, const Value& v, size_t l, const Value& w) {
    std::vector<Value> in = set(k, v);
    in[l] = w;
    return in;
  };
  const std::string count = "beamsum_set requires 12 or 13 input arguments!";
  // This refusal comes in two parts: the first half of the sentence is printed on the console and
  // the second half, below, is the error message. Both are compared exactly, so they have to be
  // changed together with the plug-in.
  const std::string ud_line = "The time delay vector (argument 7) for user defined ('ud') focusing\n";
  const std::string ud = "delays must have the same length as the number of array elements.!";
  const std::string apod_length =
      "The length of argument 11 (apodization vector) must be the same as the number of array elements!";
  // With 'X' and a 1 x 2 focus the scalar message wins, while 'Y' with a single angle gives the
  // method message, so the order of the checks is part of what is tested. A single "ud" delay is
  // not spread over the 3 elements but refused. The angles and p are checked even when steering
  // and apodization are off.
  expect_refusals(
      "beamsum_set",
      {
          {"11 inputs", 1, std::vector<Value>(ok.begin(), ok.end() - 1), count},
          {"14 inputs", 1, with(with(ok, text("warn")), scalar(1)), count},
          {"3 outputs", 3, ok, "Too many output arguments for beamsum_set !"},
          {"points 2 columns", 1, set(0, matrix(2, 2)), "Argument 1 must be a matrix with 3 columns (x, y, z)!"},
          {"centres 3 x 2", 1, set(1, matrix(3, 2)), "Argument 2 must a (number of array elements) x 3 matrix!"},
          {"centres 3 x 4", 1, set(1, matrix(3, 4)), "Argument 2 must a (number of array elements) x 3 matrix!"},
          {"centres empty 0 x 0", 1, set(1, matrix(0, 0)), "Argument 2 must a (number of array elements) x 3 matrix!"},
          {"sampling of 1", 1, set(2, scalar(1)), "Argument 3 must be a vector of length 2!"},
          {"dt -1", 1, set(2, row({-1, 40})), "Argument 3: dt must be positive and finite!"},
          {"nt -Inf", 1, set(2, row({1, -inf})), "Argument 3: the number of samples must be from 0 to 2147483647!"},
          {"3 delays for 2 points", 1, set(3, row({0, 0, 0})), delays4},
          {"cp empty", 1, set(4, matrix(0, 0)), "Argument 5 must be a scalar!"},
          {"cp NaN", 1, set(4, scalar(nan)), "Argument 5: cp must be positive and finite!"},
          {"focusing a number", 1, set(5, scalar(1)), "Argument 6 must be a string"},
          {"focus depth 1 x 2", 1, set(6, row({1, 2})), "Argument 7 to must be a scalar!"},
          {"scalar check before the method", 1, set2(5, text("X"), 6, row({1, 2})), "Argument 7 to must be a scalar!"},
          {"focusing 'X'", 1, set(5, text("X")), "Unknown focusing method!"},
          {"focusing 'off '", 1, set(5, text("off ")), "Unknown focusing method!"},
          {"ud with 2 delays for 3 elements", 1, set2(5, text("ud"), 6, row({0, 0})), ud, ud_line},
          {"ud with 1 delay for 3 elements", 1, set2(5, text("ud"), 6, scalar(0)), ud, ud_line},
          {"steering a number", 1, set(7, scalar(2)), "Argument 8 must be a string"},
          {"steering 'x+y'", 1, set(7, text("x+y")), "Unknown beamsteering method!"},
          {"method before the angles", 1, set2(7, text("Y"), 8, scalar(0)), "Unknown beamsteering method!"},
          {"angles of 1, also for off", 1, set(8, scalar(0)), "Argument 9 must be a vector of length 2!"},
          {"angles of 3", 1, set(8, row({0, 0, 0})), "Argument 9 must be a vector of length 2!"},
          {"apodization a number", 1, set(9, scalar(1)), "Argument 10 must be a string"},
          {"apodization 'Gauss'", 1, set(9, text("Gauss")), "Unknown apodization method!"},
          {"ud weights of 2", 1, set2(9, text("ud"), 10, row({1, 1})), apod_length},
          {"ud weights of 4", 1, set2(9, text("ud"), 10, matrix(2, 2)), apod_length},
          {"p 1 x 2", 1, set(11, row({1, 1})), "Argument 12 must be a scalar"},
          {"p 1 x 2 with gauss", 1, set2(9, text("gauss"), 11, row({1, 1})), "Argument 12 must be a scalar"},
          {"level a number", 1, with(ok, scalar(1)), "Argument 13 must be a string"},
          {"level 'warn '", 1, with(ok, text("warn ")), "Unknown error level!"},
      });
}

TEST(BeamsumSet, OneElementAtTheOriginIsBeamsum) {
  // With the delays below, the samples run from 0 up to about 39.2, close to the end of the
  // 40-sample window. No level is given, so a point that fell outside would fail the call.
  const Value P = points({{0, 0, 0}, {3, 4, 12}, {0, 0, 12.5}, {-5, 2, 9.25}, {1, 1, 39.2}});
  const Outcome single = run("beamsum", 2, {P, row({1, 40}), row({0, 0.5, 1, 1.5, 0}), scalar(1000)});
  // The focus of 30, the angles of 10 degrees, the empty weights and p = 0.5 accompany methods
  // that are "off". They are accepted, and the result must still equal that of beamsum, so they
  // may not influence it.
  const Outcome one = run("beamsum_set", 2,
                          {P, points({{0, 0, 0}}), row({1, 40}), row({0, 0.5, 1, 1.5, 0}), scalar(1000), text("off"),
                           scalar(30), text("off"), row({10, 10}), text("off"), matrix(0, 0), scalar(0.5)});
  ASSERT_TRUE(single.result.ok && one.result.ok) << one.result.error;
  EXPECT_EQ(one.result.outputs[0].re, single.result.outputs[0].re);
  EXPECT_EQ(one.result.outputs[1].re, std::vector<double>{0});
}

// One point at the origin, so an element at z = n has its sample at n. The expected centroid is
// the weighted mean of those samples, and the ties go to the even index: 11.5 gives 12, 10.5 gives
// 10, and (3 * 10 + 20) / 4 = 12.5 gives 12.
TEST(BeamsumSet, CentroidsLawsAndReports) {
  const Value P = points({{0, 0, 0}});
  struct Case {
    const char* what;
    std::vector<std::vector<double>> elements;
    const char* apod;
    Value weights;
    const char* level;
    int centroid;  // -1: zero column
    double status;
    std::string console;
  };
  // An element outside the window is reported and left out of the mean: 45 gives offset 45 - 39 =
  // 6 and the centroid stays at 10. Weights 2 and -1 on 30 and 20 give 40 / 1 = 40, one past the
  // last index. Offset 0 marks a column without a centroid, either because the weights add up to 0
  // or because no element was inside.
  const Case cases[] = {
      {"10 and 13: 12", {{0, 0, 10}, {0, 0, 13}}, "off", matrix(0, 0), "stop", 12, 0, ""},
      {"10 and 11: 10", {{0, 0, 10}, {0, 0, 11}}, "off", matrix(0, 0), "stop", 10, 0, ""},
      {"weights 3 and 1 pull toward 10", {{0, 0, 10}, {0, 0, 20}}, "ud", row({3, 1}), "stop", 12, 0, ""},
      {"an element past the window, warn",
       {{0, 0, 10}, {0, 0, 45}},
       "off",
       matrix(0, 0),
       "warn",
       10,
       -2,
       "Delay out of bounds (offset = 6 samples)\n"},
      {"centroid at nt: offset 1",
       {{0, 0, 30}, {0, 0, 20}},
       "ud",
       row({2, -1}),
       "warn",
       -1,
       -2,
       "Centroid out of bounds (offset = 1 samples)\n"},
      {"centroid at nt, ignore", {{0, 0, 30}, {0, 0, 20}}, "ud", row({2, -1}), "ignore", -1, -3, ""},
      {"weights that cancel: offset 0",
       {{0, 0, 30}, {0, 0, 20}},
       "ud",
       row({1, -1}),
       "warn",
       -1,
       -2,
       "Centroid out of bounds (offset = 0 samples)\n"},
      {"no element inside: offset 0",
       {{0, 0, 45}},
       "off",
       matrix(0, 0),
       "warn",
       -1,
       -2,
       "Delay out of bounds (offset = 6 samples)\nCentroid out of bounds (offset = 0 samples)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o =
        run("beamsum_set", 2,
            with(set_call(P, points(c.elements), "off", scalar(0), "off", c.apod, c.weights), text(c.level)));
    ASSERT_TRUE(o.result.ok) << o.result.error;
    std::vector<double> want(40, 0.0);
    // A centroid of -1 sets nothing, so the whole column is expected to be zero.
    if (c.centroid >= 0) want[static_cast<size_t>(c.centroid)] = 1;
    EXPECT_EQ(o.result.outputs[0].re, want);
    EXPECT_EQ(o.result.outputs[1].re, std::vector<double>{c.status});
    EXPECT_EQ(o.console, c.console);
  }
  // Stop: the report line, then the empty error, no output.
  const Outcome o =
      run("beamsum_set", 2, set_call(P, points({{0, 0, 30}, {0, 0, 20}}), "off", scalar(0), "off", "ud", row({2, -1})));
  // No level is passed, so the default "stop" applies. Both elements lie inside the window at 30
  // and 20; it is their centroid at 40 that ends the call.
  EXPECT_FALSE(o.result.ok);
  EXPECT_EQ(o.result.error, "");
  EXPECT_EQ(o.console, "Centroid out of bounds (offset = 1 samples)\n");
}

TEST(BeamsumSet, FocusedAndSteeredArraysMoveTheCentroid) {
  // 9 elements along x, 1 mm apart. Focused at 20 mm with "x", the centre
  // element fires last; a point at the focus gets every element's sample
  // at the same index: sqrt(20^2 + 4^2) = 20.396 mm, sample 20.
  std::vector<std::vector<double>> rows;
  for (int i = -4; i <= 4; ++i) rows.push_back({static_cast<double>(i), 0, 0});
  const Value E = points(rows);
  const Value P = points({{0, 0, 20}});
  const Outcome f = run("beamsum_set", 1, set_call(P, E, "x", scalar(20), "off", "off", matrix(0, 0)));
  ASSERT_TRUE(f.result.ok) << f.result.error;
  std::vector<double> want(40, 0.0);
  want[20] = 1;
  EXPECT_EQ(f.result.outputs[0].re, want);
  // "ud" focusing with the same delays gives the same column.
  std::vector<double> d;
  // The focusing law written out: the longest path, sqrt(416) for i = 4 or -4, less the path of
  // element i. The outer elements get 0 and the centre 20.396 - 20 = 0.396 us, so path plus delay
  // is 20.396 for each element.
  for (int i = -4; i <= 4; ++i) d.push_back(std::sqrt(416.0) - std::sqrt(400.0 + i * i));
  const Outcome u = run("beamsum_set", 1, set_call(P, E, "ud", row(d), "off", "off", matrix(0, 0)));
  ASSERT_TRUE(u.result.ok) << u.result.error;
  EXPECT_EQ(u.result.outputs[0].re, want);
  // Steering by 90 degrees in x delays element i by (i + 4) samples: their
  // mean 4 moves the centroid from 20 (sqrt(400 + i^2) about 20.2) to 24.
  std::vector<Value> s = set_call(P, E, "off", scalar(0), "x", "off", matrix(0, 0));
  // Index 8 is argument 9, the pair of angles. The first is the one that counts for steering in
  // "x".
  s[8] = row({90, 0});
  const Outcome st = run("beamsum_set", 1, s);
  ASSERT_TRUE(st.result.ok) << st.result.error;
  // Moves the single 1 of the expected column from the unsteered centroid to the steered one.
  want[20] = 0;
  want[24] = 1;
  EXPECT_EQ(st.result.outputs[0].re, want);
}

}  // namespace
