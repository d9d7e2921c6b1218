// The circular piston's grid, on cases small enough to compute by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/error_level.h"
#include "sir/disc_chord.h"
#include "sir/disc_sir.h"
#include "test_host.h"

namespace {

const double two_pi = 6.283185307179586;

TEST(DiscChordLimits, RowInsideAndOutsideTheDisc) {
  double lo, hi;
  disc_chord_limits(3, 5, 0, 0, &lo, &hi);
  EXPECT_EQ(lo, -4.0);
  EXPECT_EQ(hi, 4.0);
  disc_chord_limits(6, 5, 0, 0, &lo, &hi);
  EXPECT_TRUE(std::isnan(lo));
  EXPECT_TRUE(std::isnan(hi));
  disc_chord_limits(1, 5, 10, 4, &lo, &hi);  // off-centre: h = 4
  EXPECT_EQ(lo, 6.0);
  EXPECT_EQ(hi, 14.0);
}

// One element's impulse: weight and sample for an element at (xc, yc) of
// area dA seen from (x, y, z), with cp = 1000 m/s so that r mm is r us.
struct Impulse {
  int n;
  double w;
};
Impulse impulse(double x, double y, double z, double xc, double yc, double dA, double dt, double delay) {
  const double r = std::sqrt((x - xc) * (x - xc) + (y - yc) * (y - yc) + z * z);
  return Impulse{static_cast<int>(std::nearbyint((r * 1000 / 1000 - delay) / dt)), 1.0 * dA / (two_pi * r) / dt * 1000};
}

TEST(DiscSir, HandComputedGrids) {
  struct Case {
    double R, dx, dy;
    std::vector<std::vector<double>> centres;  // (xc, yc) of every element
  };
  const Case cases[] = {
      {1, 2, 2, {{0, 0}}},                       // one row at yc = 0, chord +-1, one element
      {1, 2, 3, {{-std::sqrt(0.75) + 1, 0.5}}},  // the first row at 0.5 is inside: one element
      {1, 2, 5, {}},                             // the first row at 1.5 > R: no element
      // Rows at -0.5 and 0.5 with chords +-0.866: three elements each.
      {1, 0.5, 1, {{-std::sqrt(0.75) + 0.25, -0.5}, {-std::sqrt(0.75) + 0.75, -0.5},
                   {-std::sqrt(0.75) + 1.25, -0.5}, {-std::sqrt(0.75) + 0.25, 0.5},
                   {-std::sqrt(0.75) + 0.75, 0.5}, {-std::sqrt(0.75) + 1.25, 0.5}}},
  };
  const double x = 0.3, y = 0.2, z = 4, dt = 0.1, delay = 3.5;
  const int nt = 30;
  for (const Case& c : cases) {
    std::vector<double> expected(nt, 0.0), column(nt, 7.0);
    for (const auto& e : c.centres) {
      const Impulse i = impulse(x, y, z, e[0], e[1], c.dx * c.dy, dt, delay);
      ASSERT_GE(i.n, 0);
      ASSERT_LT(i.n, nt);
      expected[static_cast<size_t>(i.n)] += i.w;
    }
    EXPECT_EQ(disc_sir(x, y, z, c.R, c.dx, c.dy, dt, nt, delay, 1, 1000, 0, column.data(), Warn), 0);
    for (int n = 0; n < nt; ++n)
      EXPECT_NEAR(column[static_cast<size_t>(n)], expected[static_cast<size_t>(n)], 1e-12 * 4 / (two_pi * z) / dt * 1000)
          << "R " << c.R << " dy " << c.dy << " sample " << n;
  }
}

TEST(DiscSir, RimRowKeepsAnElementOnlyWhenHalfAStepFits) {
  // R = 1, dy = 0.2: the first row lies at -0.9, where the chord is +-0.436.
  // dx = 0.8 puts its first centre at -0.036, inside; dx = 1.8 at 0.464,
  // outside, so that row is empty. The element count of the whole grid is
  // read from the total weight at a point 1 m away, where every element's
  // weight is dA / (2 pi 1000) / dt * 1000 to 1e-6.
  std::vector<double> column(4000);
  for (double dx : {0.8, 1.8}) {
    int count = 0;
    for (double yc = -1 + 0.1; yc <= 1; yc += 0.2)
      for (double xc = -std::sqrt(1 - yc * yc) + dx / 2; xc <= std::sqrt(1 - yc * yc); xc += dx) ++count;
    disc_sir(0, 0, 1000, 1, dx, 0.2, 1, 4000, 0, 1, 1000, 0, column.data(), Warn);
    double total = 0;
    for (double s : column) total += s;
    const double per_element = dx * 0.2 / (two_pi * 1000) / 1 * 1000;
    EXPECT_NEAR(total / per_element, count, 1e-5) << "dx " << dx;
    const bool rim_row_used = -std::sqrt(1 - 0.81) + dx / 2 <= std::sqrt(1 - 0.81);
    EXPECT_EQ(rim_row_used, dx < 1) << "dx " << dx;
  }
}

TEST(DiscSir, OutOfWindowElementsFollowTheLevel) {
  std::vector<double> column(5);
  take_console();
  // One element at the origin; the point 10 mm above it arrives at 10 us = sample 10.
  EXPECT_EQ(disc_sir(0, 0, 10, 1, 2, 2, 1, 5, 0, 1, 1000, 0, column.data(), Warn), Warn);
  EXPECT_EQ(take_console(), "SIR out of bounds (offset = 6 samples)\n");
  EXPECT_EQ(disc_sir(0, 0, 10, 1, 2, 2, 1, 5, 0, 1, 1000, 0, column.data(), Ignore), Ignore);
  EXPECT_EQ(take_console(), "");
  EXPECT_EQ(disc_sir(0, 0, 10, 1, 2, 2, 1, 5, 0, 1, 1000, 0, column.data(), ParallelStop), ParallelStop);
  EXPECT_EQ(take_console(), "SIR out of bounds (offset = 6 samples)\n");
}

}  // namespace
