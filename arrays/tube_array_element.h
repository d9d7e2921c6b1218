// The surface element of a cylindrical array element and whether it faces
// the observation point, on the element's own cylinder: an element raised
// by zc has its surface and axis moved with it (sir/tube_facing.h holds
// the surface, the facing numerator and the concave strip's depth test, as
// for the single strips, which have zc = 0). The facing value is the cosine
// between the surface normal and the path to the point (x, y, z), the
// numerator divided by R r; the element is hidden (s = 0) when it is below
// 0, a concave element also from a point outside its cylinder. A cosine or
// a root that is not a number hides nothing. Lengths in mm.
#pragma once

#include <cmath>

#include "sir/tube_facing.h"

// Concave element at (xs, ys) of the element raised by zc; h the strip's
// depth R - sqrt(R^2 - (b/2)^2). Sets the distance *r and *s (1 or 0).
inline void tube_in_array_element(double xs, double ys, double zc, double R, double h, double x, double y, double z,
                                  double* r, double* s) {
  const double zs = tube_surface_z(false, zc, R, ys);
  const double d = std::sqrt(((y - ys) * (y - ys) + (x - xs) * (x - xs)) + (z - zs) * (z - zs));
  const double c = tube_facing(false, zc, R, ys, zs, y, z) / (R * d);
  *r = d;
  *s = c < 0 || outside_concave_tube(zc, R, h, y, z) ? 0.0 : 1.0;
}

// Convex element at (xs, ys) of the element whose mirrored surface is set
// by zc. Sets *r and *s.
inline void tube_out_array_element(double xs, double ys, double zc, double R, double x, double y, double z,
                                   double* r, double* s) {
  const double zs = tube_surface_z(true, zc, R, ys);
  const double d = std::sqrt(((x - xs) * (x - xs) + (y - ys) * (y - ys)) + (z - zs) * (z - zs));
  const double c = tube_facing(true, zc, R, ys, zs, y, z) / (R * d);
  *r = d;
  *s = c < 0 ? 0.0 : 1.0;
}
