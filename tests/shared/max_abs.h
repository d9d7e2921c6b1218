// The largest magnitude among the values: the scale that error bounds of
// the transform and imaging tests are taken against.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

inline double max_abs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}
