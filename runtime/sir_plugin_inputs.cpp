#include "sir_plugin_inputs.h"

#include <cmath>

DiscreteSampling discrete_sampling_arg(const mxArray* a, int position, const char* message) {
  const double* s = vector_arg(a, 4, position, message);
  require_positive_step(s[0], position, "dx");
  require_positive_step(s[1], position, "dy");
  require_positive_step(s[2], position, "dt");
  return DiscreteSampling{s[0], s[1], s[2], sample_count_arg(s[3], position)};
}

Material material_arg(const mxArray* a, int position, const char* message) {
  const double* m = vector_arg(a, 3, position, message);
  return Material{m[0], m[1], m[2]};
}

void require_finite_side(double extent, const char* not_finite) { require(std::isfinite(extent), not_finite); }

void require_walkable(double extent, double step, const char* too_small) {
  // Steps are smallest against the largest centre, near extent/2.
  const double end = std::fabs(extent) / 2;
  require(end + step > end, too_small);
}
