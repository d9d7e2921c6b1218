// The flat pistons' surface built once per call (flat_surface_sir) against
// the per-point kernels it stands in for (disc_sir, disc_focus_sir,
// plate_focus_sir): the same samples, sums and reports bit for bit, on
// every vector target, lossless and lossy; read by several threads at
// once; and its memory: the cap, and nothing written past its bytes.
#include "sir/flat_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pass_targets.h"
#include "runtime/error_level.h"
#include "shared/column_check.h"
#include "sir/disc_focus_sir.h"
#include "sir/disc_sir.h"
#include "sir/focus_method.h"
#include "sir/plate_focus_sir.h"
#include "test_host.h"

namespace {

using column_check::Outcome;
using column_check::run;

struct Point {
  double x, y, z, delay;
};
// On the axis, off it, near the surface (elements past the window), far.
const Point points[] = {{0, 0, 40, 20}, {3.3, -1.2, 25, 12}, {-7, 4, 8, 3}, {1, 2, 60, 41}, {0.4, 0.2, 2, 0}};

const int methods[] = {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::Y),
                       focus_code(FocusMethod::XY), focus_code(FocusMethod::XPlusY)};

// Grids: ordinary ones, rows of several chunks, rows without elements
// (dx wider than the chords), one row, none; a disc on steps that are
// exact in binary, whose rows at +y and -y walk the same centres.
const FlatGrid grids[] = {
    {FlatGridKind::Disc, 5, 0, 0.21, 0.17, 0, 0, 0},   {FlatGridKind::Disc, 12, 0, 0.031, 2.9, 0, 0, 0},
    {FlatGridKind::Disc, 1, 0, 1.7, 0.3, 0, 0, 0},     {FlatGridKind::Disc, 1, 0, 0.1, 3, 0, 0, 0},
    {FlatGridKind::Disc, 1, 0, 0.1, 4.5, 0, 0, 0},     {FlatGridKind::Disc, 4, 0, 0.125, 0.25, 0, 0, 0},
    {FlatGridKind::Plate, 10, 6, 0.21, 0.17, 0, 0, 0},
    {FlatGridKind::Plate, 25, 9, 0.031, 2.9, 0, 0, 0}, {FlatGridKind::Plate, 1, 1, 3, 0.2, 0, 0, 0},
};

std::string grid_name(const FlatGrid& g) {
  return std::string(g.kind == FlatGridKind::Disc ? "disc " : "plate ") + std::to_string(g.a) + " x " +
         std::to_string(g.b) + " step " + std::to_string(g.dx) + " x " + std::to_string(g.dy) + " method " +
         std::to_string(g.method) + " F " + std::to_string(g.F);
}

// The surface of a grid in memory of its own.
struct Built {
  std::vector<double> memory;
  const FlatSurface* surface;
  explicit Built(const FlatGrid& g) {
    const size_t bytes = flat_surface_bytes(g, size_t(1) << 28);
    EXPECT_GT(bytes, 0u) << grid_name(g);
    memory.resize(bytes / sizeof(double) + 1);
    surface = flat_surface_build(memory.data(), g);
  }
};

// The per-point kernel of the grid.
int per_point(const FlatGrid& g, const Point& p, double dt, int nt, double v, double alpha, double* column,
              int level) {
  if (g.kind == FlatGridKind::Plate)
    return plate_focus_sir(p.x, p.y, p.z, g.a, g.b, g.dx, g.dy, dt, nt, p.delay, v, g.cp, alpha, g.method, g.F, column,
                           level);
  if (g.method == focus_code(FocusMethod::Off))
    return disc_sir(p.x, p.y, p.z, g.a, g.dx, g.dy, dt, nt, p.delay, v, g.cp, alpha, column, level);
  return disc_focus_sir(p.x, p.y, p.z, g.a, g.dx, g.dy, dt, nt, p.delay, v, g.cp, alpha, g.method, g.F, column,
                        level);
}

class FlatSurfaceOnTarget : public OnEveryPassTarget {};

TEST_P(FlatSurfaceOnTarget, IsThePerPointKernelsBitForBit) {
  for (FlatGrid g : grids) {
    for (int method : methods) {
      for (double F : {0.0, 30.0}) {
        if (method == focus_code(FocusMethod::Off) && F != 0) continue;
        g.method = method;
        g.F = F;
        g.cp = 1480;
        const Built b(g);
        for (double alpha : {0.0, 0.6}) {
          for (int level : {Ignore, Warn, Stop}) {
            for (const Point& p : points) {
              const int nt = 1500;
              const Outcome want = run([&](double* c) { return per_point(g, p, 0.02, nt, 1.3, alpha, c, level); }, nt);
              const Outcome got = run(
                  [&](double* c) {
                    return flat_surface_sir(b.surface, p.x, p.y, p.z, 0.02, nt, p.delay, 1.3, g.cp, alpha, c, level);
                  },
                  nt);
              const std::string what = grid_name(g) + " alpha " + std::to_string(alpha) + " level " +
                                       std::to_string(level) + " z " + std::to_string(p.z);
              EXPECT_EQ(got.status, want.status) << what;
              EXPECT_EQ(got.console, want.console) << what;
              if (level != Stop || want.status != Stop) {
                EXPECT_EQ(got.column, want.column) << what;
              }
            }
          }
        }
      }
    }
  }
}
VESK_ON_EVERY_PASS_TARGET(FlatSurfaceOnTarget);

// A focal depth that is no number: every delay is one, every element
// outside the window, on the surface as point by point.
TEST(FlatSurface, DelaysThatAreNoNumberAreReportedAsPointByPoint) {
  for (FlatGridKind kind : {FlatGridKind::Disc, FlatGridKind::Plate}) {
    const FlatGrid g{kind, 2, 2, 0.5, 0.5, focus_code(FocusMethod::XY), NAN, 1500};
    const Built b(g);
    const Point p{0, 0, 10, 0};
    const Outcome want = run([&](double* c) { return per_point(g, p, 0.05, 400, 1, 0, c, Warn); }, 400);
    const Outcome got = run(
        [&](double* c) { return flat_surface_sir(b.surface, p.x, p.y, p.z, 0.05, 400, 0, 1, 1500, 0, c, Warn); }, 400);
    EXPECT_EQ(got.status, Warn);
    EXPECT_EQ(got.console, want.console);
    EXPECT_EQ(got.column, want.column);
  }
}

// Threads share one surface read-only: each point's column is the one
// computed alone, whichever thread computes it and whatever the others do.
TEST(FlatSurface, SeveralThreadsReadOneSurface) {
  for (const FlatGrid& g : {FlatGrid{FlatGridKind::Disc, 6, 0, 0.05, 0.07, focus_code(FocusMethod::XY), 30, 1500},
                            FlatGrid{FlatGridKind::Plate, 8, 5, 0.06, 0.05, focus_code(FocusMethod::XPlusY), 30, 1500},
                            FlatGrid{FlatGridKind::Disc, 6, 0, 0.05, 0.07, focus_code(FocusMethod::Off), 0, 1500}}) {
    const Built b(g);
    const int No = 24, nt = 1200;
    for (double alpha : {0.0, 0.5}) {
      std::vector<std::vector<double>> alone(No, std::vector<double>(nt)), shared(No, std::vector<double>(nt));
      auto point = [&](int i) { return Point{-6 + 0.5 * i, 3 - 0.25 * i, 10.0 + i, 5}; };
      for (int i = 0; i < No; ++i) {
        const Point p = point(i);
        per_point(g, p, 0.025, nt, 1, alpha, alone[i].data(), Ignore);
      }
      std::vector<std::thread> threads;
      const int T = 4;  // more threads than a small machine's cores does no harm
      for (int t = 0; t < T; ++t)
        threads.emplace_back([&, t] {
          for (int i = t; i < No; i += T) {
            const Point p = point(i);
            flat_surface_sir(b.surface, p.x, p.y, p.z, 0.025, nt, p.delay, 1, 1500, alpha, shared[i].data(), Ignore);
          }
        });
      for (std::thread& t : threads) t.join();
      for (int i = 0; i < No; ++i) EXPECT_EQ(shared[i], alone[i]) << grid_name(g) << " point " << i;
    }
  }
}

// The cap: a byte less than the surface takes gives 0 (the kernels then
// form the surface point by point); the surface stays inside its bytes;
// rows that walk the same centres (the rectangle's; the disc's at +y and
// -y when their chords round alike) keep one copy of them.
TEST(FlatSurface, StaysInsideItsBytesAndItsCap) {
  for (FlatGrid g : grids) {
    for (int method : {focus_code(FocusMethod::Off), focus_code(FocusMethod::X), focus_code(FocusMethod::XY)}) {
      g.method = method;
      g.F = 20;
      g.cp = 1500;
      const size_t bytes = flat_surface_bytes(g, size_t(1) << 28);
      ASSERT_GT(bytes, 0u) << grid_name(g);
      EXPECT_EQ(flat_surface_bytes(g, bytes), bytes) << grid_name(g);
      EXPECT_EQ(flat_surface_bytes(g, bytes - 1), 0u) << grid_name(g);
      const size_t guard = 4096;
      std::vector<unsigned char> memory(bytes + guard + sizeof(double), 0xa5);
      void* aligned = memory.data() + (sizeof(double) - reinterpret_cast<uintptr_t>(memory.data()) % sizeof(double)) %
                                          sizeof(double);
      const FlatSurface* s = flat_surface_build(aligned, g);
      const unsigned char* past = static_cast<const unsigned char*>(aligned) + bytes;
      for (size_t k = 0; k < guard; ++k) ASSERT_EQ(past[k], 0xa5) << grid_name(g) << " byte " << k << " past the end";
      long elements = 0;
      for (long j = 0; j < s->rows; ++j) elements += s->count[j];
      const bool exact_disc = g.kind == FlatGridKind::Disc && g.dy == 0.25;
      if (elements > 0 && s->rows > 2 && (g.kind == FlatGridKind::Plate || exact_disc)) {
        EXPECT_LT(s->centres, elements) << grid_name(g);
      }
      EXPECT_EQ(s->delay != nullptr, method != focus_code(FocusMethod::Off));
    }
  }
  EXPECT_EQ(flat_surface_bytes(FlatGrid{FlatGridKind::Disc, 20, 0, 0.029, 0.03, 0, 0, 1500}, 1000), 0u);
  EXPECT_EQ(flat_surface_bytes(FlatGrid{FlatGridKind::Plate, 20, 20, 0.029, 0.03, 0, 0, 1500}, 10), 0u);
}

}  // namespace
