#include "sir_inputs.h"

#include <algorithm>
#include <cmath>

#include "runtime/error_level.h"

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

const SirSharedTexts single_transducer_texts = {
    3, "Argument 3 must be a vector of length 4!",
    "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!",
    "Argument 5 must be a vector of length 3!"};

SirShared sir_shared_inputs(const mxArray* prhs[], int No, const SirSharedTexts& texts) {
  SirShared in;
  in.s = sir_sampling_input(prhs, texts);
  sir_delays_and_material(prhs, No, texts, &in);
  return in;
}

DiscreteSampling sir_sampling_input(const mxArray* prhs[], const SirSharedTexts& texts) {
  return discrete_sampling_arg(prhs[texts.first - 1], texts.first, texts.sampling);
}

void sir_delays_and_material(const mxArray* prhs[], int No, const SirSharedTexts& texts, SirShared* in) {
  const int p = texts.first;
  in->delays = delays_arg(prhs[p], No, p + 1, texts.delays);
  in->m = material_arg(prhs[p + 1], p + 2, texts.material);
  // Every geometry read here weights its surface elements by v dx dy (times
  // its own factors of order one), and all of them filter with alpha.
  require_element_weight(in->s, in->m, p, p + 2);
  require_finite_loss(in->s, in->m, in->delays, No, p + 2);
}

SirRun sir_run_inputs(int nrhs, const mxArray* prhs[], const SirRunTexts& texts) {
  SirRun run{texts.cpu_position > 0, 1, Stop};
  if (run.parallel)
    run.cpus = cpu_count_arg(prhs[texts.cpu_position - 1], texts.cpu_not_scalar, texts.cpu_below_one);
  run.level = error_level_arg(nrhs, prhs, texts.level_position, texts.level_not_text, texts.level_unknown);
  return run;
}
