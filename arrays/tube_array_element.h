// The surface element of a cylindrical array element and whether it faces
// the observation point, on the element's own cylinder. The strip's axis
// is parallel to x; an element raised by zc (concave) has its surface and
// axis moved with it:
//   concave: zs = (zc + R) - sqrt(R^2 - ys^2), axis at y = 0, z = zc + R
//   convex:  zs = -((zc + R) - sqrt(R^2 - ys^2)), axis at y = 0, z = -(zc + R)
// and the facing value is the cosine between the surface normal and the
// path to the point (x, y, z), the normal having no x part:
//   concave: c = -(ys (y - ys) + (zs - zc - R)(z - zs)) / (R r)
//   convex:  c =  (ys (y - ys) + (zs + zc + R)(z - zs)) / (R r)
// An element is hidden (s = 0) when c < 0; a concave element also when the
// point lies above the strip's edges (z - zc <= h) but outside its cylinder
// (|y| > sqrt((z - zc)(2R - (z - zc)))). A c or a root that is not a
// number hides nothing. With zc = 0 these are the single strips' tests.
// Lengths in mm.
#pragma once

#include <cmath>

// Concave element at (xs, ys) of the element raised by zc; h the strip's
// depth R - sqrt(R^2 - (b/2)^2). Sets the distance *r and *s (1 or 0).
inline void tube_in_array_element(double xs, double ys, double zc, double R, double h, double x, double y, double z,
                                  double* r, double* s) {
  const double zs = zc + R - std::sqrt(R * R - ys * ys);
  const double d = std::sqrt(((y - ys) * (y - ys) + (x - xs) * (x - xs)) + (z - zs) * (z - zs));
  const double c = -(ys * (y - ys) + (zs - zc - R) * (z - zs)) / (R * d);
  double visible = 1.0;
  const double depth = z - zc;
  if (c < 0) visible = 0.0;
  if (depth <= h && std::fabs(y) > std::sqrt(depth * (2 * R - depth))) visible = 0.0;
  *r = d;
  *s = visible;
}

// Convex element at (xs, ys) of the element whose mirrored surface is set
// by zc. Sets *r and *s.
inline void tube_out_array_element(double xs, double ys, double zc, double R, double x, double y, double z,
                                   double* r, double* s) {
  const double zs = -(zc + R - std::sqrt(R * R - ys * ys));
  const double d = std::sqrt(((x - xs) * (x - xs) + (y - ys) * (y - ys)) + (z - zs) * (z - zs));
  const double c = (ys * (y - ys) + (zs + zc + R) * (z - zs)) / (R * d);
  *r = d;
  *s = c < 0 ? 0.0 : 1.0;
}
