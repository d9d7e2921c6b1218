// disc_exact_avg_sir, disc_edge_integral and clamped_acos: the on-axis
// samples of z = 50 mm, R = 5 mm at dt = 0.1 and 1 us, the off-axis samples
// at x = 2 mm, the start at t = 0, convergence to disc_exact_sir as dt
// shrinks (to 1e-6 v cp) and to the exact mean as N grows, finite samples
// over the rim, and the mirror image for z < 0.
#include "exact/disc_exact_avg_sir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exact/clamped_acos.h"
#include "exact/disc_exact_sir.h"
#include "exact_reference.h"

namespace {

using exact_reference::pi;
using exact_reference::Point;
using exact_reference::Window;

const double cp = 1500, R = 5;

// The column starts as garbage: every sample is set.
std::vector<double> avg(const Point& p, double R_, const Window& w, int N, double v = 1) {
  std::vector<double> column(static_cast<size_t>(w.nt), 7.0);
  disc_exact_avg_sir(p.x, p.y, p.z, R_, w.dt, w.nt, w.delay, v, cp, N, column.data());
  return column;
}
std::vector<double> instants(const Point& p, const Window& w, double v = 1) {
  std::vector<double> column(static_cast<size_t>(w.nt));
  disc_exact_sir(p.x, p.y, p.z, R, w.dt, w.nt, w.delay, v, cp, column.data());
  return column;
}

// Samples other than those listed must be exactly 0.
void expect_only(const std::vector<double>& h, const std::vector<std::pair<int, double>>& samples, double tol) {
  std::vector<double> want(h.size(), 0.0);
  for (const auto& s : samples) want[static_cast<size_t>(s.first)] = s.second;
  for (size_t n = 0; n < h.size(); ++n) {
    if (want[n] == 0.0)
      EXPECT_EQ(h[n], 0.0) << "sample " << n;
    else
      EXPECT_NEAR(h[n], want[n], tol) << "sample " << n;
  }
}

// The on-axis pulse of z = 50 mm, R = 5 mm lasts from Z/cp to r1/cp.
const double Z = 0.05, r1 = std::sqrt(0.05 * 0.05 + 0.005 * 0.005);

TEST(DiscExactAvgSir, OnAxisSamples) {
  // dt = 0.1 us: sample 333 (33.25 .. 33.35 us) holds a sixth of the plateau,
  // 334 all of it, 335 the part up to r1/cp = 33.4996 us.
  const std::vector<double> h = avg({0, 0, 50}, R, {0.1, 400, 0}, 10);
  expect_only(h, {{333, 250}, {334, 1500}, {335, (r1 / cp - 33.45e-6) / 0.1e-6 * cp}}, 1e-9);
  EXPECT_NEAR(h[335], 743.78, 0.005);
  // dt = 1 us: the whole pulse falls into sample 33 (32.5 .. 33.5 us).
  const std::vector<double> g = avg({0, 0, 50}, R, {1, 40, 0}, 10);
  expect_only(g, {{33, (r1 - Z) / cp / 1e-6 * cp}}, 1e-9);
  EXPECT_NEAR(g[33], 249.38, 0.005);
}

TEST(DiscExactAvgSir, OffAxisSamples) {
  // x = 2 mm, with 10 trapezoids per integral.
  const std::vector<double> h = avg({2, 0, 50}, R, {0.1, 400, 0}, 10);
  expect_only(h, {{333, 250}, {334, 1246.5}, {335, 659.0}, {336, 331.9}, {337, 6.8}}, 0.05);
}

TEST(DiscExactAvgSir, MoreTrapezoidsApproachTheExactMean) {
  // The mean of disc_exact_sir over each sample, from 20000 instants per
  // sample (the midpoint rule's error at the plateau's two jumps is then
  // 4e-5 v cp).
  const Point p{2, 0, 50};
  const Window w{0.1, 400, 0};
  const int M = 20000;
  std::vector<double> fine(static_cast<size_t>(w.nt) * M);
  disc_exact_sir(p.x, p.y, p.z, R, w.dt / M, w.nt * M, w.delay - w.dt / 2 + w.dt / M / 2, 1, cp, fine.data());
  std::vector<double> mean(w.nt, 0.0);
  for (size_t k = 0; k < fine.size(); ++k) mean[k / M] += fine[k] / M;
  double previous = 1e300;
  for (int N : {2, 20, 200, 2000}) {
    const std::vector<double> h = avg(p, R, w, N);
    double worst = 0;
    for (int n = 0; n < w.nt; ++n) worst = std::fmax(worst, std::fabs(h[n] - mean[n]));
    EXPECT_LT(worst, previous) << "N = " << N;
    previous = worst;
  }
  EXPECT_LT(previous, 1e-4 * cp);
}

TEST(DiscExactAvgSir, ShrinkingSamplesApproachTheInstants) {
  // One sample centred on each time, against disc_exact_sir at that time:
  // on the plateau and in the edge, inside the rim, over it and outside. The
  // error falls with dt down to the rounding of the last step (1e-12 cp).
  const struct {
    Point p;
    double t;  // us
  } cases[] = {{{2, 0, 50}, 33.36}, {{2, 0, 50}, 33.5}, {{2, 0, 50}, 33.62}, {{5, 0, 30}, 20.05},
               {{5, 0, 30}, 20.4},  {{8, 1, 30}, 20.9}, {{1, 2, -20}, 13.6}};
  for (const auto& c : cases) {
    const double want = instants(c.p, {1, 1, c.t})[0];
    double previous = 1e300;
    for (double dt : {1e-2, 1e-3, 1e-4}) {
      const double err = std::fabs(avg(c.p, R, {dt, 1, c.t}, 64)[0] - want);
      EXPECT_LE(err, previous + 1e-12 * cp) << c.p.x << ", " << c.p.z << " at " << c.t << " dt = " << dt;
      previous = err;
    }
    EXPECT_LT(previous, 1e-6 * cp) << c.p.x << ", " << c.p.z << " at " << c.t;
  }
}

TEST(DiscExactAvgSir, AnIntervalBeforeTimeZeroIsCutButDividedByTheWholeStep) {
  // A point in the piston's plane over the disc: the plateau starts at t = 0,
  // so sample 0, centred on 0, integrates only its second half.
  const std::vector<double> h = avg({1, 0, 0}, R, {0.1, 2, 0}, 10);
  EXPECT_NEAR(h[0], cp / 2, 1e-9);
  EXPECT_NEAR(h[1], cp, 1e-9);
}

TEST(DiscExactAvgSir, PointsBelowThePlaneAreMirrorImages) {
  const Window w{0.05, 800, 5};
  for (const Point p : {Point{2, 0, 20}, Point{5, 0, 15}, Point{6, 6, 25}, Point{0, 0, 17}}) {
    EXPECT_EQ(avg({p.x, p.y, -p.z}, R, w, 10), avg(p, R, w, 10)) << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(DiscExactAvgSir, EverySampleIsFiniteAndZeroRadiusGivesZeros) {
  for (const Point& p : {Point{5, 0, 20}, Point{0, -5, -20}, Point{5 - 1e-12, 0, 20}, Point{5 + 1e-12, 0, 20},
                         Point{1e-9, 0, 20}, Point{0, 0, 20}, Point{5, 0, 0}, Point{0, 0, 0}}) {
    for (const Window& w : {Window{0.0001, 3000, std::fabs(p.z) / cp * 1000}, Window{0.1, 300, 0}}) {
      for (double s : avg(p, R, w, 7)) ASSERT_TRUE(std::isfinite(s)) << p.x << ", " << p.y << ", " << p.z;
      for (double s : avg(p, 0, w, 7)) ASSERT_EQ(s, 0.0);
    }
  }
  // A point or a time that is not a number hears nothing.
  for (double s : avg({NAN, 0, 20}, R, Window{0.01, 3000, 10}, 7)) ASSERT_EQ(s, 0.0);
  for (double s : avg({1, 2, NAN}, R, Window{0.01, 3000, 10}, 7)) ASSERT_EQ(s, 0.0);
  for (double s : avg({1, 2, 20}, R, Window{0.01, 3000, NAN}, 7)) ASSERT_EQ(s, 0.0);
}

TEST(DiscExactAvgSir, OverTheRimTheEdgeStartsAtHalfTheCircle) {
  // rho = R: the edge begins at t = Z/cp with the angle pi/2 (0/0 in the
  // formula); the first instant of the integral takes that limit, so a
  // 1 ps sample that just covers the edge's start holds v cp / 2 to 4e-4.
  // Taking 0 there instead would lose 1/16 of the 8 trapezoids' sum.
  const double dt = 1e-6, t0 = 30.0 / cp * 1000;  // us
  const double h = avg({5, 0, 30}, R, {dt, 1, t0 + dt / 2}, 8)[0];
  EXPECT_NEAR(h, cp / 2, 1e-3 * cp / 2);
}

TEST(DiscEdgeIntegral, IsTheCarriedTrapezoidRule) {
  // Two trapezoids over part of the edge of the x = 2 mm point, against the
  // same rule written out with the arc cosine of the plain formula.
  const double rho = 0.002, Rm = 0.005, Zm = 0.05;
  const double lo = 33.40e-6, hi = 33.52e-6, b = (hi - lo) / 2;
  auto f = [&](double t) {
    const double d = cp * t;
    return std::acos((d * d - Zm * Zm + rho * rho - Rm * Rm) / (2 * rho * std::sqrt(d * d - Zm * Zm)));
  };
  const double want = b * (f(lo) + f(lo + b)) * 0.5 + b * (f(lo + b) + f(lo + b + b)) * 0.5;
  EXPECT_NEAR(disc_edge_integral(lo, hi, Zm, Rm, rho, cp, 2), want, 1e-12 * want);
  EXPECT_EQ(disc_edge_integral(lo, lo, Zm, Rm, rho, cp, 5), 0.0);
}

TEST(ClampedAcos, EndsAndNotANumber) {
  const struct {
    double u, want;
  } cases[] = {{-2, pi}, {-1, pi}, {-1 - 1e-15, pi}, {0, pi / 2}, {0.5, std::acos(0.5)}, {1, 0}, {1 + 1e-15, 0},
               {2, 0}, {INFINITY, 0}, {-INFINITY, pi}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(clamped_acos(c.u), c.want) << c.u;
}

}  // namespace
