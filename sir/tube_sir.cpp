// Strips of a circular cylinder of radius R (mm), axis parallel to x: length
// a along x, width b across it (the chord in y), centre line on the x axis.
// Rows step in the angle phi around the axis, elements along x, both in
// carried sums:
//   h = R - sqrt(R^2 - (b/2)^2), theta = atan((b/2) / (R - h)), dphi = asin(dy / R)
//   phi = -theta + dphi/2, phi += dphi while phi <= theta         (rows)
//   ys = R sin(phi),  zs = +/-(R - sqrt(R^2 - ys^2))   (+ concave, - convex)
//   xs = -a/2 + dx/2, xs += dx while xs <= a/2
// Each element, of area dA = R dx dphi, adds v dA s / (2 pi r) / dt * 1000
// at its travel-time sample, r = sqrt(((y - ys)^2 + (x - xs)^2) + (z - zs)^2),
// s = 1 when it faces the point and 0 when it is hidden.
//
// Visibility is the cylinder's own (tube_facing.h, with zc = 0): the
// element's normal lies in the y-z plane, so the facing value has no x term,
//   concave c = -(ys (y - ys) + (zs - R)(z - zs)) / (R r)
//   convex  c =  (ys (y - ys) + (zs + R)(z - zs)) / (R r),
// hidden when c < 0 (a c that is not a number hides nothing); a concave
// strip also hides everything from a point at z <= h outside the cylinder,
// |y| > sqrt(z (2R - z)) (not a number below the vertex line: no such test
// there). A test on the distance from the z axis, sqrt(x^2 + y^2), and a
// facing value with the term xs (x - xs) would hide elements that face a
// point off the centre in x.
//
// Since r > 0 only scales c, an element faces the point exactly when its
// row's numerator does (r = 0 makes that numerator 0: c is then not a
// number, and the element is seen either way). The test is therefore made
// once per row, and the row is then a flat piston's row with its own
// height: r takes the flat grouping (the first two squares commute).
#include "tube_sir.h"

#include <cmath>

#include "tube_facing.h"
#include "element_core.h"

namespace {

int tube_sir(bool convex, double x, double y, double z, double a, double b, double R, double dx, double dy,
                 double dt, int nt, double delay, double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  double h, theta, dphi;
  tube_angles(b, R, dy, &h, &theta, &dphi);
  const double v_dA = v * (R * dx * dphi);
  const bool depth_hidden = !convex && outside_concave_tube(0.0, R, h, y, z);
  ElementTerms terms = flat_terms(v_dA, 0.0);

  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    const double ys = R * std::sin(phi);
    const double zs = tube_surface_z(convex, 0.0, R, ys);
    const double along = tube_facing(convex, 0.0, R, ys, zs, y, z);
    const bool hidden = along < 0 || depth_hidden;
    terms.row2 = (y - ys) * (y - ys);
    terms.point2 = (z - zs) * (z - zs);
    terms.amplitude = v_dA * (hidden ? 0.0 : 1.0);
    CarriedWalk walk = carried_walk(-a / 2 + dx / 2, dx, a / 2);
    add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}

}  // namespace

void tube_angles(double b, double R, double dy, double* h, double* theta, double* dphi) {
  *h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  *theta = std::atan((b / 2) / (R - *h));
  *dphi = std::asin(dy / R);
}

int tube_in_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level) {
  return tube_sir(false, x, y, z, a, b, R, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}

int tube_out_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level) {
  return tube_sir(true, x, y, z, a, b, R, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}
