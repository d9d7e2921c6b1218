// The focusing law of the focused pistons: values worked out by hand, and
// the chunk form against the one-element form, bit for bit.
#include "sir/piston_focus_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(PistonFocusDelay, ValuesByHand) {
  double d = 0;
  // "x" with F = 0: (a - |xc|) * 1000 / cp.
  piston_focus_delay(focus_code(FocusMethod::X), 0, 0.5, 3, 10, 20, 30, 1500, &d);
  EXPECT_NEAR(d, 9.5 * 1000 / 1500, 1e-12);
  EXPECT_NEAR(d, 6.333333333333333, 1e-12);
  // "y" uses yc and Ly.
  piston_focus_delay(focus_code(FocusMethod::Y), 0, 0.5, 3, 10, 20, 30, 1500, &d);
  EXPECT_NEAR(d, 17.0 * 1000 / 1500, 1e-12);
  // At the centre element XY exceeds XPlusY by F * 1000 / cp.
  double xy = 0, xpy = 0;
  piston_focus_delay(focus_code(FocusMethod::XY), 40, 0, 0, 10, 6, std::sqrt(136.0), 1500, &xy);
  piston_focus_delay(focus_code(FocusMethod::XPlusY), 40, 0, 0, 10, 6, std::sqrt(136.0), 1500, &xpy);
  EXPECT_NEAR(xy - xpy, 40.0 * 1000 / 1500, 1e-12);
  // The disc: XY is 0 on the rim; XPlusY at the centre is
  // (sqrt(F^2 + R^2) - 2F) * 1000 / cp, negative for F > R / sqrt(3).
  piston_focus_delay(focus_code(FocusMethod::XY), 0, 3, 4, 5, 5, 5, 1500, &d);
  EXPECT_EQ(d, 0.0);
  piston_focus_delay(focus_code(FocusMethod::XPlusY), 20, 0, 0, 5, 5, 5, 1500, &d);
  EXPECT_NEAR(d, (std::sqrt(425.0) - 40) * 1000 / 1500, 1e-12);
  EXPECT_LT(d, 0.0);
  // Off and codes outside 2 .. 5 leave the delay as it was.
  for (int code : {focus_code(FocusMethod::Off), 0, focus_code(FocusMethod::UserDefined), 7, -1}) {
    d = 1.25;
    piston_focus_delay(code, 40, 1, 2, 10, 6, 12, 1500, &d);
    EXPECT_EQ(d, 1.25) << code;
  }
}

TEST(PistonFocusDelay, ChunkFormIsTheLawBitForBit) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> u(-12, 12);
  for (int method : {focus_code(FocusMethod::X), focus_code(FocusMethod::Y), focus_code(FocusMethod::XY),
                     focus_code(FocusMethod::XPlusY)}) {
    for (double F : {0.0, 7.5, 60.0, -3.0}) {
      const double Lx = 10, Ly = 6, Lxy = std::sqrt(136.0), cp = 1480, yc = u(random);
      double xc[97], out[97];
      for (double& x : xc) x = u(random);
      piston_focus_delays(method, F, xc, yc, piston_focus_reference(method, F, Lx, Ly, Lxy), cp, 97, out);
      for (int e = 0; e < 97; ++e) {
        double d = 0;
        piston_focus_delay(method, F, xc[e], yc, Lx, Ly, Lxy, cp, &d);
        ASSERT_EQ(out[e], d) << method << " F " << F << " element " << e;
      }
    }
  }
}

}  // namespace
