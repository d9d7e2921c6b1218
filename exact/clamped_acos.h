// The arc cosine of an argument that only rounding can push out of [-1, 1].
#pragma once

#include <cmath>

// acos(u) for -1 <= u <= 1; pi below -1; 0 above 1 and for a u that is not a
// number. The closed forms keep their arguments in range in exact
// arithmetic, so a value just outside is rounding and takes the end value.
inline double clamped_acos(double u) {
  if (u < -1.0) return 3.141592653589793;
  if (!(u <= 1.0)) return 0.0;
  return std::acos(u);
}
