/*
 * Computes the response of an array of cylindrically curved strips, concave or convex, at one
 * point. set_tube_sir derives the strip's angles once with tube_array and gives them to array_sir
 * with tube_element, which packs distance and amplitude per surface element into chunks.
 * tube_in_element_sir and tube_out_element_sir run the plain walk of tube_element_literal for one
 * element. Both walks step the angle phi across the strip and x along it in the same carried sums,
 * so they have to change together.
 */
#include "set_tube_sir.h"

#include <algorithm>
#include <cmath>

#include "element_literal.h"
#include "element_rows.h"
#include "tube_array_element.h"

namespace {
struct TubeArray {
  int curvature;
  double a, R, dx, dy, v;
  double h, theta, dphi;  // strip depth (mm), half-angle and row step (rad)
};

// b is the strip's chord in y. R = 5 and b = 6 give h = 5 - 4 = 1 and theta = atan(3 / 4) =
// 0.6435; dy = 0.5 gives dphi = asin(0.1) = 0.1002. It needs b / 2 <= R and dy <= R: beyond that
// the root or asin is NaN and the row loops do not run.
TubeArray tube_array(int curvature, double a, double b, double R, double dx, double dy, double v) {
  const double h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  return TubeArray{curvature, a, R, dx, dy, v, h, std::atan((b / 2) / (R - h)), std::asin(dy / R)};
}

// Distances and visibilities element by element: r straight into t1
// (ElementDistance::Given), (w v dA) s into amplitude; rows packed into full chunks.
void tube_element(const void* geometry, const Point3& p, const ArrayElement& e, ElementSink* sink,
                  ElementChunk* chunk) {
  const TubeArray& g = *static_cast<const TubeArray*>(geometry);
  const Point3& c = e.centre;
  const ElementTerms terms{
      ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::Shared, 0.0, 0.0, 0.0, element_delay(e)};
  // A surface element is an arc of length R dphi by dx, so its area follows from the angle step
  // and not from dy.
  const double wvdA = (e.weight * g.v) * (g.R * g.dx * g.dphi);
  PackedRows rows = packed_rows(sink, chunk, &terms);
  const double x_first = (c.x - g.a / 2) + g.dx / 2, x_last = c.x + g.a / 2;
  for (double phi = -g.theta + g.dphi / 2; phi <= g.theta; phi += g.dphi) {
    if (!element_sink_watch(sink)) return;
    // Rows are centred on y = 0: the element centre's x and z are used, its y is not.
    const double ys = g.R * std::sin(phi);
    for (double xs = x_first; xs <= x_last; xs += g.dx) {
      double r, s;
      if (g.curvature == TubeConcave)
        tube_in_array_element(xs, ys, c.z, g.R, g.h, p.x, p.y, p.z, &r, &s);
      else
        tube_out_array_element(xs, ys, c.z, g.R, p.x, p.y, p.z, &r, &s);
      // This is the distance itself, not a square as in the flat elements. Both values go in at
      // rows.n before push_element advances it.
      chunk->t1[rows.n] = r;
      chunk->amplitude[rows.n] = wvdA * s;
      if (!push_element(&rows)) return;
    }
  }
  flush_rows(&rows);
}

int tube_element_literal(int curvature, double x, double y, double z, double xc, double zc, double R, double a,
                         double b, double dx, double dy, double dt, int nt, double delay, double focus_delay,
                         double steer_delay, double v, double cp, double alpha, double w, double* scratch,
                         int level) {
  std::fill(scratch, scratch + nt, 0.0);
  // Also needed for the convex strip, whose element function takes no h, because theta is derived
  // from it.
  const double h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  const double theta = std::atan((b / 2) / (R - h));
  const double dphi = std::asin(dy / R);
  const double dA = R * dx * dphi;
  const double td = steer_delay + focus_delay;
  int status = 0;
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi) {
    const double ys = R * std::sin(phi);
    for (double xs = xc - a / 2 + dx / 2; xs <= xc + a / 2; xs += dx) {
      double r, s;
      if (curvature == TubeConcave)
        tube_in_array_element(xs, ys, zc, R, h, x, y, z, &r, &s);
      else
        tube_out_array_element(xs, ys, zc, R, x, y, z, &r, &s);
      // Multiplied from left to right, this forms the same product as wvdA * s in tube_element. A
      // false result ends the element with the level just reported.
      if (!literal_impulse(r, w * v * dA * s, td, dt, nt, delay, cp, alpha, scratch, level, &status))
        return status;
    }
  }
  return status;
}
}  // namespace

int set_tube_sir(int curvature, double x, double y, double z, double a, double b, double R, double dx, double dy,
                 double dt, int nt, double delay, double v, double cp, double alpha, const ArrayDrive* drive,
                 double* column, int level) {
  const TubeArray g = tube_array(curvature, a, b, R, dx, dy, v);
  return array_sir(*drive, &g, tube_element, Point3{x, y, z}, dt, nt, delay, cp, alpha, column, level);
}

// The unnamed argument is the centre's y, ignored because the strip is centred on y = 0.
int tube_in_element_sir(double x, double y, double z, double xc, double, double zc, double R, double a, double b,
                        double dx, double dy, double dt, int nt, double delay, double focus_delay,
                        double steer_delay, double v, double cp, double alpha, double w, double* scratch,
                        int level) {
  return tube_element_literal(TubeConcave, x, y, z, xc, zc, R, a, b, dx, dy, dt, nt, delay, focus_delay,
                              steer_delay, v, cp, alpha, w, scratch, level);
}

int tube_out_element_sir(double x, double y, double z, double xc, double, double zc, double R, double a, double b,
                         double dx, double dy, double dt, int nt, double delay, double focus_delay,
                         double steer_delay, double v, double cp, double alpha, double w, double* scratch,
                         int level) {
  return tube_element_literal(TubeConvex, x, y, z, xc, zc, R, a, b, dx, dy, dt, nt, delay, focus_delay,
                              steer_delay, v, cp, alpha, w, scratch, level);
}
