// The focused pistons (plate_focus_sir, disc_focus_sir) against plainly
// written loops of their own (element order, numbered or carried centres,
// the focusing law written out again), lossless and lossy, at every level.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "piston_reference.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "sir/disc_focus_sir.h"
#include "sir/disc_sir.h"
#include "sir/focus_method.h"
#include "sir/plate_focus_sir.h"
#include "test_host.h"

namespace {

using brute_force::report_lines;
using namespace piston_reference;
using column_check::expect_matches;
using column_check::Outcome;
using column_check::run;

// Each kernel fills a column inside run, which hands back samples, status and console text as one
// Outcome, and expect_matches sets that against a plain loop given the same grid, window and
// medium. The two sides must agree on which elements exist and on each one's delay, so a change to
// a kernel's centre arithmetic has to be mirrored in its reference.
TEST(FocusPistons, MatchTheirPlainLoopsForEveryMethodAndLevel) {
  for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::Y),
                     focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    // With F = 0 a root such as sqrt(F^2 + xc^2) shrinks to |xc|, while 30 keeps it curved, so the
    // law runs in both forms.
    for (double F : {0.0, 30.0}) {
      for (int level : {Warn, Ignore, Stop}) {
        for (const Point& p : points) {
          // The step and the sample count are shared, but the start comes from the point, because
          // near and far points have very different travel times.
          const Window w{window.dt, window.nt, p.delay};
          // The last member is the loss; 0 keeps this comparison lossless.
          const Medium m{1.5, 1480, 0};
          const std::string what = "method " + std::to_string(method) + " F " + std::to_string(F) + " level " +
                                   std::to_string(level) + " z " + std::to_string(p.z);
          const Outcome plate = run(
              [&](double* c) {
                return plate_focus_sir(p.x, p.y, p.z, 10, 6, grid.dx, grid.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha,
                                       method, F, c, level);
              },
              w.nt);
          expect_matches(plate, plate_reference(p.x, p.y, p.z, 10, 6, grid, w, m, method, F, level), level,
                         brute_force::order_tolerance, "plate " + what);
          const Outcome disc = run(
              [&](double* c) {
                return disc_focus_sir(p.x, p.y, p.z, 5, grid.dx, grid.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha,
                                      method, F, c, level);
              },
              w.nt);
          expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, grid, w, m, method, F, level), level,
                         brute_force::order_tolerance, "disc " + what);
        }
      }
    }
  }
}

// Rows of several chunks, the last one partly filled, for every method:
// still the plain loops' samples exactly.
TEST(FocusPistons, LongRowsMatchTheirPlainLoopsExactly) {
  // The fine dx makes rows long and the coarse dy keeps them few. On the 25 x 9 plate a row holds
  // 806 centres (805 * 0.031 = 24.955 still fits below 25 - 0.0155), and the rows lie at -3.05,
  // -0.15 and 2.75, the next one, 5.65, being past 4.5.
  const Grid g{0.031, 2.9};
  for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::Y),
                     focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    for (double F : {0.0, 30.0}) {
      for (const Point& p : points) {
        // 2500 samples of 0.02 cover 50 time units from the point's own start.
        const Window w{0.02, 2500, p.delay};
        const Medium m{1.5, 1480, 0};
        const std::string what =
            "method " + std::to_string(method) + " F " + std::to_string(F) + " z " + std::to_string(p.z);
        const Outcome plate = run(
            [&](double* c) {
              return plate_focus_sir(p.x, p.y, p.z, 25, 9, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method,
                                     F, c, Warn);
            },
            w.nt);
        expect_matches(plate, plate_reference(p.x, p.y, p.z, 25, 9, g, w, m, method, F, Warn), Warn,
                       brute_force::order_tolerance, "plate " + what);
        const Outcome disc = run(
            [&](double* c) {
              return disc_focus_sir(p.x, p.y, p.z, 12, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method, F,
                                    c, Warn);
            },
            w.nt);
        expect_matches(disc, disc_reference(p.x, p.y, p.z, 12, g, w, m, method, F, Warn), Warn,
                       brute_force::order_tolerance, "disc " + what);
      }
    }
  }
}

// The loss of 0.7 makes each element a filtered pulse instead of a single sample, which costs far
// more per element. The grid is therefore coarse: 25 x 20 = 500 elements on the 10 x 6 plate.
TEST(FocusPistons, LossyColumnsMatchThePerElementFilter) {
  for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    for (const Point& p : points) {
      const Window w{0.05, 512, p.delay};
      const Grid g{0.4, 0.3};
      const Medium m{1, 1500, 0.7};
      const std::string what = "method " + std::to_string(method) + " z " + std::to_string(p.z);
      const Outcome plate = run(
          [&](double* c) {
            return plate_focus_sir(p.x, p.y, p.z, 10, 6, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method,
                                   25, c, Warn);
          },
          w.nt);
      // The tolerance is a literal 1e-12 here, wider than rounding of one sum, since the lossy
      // kernel need not add its terms as the per-element filter does.
      expect_matches(plate, plate_reference(p.x, p.y, p.z, 10, 6, g, w, m, method, 25, Warn), Warn, 1e-12,
                     "plate " + what);
      const Outcome disc = run(
          [&](double* c) {
            return disc_focus_sir(p.x, p.y, p.z, 5, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method, 25, c,
                                  Warn);
          },
          w.nt);
      expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, g, w, m, method, 25, Warn), Warn, 1e-12, "disc " + what);
    }
  }
}

// The focal depth of 80 must have no effect under Off. Both the samples and the returned status
// are compared with plain equality, so the two disc kernels have to walk the same elements in the
// same order.
TEST(FocusPistons, OffIsTheFlatDisc) {
  for (const Point& p : points) {
    std::vector<double> flat(900), focused(900);
    const int a = disc_sir(p.x, p.y, p.z, 5, 0.1, 0.13, 0.02, 900, p.delay, 1, 1500, 0, flat.data(), Ignore);
    const int b = disc_focus_sir(p.x, p.y, p.z, 5, 0.1, 0.13, 0.02, 900, p.delay, 1, 1500, 0,
                                 focus_code(FocusMethod::Off), 80, focused.data(), Ignore);
    EXPECT_EQ(focused, flat);
    EXPECT_EQ(a, b);
  }
}

// A NaN F or a delay too large for an int puts the elements outside the
// window, reported with clamped offsets, never converted unchecked.
TEST(FocusPistons, NotANumberAndHugeDelaysAreOutsideTheWindow) {
  struct Case {
    double F, delay;
    int offset;
  };
  // The window start is subtracted from the arrival time, hence the crossed signs: a start of
  // -1e300 puts the arrival far past the end (INT_MAX), and +1e300 puts it far before the
  // beginning (INT_MIN). A NaN is reported as INT_MIN as well.
  const Case cases[] = {{NAN, 0, INT_MIN}, {20, -1e300, INT_MAX}, {20, 1e300, INT_MIN}};
  for (const Case& c : cases) {
    // A 1 x 1 plate on unit steps has a single element, centred at (0, 0), so exactly one report
    // line is expected per case.
    const Outcome o = run(
        [&](double* col) {
          return plate_focus_sir(0, 0, 10, 1, 1, 1, 1, 0.1, 20, c.delay, 1, 1500, 0, focus_code(FocusMethod::XY), c.F,
                                 col, Warn);
        },
        20);
    EXPECT_EQ(o.console, report_lines({c.offset})) << c.F << " " << c.delay;
    EXPECT_EQ(o.status, Warn);
    // An element outside the window adds nothing, so under Warn the call completes and leaves
    // zeros.
    EXPECT_EQ(o.column, std::vector<double>(20, 0.0));
  }
}

// Numbered centres: dx = 3 on a = 1 puts the first at 1.0 > 0.5: no
// element; a = 1, dx = 2 gives one at 0.5.
TEST(FocusPistons, NumberedCentresAtTheEdges) {
  const Outcome none = run(
      [&](double* c) {
        return plate_focus_sir(0, 0, 10, 1, 1, 3, 1, 0.1, 200, 0, 1, 1000, 0, focus_code(FocusMethod::X), 5, c, Warn);
      },
      200);
  EXPECT_EQ(none.column, std::vector<double>(200, 0.0));
  // The edge test is "greater than", so a centre lying exactly on the edge still counts: -0.5 + 2
  // / 2 = 0.5 is kept.
  const Outcome one = run(
      [&](double* c) {
        return plate_focus_sir(0, 0, 10, 1, 1, 2, 1, 0.1, 200, 0, 1, 1000, 0, focus_code(FocusMethod::Off), 5, c, Warn);
      },
      200);
  // The element sits 0.5 off the axis at depth 10, so r = sqrt(100.25) = 10.0125. With cp = 1000
  // the travel time equals r, and r / 0.1 = 100.12 rounds to sample 100.
  const double r = std::sqrt(0.25 + 10 * 10);
  const int n = static_cast<int>(std::nearbyint(r / 0.1));
  // The sample is v * dx * dy / (2 pi r) / dt * 1000, here 2 / 62.91 / 0.1 * 1000, about 317.9.
  EXPECT_PRED2(brute_force::near_literal, one.column[static_cast<size_t>(n)],
               1 * 2.0 / (6.283185307179586 * r) / 0.1 * 1000);
}

}  // namespace
