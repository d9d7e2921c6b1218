// The fill of a bowl's row on its surface built once per call, on every
// processor's vectors (Highway, chosen at run time, as the element pass).
// For elements 0 .. n-1 of the row (their centres xs, heights z of the
// concave bowl and areas dA, read from the surface) it sets the chunk's
// t1 = (x - xs)^2, t3 = (z - zs)^2 (zs = z, or -z convex) and
// amplitude = v dA, or 0 where the facing value's numerator is negative:
// the expressions of the scalar fill, rounded alike on every target.
#pragma once

#include "element_core.h"

struct BowlFillPoint {
  double x, y, z;  // the point (mm)
  double ys;       // the row (mm)
  double Rc;       // radius of curvature (mm)
  double v;        // normal velocity, or 0 when the point lies behind the bowl
  bool convex;
};

// Returns whether the sign of every numerator decided its element (its
// square at least 2^-400 and below 2^400, the numerator zero or above 2^-500 in
// size); where not, the caller decides them with the literal quotient.
bool bowl_fill_fast(const double* xs, const double* z, const double* dA, const BowlFillPoint& p, ElementChunk* c,
                    int n);
