// The tubes (tube_in_sir, tube_out_sir) against a plainly written loop of
// their own (the cylinder's facing value per element), lossless and lossy,
// at every level; and the focal line of a concave tube.
#include "sir/tube_sir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "shared/column_check.h"
#include "shared/curved_cases.h"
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

Reference tube_reference(bool convex, double x, double y, double z, double a, double b, double R, double dx, double dy,
                         const Window& w, const Medium& m, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  const double h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  const double theta = std::atan((b / 2) / (R - h));
  const double dphi = std::asin(dy / R);
  const double area = R * dx * dphi;
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi) {
    const double ys = R * std::sin(phi);
    for (double xs = -a / 2 + dx / 2; xs <= a / 2; xs += dx) {
      double zs, c;
      const double r0 = std::sqrt(R * R - ys * ys);
      if (!convex) {
        zs = R - r0;
      } else {
        zs = -(R - r0);
      }
      const double r = std::sqrt(((y - ys) * (y - ys) + (x - xs) * (x - xs)) + (z - zs) * (z - zs));
      double s = 1;
      if (!convex) {
        c = -(ys * (y - ys) + (zs - R) * (z - zs)) / (R * r);
        if (c < 0) s = 0;
        if (z <= h && std::fabs(y) > std::sqrt(z * (2 * R - z))) s = 0;
      } else {
        c = (ys * (y - ys) + (zs + R) * (z - zs)) / (R * r);
        if (c < 0) s = 0;
      }
      if (!add_element(&out, x, y, z, xs, ys, zs, area * s, 0.0, w, m, level)) return out;
    }
  }
  return out;
}

struct Point {
  double x, y, z, delay;
};

struct Tube {
  double a, b, R;
};
// A strip, a half-cylinder (b = 2R), a narrow deep one.
const Tube tubes[] = {{10, 6, 8}, {7, 8, 4}, {12, 3, 2}};

// On the focal line off the centre in x, on the axis, beside the strip
// below its edges inside and outside the cylinder, behind the vertex line.
const Point tube_points[] = {{3, 0, 8, 4},   {0, 0, 25, 12},  {-4, 2, 30, 15}, {6, 1, 1, 0},
                             {2, 3.9, 1, 0}, {1, 0.5, -3, 1}, {14, -5, 6, 8}};

TEST(TubeSir, MatchesItsPlainLoopAtEveryLevelLosslessAndLossy) {
  curved_cases::for_each(tubes, tube_points, [](const Tube& g, const Point& p, const curved_cases::Case& k) {
    const std::string what = k.what(" b " + std::to_string(g.b) + " R " + std::to_string(g.R), p.x, p.y, p.z);
    const Outcome o = run(
        [&](double* c) {
          return (k.convex ? tube_out_sir : tube_in_sir)(p.x, p.y, p.z, g.a, g.b, g.R, k.dx, k.dy, k.w.dt, k.w.nt,
                                                         k.w.delay, k.m.v, k.m.cp, k.m.alpha, c, k.level);
        },
        k.w.nt);
    const Reference want = tube_reference(k.convex, p.x, p.y, p.z, g.a, g.b, g.R, k.dx, k.dy, k.w, k.m, k.level);
    expect_matches(o, want, k.level, k.alpha == 0 ? brute_force::order_tolerance : 1e-12, what);
  });
}

// The rows built once per call give every point what the per-point
// kernels give, bit for bit, with the same reports; past the cap nothing
// is built.
TEST(TubeSir, TheRowsBuiltOnceAreThePerPointKernelsBitForBit) {
  curved_cases::for_each(tubes, tube_points, [](const Tube& g, const Point& p, const curved_cases::Case& k) {
    const std::string what = k.what(" b " + std::to_string(g.b) + " R " + std::to_string(g.R), p.x, p.y, p.z);
    const size_t bytes = tube_surface_bytes(g.a, g.b, g.R, k.dx, k.dy, size_t(1) << 28);
    ASSERT_GT(bytes, 0u) << what;
    std::vector<double> memory(bytes / sizeof(double) + 1);
    const TubeSurface* surface = tube_surface_build(memory.data(), g.a, g.b, g.R, k.dx, k.dy);
    const Outcome per_point = run(
        [&](double* c) {
          return (k.convex ? tube_out_sir : tube_in_sir)(p.x, p.y, p.z, g.a, g.b, g.R, k.dx, k.dy, k.w.dt, k.w.nt,
                                                         k.w.delay, k.m.v, k.m.cp, k.m.alpha, c, k.level);
        },
        k.w.nt);
    const Outcome once = run(
        [&](double* c) {
          return (k.convex ? tube_out_sir_on : tube_in_sir_on)(surface, p.x, p.y, p.z, k.w.dt, k.w.nt, k.w.delay,
                                                               k.m.v, k.m.cp, k.m.alpha, c, k.level);
        },
        k.w.nt);
    EXPECT_EQ(once.status, per_point.status) << what;
    EXPECT_EQ(once.console, per_point.console) << what;
    if (k.level != Stop || per_point.status != Stop) EXPECT_EQ(once.column, per_point.column) << what;
  });
  const size_t bytes = tube_surface_bytes(10, 6, 8, 0.1, 0.05, size_t(1) << 28);
  EXPECT_GT(bytes, 0u);
  EXPECT_EQ(tube_surface_bytes(10, 6, 8, 0.1, 0.05, bytes - 1), 0u);
  EXPECT_EQ(tube_surface_bytes(10, 6, 8, 0.1, 1e-7, size_t(1) << 20), 0u);  // over while walking the rows
}

// On the focal line (x0, 0, R) the elements of one line across the strip
// all lie at sqrt(R^2 + (x0 - xs)^2) and all face the point, wherever x0
// lies along the strip: each line adds (rows) x its weight into one sample.
TEST(TubeSir, FocalLineAddsEachLineOfElementsIntoOneSample) {
  const double a = 10, b = 6, R = 8, dx = 0.1, dy = 0.05, dt = 0.01, cp = 1500;
  double h, theta, dphi;
  tube_angles(b, R, dy, &h, &theta, &dphi);
  int rows = 0;
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi) ++rows;
  for (double x0 : {0.0, 3.0, -4.5}) {
    std::vector<double> want(3000);
    std::set<int> samples;
    for (double xs = -a / 2 + dx / 2; xs <= a / 2; xs += dx) {
      const double r = std::sqrt(R * R + (x0 - xs) * (x0 - xs));
      const int n = static_cast<int>(std::nearbyint(r * 1000 / cp / dt));
      want[static_cast<size_t>(n)] += rows * (R * dx * dphi / (6.283185307179586 * r) / dt * 1000);
      samples.insert(n);
    }
    const Outcome o =
        run([&](double* c) { return tube_in_sir(x0, 0, R, a, b, R, dx, dy, dt, 3000, 0, 1, cp, 0, c, Warn); }, 3000);
    EXPECT_EQ(o.status, 0);
    EXPECT_LE(relative_error(o.column.data(), want.data(), want.size()), 1e-9) << x0;
    int nonzero = 0;
    for (double s : o.column) nonzero += s != 0;
    EXPECT_EQ(nonzero, static_cast<int>(samples.size())) << x0;
  }
}

// dy > R: the angular step is not a number, no row, all zeros, status 0.
TEST(TubeSir, StepWiderThanTheRadiusGivesNoElement) {
  for (bool convex : {false, true}) {
    const Outcome o = run(
        [&](double* c) {
          return (convex ? tube_out_sir : tube_in_sir)(0, 0, 1, 10, 2, 1, 0.1, 1.5, 0.05, 50, 0, 1, 1500, 0, c, Warn);
        },
        50);
    EXPECT_EQ(o.column, std::vector<double>(50, 0.0));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.console, "");
  }
}

}  // namespace
