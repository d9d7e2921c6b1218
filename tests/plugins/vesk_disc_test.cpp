// vesk_disc through the embedded host: its messages in order, and the one
// grid small enough to check by hand.
#include <cmath>

#include "plugin_fixture.h"
#include "shared/brute_force.h"

using namespace vesk_host;

namespace {

TEST(VeskDisc, RefusesMalformedInputsWithTheirMessages) {
  // A single point, so the scalar delay in D fits and the two delays of a later row do not.
  const Value P = points({{0, 0, 10}});
  const Value R = scalar(1), S = row({0.5, 0.5, 0.1, 200}), D = scalar(0), M = row({1, 1500, 0});
  const std::string delays =
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!";
  struct Case {
    int nlhs;
    std::vector<Value> in;
    std::string message;
  };
  // Rows with one fault check its message, and rows with several check which is reported first.
  // For the radius 1e17, neighbouring doubles are 16 apart, so adding dy = 1 leaves the value
  // unchanged while dx = 1e3 still moves it; hence the message names dy. The level "ignore " with
  // a trailing space shows that level names must match exactly.
  const Case cases[] = {
      {1, {P, R, S, D}, "vesk_disc requires 5 or 6 input arguments!"},
      {1, {P, R, S, D, M, text("warn"), scalar(1)}, "vesk_disc requires 5 or 6 input arguments!"},
      {3, {P, R, S, D, M}, "Too many output arguments for vesk_disc!"},
      {1, {matrix(1, 2), R, S, D, M}, "Argument 1 must be a matrix with 3 columns (x, y, z)!"},
      {1, {P, row({1, 2}), S, D, M}, "Argument 2 must be a scalar!"},
      {1, {P, scalar(INFINITY), S, D, M}, "Argument 2: R must be non-negative and finite!"},
      {1, {P, R, row({0.5, 0.5, 0.1}), D, M}, "Argument 3 must be a vector of length 4!"},
      {1, {P, R, row({0, 0.5, 0.1, 200}), D, M}, "Argument 3: dx must be positive and finite!"},
      {1, {P, R, row({0.5, 0.5, 0.1, -1}), D, M}, "Argument 3: the number of samples must be from 0 to 2147483647!"},
      {1, {P, scalar(1e17), row({1e3, 1, 0.1, 200}), D, M}, "Argument 3: dy is too small for the radius R!"},
      // The steps are checked against the radius with input 3, before input 4.
      {1,
       {P, scalar(1e17), row({1e3, 1, 0.1, 200}), row({0, 1}), row({1, 1500})},
       "Argument 3: dy is too small for the radius R!"},
      {1, {P, R, S, row({0, 1}), M}, delays},
      {1, {P, R, S, D, row({1, 1500})}, "Argument 5 must be a vector of length 3!"},
      {1, {P, R, S, D, M, scalar(2)}, "Argument 6 must be a string"},
      {1, {P, R, S, D, M, text("ignore ")}, "Unknown error level!"},
  };
  for (const Case& c : cases) expect_error("vesk_disc", c.nlhs, c.in, c.message);
}

TEST(VeskDisc, OneElementOfAreaFourAndEmptyGrids) {
  // R = 1, dx = dy = 2: one element at the origin, 10 mm below the point.
  const CallResult one = call(plugin("vesk_disc"), 2,
                              {points({{0, 0, 10}}), scalar(1), row({2, 2, 0.1, 200}), scalar(0), row({1, 1000, 0})});
  ASSERT_TRUE(one.ok) << one.error;
  // Velocity 1 times area 2 x 2, over 2 pi r with r = 10, over dt = 0.1, times 1000: about 636.62.
  const double w = 1 * 4 / (6.283185307179586 * 10) / 0.1 * 1000;
  // 1000 m/s is 1 mm/us, so 10 mm take 10 us, which is sample 100 at dt = 0.1. The whole response
  // falls on that one sample; it is compared with a tolerance because w is rounded, while the
  // other samples must be exactly 0.
  for (size_t n = 0; n < 200; ++n)
    if (n == 100)
      EXPECT_PRED2(brute_force::near_literal, one.outputs[0].re[n], w);
    else
      EXPECT_EQ(one.outputs[0].re[n], 0.0) << "sample " << n;
  // The second output is the status; 0 means that no element fell outside the 200 samples.
  EXPECT_EQ(one.outputs[1].re[0], 0);
  // dy = 5 puts the first row at 1.5 > R: all zeros, status 0, at any level.
  const CallResult none = call(plugin("vesk_disc"), 2,
                               {points({{0, 0, 10}}), scalar(1), row({2, 5, 0.1, 5}), scalar(0), row({1, 1000, 0})});
  ASSERT_TRUE(none.ok) << none.error;
  // An empty grid still gives a full column of nt = 5 samples, not an empty output.
  EXPECT_EQ(none.outputs[0].re, std::vector<double>(5, 0.0));
  EXPECT_EQ(none.outputs[1].re[0], 0);
}

}  // namespace
