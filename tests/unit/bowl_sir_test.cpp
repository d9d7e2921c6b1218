// The bowls (bowl_in_sir, bowl_out_sir) against a plainly written loop of
// their own (eight square roots per element, the rim's height for a corner
// past the sphere), lossless and lossy, at every level; and the checks of
// the geometry itself: the focus of a bowl and its depth, a nearly flat
// bowl, a point behind the bowl.
#include "sir/bowl_sir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "pass_targets.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "shared/column_check.h"
#include "shared/curved_cases.h"
#include "sir/disc_sir.h"
#include "test_host.h"

namespace {

using brute_force::relative_error;
using brute_force::report_lines;
using brute_force::report_offset;

using column_check::add_element;
using column_check::expect_matches;
using column_check::Medium;
using column_check::Outcome;
using column_check::Reference;
using column_check::run;
using column_check::Window;

// The shell's height at (X, Y), concave; past the sphere the rim's height.
double height(double X, double Y, double Rc, double h) {
  const double Z = Rc - std::sqrt(Rc * Rc - X * X - Y * Y);
  return std::isnan(Z) ? h : Z;
}

Reference bowl_reference(bool convex, double x, double y, double z, double R, double Rc, double dx, double dy,
                         const Window& w, const Medium& m, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  const double sign = convex ? -1 : 1;
  for (double ys = -R + dy / 2; ys <= R; ys += dy) {
    const double G = std::sqrt(R * R - ys * ys);
    for (double xs = -G + dx / 2; xs <= G; xs += dx) {
      const double zs = sign * height(xs, ys, Rc, h);
      const double Z0 = sign * height(xs, ys, Rc, h), Z1 = sign * height(xs + dx, ys, Rc, h);
      const double Z2 = sign * height(xs, ys + dy, Rc, h), Z3 = sign * height(xs + dx, ys + dy, Rc, h);
      // The triangles P0 P1 P2 and P3 P2 P1, each half the norm of the
      // cross product of its edges: (dx, 0, Z1 - Z0) x (0, dy, Z2 - Z0) and
      // (-dx, 0, Z2 - Z3) x (0, -dy, Z1 - Z3).
      const double dx2 = dx * dx, dy2 = dy * dy, dxdy2 = dx2 * dy2;
      const double t012 = std::sqrt((dxdy2 + dy2 * ((Z1 - Z0) * (Z1 - Z0))) + dx2 * ((Z2 - Z0) * (Z2 - Z0)));
      const double t321 = std::sqrt((dxdy2 + dy2 * ((Z3 - Z2) * (Z3 - Z2))) + dx2 * ((Z3 - Z1) * (Z3 - Z1)));
      double dA = 0.5 * t012 + 0.5 * t321;
      const double r = std::sqrt(((x - xs) * (x - xs) + (y - ys) * (y - ys)) + (z - zs) * (z - zs));
      double c;
      if (!convex) {
        c = -(xs * (x - xs) + ys * (y - ys) + (zs - Rc) * (z - zs)) / (Rc * r);
        if (c < 0) dA = 0;
        if (z <= h && std::sqrt(x * x + y * y) > std::sqrt(z * (2 * Rc - z))) dA = 0;
      } else {
        c = (xs * (x - xs) + ys * (y - ys) + (zs + Rc) * (z - zs)) / (Rc * r);
        if (c < 0) dA = 0;
      }
      if (!add_element(&out, x, y, z, xs, ys, zs, dA, 0.0, w, m, level)) return out;
    }
  }
  return out;
}

struct Point {
  double x, y, z, delay;
};

struct Bowl {
  double R, Rc;
};
// An ordinary bowl, a deep one, a hemisphere (every rim corner past the
// sphere) and one a hair short of it.
const Bowl bowls[] = {{5, 12}, {6, 7}, {5, 5}, {5, 5 * (1 + 1e-12)}};

// On the axis, at the focus of the first, off the axis, below the rim
// inside and outside the sphere, behind the vertex, and a window that
// starts too late for the nearest elements.
const Point bowl_points[] = {{0, 0, 30, 10}, {0, 0, 12, 5},     {2.5, -1.5, 20, 9}, {1, 0.5, 1.5, 0},
                             {4.5, 3, 1, 0}, {0.3, 0.2, -4, 2}, {-6, 4, 8, 6.5}};

TEST(BowlSir, MatchesItsPlainLoopAtEveryLevelLosslessAndLossy) {
  curved_cases::for_each(bowls, bowl_points, [](const Bowl& g, const Point& p, const curved_cases::Case& k) {
    const std::string what = k.what(" R " + std::to_string(g.R) + " Rc " + std::to_string(g.Rc), p.x, p.y, p.z);
    const Outcome o = run(
        [&](double* c) {
          return (k.convex ? bowl_out_sir : bowl_in_sir)(p.x, p.y, p.z, g.R, g.Rc, k.dx, k.dy, k.w.dt, k.w.nt,
                                                         k.w.delay, k.m.v, k.m.cp, k.m.alpha, c, k.level);
        },
        k.w.nt);
    expect_matches(o, bowl_reference(k.convex, p.x, p.y, p.z, g.R, g.Rc, k.dx, k.dy, k.w, k.m, k.level), k.level, 1e-12,
                   what);
  });
}

// Lossless, the samples are the plain loop's bit for bit: the same r, the
// same area from the same corner heights, the same sample.
TEST(BowlSir, LosslessSamplesAreThePlainLoopsExactly) {
  for (bool convex : {false, true}) {
    for (const Bowl& g : bowls) {
      for (const Point& p : bowl_points) {
        const Window w{0.02, 1500, p.delay};
        const Medium m{1, 1500, 0};
        const Outcome o = run(
            [&](double* c) {
              return (convex ? bowl_out_sir : bowl_in_sir)(p.x, p.y, p.z, g.R, g.Rc, 0.13, 0.29, w.dt, w.nt, w.delay,
                                                           m.v, m.cp, m.alpha, c, Ignore);
            },
            w.nt);
        const std::vector<double> want =
            bowl_reference(convex, p.x, p.y, p.z, g.R, g.Rc, 0.13, 0.29, w, m, Ignore).column;
        EXPECT_LE(brute_force::relative_error(o.column.data(), want.data(), want.size()), brute_force::order_tolerance)
            << convex << " " << g.Rc << " " << p.z;
      }
    }
  }
}

// Rows of several chunks (the last one partly filled), and points so far
// away that the facing value's quotient is formed by division (Rc r past
// 2^500): the samples and the reports are still the plain loop's.
TEST(BowlSir, LongRowsAndFarPointsAreThePlainLoopsExactly) {
  struct Case {
    double R, Rc, dx, dy;
    Point p;
    int level;
  };
  const Case cases[] = {{20, 50, 0.029, 2.3, {0, 0, 50, 20}, Ignore},
                        {20, 50, 0.029, 2.3, {3, -2, 35, 15}, Ignore},
                        {18, 21, 0.031, 1.7, {-4, 5, 9, 0}, Warn},
                        {5, 12, 0.13, 0.29, {0, 0, 1e152, 0}, Warn},
                        {5, 12, 0.13, 0.29, {2e151, -1e151, 3e151, 0}, Warn}};
  for (bool convex : {false, true}) {
    for (const Case& k : cases) {
      const Window w{0.02, 3000, k.p.delay};
      const Medium m{1, 1500, 0};
      const Outcome o = run(
          [&](double* c) {
            return (convex ? bowl_out_sir : bowl_in_sir)(k.p.x, k.p.y, k.p.z, k.R, k.Rc, k.dx, k.dy, w.dt, w.nt,
                                                         w.delay, m.v, m.cp, m.alpha, c, k.level);
          },
          w.nt);
      const Reference want = bowl_reference(convex, k.p.x, k.p.y, k.p.z, k.R, k.Rc, k.dx, k.dy, w, m, k.level);
      expect_matches(o, want, k.level, brute_force::order_tolerance,
                     std::to_string(convex) + " " + std::to_string(k.p.z));
    }
  }
}

// At the centre of curvature of a deep bowl every element lies at the
// distance Rc: the whole response is one sample, of the shell's area.
TEST(BowlSir, DeepBowlFocusesIntoOneSample) {
  const double R = 9, Rc = 10, dx = 0.05, dy = 0.07, dt = 0.01;
  const Outcome o =
      run([&](double* c) { return bowl_in_sir(0, 0, Rc, R, Rc, dx, dy, dt, 2000, 0, 1, 1500, 0, c, Warn); }, 2000);
  EXPECT_EQ(o.status, 0);
  const int peak = static_cast<int>(std::nearbyint(Rc * 1000 / 1500 / dt));
  int nonzero = 0;
  for (double s : o.column) nonzero += s != 0;
  EXPECT_EQ(nonzero, 1);
  // The area is the cap's, 2 pi Rc h (354 mm^2, against 254 for the flat
  // disc), up to the two-triangle patches of the steep rim.
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  const double area = o.column[static_cast<size_t>(peak)] * 6.283185307179586 * Rc * dt / 1000;
  EXPECT_NEAR(area / (6.283185307179586 * Rc * h), 1, 0.06);
}

// At the centre of curvature the one sample holds the whole shell: v dA /
// (2 pi Rc) / dt * 1000 summed over the elements, so sample * dt / 1000 / v
// is its area over 2 pi Rc, which is the bowl's depth h. Deep bowls are where
// right-angled triangles overstate the area most (+4.9 % at R/Rc = 0.9).
TEST(BowlSir, FocalSampleTimesDtIsTheDepthAtEveryDepthRatio) {
  const double Rc = 50, dt = 0.01, cp = 1500, v = 1;
  const double ratios[] = {0.1, 0.2, 0.4, 0.6, 0.8, 0.9, 0.95};
  const int nt = 4000, peak = static_cast<int>(std::nearbyint(Rc * 1000 / cp / dt));
  for (double ratio : ratios) {
    const double R = ratio * Rc, h = Rc - std::sqrt(Rc * Rc - R * R);
    const Outcome o =
        run([&](double* c) { return bowl_in_sir(0, 0, Rc, R, Rc, 0.02, 0.02, dt, nt, 0, v, cp, 0, c, Warn); }, nt);
    EXPECT_EQ(o.status, 0);
    const double depth = o.column[static_cast<size_t>(peak)] * dt / 1000 / v;
    EXPECT_NEAR(depth / h, 1, 1e-4) << "R / Rc = " << ratio;
  }
}

// A bowl much shallower than a sample is the flat disc on the same grid: the
// same rows and elements, areas dx dy to rounding, heights far below a
// sample. An element whose position lies within a hair of a half sample may
// land on the neighbour, so the running sums are compared: they differ by
// at most such an element's weight.
TEST(BowlSir, NearlyFlatBowlIsTheDisc) {
  const Point points[] = {{0, 0, 30, 0}, {3, -2, 15, 0}, {8, 1, 6, 0}};
  for (bool convex : {false, true}) {
    for (const Point& p : points) {
      const Outcome disc =
          run([&](double* c) { return disc_sir(p.x, p.y, p.z, 5, 0.1, 0.13, 0.05, 800, 0, 1, 1500, 0, c, Warn); }, 800);
      const Outcome bowl = run(
          [&](double* c) {
            return (convex ? bowl_out_sir : bowl_in_sir)(p.x, p.y, p.z, 5, 1e7, 0.1, 0.13, 0.05, 800, 0, 1, 1500, 0, c,
                                                         Warn);
          },
          800);
      std::vector<double> bowl_sum(800), disc_sum(800);
      std::partial_sum(bowl.column.begin(), bowl.column.end(), bowl_sum.begin());
      std::partial_sum(disc.column.begin(), disc.column.end(), disc_sum.begin());
      EXPECT_GT(disc_sum.back(), 0);
      EXPECT_LE(relative_error(bowl_sum.data(), disc_sum.data(), 800), 1e-3) << convex << " " << p.x;
    }
  }
}

// Behind the concave bowl (at z <= h, outside the sphere) nothing is seen,
// yet the elements outside the window are still reported.
TEST(BowlSir, PointBehindTheBowlSeesNothingButHearsTheReports) {
  const Outcome o =
      run([&](double* c) { return bowl_in_sir(7, 0, 1, 5, 6, 0.2, 0.2, 0.05, 40, 0, 1, 1500, 0, c, Warn); }, 40);
  EXPECT_EQ(o.column, std::vector<double>(40, 0.0));
  EXPECT_EQ(o.status, Warn);
  EXPECT_NE(o.console.find("SIR out of bounds (offset = "), std::string::npos);
}

// dy >= 2R: one row at dy/2 - R; dy > 4R: none, all zeros, status 0.
TEST(BowlSir, HugeStepsGiveOneRowOrNone) {
  const Outcome none =
      run([&](double* c) { return bowl_in_sir(0, 0, 10, 1, 3, 0.1, 4.5, 0.05, 400, 0, 1, 1500, 0, c, Warn); }, 400);
  EXPECT_EQ(none.column, std::vector<double>(400, 0.0));
  EXPECT_EQ(none.status, 0);
  const Window w{0.05, 400, 0};
  const Medium m{1, 1500, 0};
  const Outcome one =
      run([&](double* c) { return bowl_in_sir(0, 0, 10, 1, 3, 0.1, 3, 0.05, 400, 0, 1, 1500, 0, c, Warn); }, 400);
  const std::vector<double> want = bowl_reference(false, 0, 0, 10, 1, 3, 0.1, 3, w, m, Warn).column;
  EXPECT_LE(brute_force::relative_error(one.column.data(), want.data(), want.size()), brute_force::order_tolerance);
  EXPECT_NE(one.column, std::vector<double>(400, 0.0));
}

// The surface built once per call gives every point what the per-point
// kernels give, bit for bit, lossless and lossy, with the same reports:
// the bowls and points above, rows longer than a chunk, one row, none.
TEST(BowlSir, TheSurfaceBuiltOnceIsThePerPointKernelsBitForBit) {
  struct Grid {
    double R, Rc, dx, dy;
  };
  std::vector<Grid> grids;
  for (const Bowl& g : bowls) grids.push_back({g.R, g.Rc, 0.21, 0.17});
  grids.push_back({20, 50, 0.029, 2.3});  // rows of several chunks
  grids.push_back({1, 3, 0.1, 3});        // one row
  grids.push_back({1, 3, 0.1, 4.5});      // none
  for (const Grid& g : grids) {
    const size_t bytes = bowl_surface_bytes(g.R, g.Rc, g.dx, g.dy, size_t(1) << 28);
    ASSERT_GT(bytes, 0u);
    std::vector<double> memory(bytes / sizeof(double) + 1);
    const BowlSurface* surface = bowl_surface_build(memory.data(), g.R, g.Rc, g.dx, g.dy);
    for (bool convex : {false, true})
      for (double alpha : {0.0, 0.6})
        for (int level : {Ignore, Warn, Stop})
          for (const Point& p : bowl_points) {
            const int nt = 1500;
            const Outcome per_point = run(
                [&](double* c) {
                  return (convex ? bowl_out_sir : bowl_in_sir)(p.x, p.y, p.z, g.R, g.Rc, g.dx, g.dy, 0.02, nt, p.delay,
                                                               1.3, 1500, alpha, c, level);
                },
                nt);
            const Outcome once = run(
                [&](double* c) {
                  return (convex ? bowl_out_sir_on : bowl_in_sir_on)(surface, p.x, p.y, p.z, 0.02, nt, p.delay, 1.3,
                                                                     1500, alpha, c, level);
                },
                nt);
            const std::string what = std::to_string(convex) + " R " + std::to_string(g.R) + " alpha " +
                                     std::to_string(alpha) + " level " + std::to_string(level) + " z " +
                                     std::to_string(p.z);
            EXPECT_EQ(once.status, per_point.status) << what;
            EXPECT_EQ(once.console, per_point.console) << what;
            if (level != Stop || per_point.status != Stop) EXPECT_EQ(once.column, per_point.column) << what;
          }
  }
  // Past the cap nothing is built: the kernels form the surface point by point.
  EXPECT_EQ(bowl_surface_bytes(20, 50, 0.029, 2.3, 1000), 0u);
}

// The fill on the surface runs on the pass's target: on every target the
// processor has, both bowls on their surface land on the plain loop, rows
// of every length among them (whole vectors and the elements past them).
// Besides the shared points: points by the rim of the concave bowl just
// inside its sphere (where every element is taken as facing the point
// without its facing value, the elements next to it barely facing) and
// just past the bound of that test, one outside the sphere beside the
// bowl, which some elements face away from, and points in front of the
// convex bowl on either side of its own such test.
class BowlOnEveryTarget : public OnEveryPassTarget {};
VESK_ON_EVERY_PASS_TARGET(BowlOnEveryTarget);

TEST_P(BowlOnEveryTarget, TheSurfaceLandsOnThePlainLoop) {
  const Window w{0.02, 1500, 0};
  const Medium m{1.3, 1500, 0};
  for (const Bowl& g : bowls) {
    const double dx = 0.21, dy = 0.17;
    std::vector<double> memory(bowl_surface_bytes(g.R, g.Rc, dx, dy, size_t(1) << 28) / sizeof(double) + 1);
    const BowlSurface* surface = bowl_surface_build(memory.data(), g.R, g.Rc, dx, dy);
    std::vector<Point> points(std::begin(bowl_points), std::end(bowl_points));
    const double xr = 0.97 * g.R, zr = g.Rc - std::sqrt(g.Rc * g.Rc - xr * xr);  // by the rim, on the sphere
    for (double scale : {1 - 0x1p-19, 1 - 0x1p-21})
      points.push_back(Point{xr * scale, 0.0, g.Rc + (zr - g.Rc) * scale, 0.0});
    const double h = g.Rc - std::sqrt(g.Rc * g.Rc - g.R * g.R);
    points.push_back(Point{3 * g.R, 0.0, h + 0.4 * g.R, 0.0});  // beside the bowl, above its rim
    // In front of the convex bowl, seen past its rim at the angle where
    // the far rim's elements turn away: just inside the test for a point
    // that sees every element, just past it, and well past it.
    const double sin_a = g.R / g.Rc, cos_a = std::sqrt(1 - sin_a * sin_a), wz = 2 * g.Rc;
    for (double margin : {0x1p-18, -0x1p-18, -0.2})
      points.push_back(Point{-(cos_a * wz - g.Rc * (1 + margin)) / sin_a, 0.0, wz - g.Rc, 0.0});
    for (bool convex : {false, true})
      for (const Point& p : points) {
        const Window at{w.dt, w.nt, p.delay};
        const Outcome o = run(
            [&](double* c) {
              return (convex ? bowl_out_sir_on : bowl_in_sir_on)(surface, p.x, p.y, p.z, at.dt, at.nt, at.delay, m.v,
                                                                 m.cp, m.alpha, c, Warn);
            },
            at.nt);
        expect_matches(o, bowl_reference(convex, p.x, p.y, p.z, g.R, g.Rc, dx, dy, at, m, Warn), Warn,
                       brute_force::order_tolerance, std::to_string(convex) + " Rc " + std::to_string(g.Rc));
      }
  }
}

}  // namespace
