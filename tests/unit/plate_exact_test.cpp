// plate_exact_sir: the on-axis plateau, limit values on edge lines, the
// mirror image for z < 0, arc counting (independent, to 3e-5 cp), extended
// precision far from the piston (to 5e-15 cp) and the running integral of a
// fine discrete representation (vesk_plate's kernel, divided by v; to 5e-4
// of the pulse's area).
#include "exact/plate_exact_sir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exact_reference.h"
#include "runtime/error_level.h"
#include "sir/plate_sir.h"

namespace {

using namespace exact_reference;

const double cp = 1500, a = 10, b = 10;

// The column starts as garbage: the kernel must clear it.
std::vector<double> plate(const Point& p, double a_, double b_, const Window& w, double v = 1) {
  std::vector<double> column(static_cast<size_t>(w.nt), 7.0);
  plate_exact_sir(p.x, p.y, p.z, a_, b_, w.dt, w.nt, w.delay, v, cp, column.data());
  return column;
}
double time_of(const Window& w, int n) { return (n * w.dt + w.delay) / 1e6; }

TEST(PlateExactSir, OnAxisPlateauThenZeroAfterTheCorners) {
  // a = 10, b = 6 at z = 20 mm: cp from z/cp until the nearer edge (b/2) is
  // heard, falling to 0 at the corners; 0 before and after.
  const double z = 20, t0 = 0.02 / cp, edge = std::sqrt(0.02 * 0.02 + 0.003 * 0.003) / cp;
  const double corner = std::sqrt(0.02 * 0.02 + 0.003 * 0.003 + 0.005 * 0.005) / cp;
  const Window w{0.005, 2000, 12};
  const std::vector<double> h = plate({0, 0, z}, 10, 6, w);
  int plateau = 0;
  for (int n = 0; n < w.nt; ++n) {
    const double t = time_of(w, n);
    if (t < t0 || t > corner) {
      EXPECT_EQ(h[n], 0.0) << "sample " << n;
    } else if (t < edge) {
      EXPECT_EQ(h[n], cp) << "sample " << n;
      ++plateau;
    } else {
      EXPECT_GT(h[n], -1e-9) << "sample " << n;
      EXPECT_LT(h[n], cp) << "sample " << n;
    }
  }
  EXPECT_GT(plateau, 10);
}

TEST(PlateExactSir, EdgeLinesTakeTheirLimitAtTheFirstArrival) {
  // z = 0 and delay 0 put the first sample at t = t0 = 0, where a corner
  // rectangle of side 0 reads 0/0. On an edge line half the circle is over
  // the piston, at a corner a quarter; inside all of it.
  const Window w{0.01, 3, 0};
  const struct {
    Point p;
    double first;
  } cases[] = {
      {{5, 0, 0}, cp / 2}, {{0, -5, 0}, cp / 2}, {{5, 5, 0}, cp / 4}, {{-5, 2, 0}, cp / 2}, {{1, 2, 0}, cp},
      {{7, 0, 0}, 0}, {{5, 7, 0}, 0},
  };
  for (const auto& c : cases) {
    const std::vector<double> h = plate(c.p, a, b, w);
    EXPECT_EQ(h[0], c.first) << c.p.x << ", " << c.p.y;
  }
}

TEST(PlateExactSir, PointsBelowThePlaneAreMirrorImages) {
  const Window w{0.01, 1500, 10};
  for (const Point p : {Point{1, 3, 20}, Point{5, 0, 15}, Point{8, 6, 25}, Point{0, 0, 17}}) {
    EXPECT_EQ(plate({p.x, p.y, -p.z}, a, b, w), plate(p, a, b, w)) << p.x << ", " << p.y << ", " << p.z;
  }
}

// Inside, off both axes; out in x only (rectangles 1 and 4 taken away); out
// in both; on an edge line; on a corner; on the axis; under the plane;
// at z = 0.
const Point arc_points[] = {{1, 3, 20}, {7, 2, 20}, {2, 8, 15}, {8, 7, 20}, {5, 1, 20}, {5, 5, 10},
                            {0, 0, 12}, {-3, -4, -18}, {3, 1, 0}, {-12, 0.5, 6}};

TEST(PlateExactSir, MatchesArcCounting) {
  // Up to 8 crossings of the rectangle's sides: the count is off by at most
  // 8/M of cp. A generic delay keeps samples off the region bounds.
  const Circle circle(1 << 18);
  const double tol = 8.0 / circle.size() * cp + 1e-9;
  for (const Point& p : arc_points) {
    const Window w{0.137, 160, 0.0123};
    const std::vector<double> h = plate(p, a, b, w);
    for (int n = 0; n < w.nt; n += 3) {
      const double t = n * w.dt + w.delay;
      EXPECT_NEAR(h[n], plate_by_arcs(circle, p.x, p.y, p.z, a, b, cp, t), tol)
          << p.x << ", " << p.y << ", " << p.z << " sample " << n;
    }
  }
}

TEST(PlateExactSir, LastDigitsFarFromThePiston) {
  // Far up the axis the heard radius comes from d^2 - z^2 with d and z equal
  // in their leading digits; evaluating the formula on a rounded sample time
  // leaves 3e-11 cp of noise there. Checked against the formula in extended
  // precision at every well-conditioned sample.
  if (!have_extended_precision()) GTEST_SKIP() << "long double is not wider than double";
  const struct {
    Point p;
    Window w;
  } cases[] = {
      {{0, 0, 1000}, {0.0001, 4000, 666.6666}},  {{3, 2, 800}, {0.0001, 4000, 533.3433}},
      {{5, 1, 500}, {0.0002, 4000, 333.3633}},   {{20, 0, 500}, {0.0005, 4000, 333.6}},
      {{1, 3, 20}, {0.003, 3000, 13.3}},          {{9, 9, 2}, {0.003, 9000, 5}},
  };
  for (const auto& c : cases) {
    const std::vector<double> h = plate(c.p, a, b, c.w);
    int checked = 0;
    double worst = 0;
    for (int n = 0; n < c.w.nt; ++n) {
      bool ok;
      const ld want = plate_extended(c.p.x, c.p.y, c.p.z, a, b, c.w.dt, n, c.w.delay, cp, &ok);
      if (!ok) continue;
      ++checked;
      worst = std::fmax(worst, static_cast<double>(std::fabs(h[n] - want)));
    }
    EXPECT_GT(checked, c.w.nt / 2) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    EXPECT_LE(worst, 5e-15 * cp) << c.p.x << ", " << c.p.y << ", " << c.p.z;
  }
}

TEST(PlateExactSir, RunningIntegralMatchesAFineDiscreteRepresentation) {
  // vesk_plate's kernel with 0.01 mm elements, divided by v, against the
  // exact response integrated at 200 points per sample.
  const double v = 2, dx = 0.01;
  for (const Point& p : {Point{1, 3, 20}, Point{0, 0, 15}, Point{7, 2, 20}, Point{5, 5, 10}, Point{-6, 7, -12}}) {
    const Window w{0.02, 900, 6};
    std::vector<double> discrete(w.nt);
    ASSERT_EQ(plate_sir(p.x, p.y, p.z, a, b, dx, dx, w.dt, w.nt, w.delay, v, cp, 0, discrete.data(), Ignore), 0);
    for (double& s : discrete) s /= v;
    auto exact = [&](double dt, int nt, double delay, double* column) {
      plate_exact_sir(p.x, p.y, p.z, a, b, dt, nt, delay, v, cp, column);
    };
    const std::vector<double> want = fine_running_integral(exact, w.dt, w.nt, w.delay, 200);
    EXPECT_LT(running_difference(want, running_integral(discrete, w.dt)), 5e-4)
        << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(PlateExactSir, EverySampleIsFinite) {
  // Edge lines, corners, the axis, under the plane and in it, with sample
  // times on the first arrival.
  for (const Point& p : {Point{5, 0, 20}, Point{5, 5, 20}, Point{0, 5, -20}, Point{0, 0, 20}, Point{5, 3, 0},
                         Point{-5, -5, 0}, Point{15, 5, 3}, Point{0, 0, 0}}) {
    for (const Window& w : {Window{0.001, 3000, std::fabs(p.z) / cp * 1000}, Window{0.1, 300, 0}}) {
      for (double s : plate(p, a, b, w)) ASSERT_TRUE(std::isfinite(s)) << p.x << ", " << p.y << ", " << p.z;
    }
  }
  for (double s : plate({3, 0, 20}, 0, 10, Window{0.01, 3000, 10})) ASSERT_EQ(s, 0.0);  // a side of 0
  // A point or a time that is not a number hears nothing.
  for (double s : plate({NAN, 0, 20}, a, b, Window{0.01, 3000, 10})) ASSERT_EQ(s, 0.0);
  for (double s : plate({1, 2, NAN}, a, b, Window{0.01, 3000, 10})) ASSERT_EQ(s, 0.0);
  for (double s : plate({1, 2, 20}, a, b, Window{0.01, 3000, NAN})) ASSERT_EQ(s, 0.0);
}

}  // namespace
