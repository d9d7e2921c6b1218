// The focused pistons and the line source against plainly written loops
// of their own (element order, numbered or carried centres, the focusing
// law written out again), lossless and lossy, at every level; and the
// focusing law's values that can be worked out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "sir/piston_focus_delay.h"
#include "attenuation/lossy_column.h"
#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "shared/column_check.h"
#include "sir/disc_focus_sir.h"
#include "sir/disc_sir.h"
#include "sir/plate_focus_sir.h"
#include "sir/strip_sir.h"
#include "test_host.h"

namespace {

using brute_force::relative_error;
using brute_force::report_lines;
using brute_force::report_offset;

// ---- The focusing law --------------------------------------------------------

TEST(PistonFocusDelay, ValuesByHand) {
  // Arguments run method, F, xc, yc, Lx, Ly, Lxy, cp. Lx, Ly and Lxy are three different numbers
  // here, so that a method reading the wrong reference length gives a wrong result.
  double d = 0;
  // "x" with F = 0: (a - |xc|) * 1000 / cp.
  piston_focus_delay(focus_code(FocusMethod::X), 0, 0.5, 3, 10, 20, 30, 1500, &d);
  EXPECT_NEAR(d, 9.5 * 1000 / 1500, 1e-12);
  // The same value as a bare literal, independent of the expression above.
  EXPECT_NEAR(d, 6.333333333333333, 1e-12);
  // "y" uses yc and Ly.
  piston_focus_delay(focus_code(FocusMethod::Y), 0, 0.5, 3, 10, 20, 30, 1500, &d);
  // With F = 0 this is (20 - |3|) * 1000 / 1500 = 11.33; xc and Lx play no part.
  EXPECT_NEAR(d, 17.0 * 1000 / 1500, 1e-12);
  // At the centre element XY exceeds XPlusY by F * 1000 / cp.
  double xy = 0, xpy = 0;
  // sqrt(136) is the diagonal of a 10 x 6 plate. At the centre XY subtracts one root equal to F
  // and XPlusY subtracts two, so the results differ by 40 * 1000 / 1500 = 26.67.
  piston_focus_delay(focus_code(FocusMethod::XY), 40, 0, 0, 10, 6, std::sqrt(136.0), 1500, &xy);
  piston_focus_delay(focus_code(FocusMethod::XPlusY), 40, 0, 0, 10, 6, std::sqrt(136.0), 1500, &xpy);
  EXPECT_NEAR(xy - xpy, 40.0 * 1000 / 1500, 1e-12);
  // The disc: XY is 0 on the rim; XPlusY at the centre is
  // (sqrt(F^2 + R^2) - 2F) * 1000 / cp, negative for F > R / sqrt(3).
  piston_focus_delay(focus_code(FocusMethod::XY), 0, 3, 4, 5, 5, 5, 1500, &d);
  // 3, 4, 5 is a right triangle whose root is exact, which is why plain equality holds here.
  EXPECT_EQ(d, 0.0);
  piston_focus_delay(focus_code(FocusMethod::XPlusY), 20, 0, 0, 5, 5, 5, 1500, &d);
  // (20.616 - 40) * 1000 / 1500 is about -12.92. Delays can be negative, so focusing may also move
  // an element to an earlier sample.
  EXPECT_NEAR(d, (std::sqrt(425.0) - 40) * 1000 / 1500, 1e-12);
  EXPECT_LT(d, 0.0);
  // Off and codes outside 2 .. 5 leave the delay as it was.
  for (int code : {focus_code(FocusMethod::Off), 0, focus_code(FocusMethod::UserDefined), 7, -1}) {
    // 1.25 is a marker that would show any write. Since these codes leave the output untouched, a
    // caller has to set the delay before the call.
    d = 1.25;
    piston_focus_delay(code, 40, 1, 2, 10, 6, 12, 1500, &d);
    EXPECT_EQ(d, 1.25) << code;
  }
}

// The chunk form takes the reference term ready-made from piston_focus_reference and handles many
// xc of one row at a time, whereas the single form works from the lengths. Rows are computed by
// one and checked by the other, so both must round alike.
TEST(PistonFocusDelay, ChunkFormIsTheLawBitForBit) {
  // A fixed seed repeats the same centres on each run, so a failing element can be found again.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> u(-12, 12);
  for (int method : {focus_code(FocusMethod::X), focus_code(FocusMethod::Y), focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    // The negative depth must agree between the two forms as well.
    for (double F : {0.0, 7.5, 60.0, -3.0}) {
      const double Lx = 10, Ly = 6, Lxy = std::sqrt(136.0), cp = 1480, yc = u(random);
      // 97 is 96 + 1, so one element is left over after groups of 2, 4, 8, 16 or 32, and the tail
      // of a vector loop is covered too.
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

// ---- Plain references ----------------------------------------------------------

struct Grid {
  // Steps between centres along x and y; their product is the area an element stands for. Both
  // must be positive, or the loops below would not end.
  double dx, dy;
};
using column_check::expect_matches;
using column_check::Medium;
using column_check::Outcome;
using column_check::Reference;
using column_check::run;
using column_check::Window;

// The focusing delay written out once more, apart from the kernel's law.
double law(int method, double F, double xc, double yc, double Lx, double Ly, double Lxy, double cp) {
  // The codes 2 to 5 are written as numbers and must stay in step with focus_code for X, Y, XY and
  // XPlusY; an unmatched code falls through to a delay of 0. Each branch is the reference path
  // minus the element's path, turned into time by 1000 / cp, so elements nearer the axis wait
  // longer.
  if (method == 2) return (std::sqrt(F * F + Lx * Lx) - std::sqrt(F * F + xc * xc)) * 1000 / cp;
  if (method == 3) return (std::sqrt(F * F + Ly * Ly) - std::sqrt(F * F + yc * yc)) * 1000 / cp;
  if (method == 4) return (std::sqrt(F * F + Lxy * Lxy) - std::sqrt(F * F + xc * xc + yc * yc)) * 1000 / cp;
  if (method == 5)
    return (std::sqrt(F * F + Lxy * Lxy) - (std::sqrt(F * F + yc * yc) + std::sqrt(F * F + xc * xc))) * 1000 / cp;
  return 0;
}

// One element of the pistons' plane: r, w and n as their loops write them.
bool add_element(Reference* out, double x, double y, double z, double xc, double yc, double d, const Grid& g,
                 const Window& w, const Medium& m, int level) {
  // The area dx * dy is the element's weight before spreading and velocity come in. A false result
  // means the level ends the walk, and the callers then return what they have gathered so far.
  return column_check::add_element(out, x, y, z, xc, yc, 0.0, g.dx * g.dy, d, w, m, level);
}

// Centres are numbered: each is computed afresh from its index, so rounding does not build up
// along a row. The grouping (-a / 2 + i * dx) + dx / 2 matters, because regrouping can change the
// last bit and lossless plates are compared with tolerance 0.
Reference plate_reference(double x, double y, double z, double a, double b, const Grid& g, const Window& w,
                          const Medium& m, int method, double F, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (int j = 0;; ++j) {
    const double yc = (-b / 2 + j * g.dy) + g.dy / 2;
    // A centre exactly on the edge is still an element; the row ends at the first one beyond it.
    if (yc > b / 2) break;
    for (int i = 0;; ++i) {
      const double xc = (-a / 2 + i * g.dx) + g.dx / 2;
      if (xc > a / 2) break;
      // The reference lengths are the full sides and the full diagonal, not halves. With F = 0 and
      // a = 10, method 2 therefore still delays a centre at xc = 5 by (10 - 5) * 1000 / cp.
      const double d = law(method, F, xc, yc, a, b, std::sqrt(a * a + b * b), m.cp);
      if (!add_element(&out, x, y, z, xc, yc, d, g, w, m, level)) return out;
    }
  }
  return out;
}

// Centres are carried here: each is the previous one plus the step, so rounding builds up as it
// does in the kernel. Switching to numbered centres could shift a last bit, or gain or lose an
// element at the rim.
Reference disc_reference(double x, double y, double z, double R, const Grid& g, const Window& w, const Medium& m,
                         int method, double F, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (double yc = -R + g.dy / 2; yc <= R; yc += g.dy) {
    // Half the chord at this height; yc stays within -R and R, so the root is real. For R = 5 and
    // dy = 0.17 the first row is at -4.915, h is 0.918, and steps of 0.21 give 9 elements.
    const double h = std::sqrt(R * R - yc * yc);
    // Each row starts from its own chord end, so centres in neighbouring rows do not line up. A
    // row with h below dx / 4 has no element.
    for (double xc = -h + g.dx / 2; xc <= h; xc += g.dx) {
      // The radius serves as all three reference lengths, so an XY delay falls to zero at the rim.
      const double d = law(method, F, xc, yc, R, R, R, m.cp);
      if (!add_element(&out, x, y, z, xc, yc, d, g, w, m, level)) return out;
    }
  }
  return out;
}

// A single row at yc = 0 with no focusing delay. The dy of the grid enters through the area alone,
// as the width of the line.
Reference strip_reference(double x, double y, double z, double a, const Grid& g, const Window& w, const Medium& m,
                          int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (double xc = -a / 2 + g.dx / 2; xc <= a / 2; xc += g.dx)
    if (!add_element(&out, x, y, z, xc, 0.0, 0.0, g, w, m, level)) return out;
  return out;
}

// The field point and the time at which its window opens.
struct Point {
  double x, y, z, delay;
};

// Points on and off the axes, near and far, each with its own window start
// (some of them put elements before or past the window).
const Point points[] = {{0, 0, 40, 20}, {3.3, -1.2, 25, 12}, {-7, 4, 8, 3}, {1, 2, 60, 41}, {0.4, 0.2, 2, 0}};

// The 0 is a placeholder for the start, which each test replaces by the point's own. The window
// lasts 900 * 0.02 = 18 time units. For the point at z = 60 the travel time on the axis is 60 *
// 1000 / 1480 = 40.54, before its start of 41, so unfocused elements near it are reported as
// outside.
const Window window{0.02, 900, 0};
// Unequal steps reveal a kernel that swaps dx and dy.
const Grid grid{0.21, 0.17};  // dx != dy

// Lossless samples are compared with tolerance 0, so a kernel must form each term as the reference
// does and add terms in the same order; reordering a sum for speed would fail here.
TEST(FocusedPistons, MatchTheirPlainLoopsForEveryMethodAndLevel) {
  for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::Y), focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    for (double F : {0.0, 30.0}) {
      // The levels differ in what happens to an element outside the window, so status and console
      // text are part of the match along with the samples.
      for (int level : {Warn, Ignore, Stop}) {
        for (const Point& p : points) {
          const Window w{window.dt, window.nt, p.delay};
          const Medium m{1.5, 1480, 0};
          const std::string what = "method " + std::to_string(method) + " F " + std::to_string(F) + " level " +
                                   std::to_string(level) + " z " + std::to_string(p.z);
          const Outcome plate = run(
              [&](double* c) {
                return plate_focus_sir(p.x, p.y, p.z, 10, 6, grid.dx, grid.dy, w.dt, w.nt, w.delay, m.v, m.cp,
                                       m.alpha, method, F, c, level);
              },
              w.nt);
          expect_matches(plate, plate_reference(p.x, p.y, p.z, 10, 6, grid, w, m, method, F, level), level, 0,
                         "plate " + what);
          const Outcome disc = run(
              [&](double* c) {
                return disc_focus_sir(p.x, p.y, p.z, 5, grid.dx, grid.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha,
                                      method, F, c, level);
              },
              w.nt);
          expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, grid, w, m, method, F, level), level, 0,
                         "disc " + what);
        }
      }
    }
  }
}

// Rows of several chunks, the last one partly filled, for every method:
// still the plain loops' samples exactly.
TEST(FocusedPistons, LongRowsMatchTheirPlainLoopsExactly) {
  // The disc of radius 12 gets 8 rows on this grid, from -10.55 to 9.75, and the one at 1.05 holds
  // about 771 elements. Rows of such different lengths end at different places within a chunk.
  const Grid g{0.031, 2.9};
  for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::Y),
                     focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)}) {
    for (double F : {0.0, 30.0}) {
      for (const Point& p : points) {
        // A longer window than the shared one, 50 time units instead of 18.
        const Window w{0.02, 2500, p.delay};
        const Medium m{1.5, 1480, 0};
        const std::string what = "method " + std::to_string(method) + " F " + std::to_string(F) + " z " +
                                 std::to_string(p.z);
        const Outcome plate = run(
            [&](double* c) {
              return plate_focus_sir(p.x, p.y, p.z, 25, 9, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha,
                                     method, F, c, Warn);
            },
            w.nt);
        expect_matches(plate, plate_reference(p.x, p.y, p.z, 25, 9, g, w, m, method, F, Warn), Warn, 0,
                       "plate " + what);
        const Outcome disc = run(
            [&](double* c) {
              return disc_focus_sir(p.x, p.y, p.z, 12, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method,
                                    F, c, Warn);
            },
            w.nt);
        expect_matches(disc, disc_reference(p.x, p.y, p.z, 12, g, w, m, method, F, Warn), Warn, 0, "disc " + what);
      }
    }
  }
}

// The kernels may gather losses over many elements before filtering, while the reference filters
// each element by itself. The sums are therefore formed differently, and 1e-12 replaces the exact
// match of the lossless tests.
TEST(FocusedPistons, LossyColumnsMatchThePerElementFilter) {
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
      expect_matches(plate, plate_reference(p.x, p.y, p.z, 10, 6, g, w, m, method, 25, Warn), Warn, 1e-12,
                     "plate " + what);
      const Outcome disc = run(
          [&](double* c) {
            return disc_focus_sir(p.x, p.y, p.z, 5, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, method, 25,
                                  c, Warn);
          },
          w.nt);
      expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, g, w, m, method, 25, Warn), Warn, 1e-12, "disc " + what);
    }
  }
}

// The flat disc's lossy path, which had no test of its own.
TEST(DiscSirLossy, MatchesThePerElementFilter) {
  for (const Point& p : points) {
    const Window w{0.05, 512, p.delay};
    const Grid g{0.4, 0.3};
    const Medium m{1, 1500, 0.7};
    const Outcome disc = run(
        [&](double* c) {
          return disc_sir(p.x, p.y, p.z, 5, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, c, Warn);
        },
        w.nt);
    // Off makes the focusing law return 0, so the focused disc's reference doubles as the flat
    // one.
    expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, g, w, m, focus_code(FocusMethod::Off), 0, Warn), Warn, 1e-12,
                   "z " + std::to_string(p.z));
  }
}

// Both calls use the same disc, grid and window; 80 is a focal depth that Off has to disregard,
// down to the last bit and the returned status.
TEST(FocusedPistons, OffIsTheFlatDisc) {
  for (const Point& p : points) {
    std::vector<double> flat(900), focused(900);
    const int a = disc_sir(p.x, p.y, p.z, 5, 0.1, 0.13, 0.02, 900, p.delay, 1, 1500, 0, flat.data(), Ignore);
    const int b = disc_focus_sir(p.x, p.y, p.z, 5, 0.1, 0.13, 0.02, 900, p.delay, 1, 1500, 0, focus_code(FocusMethod::Off), 80,
                                 focused.data(), Ignore);
    EXPECT_EQ(focused, flat);
    EXPECT_EQ(a, b);
  }
}

// A NaN F or a delay too large for an int puts the elements outside the
// window, reported with clamped offsets, never converted unchecked.
TEST(FocusedPistons, NotANumberAndHugeDelaysAreOutsideTheWindow) {
  struct Case {
    double F, delay;
    int offset;
  };
  // Each case reaches the element at (0, 0) through a different value: a NaN delay, an arrival far
  // beyond the last sample, and one far ahead of the first.
  const Case cases[] = {{NAN, 0, INT_MIN}, {20, -1e300, INT_MAX}, {20, 1e300, INT_MIN}};
  for (const Case& c : cases) {
    const Outcome o = run(
        [&](double* col) {
          return plate_focus_sir(0, 0, 10, 1, 1, 1, 1, 0.1, 20, c.delay, 1, 1500, 0, focus_code(FocusMethod::XY), c.F, col, Warn);
        },
        20);
    EXPECT_EQ(o.console, report_lines({c.offset})) << c.F << " " << c.delay;
    EXPECT_EQ(o.status, Warn);
    EXPECT_EQ(o.column, std::vector<double>(20, 0.0));
  }
}

// Numbered centres: dx = 3 on a = 1 puts the first at 1.0 > 0.5: no
// element; a = 1, dx = 2 gives one at 0.5.
TEST(FocusedPistons, NumberedCentresAtTheEdges) {
  // Even a plate without elements must leave a zeroed column behind.
  const Outcome none = run(
      [&](double* c) { return plate_focus_sir(0, 0, 10, 1, 1, 3, 1, 0.1, 200, 0, 1, 1000, 0, focus_code(FocusMethod::X), 5, c, Warn); },
      200);
  EXPECT_EQ(none.column, std::vector<double>(200, 0.0));
  const Outcome one = run(
      [&](double* c) { return plate_focus_sir(0, 0, 10, 1, 1, 2, 1, 0.1, 200, 0, 1, 1000, 0, focus_code(FocusMethod::Off), 5, c, Warn); },
      200);
  const double r = std::sqrt(0.25 + 10 * 10);
  const int n = static_cast<int>(std::nearbyint(r / 0.1));
  // One element means one term and no summing, so the expected value can be matched exactly if the
  // expression keeps this order of operations.
  EXPECT_EQ(one.column[static_cast<size_t>(n)], 1 * 2.0 / (6.283185307179586 * r) / 0.1 * 1000);
}

// Sample indices free of the distances, as focusing makes them: the
// decoupled gathering (wider cells) still gives the per-element filter's
// column, for weak and strong losses.
TEST(LossyColumnDecoupled, MatchesThePerElementFilter) {
  // Without focusing the index follows from the distance: r = 30 arrives at 20, which is sample 0,
  // and r = 36 arrives at 24, which is sample 200. Here indices are drawn from 0 to 699 whatever r
  // is, which the gathering has to cope with once it is decoupled.
  std::mt19937_64 random(5);
  for (double alpha : {0.1, 0.5, 3.0}) {
    const int nt = 700;
    const double dt = 0.02, cp = 1500, delay = 20;
    std::uniform_real_distribution<double> r_of(28, 36), w_of(0.1, 2);
    std::uniform_int_distribution<int> k_of(0, nt - 1);
    LossyColumn gathered;
    lossy_column_begin(&gathered, alpha, dt, cp, delay, nt);
    // Decoupling comes after begin has set up the gathering and before the first element is added.
    lossy_column_decouple(&gathered);
    // Both columns start at zero, since want builds up over 3000 separate impulses.
    std::vector<double> column(nt, 0.0), want(nt, 0.0);
    for (int e = 0; e < 3000; ++e) {
      const double r = r_of(random), w = w_of(random);
      const int k = k_of(random);
      // The gathering and the direct filter receive the same r, k and w, so a difference can come
      // from the gathering alone.
      lossy_column_add(&gathered, r, k, w);
      add_lossy_impulse(alpha, r, k, dt, cp, want.data(), nt, w);
    }
    // Gathered elements reach the column in this call, so comparing earlier would miss them.
    lossy_column_end(&gathered, column.data());
    EXPECT_LE(relative_error(column.data(), want.data(), nt), 1e-12) << "alpha " << alpha;
  }
}

// ---- The line source -------------------------------------------------------------

TEST(StripSir, MatchesItsPlainLoopAtEveryLevelLosslessAndLossy) {
  // A strip of length 14 with steps of 0.21 has 67 elements. The lossless case demands equality,
  // the lossy one 1e-12.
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
        expect_matches(o, strip_reference(p.x, p.y, p.z, 14, grid, w, m, level), level, alpha == 0 ? 0 : 1e-12,
                       "alpha " + std::to_string(alpha) + " level " + std::to_string(level));
      }
    }
  }
}

TEST(StripSir, HandCasesAndScaling) {
  // a = 1, dx = 0.5: elements at -0.25 and 0.25, equal at (0, 0, z).
  const Outcome two = run(
      [&](double* c) { return strip_sir(0, 0, 10, 1, 0.5, 1, 0.001, 20000, 0, 1, 1000, 0, c, Warn); }, 20000);
  // Both elements lie at r = sqrt(100.0625) = 10.0031, so with dt = 0.001 they meet in sample
  // 10003. Adding two equal terms is exact doubling, which allows plain equality below.
  const double r = std::sqrt(0.0625 + 100);
  const int n = static_cast<int>(std::nearbyint(r / 0.001));
  EXPECT_EQ(two.column[static_cast<size_t>(n)], 2 * (1 * 0.5 / (6.283185307179586 * r) / 0.001 * 1000));
  // dx = 3: the first centre 1.0 exceeds 0.5: all zeros, status 0.
  const Outcome none = run(
      [&](double* c) { return strip_sir(0, 0, 10, 1, 3, 1, 0.1, 200, 0, 1, 1000, 0, c, Warn); }, 200);
  EXPECT_EQ(none.column, std::vector<double>(200, 0.0));
  EXPECT_EQ(none.status, 0);
  // Doubling dy doubles every sample.
  const Outcome once = run(
      [&](double* c) { return strip_sir(1, 2, 15, 10, 0.05, 0.1, 0.02, 1000, 0, 1, 1500, 0, c, Warn); }, 1000);
  const Outcome twice = run(
      [&](double* c) { return strip_sir(1, 2, 15, 10, 0.05, 0.2, 0.02, 1000, 0, 1, 1500, 0, c, Warn); }, 1000);
  // The doubles 0.1 and 0.2 differ by exactly a factor of two, and such a factor passes through
  // products and sums without new rounding, so equality is exact.
  for (size_t k = 0; k < 1000; ++k) EXPECT_EQ(twice.column[k], 2 * once.column[k]) << k;
}

}  // namespace
