// The arrays' surface built once per call against their per-point kernels:
// every shape, law, level and point, lossless and lossy, the same columns,
// statuses and reports bit for bit, on every vector target; rows longer than a chunk and elements
// of several chunks; the cap that leaves the points to form the surface
// themselves; one surface read by several threads at once.
#include "arrays/array_surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/set_disc_sir.h"
#include "arrays/set_plate_sir.h"
#include "arrays/set_rings_sir.h"
#include "arrays/set_tube_sir.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "shared/column_check.h"
#include "unit/array_drive_cases.h"
#include "unit/pass_targets.h"

namespace {

using column_check::Outcome;

const double cp = 1500, v = 1.3;

struct Point {
  double x, y, z, delay;
};
// On and off the axes, near and far; some put elements outside the window,
// one sits on the rectangles' plane.
const Point points[] = {{0, 0, 40, 20}, {3.3, -1.2, 25, 12}, {-7, 4, 8, 3},
                        {1, 2, 60, 41}, {0.4, 0.2, 2, 0},    {0.1, -0.3, 0.3, 0}};

using array_cases::centres;
using array_cases::drive;
using array_cases::Ne;

struct Drive {
  const char* what;
  ArrayDrive d;
};
const Drive drives[] = {
    {"all off", drive(FocusMethod::Off, 20, SteerMethod::Off, ApodOff, ApodMethod::UserDefined, false)},
    {"focus x, steer xy, gauss", drive(FocusMethod::X, 20, SteerMethod::XY, ApodOn, ApodMethod::Gauss, false)},
    {"focus x+y, raised", drive(FocusMethod::XPlusY, 10, SteerMethod::Y, ApodOn, ApodMethod::Raised, false)},
    {"per-element delays and weights",
     drive(FocusMethod::Off, 20, SteerMethod::X, ApodOn, ApodMethod::UserDefined, true)},
};

// A shape and its grid: the geometry the surface is built from, and the
// per-point kernel of the same array.
struct Case {
  const char* what;
  ArrayShape shape;
  double a, b, R, dx, dy;
};
const Case cases[] = {
    {"rectangles", ArrayShape::Plate, 1.2, 1.1, 0, 0.21, 0.17},
    {"rectangles, rows of several chunks", ArrayShape::Plate, 14, 0.5, 0, 0.021, 0.17},
    {"discs", ArrayShape::Disc, 0, 0, 0.7, 0.21, 0.17},
    {"discs, elements of several chunks", ArrayShape::Disc, 0, 0, 0.7, 0.03, 0.04},
    {"concave strips", ArrayShape::TubeIn, 1.2, 3, 4, 0.21, 0.17},
    {"convex strips", ArrayShape::TubeOut, 1.2, 3, 4, 0.21, 0.17},
    {"concave strips, rows of several chunks", ArrayShape::TubeIn, 9, 3, 4, 0.03, 0.17},
    {"half cylinders", ArrayShape::TubeOut, 1.2, 8, 4, 0.21, 0.17},
    {"no surface element (a below dx)", ArrayShape::Plate, 0.1, 1.1, 0, 0.21, 0.17},
};

int per_point(const Case& c, const ArrayDrive& d, const Point& p, double dt, int nt, double alpha, double* column,
              int level) {
  switch (c.shape) {
    case ArrayShape::Plate:
      return set_plate_sir(p.x, p.y, p.z, c.a, c.b, c.dx, c.dy, dt, nt, p.delay, v, cp, alpha, &d, column, level);
    case ArrayShape::Disc:
      return set_disc_sir(p.x, p.y, p.z, c.R, c.dx, c.dy, dt, nt, p.delay, v, cp, alpha, &d, column, level);
    case ArrayShape::TubeIn:
    case ArrayShape::TubeOut:
      return set_tube_sir(c.shape == ArrayShape::TubeIn ? TubeConcave : TubeConvex, p.x, p.y, p.z, c.a, c.b, c.R, c.dx,
                          c.dy, dt, nt, p.delay, v, cp, alpha, &d, column, level);
  }
  return -1;
}

ArrayGeometry geometry(const Case& c, const ArrayDrive* d) {
  return ArrayGeometry{c.shape, c.a, c.b, c.R, c.dx, c.dy, v, cp, d};
}

// The surface in memory of its own; empty when it is over the cap.
struct Built {
  std::vector<double> memory;
  const ArraySurface* surface = nullptr;
};
Built build(const ArrayGeometry& g, size_t cap = size_t(1) << 28) {
  Built b;
  const size_t bytes = array_surface_bytes(g, cap);
  if (bytes == 0) return b;
  b.memory.assign(bytes / sizeof(double) + 1, 0.0);
  b.surface = array_surface_build(b.memory.data(), g);
  return b;
}

// On every vector target: the fills have a form of their own for AVX2.
class ArraySurfaceOn : public OnEveryPassTarget {};

TEST_P(ArraySurfaceOn, IsThePerPointKernelsBitForBit) {
  for (const Case& c : cases)
    for (const Drive& dr : drives) {
      const Built b = build(geometry(c, &dr.d));
      ASSERT_NE(b.surface, nullptr) << c.what;
      for (double alpha : {0.0, 0.5})
        for (int level : {Ignore, Warn, ParallelStop, Stop})
          for (const Point& p : points) {
            const double dt = alpha == 0 ? 0.02 : 0.05;
            const int nt = alpha == 0 ? 900 : 256;
            const std::string what = std::string(c.what) + ", " + dr.what + ", alpha " + std::to_string(alpha) +
                                     ", level " + std::to_string(level) + ", z " + std::to_string(p.z);
            const Outcome want =
                column_check::run([&](double* col) { return per_point(c, dr.d, p, dt, nt, alpha, col, level); }, nt);
            const Outcome got = column_check::run(
                [&](double* col) {
                  return array_sir_on(b.surface, p.x, p.y, p.z, dt, nt, p.delay, cp, alpha, col, level);
                },
                nt);
            EXPECT_EQ(got.status, want.status) << what;
            EXPECT_EQ(got.console, want.console) << what;
            if (level != Stop || want.status != Stop) EXPECT_EQ(got.column, want.column) << what;
          }
    }
}

// The annular array's discs: no central disc, a central one, radii of
// several chunks of elements, and a radius of no element's.
TEST_P(ArraySurfaceOn, TheRingsDiscsAreThePerPointKernelsBitForBit) {
  const std::vector<std::vector<double>> sets = {{0.8, 1.1, 1.9, 2.2, 3.0, 3.6}, {0, 0.5, 0.9}, {2.5, 3.5, 4.4}};
  const std::vector<double> delays = {0.019, 0.0, 0.095, -0.03, 0, 0};
  const std::vector<double> weights = {1, 0.5, -2, 7, 0, 0};
  for (const std::vector<double>& radii : sets)
    for (int focus : {1, 2, 6}) {
      const int Nr = static_cast<int>(radii.size());
      const RingDrive d{Nr,
                        radii.data(),
                        static_cast<RingFocus>(focus),
                        12,
                        focus == 6 ? delays.data() : nullptr,
                        ApodOn,
                        ApodMethod::Gauss,
                        weights.data(),
                        0.7};
      const double dx = 0.05, dy = 0.07;
      ArrayGeometry g{ArrayShape::Rings, 0, 0, 0, dx, dy, v, cp, nullptr};
      g.Nr = Nr;
      g.radii = radii.data();
      const Built b = build(g);
      ASSERT_NE(b.surface, nullptr);
      for (double alpha : {0.0, 0.5})
        for (int level : {Ignore, Warn, Stop})
          for (const Point& p : points) {
            const int nt = 700;
            const std::string what = "radii " + std::to_string(radii[0]) + ", focus " + std::to_string(focus) +
                                     ", alpha " + std::to_string(alpha) + ", level " + std::to_string(level) + ", z " +
                                     std::to_string(p.z);
            const Outcome want = column_check::run(
                [&](double* c) {
                  return set_rings_sir(p.x, p.y, p.z, dx, dy, 0.02, nt, p.delay, v, cp, alpha, &d, c, level);
                },
                nt);
            const Outcome got = column_check::run(
                [&](double* c) {
                  return set_rings_sir_on(b.surface, p.x, p.y, p.z, 0.02, nt, p.delay, cp, alpha, &d, c, level);
                },
                nt);
            EXPECT_EQ(got.status, want.status) << what;
            EXPECT_EQ(got.console, want.console) << what;
            if (level != Stop || want.status != Stop) EXPECT_EQ(got.column, want.column) << what;
          }
    }
}

VESK_ON_EVERY_PASS_TARGET(ArraySurfaceOn);

TEST(ArraySurface, PastTheCapNothingIsBuilt) {
  const ArrayDrive d = drives[1].d;
  const Case& rectangles = cases[0];
  const size_t bytes = array_surface_bytes(geometry(rectangles, &d), size_t(1) << 28);
  ASSERT_GT(bytes, 0u);
  EXPECT_EQ(array_surface_bytes(geometry(rectangles, &d), bytes), bytes);
  EXPECT_EQ(array_surface_bytes(geometry(rectangles, &d), bytes - 1), 0u);
  EXPECT_EQ(array_surface_bytes(geometry(cases[1], &d), 4096), 0u);  // over while walking the elements
  // Rows without a surface element count too: a long strip of them would
  // take the build as long as a fill of that many elements.
  const Case empty_rows{"empty rows", ArrayShape::Plate, 0.1, 1e5, 0, 0.21, 0.01};
  EXPECT_EQ(array_surface_bytes(geometry(empty_rows, &d), size_t(1) << 20), 0u);
  // So do elements without a row: their laws alone may be over the cap.
  ArrayDrive many = d;
  many.Ne = 1 << 28;  // never read: refused before the walk
  EXPECT_EQ(array_surface_bytes(geometry(rectangles, &many), size_t(1) << 20), 0u);
}

// One surface read by several threads at once: the points of a job on four
// threads against the serial loop of the same job, and against the
// per-point kernel.
struct JobRecord {
  const ArraySurface* surface;
  double alpha;
};
int on_surface(const void* g, double x, double y, double z, double delay, double* column, int level) {
  const JobRecord* r = static_cast<const JobRecord*>(g);
  return array_sir_on(r->surface, x, y, z, 0.02, 700, delay, cp, r->alpha, column, level);
}

TEST(ArraySurface, SharedByTheThreadsOfATwin) {
  const int No = 37, nt = 700;
  std::vector<double> xyz(3 * No), delays(No);
  for (int i = 0; i < No; ++i) {
    xyz[i] = -6 + 0.33 * i;
    xyz[No + i] = 0.1 * (i % 5) - 0.2;
    xyz[2 * No + i] = 5 + 0.7 * i;
    delays[i] = xyz[2 * No + i] * 1000 / cp - 3;
  }
  for (const Case& c : {cases[1], cases[4]})
    for (double alpha : {0.0, 0.5}) {
      const Built b = build(geometry(c, &drives[1].d));
      ASSERT_NE(b.surface, nullptr);
      const JobRecord record{b.surface, alpha};
      std::vector<double> serial(static_cast<size_t>(nt) * No, 0.0), parallel = serial;
      SirJob job{No, xyz.data(), nt, 1, delays.data(), serial.data(), Ignore, on_surface, &record};
      run_flag.store(1);
      EXPECT_EQ(run_points_serial(&job), 0);
      job.H = parallel.data();
      ParallelFailure failure;
      EXPECT_EQ(run_points_parallel(&job, 4, &failure), 0);
      EXPECT_EQ(parallel, serial) << c.what << " alpha " << alpha;
      std::vector<double> column(nt);
      for (int i = 0; i < No; i += 9) {
        const Point p{xyz[i], xyz[No + i], xyz[2 * No + i], delays[i]};
        per_point(c, drives[1].d, p, 0.02, nt, alpha, column.data(), Ignore);
        EXPECT_EQ(std::vector<double>(serial.begin() + static_cast<long>(i) * nt,
                                      serial.begin() + static_cast<long>(i + 1) * nt),
                  column)
            << c.what << " point " << i;
      }
    }
}

}  // namespace
