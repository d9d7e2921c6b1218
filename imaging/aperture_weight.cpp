#include "aperture_weight.h"

#include <cmath>

ArraySpan array_span(const double* x, int n) {
  if (n <= 0) return ArraySpan{0.0, 0.0};
  double lo = x[0], hi = x[0];
  for (int e = 1; e < n; ++e) {
    lo = x[e] < lo ? x[e] : lo;
    hi = x[e] > hi ? x[e] : hi;
  }
  return ArraySpan{0.5 * (lo + hi), 0.5 * (hi - lo)};
}

namespace {
// The window over u in [-1, 1].
double window_value(const ApertureRule* rule, double u) {
  const double pi = 3.14159265358979323846;
  const double a = std::fabs(u);
  switch (rule->window) {
    case WindowHann:
      return 0.5 * (1.0 + std::cos(pi * a));
    case WindowTukey: {
      const double flat = 1.0 - rule->ratio;
      if (a <= flat) return 1.0;  // a ratio of 0 is the flat window, never divided by
      return 0.5 * (1.0 + std::cos(pi * (a - flat) / rule->ratio));
    }
    default:
      return 1.0;
  }
}
}  // namespace

double aperture_weight(const ApertureRule* rule, const ArraySpan* span, double x, double z, double xe) {
  double centre = span->centre, half = span->half;
  if (rule->fnumber > 0.0) {
    centre = x;
    half = z / (2.0 * rule->fnumber);
  }
  const double d = xe - centre;
  if (!(std::fabs(d) <= half)) return 0.0;  // a point above the array (z < 0) has no aperture
  if (rule->window == WindowNone) return 1.0;
  return window_value(rule, half > 0.0 ? d / half : 0.0);
}
