#include "sir_plugin_inputs.h"

#include <algorithm>
#include <cmath>

TimeSampling time_sampling_arg(const mxArray* a, int position, const char* message) {
  const double* s = vector_arg(a, 2, position, message);
  require_positive_step(s[0], position, "dt");
  return TimeSampling{s[0], sample_count_arg(s[1], position)};
}

DiscreteSampling discrete_sampling_arg(const mxArray* a, int position, const char* message) {
  const double* s = vector_arg(a, 4, position, message);
  require_positive_step(s[0], position, "dx");
  require_positive_step(s[1], position, "dy");
  require_positive_step(s[2], position, "dt");
  return DiscreteSampling{s[0], s[1], s[2], sample_count_arg(s[3], position)};
}

Material material_arg(const mxArray* a, int position, const char* message) {
  const double* m = vector_arg(a, 3, position, message);
  require_finite(m[0], position, "v");
  // cp divides every travel time: 0, negative or NaN puts nothing in the window.
  require_positive_step(m[1], position, "cp");
  // A negative alpha is a medium that amplifies without bound; NaN or
  // Inf would make the whole response NaN.
  require_non_negative(m[2], position, "alpha");
  return Material{m[0], m[1], m[2]};
}

void require_element_weight(const DiscreteSampling& s, const Material& m, int sampling_position,
                            int material_position) {
  // The weight of an element is v dx dy / (2 pi r) / dt * 1000: its factors
  // that the caller sets must stay within range, or every sample is Inf.
  const double dA = s.dx * s.dy;
  require_finite_product(dA, sampling_position, "dx*dy");
  require_finite_product(m.v * dA, material_position, "v*dx*dy");
  require_finite_product(m.v * dA / s.dt * 1000.0, material_position, "v*dx*dy/dt");
}

void require_finite_loss(const DiscreteSampling& s, const Material& m, const Delays& delays, int No,
                         int material_position) {
  if (m.alpha == 0.0) return;
  // Only elements inside a window get a lossy pulse, so their distance is
  // at most cp (delay + nt dt) / 1000 mm. The filter's exponents grow as
  // alpha r / dt (loss up to Nyquist, dispersion up to ln nt); an alpha
  // that makes them overflow turns every pulse into NaN. The factor 100
  // covers the constants of both terms with room; such an alpha removes
  // every frequency but 0 long before it comes near this bound.
  double latest = 0.0;
  const int n = delays.per_point ? No : 1;
  for (int i = 0; i < n; ++i)
    if (std::isfinite(delays.values[i])) latest = std::max(latest, std::fabs(delays.values[i]));
  const double r_max = (latest + s.nt * s.dt) * m.cp / 1000.0;
  const double exponent = m.alpha / 86860.0 * r_max * (1e6 / s.dt) / 1000.0 * 100.0;
  require_finite_product(exponent < 1e300 ? exponent : INFINITY, material_position, "alpha");
}

void require_finite_side(double extent, const char* not_finite) { require(std::isfinite(extent), not_finite); }

void require_walkable(double extent, double step, const char* too_small) {
  // Steps are smallest against the largest centre, near extent/2.
  const double end = std::fabs(extent) / 2;
  require(end + step > end, too_small);
}
