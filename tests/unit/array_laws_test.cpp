// The array laws against figures worked out by hand: a linear array along x
// (the end elements, F = 0, theta 0 and 90), a square array (XY and XPlusY
// off the corner reference), every apodization law at the axis and at
// rmax, centres all on the axis, codes that name no method, the extent's
// strict replacement and the method texts read whole.
#include "arrays/array_laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Coordinates are in mm and delays in us, so a path of d mm takes 1000 d / cp: 1 mm is 1000 / 1500
// = 0.667 us.
const double cp = 1500;
const double nan = std::numeric_limits<double>::quiet_NaN();

// A 5-element linear array along x at -2 .. 2 mm, y = 0.
const std::vector<double> line_x = {-2, -1, 0, 1, 2};
// With every y at zero the line's ymax is 0, which is why a focus along y gives each of its
// elements the same delay of 0.
const std::vector<double> line_y = {0, 0, 0, 0, 0};
// Built during static initialization from the two vectors above, so it must stay below them:
// objects at namespace scope in one source file are initialized in order of definition. Its values
// are xmax 2, ymax 0 and rmax 2, and the case tables below point to it.
const ArrayExtent line = array_extent(line_x.data(), line_y.data(), 5);

// All nine entries differ, so a mixed-up stride shows at once: row 0 must give (1, 4, 7), while
// reading along memory would give (1, 2, 3). The coordinates are only copied, hence the exact
// comparison.
TEST(ArrayLaws, ElementCentreReadsTheColumnsOfItsRow) {
  // 3 x 3, column-major: rows (1, 4, 7), (2, 5, 8), (3, 6, 9).
  const double E[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 3; ++i) {
    const Point3 c = element_centre(E, 3, i);
    EXPECT_EQ(c.x, 1 + i);
    EXPECT_EQ(c.y, 4 + i);
    EXPECT_EQ(c.z, 7 + i);
  }
}

// rmax comes from xmax and ymax together, not from the farthest element. In the 3-4-5 case the
// elements lie 3 and 4 mm from the origin, yet rmax is sqrt(9 + 16) = 5.
TEST(ArrayLaws, ExtentIsTheLargestAbsoluteValueAndItsCorner) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    double xmax, ymax, rmax;
  };
  const Case cases[] = {
      {"linear along x", line_x, line_y, 2, 0, 2},
      {"3-4-5 corner of no element", {3, 0}, {0, -4}, 3, 4, 5},
      {"negative largest", {-1, -7, 6}, {0.5, 0.25, -0.5}, 7, 0.5, std::sqrt(49.25)},
      {"one element at the origin", {0}, {0}, 0, 0, 0},
      {"no elements", {}, {}, 0, 0, 0},
      // Only a strictly larger value replaces: a NaN never does, and a first
      // NaN is never replaced.
      {"NaN later is passed over", {1, nan, 2}, {0, 0, 0}, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // For the case without elements the data pointers may be null and the count is 0, so the
    // function must return zeros without reading an element.
    const ArrayExtent e = array_extent(c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
    EXPECT_EQ(e.xmax, c.xmax);
    EXPECT_EQ(e.ymax, c.ymax);
    // xmax and ymax are copies of input magnitudes and must match exactly; rmax passes through a
    // square root and is allowed a few units in the last place.
    EXPECT_DOUBLE_EQ(e.rmax, c.rmax);
  }
  const double first_nan[] = {nan, 5}, zeros[] = {0, 0};
  // This pins the start of the scan to the first element's value. Since 5 > NaN is false, the NaN
  // stays; a scan that started from 0 would pass over it and give 5.
  EXPECT_TRUE(std::isnan(array_extent(first_nan, zeros, 2).xmax));
}

// The expected delays follow reference path minus element path, 1000 (sqrt(F^2 + xmax^2) -
// sqrt(F^2 + x^2)) / cp for the x law, with y and ymax or the radius and rmax in the other laws.
// At F = 10 the line's centre element gets 1000 (sqrt(104) - 10) / 1500, about 0.132 us.
TEST(ArrayLaws, FocusingDelaysOfEachMethod) {
  // Square array, corners at (+-3, +-4): xmax 3, ymax 4, rmax 5.
  const double sx[] = {3, -3, 3, -3}, sy[] = {4, 4, -4, -4};
  const ArrayExtent sq = array_extent(sx, sy, 4);
  const double F = 10;
  struct Case {
    const char* what;
    FocusMethod m;
    double a, x, y;
    const ArrayExtent* e;
    double delay;
  };
  // The x+y law takes two element paths from one reference path, so unlike the others it does not
  // reach zero at the corner: (11.180 - 10.440 - 10.770) / 1.5 is about -6.69 us.
  const Case cases[] = {
      {"x, F = 0: 1000 (xmax - |x|) / cp", FocusMethod::X, 0, -1, 0, &line, 1000.0 * (2 - 1) / cp},
      {"x, end element fires first", FocusMethod::X, F, 2, 0, &line, 0},
      {"x, other end", FocusMethod::X, F, -2, 0, &line, 0},
      {"x, centre element", FocusMethod::X, F, 0, 0, &line, 1000 * (std::sqrt(104.0) - 10) / cp},
      {"xy, end element of a line", FocusMethod::XY, F, 2, 0, &line, 0},
      {"y on a line along x: nothing to focus", FocusMethod::Y, F, 1, 0, &line, 0},
      {"y, square", FocusMethod::Y, F, 3, 1, &sq, 1000 * (std::sqrt(116.0) - std::sqrt(101.0)) / cp},
      {"xy, at a corner", FocusMethod::XY, F, -3, 4, &sq, 0},
      {"xy, centre", FocusMethod::XY, F, 0, 0, &sq, 1000 * (std::sqrt(125.0) - 10) / cp},
      {"x+y, centre: sqrt(F^2 + rmax^2) - 2F", FocusMethod::XPlusY, F, 0, 0, &sq,
       1000 * (std::sqrt(125.0) - 20) / cp},
      {"x+y, corner", FocusMethod::XPlusY, F, 3, 4, &sq,
       1000 * (std::sqrt(125.0) - std::sqrt(109.0) - std::sqrt(116.0)) / cp},
      {"ud: the element's delay unchanged", FocusMethod::UserDefined, -0.75, 1, 1, &sq, -0.75},
      {"ud: zero", FocusMethod::UserDefined, 0, 1, 1, &sq, 0},
      {"off", FocusMethod::Off, F, 1, 1, &sq, 0},
      {"code 0 is off", static_cast<FocusMethod>(0), F, 1, 1, &sq, 0},
      {"code 7 is off", static_cast<FocusMethod>(7), F, 1, 1, &sq, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bound is absolute. For the largest delays here, between 4 and 8 us, neighbouring doubles
    // are about 8.9e-16 apart, so only a difference of one last place passes; reordering the
    // arithmetic in the law can break this.
    EXPECT_NEAR(focusing_delay(c.m, c.a, c.x, c.y, *c.e, cp), c.delay, 1e-15);
  }
  // F > rmax / sqrt(3): the centre of x+y fires late (negative delay).
  EXPECT_LT(focusing_delay(FocusMethod::XPlusY, 2.9, 0, 0, sq, cp), 0.0);
  // The change of sign for rmax = 5 lies at F = 2.887, between the two values tried: sqrt(2.8^2 +
  // 25) - 5.6 is about +0.13 mm, while 2.9 gives about -0.02 mm.
  EXPECT_GT(focusing_delay(FocusMethod::XPlusY, 2.8, 0, 0, sq, cp), 0.0);
}

TEST(ArrayLaws, SteeringDelaysGrowAcrossTheArray) {
  const double sx[] = {3, -3}, sy[] = {4, -4};
  // Two opposite corners are enough here, as only the largest magnitudes count: xmax 3, ymax 4.
  const ArrayExtent sq = array_extent(sx, sy, 2);
  struct Case {
    const char* what;
    SteerMethod m;
    double theta, phi, x, y;
    const ArrayExtent* e;
    double delay;
  };
  const double s30 = 0.5;  // sin 30 degrees
  // The angle a law does not use is set to a nonzero value, so that reading the wrong one shows.
  // Positions count from the negative edge: for xy at (1, 2) the offsets are 1 + 3 = 4 and 2 + 4 =
  // 6 mm, giving 1.333 + 4 = 5.333 us. A negative angle gives negative delays, with no shift back
  // to zero.
  const Case cases[] = {
      {"x, theta 0", SteerMethod::X, 0, 45, 1, 0, &line, 0},
      {"x, theta 90: 1000 (x + xmax) / cp", SteerMethod::X, 90, 0, 1, 0, &line, 1000.0 * 3 / cp},
      {"x, first element 0", SteerMethod::X, 90, 0, -2, 0, &line, 0},
      {"x, theta -30", SteerMethod::X, -30, 0, 2, 0, &line, -1000.0 * 4 * s30 / cp},
      {"y, phi 30", SteerMethod::Y, 90, 30, 0, 2, &sq, 1000.0 * 6 * s30 / cp},
      {"xy adds both", SteerMethod::XY, 30, 90, 1, 2, &sq, 1000.0 * 4 * s30 / cp + 1000.0 * 6 / cp},
      {"off", SteerMethod::Off, 30, 30, 1, 2, &sq, 0},
      {"code 5 is off", static_cast<SteerMethod>(5), 30, 30, 1, 2, &sq, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(steering_delay(c.m, c.theta, c.phi, c.x, c.y, *c.e, cp), c.delay, 1e-15);
  }
}

TEST(ArrayLaws, ApodizationWeightsOnTheAxisAtRmaxAndBetween) {
  // User weights are picked by the element's index alone; the ud cases sit at (9, 9), far outside
  // rmax = 2, to show that position plays no part. Negative and zero weights pass through
  // unchanged.
  const double apod[] = {0.25, -2, 0};
  const double p = 0.4;
  struct Case {
    const char* what;
    int sw;
    ApodMethod m;
    int i;
    double x, y, rmax;
    double weight;
  };
  // With q = r / rmax, the values at q = 0.5 tell similar laws apart: simply gives 1 - q^2 = 0.75,
  // and clamped gives its square, 0.5625. Raised runs from p + 1 through p to p - 1, so at p = 0.4
  // the end weight is -0.6.
  const Case cases[] = {
      {"switch off", ApodOff, ApodMethod::Triangle, 0, 1, 0, 2, 1},
      {"ud element 0", ApodOn, ApodMethod::UserDefined, 0, 9, 9, 2, 0.25},
      {"ud negative", ApodOn, ApodMethod::UserDefined, 1, 9, 9, 2, -2},
      {"ud zero", ApodOn, ApodMethod::UserDefined, 2, 9, 9, 2, 0},
      {"triangle, axis", ApodOn, ApodMethod::Triangle, 0, 0, 0, 2, 1},
      {"triangle, end of a line", ApodOn, ApodMethod::Triangle, 0, -2, 0, 2, 0},
      {"triangle, 3-4-5", ApodOn, ApodMethod::Triangle, 0, 3, 4, 10, 0.5},
      {"gauss, axis", ApodOn, ApodMethod::Gauss, 0, 0, 0, 2, 1},
      {"gauss, rmax: exp(-p)", ApodOn, ApodMethod::Gauss, 0, 0, 2, 2, std::exp(-p)},
      {"raised, axis: p + 1", ApodOn, ApodMethod::Raised, 0, 0, 0, 2, p + 1},
      {"raised, end: p - 1", ApodOn, ApodMethod::Raised, 0, 2, 0, 2, p - 1},
      {"raised, half way: p", ApodOn, ApodMethod::Raised, 0, 1, 0, 2, p},
      {"simply, end", ApodOn, ApodMethod::Simply, 0, 2, 0, 2, 0},
      {"simply, half way", ApodOn, ApodMethod::Simply, 0, 0, -1, 2, 0.75},
      {"clamped, end", ApodOn, ApodMethod::Clamped, 0, 2, 0, 2, 0},
      {"clamped, half way", ApodOn, ApodMethod::Clamped, 0, 1, 0, 2, 0.5625},
      {"code 6 with the switch on", ApodOn, static_cast<ApodMethod>(6), 0, 1, 0, 2, 1},
      // Every centre on the axis (rmax = 0): the law's value on the axis.
      {"rmax 0, triangle", ApodOn, ApodMethod::Triangle, 0, 0, 0, 0, 1},
      {"rmax 0, gauss", ApodOn, ApodMethod::Gauss, 0, 0, 0, 0, 1},
      {"rmax 0, raised", ApodOn, ApodMethod::Raised, 0, 0, 0, 0, p + 1},
      {"rmax 0, simply", ApodOn, ApodMethod::Simply, 0, 0, 0, 0, 1},
      {"rmax 0, clamped", ApodOn, ApodMethod::Clamped, 0, 0, 0, 0, 1},
      {"rmax 0, ud", ApodOn, ApodMethod::UserDefined, 1, 0, 0, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the rmax 0 cases a plain r / rmax would be 0 / 0, and a NaN weight fails this check
    // because it lies within no bound.
    EXPECT_NEAR(apodization_weight(c.sw, c.m, c.i, apod, c.x, c.y, c.rmax, p), c.weight, 1e-15);
  }
}

TEST(ArrayLaws, PointDistanceAndAddSamples) {
  // The offsets 2, 3 and 6 give 4 + 9 + 36 = 49, whose root is exact, so equality can be asked
  // for.
  EXPECT_EQ(point_distance({1, 2, 3}, {1 + 2, 2 + 3, 3 + 6}), 7.0);
  EXPECT_EQ(point_distance({0, 0, 0}, {0, 0, 0}), 0.0);
  // The y term last: (y^2 + (x^2 + z^2)), which differs from the
  // left-to-right sum for these values.
  const double x = 8.357651039198696e-08, y = 1, z = 4.327670679050533e-08;
  EXPECT_EQ(point_distance({x, y, z}, {0, 0, 0}), std::sqrt(y * y + (x * x + z * z)));
  // Guards the check above: if both orders of adding gave the same double for these values, that
  // check could not tell them apart.
  EXPECT_NE(point_distance({x, y, z}, {0, 0, 0}), std::sqrt((x * x + y * y) + z * z));
  double dst[] = {1, 2, 3, 4};
  const double src[] = {0.5, -2, 0, 9};
  // Adds into what dst already holds, and the count of 3 leaves the fourth sample out although src
  // has a value for it.
  add_samples(src, dst, 3);
  EXPECT_EQ(dst[0], 1.5);
  EXPECT_EQ(dst[1], 0);
  EXPECT_EQ(dst[2], 3);
  EXPECT_EQ(dst[3], 4);  // past n: untouched
}

TEST(ArrayLaws, MethodTextsAreReadWholeAndCaseSensitively) {
  struct FocusCase {
    const char* text;
    bool found;
    int code;
  };
  for (const FocusCase& c : std::vector<FocusCase>{{"off", true, 1},   {"x", true, 2},     {"y", true, 3},
                                                   {"xy", true, 4},    {"x+y", true, 5},   {"ud", true, 6},
                                                   {"X", false, 0},    {"off ", false, 0}, {"", false, 0},
                                                   {"x+", false, 0},   {"on", false, 0},   {"yx", false, 0}}) {
    SCOPED_TRACE(c.text);
    // -7 is no method's code, so it reveals whether a refused text has written to the output; it
    // must still be there afterwards.
    FocusMethod m = static_cast<FocusMethod>(-7);
    EXPECT_EQ(focus_method_from_text(c.text, &m), c.found);
    EXPECT_EQ(static_cast<int>(m), c.found ? c.code : -7);
  }
  // Steering shares the first four texts and codes with focusing but has neither x+y nor ud, so
  // both must be refused here.
  for (const FocusCase& c : std::vector<FocusCase>{{"off", true, 1}, {"x", true, 2},   {"y", true, 3},
                                                   {"xy", true, 4},  {"x+y", false, 0}, {"ud", false, 0},
                                                   {"XY", false, 0}, {"", false, 0}}) {
    SCOPED_TRACE(c.text);
    SteerMethod m = static_cast<SteerMethod>(-7);
    EXPECT_EQ(steer_method_from_text(c.text, &m), c.found);
    EXPECT_EQ(static_cast<int>(m), c.found ? c.code : -7);
  }
  // The ring codes are not consecutive: ud keeps the 6 it has among the focus methods, while on
  // takes 2, which is x there.
  for (const FocusCase& c : std::vector<FocusCase>{{"off", true, 1}, {"on", true, 2},   {"ud", true, 6},
                                                   {"x", false, 0},  {"On", false, 0}, {"", false, 0}}) {
    SCOPED_TRACE(c.text);
    RingFocus m = static_cast<RingFocus>(-7);
    EXPECT_EQ(ring_focus_from_text(c.text, &m), c.found);
    EXPECT_EQ(static_cast<int>(m), c.found ? c.code : -7);
  }
  struct ApodCase {
    const char* text;
    bool found;
    int sw, code;
  };
  // Both off and ud store method code 0 and differ only in the switch, so a caller has to look at
  // the switch before the method.
  for (const ApodCase& c : std::vector<ApodCase>{{"off", true, ApodOff, 0},     {"ud", true, ApodOn, 0},
                                                 {"triangle", true, ApodOn, 1}, {"gauss", true, ApodOn, 2},
                                                 {"raised", true, ApodOn, 3},   {"simply", true, ApodOn, 4},
                                                 {"clamped", true, ApodOn, 5},  {"Gauss", false, 0, 0},
                                                 {"triangle ", false, 0, 0},    {"", false, 0, 0},
                                                 {"hanning", false, 0, 0}}) {
    SCOPED_TRACE(c.text);
    int sw = -7;
    ApodMethod m = static_cast<ApodMethod>(-7);
    EXPECT_EQ(apodization_from_text(c.text, &sw, &m), c.found);
    // A refused text must leave both outputs alone, the switch as well as the method.
    EXPECT_EQ(sw, c.found ? c.sw : -7);
    EXPECT_EQ(static_cast<int>(m), c.found ? c.code : -7);
  }
}

}  // namespace
