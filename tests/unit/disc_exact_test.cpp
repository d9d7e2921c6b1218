// disc_exact_sir: the on-axis pulse of z = 50 mm, R = 5 mm, the plateau near
// the rim, the rim's limit value, R = 0, the mirror image for z < 0, arc
// counting (independent, to 1e-5 v cp), extended precision far from the disc
// (to 5e-15 v cp) and the running integral of a fine discrete
// representation (vesk_disc's kernel; to 5e-4 of the pulse's area).
#include "exact/disc_exact_sir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact_reference.h"
#include "runtime/error_level.h"
#include "sir/disc_sir.h"

namespace {

using namespace exact_reference;

const double cp = 1500, R = 5;

// The column starts as garbage: every sample is set.
std::vector<double> disc(const Point& p, double R_, const Window& w, double v = 1, double cp_ = cp) {
  std::vector<double> column(static_cast<size_t>(w.nt), 7.0);
  disc_exact_sir(p.x, p.y, p.z, R_, w.dt, w.nt, w.delay, v, cp_, column.data());
  return column;
}

TEST(DiscExactSir, OnAxisPulse) {
  // z = 50 mm, R = 5 mm, cp = 1500 m/s, v = 1: 1500 for 33.333 us <= t <
  // 33.4996 us, 0 elsewhere. At dt = 0.01 us those are samples 3334 .. 3349.
  const std::vector<double> h = disc({0, 0, 50}, R, {0.01, 4000, 0});
  for (int n = 0; n < 4000; ++n) EXPECT_EQ(h[n], n >= 3334 && n <= 3349 ? 1500.0 : 0.0) << "sample " << n;
}

TEST(DiscExactSir, PlateauNearTheRim) {
  // 0.5 mm inside the rim: a plateau of v cp lasting (r1 - Z)/cp = 1.7 ns,
  // then the edge. 0.5 mm outside: no plateau, every sample below v cp / 2.
  const Window w{0.0001, 40000, 33.3};
  const std::vector<double> inside = disc({4.5, 0, 50}, R, w), outside = disc({5.5, 0, 50}, R, w);
  const double Z = 0.05, r1 = std::sqrt(Z * Z + (0.005 - 4.5 / 1000) * (0.005 - 4.5 / 1000));
  int plateau = 0;
  for (int n = 0; n < w.nt; ++n) {
    const double d = cp * ((w.delay + w.dt * n) / 1e6);
    EXPECT_EQ(inside[n] == cp, d >= Z && d < r1) << "sample " << n;
    if (inside[n] == cp) ++plateau;
    EXPECT_LT(outside[n], cp / 2) << "sample " << n;
  }
  EXPECT_GE(plateau, 16);
  EXPECT_GT(*std::max_element(inside.begin(), inside.end()), 0);
  EXPECT_GT(*std::max_element(outside.begin(), outside.end()), 0.3 * cp);
}

TEST(DiscExactSir, OverTheRimTheFirstArrivalTakesItsLimit) {
  // rho = R at d = |z| reads 0/0; the limit is half the circle over the disc.
  // cp = 1000 m/s and z = 50 mm put sample 0 (t = 50 us) on that arrival;
  // z = 0 and t = 0 as well.
  const double v = 2, cp_ = 1000;
  EXPECT_DOUBLE_EQ(disc({5, 0, 50}, R, {0.01, 2, 50}, v, cp_)[0], v * cp_ / 2);
  EXPECT_DOUBLE_EQ(disc({0, -5, -50}, R, {0.01, 2, 50}, v, cp_)[0], v * cp_ / 2);
  EXPECT_DOUBLE_EQ(disc({3, 4, 0}, R, {0.01, 2, 0}, v, cp_)[0], v * cp_ / 2);
}

TEST(DiscExactSir, ZeroRadiusGivesZeros) {
  for (const Point p : {Point{0, 0, 20}, Point{3, 1, 20}, Point{0, 0, 0}}) {
    for (double s : disc(p, 0, {0.01, 3000, 0})) ASSERT_EQ(s, 0.0);
  }
}

TEST(DiscExactSir, PointsBelowThePlaneAreMirrorImages) {
  const Window w{0.01, 1500, 10};
  for (const Point p : {Point{2, 0, 20}, Point{5, 0, 15}, Point{6, 6, 25}, Point{0, 0, 17}}) {
    EXPECT_EQ(disc({p.x, p.y, -p.z}, R, w), disc(p, R, w)) << p.x << ", " << p.y << ", " << p.z;
  }
}

// On the axis; over the disc; near the rim on both sides; over the rim;
// outside; under the plane; in it.
const Point arc_points[] = {{0, 0, 20}, {2, 0, 50}, {1, -3, 10}, {4.9, 0, 12}, {0, 5.1, 12},
                            {3, 4, 15}, {8, 3, 20}, {-1, 2, -18}, {2, 1, 0}, {9, 0, 0}};

TEST(DiscExactSir, MatchesArcCounting) {
  // Two crossings of the rim: the count is off by at most 2/M of v cp.
  const Circle circle(1 << 18);
  const double v = 1.5, tol = 2.0 / circle.size() * v * cp + 1e-9;
  for (const Point& p : arc_points) {
    const Window w{0.137, 160, 0.0123};
    const std::vector<double> h = disc(p, R, w, v);
    for (int n = 0; n < w.nt; n += 3) {
      const double t = w.delay + n * w.dt;
      EXPECT_NEAR(h[n], v * disc_by_arcs(circle, p.x, p.y, p.z, R, cp, t), tol)
          << p.x << ", " << p.y << ", " << p.z << " sample " << n;
    }
  }
}

TEST(DiscExactSir, LastDigitsFarFromTheDisc) {
  // As for the rectangle: d^2 - z^2 from d and z equal in their leading
  // digits, checked against extended precision at every well-conditioned
  // sample.
  if (!have_extended_precision()) GTEST_SKIP() << "long double is not wider than double";
  const double v = 1;
  const struct {
    Point p;
    Window w;
  } cases[] = {
      {{2, 0, 1000}, {0.0001, 4000, 666.6666}}, {{0, 3, 800}, {0.0001, 4000, 533.3433}},
      {{6, 0, 500}, {0.0002, 4000, 333.3633}},  {{20, 0, 500}, {0.0005, 4000, 333.6}},
      {{2, 0, 50}, {0.001, 1000, 33.3}},        {{5, 0, 30}, {0.001, 1000, 20}},
  };
  for (const auto& c : cases) {
    const std::vector<double> h = disc(c.p, R, c.w, v);
    int checked = 0;
    double worst = 0;
    for (int n = 0; n < c.w.nt; ++n) {
      bool ok;
      const ld want = disc_extended(c.p.x, c.p.y, c.p.z, R, c.w.dt, n, c.w.delay, v, cp, &ok);
      if (!ok) continue;
      ++checked;
      worst = std::fmax(worst, static_cast<double>(std::fabs(h[n] - want)));
    }
    EXPECT_GT(checked, c.w.nt / 2) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    EXPECT_LE(worst, 5e-15 * v * cp) << c.p.x << ", " << c.p.y << ", " << c.p.z;
  }
}

TEST(DiscExactSir, RunningIntegralMatchesAFineDiscreteRepresentation) {
  // vesk_disc's kernel with 0.01 mm elements against the exact response
  // integrated at 200 points per sample; both carry the factor v.
  const double v = 2, dx = 0.01;
  for (const Point& p : {Point{0, 0, 20}, Point{2, 1, 20}, Point{5, 0, 15}, Point{8, 3, 20}, Point{-1, 4, -12}}) {
    const Window w{0.02, 900, 6};
    std::vector<double> discrete(w.nt);
    ASSERT_EQ(disc_sir(p.x, p.y, p.z, R, dx, dx, w.dt, w.nt, w.delay, v, cp, 0, discrete.data(), Ignore), 0);
    auto exact = [&](double dt, int nt, double delay, double* column) {
      disc_exact_sir(p.x, p.y, p.z, R, dt, nt, delay, v, cp, column);
    };
    const std::vector<double> want = fine_running_integral(exact, w.dt, w.nt, w.delay, 200);
    EXPECT_LT(running_difference(want, running_integral(discrete, w.dt)), 5e-4)
        << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(DiscExactSir, EverySampleIsFinite) {
  // Over the rim, near it, on the axis, under the plane and in it, with
  // sample times on the first arrival.
  for (const Point& p : {Point{5, 0, 20}, Point{0, -5, -20}, Point{3, 4, 20}, Point{5 - 1e-12, 0, 20},
                         Point{5 + 1e-12, 0, 20}, Point{1e-9, 0, 20}, Point{0, 0, 20}, Point{5, 0, 0},
                         Point{0, 0, 0}, Point{4, 0, 0}}) {
    for (const Window& w : {Window{0.0001, 3000, std::fabs(p.z) / cp * 1000}, Window{0.1, 300, 0}}) {
      for (double s : disc(p, R, w)) ASSERT_TRUE(std::isfinite(s)) << p.x << ", " << p.y << ", " << p.z;
    }
  }
  // A point or a time that is not a number hears nothing.
  for (double s : disc({NAN, 0, 20}, R, Window{0.01, 3000, 10})) ASSERT_EQ(s, 0.0);
  for (double s : disc({1, 2, NAN}, R, Window{0.01, 3000, 10})) ASSERT_EQ(s, 0.0);
  for (double s : disc({1, 2, 20}, R, Window{0.01, 3000, NAN})) ASSERT_EQ(s, 0.0);
}

}  // namespace
