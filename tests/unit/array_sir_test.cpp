// The array kernels against a plainly written loop over the elements (the
// laws per element, the literal per-element forms into a scratch column,
// the scratch added sample by sample), lossless and lossy, every focusing,
// steering and apodization law and their per-element forms; one element
// at the origin against the single pistons; the annular array against its
// disc responses; the cylindrical elements' visibility; a focused linear
// array's peak at its focus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "arrays/set_disc_sir.h"
#include "arrays/set_plate_sir.h"
#include "arrays/set_rings_sir.h"
#include "arrays/set_tube_sir.h"
#include "arrays/tube_array_element.h"
#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "shared/column_check.h"
#include "sir/disc_sir.h"
#include "sir/plate_sir.h"
#include "test_host.h"
#include "unit/array_drive_cases.h"

namespace {

using brute_force::relative_error;

// Lengths are in mm and cp in m/s, so 1000 * r / cp is a time in microseconds: a point 40 away
// hears the centre after 26.67.
const double cp = 1500, v = 1.3;

// The delay is the time at which the sampled window starts. The point at z = 40 with delay 20 gets
// its first arrivals near (26.67 - 20) / 0.02, sample 333 of 900, before any law moves them.
struct Point {
  double x, y, z, delay;
};
// On and off the axes, near and far; some put elements outside the window.
const Point points[] = {{0, 0, 40, 20}, {3.3, -1.2, 25, 12}, {-7, 4, 8, 3}, {1, 2, 60, 41}, {0.4, 0.2, 2, 0}};

struct Drive {
  const char* what;
  ArrayDrive d;
};

using array_cases::centres;
using array_cases::drive;
using array_cases::Ne;

// Other tests pick entries by position: [1] for focus x with Gauss weights, [4] for focus x+y, [6]
// for per-element delays. Add new cases at the end, or those tests silently cover other laws.
std::vector<Drive> drives() {
  using F = FocusMethod;
  using S = SteerMethod;
  using A = ApodMethod;
  return {
      {"all off", drive(F::Off, 20, S::Off, ApodOff, A::UserDefined)},
      {"focus x", drive(F::X, 20, S::XY, ApodOn, A::Gauss)},
      {"focus y", drive(F::Y, 15, S::X, ApodOn, A::Triangle)},
      {"focus xy", drive(F::XY, 30, S::Y, ApodOn, A::Raised)},
      {"focus x+y", drive(F::XPlusY, 10, S::XY, ApodOn, A::Simply)},
      {"focus ud by code", drive(F::UserDefined, 0.45, S::Off, ApodOn, A::Clamped)},
      {"focus per element", drive(F::Off, 20, S::X, ApodOn, A::UserDefined, true)},
      {"steer xy, apod ud", drive(F::X, 25, S::XY, ApodOn, A::UserDefined)},
      {"unknown codes behave as off", drive(static_cast<F>(9), 20, static_cast<S>(0), ApodOn, static_cast<A>(7))},
  };
}

using column_check::Outcome;

// One element of the plain loop: its literal form into the scratch column.
typedef std::function<int(const Point3& c, double focus, double steer, double w, double* scratch)> Element;

// The plain loop of the arrays: laws per element, literal element into a
// scratch column, scratch added sample by sample; a Stop ends the point.
Outcome reference(const ArrayDrive& d, int nt, const Element& element) {
  // The returned text is dropped, so that reports left by an earlier run are not counted among
  // those of this loop.
  take_console();
  Outcome o;
  o.column.assign(static_cast<size_t>(nt), 0.0);
  // One scratch column serves all elements and is not cleared between them. Each literal form
  // therefore has to set the whole column itself, or samples of the element before would be added
  // a second time.
  std::vector<double> scratch(static_cast<size_t>(nt));
  // The centres are stored column by column: Ne values of x, then Ne of y, then Ne of z. That is
  // why the y values begin at centres + Ne. The extent is taken over the whole array, since the
  // laws of one element depend on the others.
  const ArrayExtent extent = array_extent(d.centres, d.centres + d.Ne, d.Ne);
  // These start as the values of no law and live outside the loop, so a focus or steering code
  // that fails the range tests below leaves a delay of 0 for all elements.
  double focus = 0, steer = 0, w = 1;
  for (int j = 0; j < d.Ne; ++j) {
    const Point3 c = element_centre(d.centres, d.Ne, j);
    // Per-element delays win over the focus code: each is passed as a user-defined focus with the
    // element's own value in the place of F, whatever d.focus says.
    if (d.focus_delays)
      focus = focusing_delay(FocusMethod::UserDefined, d.focus_delays[j], c.x, c.y, extent, cp);
    else if (d.focus >= FocusMethod::Off && d.focus <= FocusMethod::UserDefined)
      focus = focusing_delay(d.focus, d.F, c.x, c.y, extent, cp);
    if (d.steer >= SteerMethod::X && d.steer <= SteerMethod::XY)
      steer = steering_delay(d.steer, d.theta, d.phi, c.x, c.y, extent, cp);
    w = apodization_weight(d.apod_switch, d.apod, j, d.apod_weights, c.x, c.y, extent.rmax, d.p);
    const int s = element(c, focus, steer, w, scratch.data());
    // The last nonzero status is kept; a later element that returns 0 does not wipe out an earlier
    // report.
    if (s != 0) o.status = s;
    add_samples(scratch.data(), o.column.data(), nt);
    if (s == Stop) break;
  }
  o.console = take_console();
  return o;
}

// Takes nt first and the kernel last, so that a call can end in a long lambda.
template <class Kernel>
Outcome run(int nt, Kernel kernel) {
  return column_check::run(kernel, nt);
}

// Reports and status must agree exactly and just the column has a tolerance. As the console text
// is compared whole, a kernel that visits the elements in another order fails here even when its
// sums are right.
void expect_matches(const Outcome& got, const Outcome& want, int level, double tolerance, const std::string& what) {
  EXPECT_EQ(got.console, want.console) << what;
  EXPECT_EQ(got.status, want.status) << what;
  if (level == Stop && want.status != 0) return;  // a stopped call returns nothing
  EXPECT_LE(relative_error(got.column.data(), want.column.data(), want.column.size()), tolerance) << what;
}

// The window covers nt * dt from the point's delay on: 900 samples of 0.02 are 18 microseconds.
struct Window {
  double dt;
  int nt;
};

// Two ways to the same elements behind one pair of signatures. The fast form gets the whole drive
// and works out the laws itself; the literal form gets one centre with the focus, steering and
// weight that reference() has already computed.
struct Shape {
  const char* what;
  std::function<int(const Point& p, const ArrayDrive& d, Window w, double alpha, double* column, int level)> fast;
  std::function<int(const Point& p, const Point3& c, double focus, double steer, double wt, Window w, double alpha,
                    double* scratch, int level)>
      literal;
};

const double dx = 0.21, dy = 0.17;  // dx != dy
const double a = 1.2, b = 1.1, R = 0.7, ta = 1.2, tb = 3, tR = 4;

std::vector<Shape> shapes() {
  return {
      {"rectangles",
       [](const Point& p, const ArrayDrive& d, Window w, double alpha, double* col, int level) {
         return set_plate_sir(p.x, p.y, p.z, a, b, dx, dy, w.dt, w.nt, p.delay, v, cp, alpha, &d, col, level);
       },
       [](const Point& p, const Point3& c, double f, double s, double wt, Window w, double alpha, double* sc,
          int level) {
         return plate_element_sir(p.x, p.y, p.z, c.x, c.y, c.z, a, b, dx, dy, w.dt, w.nt, p.delay, f, s, v, cp, alpha,
                                  wt, sc, level);
       }},
      {"discs",
       [](const Point& p, const ArrayDrive& d, Window w, double alpha, double* col, int level) {
         return set_disc_sir(p.x, p.y, p.z, R, dx, dy, w.dt, w.nt, p.delay, v, cp, alpha, &d, col, level);
       },
       [](const Point& p, const Point3& c, double f, double s, double wt, Window w, double alpha, double* sc,
          int level) {
         // The disc form takes just x and y of the centre, so c.z has no influence on this side of
         // the comparison.
         return disc_element_sir(p.x, p.y, p.z, c.x, c.y, R, dx, dy, w.dt, w.nt, p.delay, f, s, v, cp, alpha, wt, sc,
                                 level);
       }},
      {"concave strips",
       [](const Point& p, const ArrayDrive& d, Window w, double alpha, double* col, int level) {
         return set_tube_sir(TubeConcave, p.x, p.y, p.z, ta, tb, tR, dx, dy, w.dt, w.nt, p.delay, v, cp, alpha, &d, col,
                             level);
       },
       [](const Point& p, const Point3& c, double f, double s, double wt, Window w, double alpha, double* sc,
          int level) {
         // The element form wants the radius before the two sides, while set_tube_sir wants it
         // after them. All are doubles, so a mix-up compiles without a word.
         return tube_in_element_sir(p.x, p.y, p.z, c.x, c.y, c.z, tR, ta, tb, dx, dy, w.dt, w.nt, p.delay, f, s, v, cp,
                                    alpha, wt, sc, level);
       }},
      {"convex strips",
       [](const Point& p, const ArrayDrive& d, Window w, double alpha, double* col, int level) {
         return set_tube_sir(TubeConvex, p.x, p.y, p.z, ta, tb, tR, dx, dy, w.dt, w.nt, p.delay, v, cp, alpha, &d, col,
                             level);
       },
       [](const Point& p, const Point3& c, double f, double s, double wt, Window w, double alpha, double* sc,
          int level) {
         return tube_out_element_sir(p.x, p.y, p.z, c.x, c.y, c.z, tR, ta, tb, dx, dy, w.dt, w.nt, p.delay, f, s, v, cp,
                                     alpha, wt, sc, level);
       }},
  };
}

void compare(const Shape& shape, const Drive& dr, Window w, double alpha, int level, double tolerance) {
  for (const Point& p : points) {
    const std::string what = std::string(shape.what) + ", " + dr.what + ", point z " + std::to_string(p.z) +
                             ", alpha " + std::to_string(alpha) + ", level " + std::to_string(level);
    const Outcome got = run(w.nt, [&](double* col) { return shape.fast(p, dr.d, w, alpha, col, level); });
    const Outcome want = reference(dr.d, w.nt, [&](const Point3& c, double f, double s, double wt, double* sc) {
      return shape.literal(p, c, f, s, wt, w, alpha, sc, level);
    });
    expect_matches(got, want, level, tolerance, what);
  }
}

// Four shapes, nine drives, three levels and five points make 540 comparisons, each against a
// fresh run of the plain loop.
TEST(ArraySir, LosslessEqualsThePlainLoopForEveryLawAndLevel) {
  for (const Shape& shape : shapes())
    for (const Drive& dr : drives())
      for (int level : {Warn, Ignore, Stop}) compare(shape, dr, Window{0.02, 900}, 0.0, level, 1e-12);
}

TEST(ArraySir, LossyEqualsThePerElementFilter) {
  const std::vector<Drive> all = drives();
  for (const Shape& shape : shapes())
    for (const Drive& dr : {all[1], all[4], all[6]}) compare(shape, dr, Window{0.05, 256}, 0.5, Warn, 1e-10);
}

TEST(ArraySir, OneElementAtTheOriginWithEveryLawOffIsTheSinglePiston) {
  const double origin[] = {0, 0, 0};
  ArrayDrive d = drive(FocusMethod::Off, 0, SteerMethod::Off, ApodOff, ApodMethod::UserDefined);
  // Ne and centres have to change together: with Ne = 1 the x, y and z columns are one value each,
  // at offsets 0, 1 and 2.
  d.Ne = 1;
  d.centres = origin;
  for (double alpha : {0.0, 0.5}) {
    for (const Point& p : points) {
      const int nt = 600;
      const double dt = 0.03;
      const Outcome array = run(nt, [&](double* c) {
        return set_plate_sir(p.x, p.y, p.z, a, b, dx, dy, dt, nt, p.delay, v, cp, alpha, &d, c, Ignore);
      });
      const Outcome single = run(nt, [&](double* c) {
        return plate_sir(p.x, p.y, p.z, a, b, dx, dy, dt, nt, p.delay, v, cp, alpha, c, Ignore);
      });
      EXPECT_LE(relative_error(array.column.data(), single.column.data(), nt), 1e-12) << p.z;
      EXPECT_EQ(array.status, single.status);
      const Outcome disc_array = run(nt, [&](double* c) {
        return set_disc_sir(p.x, p.y, p.z, R, dx, dy, dt, nt, p.delay, v, cp, alpha, &d, c, Ignore);
      });
      const Outcome disc = run(
          nt, [&](double* c) { return disc_sir(p.x, p.y, p.z, R, dx, dy, dt, nt, p.delay, v, cp, alpha, c, Ignore); });
      EXPECT_LE(relative_error(disc_array.column.data(), disc.column.data(), nt), 1e-12) << p.z;
    }
  }
}

TEST(ArraySir, ApodizedElementsOnTheAxisTakeTheLawsValueThere) {
  // A single element at the origin: rmax = 0, and r / rmax is taken as 0.
  const double origin[] = {0, 0, 0};
  for (ApodMethod m :
       {ApodMethod::Triangle, ApodMethod::Gauss, ApodMethod::Raised, ApodMethod::Simply, ApodMethod::Clamped}) {
    // Focusing and steering are switched on although the plate compared with has neither: for a
    // lone element at the origin both delays have to come out as 0.
    ArrayDrive d = drive(FocusMethod::X, 20, SteerMethod::XY, ApodOn, m);
    d.Ne = 1;
    d.centres = origin;
    // At the centre the raised law weighs by p + 1, the other four by 1.
    const double expected = m == ApodMethod::Raised ? d.p + 1 : 1.0;
    const Outcome got = run(
        300, [&](double* c) { return set_plate_sir(0, 0, 10, a, b, dx, dy, 0.05, 300, 0, v, cp, 0, &d, c, Ignore); });
    const Outcome plain = run(300, [&](double* c) {
      // The response is proportional to v, so the expected weight can be put into the single
      // plate's velocity.
      return plate_sir(0, 0, 10, a, b, dx, dy, 0.05, 300, 0, v * expected, cp, 0, c, Ignore);
    });
    EXPECT_LE(relative_error(got.column.data(), plain.column.data(), 300), 1e-12) << static_cast<int>(m);
  }
}

TEST(ArraySir, ParallelStopEndsOnlyTheElementAndTheOthersGoOn) {
  // Each element prints its own first report, as the plain loop does.
  const Drive dr = drives()[1];
  // The plain loop breaks on a Stop status, and expect_matches skips the column just at level
  // Stop. At this level the columns of reporting points are therefore compared as well.
  for (const Shape& shape : shapes()) compare(shape, dr, Window{0.02, 300}, 0.0, ParallelStop, 1e-12);
}

TEST(ArraySir, ElementsWithoutSurfaceOrPointsFarAwayAreQuiet) {
  ArrayDrive d = drives()[1].d;
  d.Ne = 0;
  const Outcome none =
      run(50, [&](double* c) { return set_plate_sir(0, 0, 10, a, b, dx, dy, 0.05, 50, 0, v, cp, 0.5, &d, c, Stop); });
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.column, std::vector<double>(50, 0.0));
  // dy > R: dphi is not a number, and no strip has a row.
  d = drives()[1].d;
  const Outcome strips = run(50, [&](double* c) {
    return set_tube_sir(TubeConcave, 0, 0, 10, ta, tb, 0.1, dx, dy, 0.05, 50, 0, v, cp, 0, &d, c, Stop);
  });
  EXPECT_EQ(strips.column, std::vector<double>(50, 0.0));
  // All weights 0.
  const std::vector<double> zeros(Ne, 0.0);
  d.apod = ApodMethod::UserDefined;
  d.apod_weights = zeros.data();
  // The point lies 10 in front of the array, so without the laws' delays the sound arrives near
  // 6.67 / 0.01, sample 667 of 2000. The window is not missed; the zero weights are what must keep
  // the column at 0.
  const Outcome silent =
      run(2000, [&](double* c) { return set_disc_sir(0, 0, 10, R, dx, dy, 0.01, 2000, 0, v, cp, 0, &d, c, Stop); });
  EXPECT_EQ(silent.column, std::vector<double>(2000, 0.0));
}

// ---- Cylindrical elements --------------------------------------------------

TEST(TubeArrayElement, VisibilityOnTheElementsOwnCylinder) {
  // The depth of a strip 3 wide on a cylinder of radius 4: its edges at y = 1.5 and -1.5 lie 4 -
  // sqrt(13.75) = 0.292 above its lowest line.
  const double h = 4 - std::sqrt(16 - 2.25);  // R = 4, b = 3
  struct Case {
    const char* what;
    double ys, zc, x, y, z;
    double s;
  };
  // The axis lies 4 above zc, at z = 9 for zc = 5. Two cases sit at z = 5.146, half the strip's
  // depth up, on either side of the cylinder: y = 3.2 is 5.01 from the axis, outside the radius of
  // 4, and expects 0; y = 1.0 is 3.98 from it, inside, and expects 1.
  const Case concave[] = {
      {"focal line of the raised element sees every row", 1.2, 5, 0, 0, 9, 1},
      {"behind the raised strip", 1.2, 5, 0, 0, 4, 0},
      {"raised element faces a point above it", -1.0, 5, 0.3, -0.5, 7, 1},
      {"above the edges but outside the cylinder", 0.0, 5, 0, 3.2, 5 + h / 2, 0},
      {"the same point lowered by the centre's height, zc = 0", 0.0, 0, 0, 3.2, h / 2, 0},
      {"inside the cylinder near an edge", 1.4, 5, 0, 1.0, 5 + h / 2, 1},
      {"an element at x far from the point: no x term", 0.0, 0, 40, 0, 3, 1},
  };
  for (const Case& c : concave) {
    double r, s;
    tube_in_array_element(0.0, c.ys, c.zc, 4, h, c.x, c.y, c.z, &r, &s);
    EXPECT_EQ(s, c.s) << c.what;
    // The height of the element's row on the concave surface. For ys = 1.2 and zc = 5 it is 9 -
    // sqrt(14.56) = 5.184.
    const double zs = c.zc + 4 - std::sqrt(16 - c.ys * c.ys);
    EXPECT_NEAR(r, std::sqrt(c.x * c.x + (c.y - c.ys) * (c.y - c.ys) + (c.z - zs) * (c.z - zs)), 1e-12) << c.what;
  }
  // A convex strip is lowered by zc, so with zc = 5 its top is at z = -5 and its axis at z = -9;
  // the point at z = -12 is behind it. In the third case the row's outward normal leans to +y
  // while the point lies far to -y, hence hidden.
  const Case convex[] = {
      {"in front of the lowered element", 1.2, 5, 0, 1.5, 0, 1},
      {"below the lowered strip's axis: hidden", 0.0, 5, 0, 0, -12, 0},
      {"beside the strip, facing away", 1.8, 0, 0, -6, -1, 0},
      {"zc = 0 in front", -1.0, 0, 2, -0.5, 3, 1},
  };
  for (const Case& c : convex) {
    double r, s;
    tube_out_array_element(0.0, c.ys, c.zc, 4, c.x, c.y, c.z, &r, &s);
    EXPECT_EQ(s, c.s) << c.what;
  }
}

TEST(ArraySir, RaisingAStripIsMovingThePoint) {
  // A concave element raised by zc answers at (x, y, z) as one at zc = 0
  // answers at (x, y, z - zc); a convex one is lowered instead.
  const double raised[] = {0.4, 0.9, 5};  // yc is not read
  const double level0[] = {0.4, 0.9, 0};
  ArrayDrive d = drive(FocusMethod::Off, 0, SteerMethod::Off, ApodOff, ApodMethod::UserDefined);
  d.Ne = 1;
  for (const Point& p : {Point{0.5, 0.3, 15, 3}, Point{-1, 2.5, 5.4, 0}, Point{0, 0, 9, 1}}) {
    for (int curvature : {TubeConcave, TubeConvex}) {
      // With zc = 5 the point at z = 15 is compared with one at z = 10 for the concave strip and
      // at z = 20 for the convex one.
      const double shift = curvature == TubeConcave ? -5 : 5;
      d.centres = raised;
      const Outcome up = run(800, [&](double* c) {
        return set_tube_sir(curvature, p.x, p.y, p.z, ta, tb, tR, dx, dy, 0.02, 800, p.delay, v, cp, 0, &d, c, Ignore);
      });
      // The lambdas hold d by reference, so the centres may change only once the raised run has
      // finished; run() has already returned its column here.
      d.centres = level0;
      const Outcome moved = run(800, [&](double* c) {
        return set_tube_sir(curvature, p.x, p.y, p.z + shift, ta, tb, tR, dx, dy, 0.02, 800, p.delay, v, cp, 0, &d, c,
                            Ignore);
      });
      double peak = 0;
      for (double s : up.column) peak = std::fmax(peak, std::fabs(s));
      // Two silent columns would agree trivially, so the strip must have been heard before the
      // comparison means anything.
      EXPECT_GT(peak, 0) << "the point must see the strip";
      EXPECT_LE(relative_error(up.column.data(), moved.column.data(), 800), 1e-9) << curvature << " z " << p.z;
    }
  }
}

// ---- A focused linear array --------------------------------------------------

TEST(ArraySir, FocusedLinearArrayPeaksAtItsFocus) {
  // 32 elements of 0.25 x 5 mm at a 0.3 mm pitch along x, focused "x" at
  // 30 mm: along the axis the peak of the SIR is largest near the focus,
  // and with the laws off it is not.
  std::vector<double> e(3 * 32, 0.0);
  // Fills the x column with centres from -4.65 to 4.65, symmetric about 0; the y and z columns
  // stay 0.
  for (int i = 0; i < 32; ++i) e[i] = (i - 15.5) * 0.3;
  auto peak_depth = [&](FocusMethod method) {
    ArrayDrive d = drive(method, 30, SteerMethod::Off, ApodOff, ApodMethod::UserDefined);
    d.Ne = 32;
    d.centres = e.data();
    double best = 0, where = 0;
    for (double z = 10; z <= 60; z += 1) {
      std::vector<double> col(4000);
      // The delay follows the depth: sound from the origin takes z / 1.5 microseconds, so it lands
      // 3 microseconds, or 600 samples, into a window of 4000 at each depth.
      set_plate_sir(0, 0, z, 0.25, 5, 0.05, 0.05, 0.005, 4000, z / 1.5 - 3, 1, cp, 0, &d, col.data(), Ignore);
      double peak = 0;
      for (double s : col) peak = std::fmax(peak, s);
      // The strict comparison keeps the shallowest depth when two peaks are equal.
      if (peak > best) {
        best = peak;
        where = z;
      }
    }
    return where;
  };
  const double focused = peak_depth(FocusMethod::X);
  // The largest peak may lie short of the focus at 30, so the range reaches further towards the
  // array than beyond the focus.
  EXPECT_GE(focused, 24);
  EXPECT_LE(focused, 32);
  EXPECT_NE(peak_depth(FocusMethod::Off), focused);
}

// ---- The annular array ---------------------------------------------------------

// The disc of radius Rd at the origin, written out: rows y = dy/2 - Rd
// carried, x = dx/2 - S carried, lossy through one filter call each.
std::vector<double> plain_disc(const Point& p, double Rd, Window w, double alpha) {
  std::vector<double> col(static_cast<size_t>(w.nt), 0.0);
  // The step is added on and on as in the description above. Computing y as start + i * dy could
  // round differently and gain or lose the last row at the rim.
  for (double y = dy / 2 - Rd; y <= Rd; y += dy) {
    const double S = std::sqrt(Rd * Rd - y * y);
    for (double x = dx / 2 - S; x <= S; x += dx) {
      const double r = std::sqrt(p.z * p.z + (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
      // Each cell gives v * area / (2 pi r), spread over one sample of length dt. The 1000 turns
      // mm per microsecond into m/s.
      const double amp = v * (dx * dy) / (6.283185307179586 * r) / w.dt * 1000;
      // In the default rounding mode ties go to the even sample. On the axis at z = 10 with delay
      // 5, 1.667 / 0.02 = 83.3 gives sample 83.
      const double n = std::nearbyint((1000 * r / cp - p.delay) / w.dt);
      // The range is tested on the double, so the casts below see nothing but valid indices.
      if (n < 0 || n >= w.nt) continue;
      if (alpha == 0)
        col[static_cast<size_t>(n)] += amp;
      else
        add_lossy_impulse(alpha, r, static_cast<int>(n), w.dt, cp, col.data(), w.nt, amp);
    }
  }
  return col;
}

TEST(SetRingsSir, RingsAreDiscDifferencesMovedByWholeSamples) {
  const Window w{0.02, 700};
  const std::vector<double> radii = {0.8, 1.1, 1.9, 2.2, 3.0, 3.6};  // Nr = 6: the last radius is no element's
  for (double alpha : {0.0, 0.5}) {
    // Code 1 leaves the delays at 0, 2 focuses at the depth 12 and 6 takes the delays from the
    // table, as the reference below spells out.
    for (int focus : {1, 2, 6}) {
      for (ApodMethod apod : {ApodMethod::Gauss, ApodMethod::UserDefined}) {
        const std::vector<double> delays = {0.019, 0.0, 0.095, -0.03, 0, 0};  // 0.95 dt, 0, 4.75 dt, -1.5 dt
        // Six radii make three elements: the disc of 0.8 and the rings 1.1 to 1.9 and 2.2 to 3.0.
        // The fourth delay and the weight 7 thus belong to no element, and a kernel that read them
        // would miss the expected column.
        const std::vector<double> weights = {1, 0.5, -2, 7, 0, 0};
        RingDrive d{6,
                    radii.data(),
                    static_cast<RingFocus>(focus),
                    12,
                    focus == 6 ? delays.data() : nullptr,
                    ApodOn,
                    apod,
                    weights.data(),
                    0.7};
        for (const Point& p : {Point{0, 0, 10, 5}, Point{1.5, -0.7, 20, 12}}) {
          std::vector<double> discs[6];
          for (int j = 0; j < 6; ++j) discs[j] = plain_disc(p, radii[j], w, alpha);
          std::vector<double> want(w.nt, 0.0);
          // The mean radii of the three elements: 0.8 / 2, (1.1 + 1.9) / 2 and (2.2 + 3.0) / 2.
          const double rho[3] = {0.4, 1.5, 2.6}, rho_max = 2.6;
          for (int i = 0; i < 3; ++i) {
            double D = 0;
            // The outermost ring has the longest way to the focus and gets delay 0; the inner ones
            // wait. For the central disc D is 0.181, which is 9.06 samples.
            if (focus == 2) D = 1000 * (std::sqrt(144 + rho_max * rho_max) - std::sqrt(144 + rho[i] * rho[i])) / cp;
            if (focus == 6) D = delays[i];
            const double wt = apodization_weight(ApodOn, apod, i, weights.data(), rho[i], 0, rho_max, 0.7);
            // The delay is cut towards zero to whole samples and one more is added: 0.019 gives 0
            // + 1 = 1, 0.095 gives 4 + 1 = 5, and no delay still moves by 1.
            const int s = static_cast<int>(std::trunc(D / w.dt)) + 1;
            for (int k = 0; k < w.nt; ++k) {
              if (k - s < 0 || k - s >= w.nt) continue;
              // Each disc's grid starts from its own rim, so the cells of the two do not coincide.
              // The ring has to be the difference of two whole discs; a loop over just the ring's
              // cells would give another column.
              const double g = i == 0 ? discs[0][k - s] : discs[2 * i][k - s] - discs[2 * i - 1][k - s];
              want[k] += wt * g;
            }
          }
          const Outcome got = run(w.nt, [&](double* c) {
            return set_rings_sir(p.x, p.y, p.z, dx, dy, w.dt, w.nt, p.delay, v, cp, alpha, &d, c, Ignore);
          });
          EXPECT_LE(relative_error(got.column.data(), want.data(), w.nt), alpha == 0 ? 1e-12 : 1e-10)
              << "alpha " << alpha << " focus " << focus << " apod " << static_cast<int>(apod);
        }
      }
    }
  }
}

TEST(SetRingsSir, OneDiscIsTheDiscMovedOneSampleLater) {
  const double r0 = 2.5;
  // With every law off the shift is 0 + 1, so what is left is the bare disc one sample late. d
  // points at r0, which must outlive it.
  RingDrive d{1, &r0, RingFocus::Off, 0, nullptr, ApodOff, ApodMethod::UserDefined, nullptr, 0};
  const Point p{0.7, 0.2, 12, 6};
  const Outcome got = run(500, [&](double* c) {
    return set_rings_sir(p.x, p.y, p.z, dx, dy, 0.02, 500, p.delay, v, cp, 0, &d, c, Ignore);
  });
  const Outcome disc =
      run(500, [&](double* c) { return disc_sir(p.x, p.y, p.z, r0, dx, dy, 0.02, 500, p.delay, v, cp, 0, c, Ignore); });
  EXPECT_EQ(got.column[0], 0.0);
  std::vector<double> moved(500, 0.0);
  // The disc's last sample moves out of the window and is dropped.
  for (int k = 1; k < 500; ++k) moved[k] = disc.column[k - 1];
  EXPECT_LE(relative_error(got.column.data(), moved.data(), 500), 1e-12);
}

TEST(SetRingsSir, ShiftsOutsideTheWindowDropSamplesAndWriteNothingElse) {
  const double g[] = {1, 2, 3, 4};
  struct Case {
    double s;
    std::vector<double> want;
  };
  // The expected values are 2 * g moved by s: for s = -2 sample 0 gets 2 * g[2] = 6, for s = 3
  // just 2 * g[0] lands inside. The shifts 1e300 and NaN fit no integer type and converting them
  // is undefined, so the range must be settled while s is still a double.
  for (const Case& c : std::vector<Case>{{1, {0, 2, 4, 6}},
                                         {0, {2, 4, 6, 8}},
                                         {-2, {6, 8, 0, 0}},
                                         {3, {0, 0, 0, 2}},
                                         {4, {0, 0, 0, 0}},
                                         {-4, {0, 0, 0, 0}},
                                         {1e300, {0, 0, 0, 0}},
                                         {-1e300, {0, 0, 0, 0}},
                                         {std::nan(""), {0, 0, 0, 0}}}) {
    std::vector<double> out(6, 0.0);  // two guard samples past the window
    add_shifted(g, 2, c.s, out.data(), 4);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 4), c.want) << c.s;
    EXPECT_EQ(out[4], 0.0);
    EXPECT_EQ(out[5], 0.0);
  }
}

TEST(SetRingsSir, NoCentralDiscAndAxisOnlyArrays) {
  // r0 = 0 and a ring from -1 to 1 (the disc of radius -1 is empty): every
  // mean radius is 0, so rho_max = 0, and the apodized ring must still be
  // the disc of radius 1 moved one sample later, not a NaN.
  const std::vector<double> radii = {0, -1, 1};
  const Point p{0.3, 0.1, 8, 4};
  // Raised is not in this list: at mean radius 0 it weighs by p + 1 = 1.3, and the ring would not
  // equal the plain disc.
  for (ApodMethod m : {ApodMethod::Triangle, ApodMethod::Gauss, ApodMethod::Simply, ApodMethod::Clamped}) {
    RingDrive d{3, radii.data(), RingFocus::On, 10, nullptr, ApodOn, m, nullptr, 0.3};
    const Outcome got = run(400, [&](double* c) {
      return set_rings_sir(p.x, p.y, p.z, dx, dy, 0.02, 400, p.delay, v, cp, 0, &d, c, Ignore);
    });
    const Outcome disc = run(
        400, [&](double* c) { return disc_sir(p.x, p.y, p.z, 1, dx, dy, 0.02, 400, p.delay, v, cp, 0, c, Ignore); });
    std::vector<double> moved(400, 0.0);
    for (int k = 1; k < 400; ++k) moved[k] = disc.column[k - 1];
    EXPECT_LE(relative_error(got.column.data(), moved.data(), 400), 1e-12) << static_cast<int>(m);
  }
  const double zero = 0;
  // A disc of radius 0 has no row, since the first would be at dy / 2, already above the rim. The
  // column must be exactly 0 even with focusing and weights on.
  RingDrive axis{1, &zero, RingFocus::On, 10, nullptr, ApodOn, ApodMethod::Triangle, nullptr, 0};
  const Outcome none =
      run(40, [&](double* c) { return set_rings_sir(0, 0, 8, dx, dy, 0.02, 40, 4, v, cp, 0, &axis, c, Ignore); });
  EXPECT_EQ(none.column, std::vector<double>(40, 0.0));
}

}  // namespace
