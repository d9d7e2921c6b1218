// plate_sir: exact values on grids small enough to work out by hand, the
// carried element sums, rounding ties, reports and their offsets, and a
// brute-force sum on larger grids (agreement to 1e-12, max-norm relative).
#include "sir/plate_sir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "test_host.h"

namespace {

// One element's weight, v dA / (2 pi r) / dt * 1000.
double weight(double v, double dA, double r, double dt) { return v * dA / (6.283185307179586 * r) / dt * 1000.0; }

struct Plate {
  double a, b, dx, dy;
};
struct Point {
  double x, y, z;
};
struct Window {
  double dt;
  int nt;
  double delay;
};
struct Medium {
  double v, cp, alpha;
};

struct PointRun {
  std::vector<double> column;
  int status;
  std::string console;
};

// The column starts as garbage: the kernel must clear it.
PointRun run_plate(const Plate& p, const Point& o, const Window& w, const Medium& m, int level) {
  take_console();
  PointRun run;
  run.column.assign(static_cast<size_t>(w.nt), 7.0);
  run.status = plate_sir(o.x, o.y, o.z, p.a, p.b, p.dx, p.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha,
                         run.column.data(), level);
  run.console = take_console();
  return run;
}

std::string line(int offset) { return brute_force::report_lines({offset}); }

// Samples other than those listed must be exactly 0.
void expect_only(const std::vector<double>& column, const std::vector<std::pair<int, double>>& samples) {
  std::vector<double> want(column.size(), 0.0);
  for (const auto& s : samples) want[static_cast<size_t>(s.first)] = s.second;
  for (size_t n = 0; n < column.size(); ++n) {
    if (std::isinf(want[n]))
      EXPECT_EQ(column[n], want[n]) << "sample " << n;
    else
      EXPECT_DOUBLE_EQ(column[n], want[n]) << "sample " << n;
  }
}

const int all_levels[] = {Stop, Warn, Ignore, ParallelStop};

TEST(PlateSir, OneElementAtTheCentre) {
  // a = dx: one element at the origin; r = z = 1.5 mm, 1 us at 1500 m/s,
  // sample 10 at dt = 0.1 us. A window that holds it gives status 0 at any level.
  for (int level : all_levels) {
    const PointRun run = run_plate({1, 1, 1, 1}, {0, 0, 1.5}, {0.1, 20, 0}, {2, 1500, 0}, level);
    expect_only(run.column, {{10, weight(2, 1, 1.5, 0.1)}});
    EXPECT_EQ(run.status, 0) << "level " << level;
    EXPECT_EQ(run.console, "");
  }
}

TEST(PlateSir, FourElementsAtTheQuarterPoints) {
  // a = b = 1, dx = dy = 0.5: centres (+-0.25, +-0.25). Seen from (0.25, 0.25, 1)
  // at 1 mm/us the distances 1, sqrt(1.25) (twice), sqrt(1.5) land on
  // samples 20, 22.36 -> 22, 24.49 -> 24 at dt = 0.05.
  const PointRun run = run_plate({1, 1, 0.5, 0.5}, {0.25, 0.25, 1}, {0.05, 30, 0}, {1, 1000, 0}, Stop);
  expect_only(run.column, {{20, weight(1, 0.25, 1, 0.05)},
                           {22, 2 * weight(1, 0.25, std::sqrt(1.25), 0.05)},
                           {24, weight(1, 0.25, std::sqrt(1.5), 0.05)}});
  EXPECT_EQ(run.status, 0);
}

TEST(PlateSir, PointOnAnElementCentreGivesAnInfiniteSample) {
  // On the centre (-0.25, 0.25) itself r = 0; the others lie at 0.5, 0.5 and
  // sqrt(0.5) mm: samples 10, 10 and 14.14 -> 14 at dt = 0.05, 1 mm/us.
  const PointRun run = run_plate({1, 1, 0.5, 0.5}, {-0.25, 0.25, 0}, {0.05, 30, 0}, {1, 1000, 0}, Stop);
  expect_only(run.column, {{0, INFINITY},
                           {10, 2 * weight(1, 0.25, 0.5, 0.05)},
                           {14, weight(1, 0.25, std::sqrt(0.5), 0.05)}});
  EXPECT_EQ(run.status, 0);
}

TEST(PlateSir, AHalfStepPastTheSideStillHoldsOneElement) {
  // a = 1, dx = 2: the first centre, 0.5, equals a/2, so it is used; b = dy = 1.
  const PointRun run = run_plate({1, 1, 2, 1}, {0.5, 0, 0}, {1, 5, 0}, {1, 1000, 0}, Stop);
  expect_only(run.column, {{0, INFINITY}});
  const PointRun far = run_plate({1, 1, 2, 1}, {0.5, 0, 2}, {1, 5, 0}, {1, 1000, 0}, Stop);
  expect_only(far.column, {{2, weight(1, 2, 2, 1)}});
}

// Every element reports when the window is empty (nt = 0), so under Warn the
// lines count the elements; the offsets (n + 1) give their distances.
int element_count(const Plate& p) {
  const PointRun run = run_plate(p, {0, 0, 1}, {0.1, 0, 0}, {1, 1500, 0}, Warn);
  int lines = 0;
  for (char c : run.console) lines += c == '\n';
  EXPECT_EQ(run.status, lines > 0 ? Warn : 0);
  return lines;
}

TEST(PlateSir, ElementCountsFollowTheCarriedSums) {
  struct Case {
    Plate p;
    int count;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 1},
      {{1, 1, 0.5, 0.5}, 4},
      {{3, 2, 0.5, 0.25}, 48},
      {{1, 1, 2, 1}, 1},  // centre 0.5 = a/2: kept
      {{1, 1, 1, 2}, 1},  // the same along y
      {{1, 1, 3, 1}, 0},  // centre 1.0 > a/2: empty rows
      {{1, 1, 1, 3}, 0},  // no rows
      {{0, 1, 0.5, 0.5}, 0},
      {{-1, 1, 0.5, 0.5}, 0},
      // a/dx + 1/2 whole: the carried sum ends where its rounding takes it.
      // 1.5/0.2: the eighth centre sums to 0.75 exactly and stays (x0 + 7 dx
      // would give 0.75000000000000011 and drop it); 0.9/0.2: the fifth,
      // 0.45 in exact arithmetic, sums to 0.45000000000000007 and is dropped.
      {{1.5, 1, 0.2, 1}, 8},
      {{0.9, 1, 0.2, 1}, 4},
      {{1, 1.5, 1, 0.2}, 8},
      {{1, 0.9, 1, 0.2}, 4},
      {{1.5, 0.9, 0.2, 0.2}, 32},
  };
  for (const Case& c : cases)
    EXPECT_EQ(element_count(c.p), c.count) << "a " << c.p.a << " b " << c.p.b << " dx " << c.p.dx << " dy " << c.p.dy;
}

TEST(PlateSir, AnEmptyGridGivesZerosWithoutReports) {
  // nt = 1 would put every element out of the window, so any element would report.
  for (const Plate& p : {Plate{1, 1, 3, 1}, Plate{1, 1, 1, 3}}) {
    const PointRun run = run_plate(p, {0, 0, 1}, {0.1, 4, 0}, {1, 1500, 0}, Warn);
    expect_only(run.column, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
  }
}

TEST(PlateSir, ElementsGoRowByRowAlongX) {
  // From (0.25, -0.25, 1) at 1 mm/us, dt = 0.05, nt = 20 the four elements
  // land past the window: rows first gives (-0.25,-0.25) 22, (0.25,-0.25) 20,
  // (-0.25,0.25) 24, (0.25,0.25) 22, so offsets 3, 1, 5, 3 in that order.
  const PointRun run = run_plate({1, 1, 0.5, 0.5}, {0.25, -0.25, 1}, {0.05, 20, 0}, {1, 1000, 0}, Warn);
  EXPECT_EQ(run.console, line(3) + line(1) + line(5) + line(3));
  EXPECT_EQ(run.status, Warn);
}

TEST(PlateSir, HalfwayPositionsGoToTheEvenSample) {
  // One element at the origin seen from (0, 0, 3): r = 3 mm, 3 us at
  // 1000 m/s, so (3 - delay) / dt is exact.
  struct Case {
    double dt, delay, position;
    int index;  // -1: outside the window
    int offset;
  };
  const Case cases[] = {
      {1, 0.5, 2.5, 2, 0},    {1, -0.5, 3.5, 4, 0},  {1, 2.5, 0.5, 0, 0},  {1, 1.5, 1.5, 2, 0},
      {1, 3.5, -0.5, 0, 0},   {0.5, 1.75, 2.5, 2, 0}, {1, 4.5, -1.5, -1, -2},
      {1, -4.5, 7.5, -1, 1},  // 7.5 -> 8 = nt: the first sample past the window
      {1, -3.5, 6.5, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const PointRun run = run_plate({1, 1, 1, 1}, {0, 0, 3}, {c.dt, 8, c.delay}, {1, 1000, 0}, Warn);
    if (c.index >= 0) {
      expect_only(run.column, {{c.index, weight(1, 1, 3, c.dt)}});
      EXPECT_EQ(run.console, "");
      EXPECT_EQ(run.status, 0);
    } else {
      expect_only(run.column, {});
      EXPECT_EQ(run.console, line(c.offset));
      EXPECT_EQ(run.status, Warn);
    }
  }
}

TEST(PlateSir, ReportOffsetsAndLevels) {
  // One element at distance z; 1 mm/us and dt = 1 put it at sample z - delay.
  struct Case {
    double z, delay;
    int nt, offset;
  };
  const Case cases[] = {
      {1, 2, 3, -1},  // index -1
      {3, 0, 3, 1},   // index nt
      {7, 0, 3, 5},   // index nt + 4
      {2, 0, 0, 3},   // empty window: n - 0 + 1
      {1, 11, 3, -10},
  };
  for (const Case& c : cases) {
    for (int level : all_levels) {
      SCOPED_TRACE(testing::Message() << "z " << c.z << " delay " << c.delay << " level " << level);
      const PointRun run = run_plate({1, 1, 1, 1}, {0, 0, c.z}, {1, c.nt, c.delay}, {1, 1000, 0}, level);
      expect_only(run.column, {});
      EXPECT_EQ(run.status, level);
      EXPECT_EQ(run.console, level == Ignore ? "" : line(c.offset));
    }
  }
}

TEST(PlateSir, StopsAbandonThePointAndOtherLevelsKeepTheirStatus) {
  // The first element seen lies 0.75 mm from the point and the second
  // 1.25 mm; at 1 mm/us, delay 1, dt 0.25 they land on samples -1 (reported)
  // and 1. Warn and Ignore go on and keep their status although every later
  // element fits, in the same row, in a later row, or in a later run of a
  // long row; Stop and ParallelStop never reach the second element.
  struct Geometry {
    const char* what;
    Plate p;
    Point o;
    int nt;
  };
  const Geometry geometries[] = {
      {"two elements along x", {2, 1, 1, 1}, {-0.5, 0, 0.75}, 4},
      {"two rows", {1, 2, 1, 1}, {0, -0.5, 0.75}, 4},
      {"a row of 300", {300, 1, 1, 1}, {-149.5, 0, 0.75}, 1200},
  };
  for (const Geometry& g : geometries) {
    const Window w{0.25, g.nt, 1};
    const Medium m{1, 1000, 0};
    const brute_force::Response want = brute_force::sir(brute_force::rectangle_elements(g.p.a, g.p.b, g.p.dx, g.p.dy),
                                                        g.o.x, g.o.y, g.o.z, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha);
    ASSERT_EQ(want.offsets, std::vector<int>{-1}) << g.what;
    ASSERT_DOUBLE_EQ(want.column[1], weight(1, 1, 1.25, 0.25));
    for (int level : all_levels) {
      SCOPED_TRACE(testing::Message() << g.what << ", level " << level);
      const PointRun run = run_plate(g.p, g.o, w, m, level);
      EXPECT_EQ(run.status, level);
      EXPECT_EQ(run.console, level == Ignore ? "" : line(-1));
      if (level == Stop || level == ParallelStop)
        expect_only(run.column, {});
      else
        EXPECT_LE(brute_force::relative_error(run.column.data(), want.column.data(), run.column.size()), 1e-12);
    }
  }
}

TEST(PlateSir, PositionsThatAreNotNumbersOrTooLargeAreOutsideTheWindow) {
  struct Case {
    double z, delay;
    int offset;
  };
  const Case cases[] = {
      {NAN, 0, INT_MIN},        {1, NAN, INT_MIN},          {1, 1e300, INT_MIN},  {1, -1e300, INT_MAX},
      {1e300, 0, INT_MAX},      {INFINITY, 0, INT_MAX},     {1, -3e9, INT_MAX},   {1, 3e9, INT_MIN},
      {1, -2147483640.0, 2147483639},  // 2147483641 - 3 + 1: still an int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " delay " << c.delay);
    const PointRun run = run_plate({1, 1, 1, 1}, {0, 0, c.z}, {1, 3, c.delay}, {1, 1000, 0}, Warn);
    expect_only(run.column, {});
    EXPECT_EQ(run.console, line(c.offset));
    EXPECT_EQ(run.status, Warn);
  }
}

TEST(PlateSir, AnEmptyColumnIsNeverWritten) {
  for (double alpha : {0.0, 0.5}) {
    take_console();
    EXPECT_EQ(plate_sir(0, 0, 1, 1, 1, 0.5, 0.5, 0.1, 0, 0, 1, 1500, alpha, nullptr, Ignore), Ignore);
    EXPECT_EQ(take_console(), "");
  }
}

struct BruteCase {
  Plate p;
  Point o;
  Window w;
  Medium m;
};

void expect_brute_force(const BruteCase& c, double tolerance) {
  SCOPED_TRACE(testing::Message() << "a " << c.p.a << " b " << c.p.b << " point " << c.o.x << " " << c.o.y << " "
                                  << c.o.z << " alpha " << c.m.alpha);
  const brute_force::Response want =
      brute_force::sir(brute_force::rectangle_elements(c.p.a, c.p.b, c.p.dx, c.p.dy), c.o.x, c.o.y, c.o.z, c.w.dt,
                       c.w.nt, c.w.delay, c.m.v, c.m.cp, c.m.alpha);
  ASSERT_TRUE(want.offsets.empty()) << "the case should fit its window";
  const PointRun run = run_plate(c.p, c.o, c.w, c.m, Stop);
  EXPECT_LE(brute_force::relative_error(run.column.data(), want.column.data(), run.column.size()), tolerance);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
}

TEST(PlateSir, MatchesTheBruteForceSum) {
  const BruteCase cases[] = {
      {{10, 10, 0.1, 0.1}, {0, 0, 50}, {0.025, 1000, 30}, {1, 1500, 0}},
      {{10, 6, 0.05, 0.2}, {7, -2, 20}, {0.01, 600, 12.5}, {0.5, 1540, 0}},  // off the piston
      {{4, 4, 0.1, 0.1}, {1, 1, -5}, {0.02, 200, 3}, {1, 1500, 0}},          // below the plane
      {{1.5, 0.9, 0.2, 0.2}, {0.1, 0.2, 2}, {0.01, 200, 1}, {1, 1500, 0}},   // carried ends
      {{3, 1, 0.013, 0.7}, {-0.4, 0.3, 0.5}, {0.002, 2000, 0}, {2, 1480, 0}},  // more x elements than a chunk
  };
  for (const BruteCase& c : cases) expect_brute_force(c, 1e-12);
}

TEST(PlateSir, LossyPathMatchesTheReferenceFilter) {
  // One reference lossy pulse per element, summed; a NaN alpha is lossy too
  // (the reference then gives the same not-a-number column).
  const BruteCase cases[] = {
      {{2, 2, 0.25, 0.25}, {0.3, 0.1, 10}, {0.05, 256, 5}, {1, 1500, 0.5}},
      {{4, 1, 0.5, 0.25}, {1, -1, 3}, {0.02, 301, 1.5}, {1, 1480, 2}},  // odd nt
      {{1, 1, 0.5, 0.5}, {0, 0, 2}, {0.1, 64, 0}, {1, 1500, NAN}},
  };
  for (const BruteCase& c : cases) expect_brute_force(c, 1e-12);
}

}  // namespace
