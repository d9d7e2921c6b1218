// The surface of a cylindrical strip (axis parallel to x, radius R, mm) and
// whether an element of it faces an observation point (x, y, z). The strip
// may be raised by zc, its axis moving with it (the array elements); the
// single strips have zc = 0, and with it every expression below is, bit for
// bit, the one without zc (0 + R is R, zs - 0 is zs).
//   concave: zs = (zc + R) - sqrt(R^2 - ys^2), axis at y = 0, z = zc + R
//   convex:  zs = -((zc + R) - sqrt(R^2 - ys^2)), axis at z = -(zc + R)
// The element's normal lies in the y-z plane, so the facing numerator has
// no x term (the cosine to the point is it divided by R r):
//   concave: -(ys (y - ys) + (zs - zc - R)(z - zs))
//   convex:    ys (y - ys) + (zs + zc + R)(z - zs)
// The element is hidden where the cosine is below 0. A concave strip also
// hides everything from a point at z - zc <= h outside its cylinder.
#pragma once

#include <cmath>

// The height zs of the surface at ys.
inline double tube_surface_z(bool convex, double zc, double R, double ys) {
  const double root = (zc + R) - std::sqrt(R * R - ys * ys);
  return convex ? -root : root;
}

// The facing numerator of the element at (ys, zs) seen from (y, z).
inline double tube_facing(bool convex, double zc, double R, double ys, double zs, double y, double z) {
  return convex ? ys * (y - ys) + (zs + zc + R) * (z - zs) : -(ys * (y - ys) + (zs - zc - R) * (z - zs));
}

// Whether a point at (y, z) lies above the edges of a concave strip of
// depth h (z - zc <= h) but outside its cylinder: no element of the strip
// is seen from there. A root that is not a number (a point below the
// vertex line) hides nothing.
inline bool outside_concave_tube(double zc, double R, double h, double y, double z) {
  const double depth = z - zc;
  return depth <= h && std::fabs(y) > std::sqrt(depth * (2 * R - depth));
}
