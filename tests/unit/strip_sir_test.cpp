// The line source (strip_sir) against its plainly written loop, lossless
// and lossy, at every level, and cases worked out by hand.
#include "sir/strip_sir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "piston_reference.h"
#include "runtime/error_level.h"
#include "test_host.h"

namespace {

using namespace piston_reference;
using column_check::expect_matches;
using column_check::Outcome;
using column_check::run;

TEST(StripSir, MatchesItsPlainLoopAtEveryLevelLosslessAndLossy) {
  for (double alpha : {0.0, 0.6}) {
    for (int level : {Warn, Ignore, Stop}) {
      for (const Point& p : points) {
        const Window w{0.03, 700, p.delay};
        const Medium m{2, 1490, alpha};
        const Outcome o = run(
            [&](double* c) {
              return strip_sir(p.x, p.y, p.z, 14, grid.dx, grid.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, c, level);
            },
            w.nt);
        expect_matches(o, strip_reference(p.x, p.y, p.z, 14, grid, w, m, level), level,
                       alpha == 0 ? brute_force::order_tolerance : 1e-12,
                       "alpha " + std::to_string(alpha) + " level " + std::to_string(level));
      }
    }
  }
}

TEST(StripSir, HandCasesAndScaling) {
  // a = 1, dx = 0.5: elements at -0.25 and 0.25, equal at (0, 0, z).
  const Outcome two =
      run([&](double* c) { return strip_sir(0, 0, 10, 1, 0.5, 1, 0.001, 20000, 0, 1, 1000, 0, c, Warn); }, 20000);
  const double r = std::sqrt(0.0625 + 100);
  const int n = static_cast<int>(std::nearbyint(r / 0.001));
  EXPECT_PRED2(brute_force::near_literal, two.column[static_cast<size_t>(n)],
               2 * (1 * 0.5 / (6.283185307179586 * r) / 0.001 * 1000));
  // dx = 3: the first centre 1.0 exceeds 0.5: all zeros, status 0.
  const Outcome none =
      run([&](double* c) { return strip_sir(0, 0, 10, 1, 3, 1, 0.1, 200, 0, 1, 1000, 0, c, Warn); }, 200);
  EXPECT_EQ(none.column, std::vector<double>(200, 0.0));
  EXPECT_EQ(none.status, 0);
  // Doubling dy doubles every sample.
  const Outcome once =
      run([&](double* c) { return strip_sir(1, 2, 15, 10, 0.05, 0.1, 0.02, 1000, 0, 1, 1500, 0, c, Warn); }, 1000);
  const Outcome twice =
      run([&](double* c) { return strip_sir(1, 2, 15, 10, 0.05, 0.2, 0.02, 1000, 0, 1, 1500, 0, c, Warn); }, 1000);
  for (size_t k = 0; k < 1000; ++k) EXPECT_EQ(twice.column[k], 2 * once.column[k]) << k;
}

}  // namespace
