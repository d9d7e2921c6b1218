// vesk_loss: the medium's own response over the straight path from the
// origin to each observation point: the lossy, dispersed unit pulse of the
// attenuation filter at r = sqrt((x^2 + y^2) + z^2), placed (circularly)
// at k = fix((r 1000 / cp - delay) / dt + 1).
//   H = vesk_loss(Ro, [dt nt], delay, [cp alpha])
#include <cmath>
#include <limits>
#include <new>

#include "attenuation/lossy_impulse.h"
#include "mex.h"
#include "gateway/args.h"
#include "runtime/interrupt.h"
#include "gateway/sir_inputs.h"

namespace {
// The sample of the pulse as an int. Since the filter places it circularly,
// a k beyond the int range is first taken modulo nt (its place is the same).
bool pulse_sample(double T, int nt, int* k) {
  const double t = std::trunc(T + 1);
  if (!std::isfinite(t)) return false;
  const double limit = 2147483647.0;
  *k = static_cast<int>(std::fabs(t) < limit ? t : std::fmod(t, static_cast<double>(nt)));
  return true;
}
}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 4, "vesk_loss requires 4 input arguments!");
  require(nlhs <= 1, "vesk_loss requires one output argument!");
  const Points points = points_arg(prhs[0]);
  const TimeSampling s = time_sampling_arg(prhs[1], 2, "Argument 2 must be a vector of length 2!");
  const double dt = s.dt;
  const int nt = s.nt;
  const Delays delays = delays_arg(prhs[2], points.No, 3,
      "Argument 3 must be a scalar or a vector with a length equal to the number of observation points!");
  const double* m = vector_arg(prhs[3], 2, 4, "Argument 4 must be a vector of length 2!");
  const double cp = m[0], alpha = m[1];
  // cp divides the travel time; a negative alpha would amplify without
  // bound, a NaN one make every column NaN.
  require_positive_step(cp, 4, "cp");
  require_non_negative(alpha, 4, "alpha");
  // The filter works in seconds and divides by the step there.
  require(dt / 1e6 > 0.0, "Argument 2: dt is too small!");
  // Each pulse needs its sample, and its filter exponents (alpha r / dt) must
  // stay in range, or the column would be NaN.
  double r_max = 0.0;
  for (int i = 0; i < points.No; ++i) {
    const size_t n = static_cast<size_t>(points.No);
    const double x = points.xyz[i], y = points.xyz[i + n], z = points.xyz[i + 2 * n];
    const double r = std::sqrt((x * x + y * y) + z * z);
    require_finite_product((r * 1000 / cp - delay_of(delays, i)) / dt, 1, "r*1000/cp/dt");
    r_max = std::fmax(r_max, r);
  }
  if (alpha != 0.0) {
    const double exponent = alpha / 86860.0 * r_max * (1e6 / dt) / 1000.0 * 100.0;
    require_finite_product(exponent < 1e300 ? exponent : INFINITY, 4, "alpha");
  }

  mxArray* H = zero_matrix(nt, points.No);
  double* out = mxGetPr(H);
  const int No = points.No;
  // The caller sets the work (points times one transform of nt samples), so
  // Ctrl-C must be able to end it between points: our handlers go in for the
  // loop, and every error waits until they are out again.
  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  computing.store(1);
  bool no_memory = false;
  for (int i = 0; i < No && !no_memory && keep_running(); ++i) {
    double* column = out + static_cast<size_t>(i) * static_cast<size_t>(nt);
    const double x = points.xyz[i], y = points.xyz[i + No], z = points.xyz[i + 2 * static_cast<size_t>(No)];
    const double r = std::sqrt((x * x + y * y) + z * z);
    int k = 0;
    if (nt > 0 && pulse_sample((r * 1000 / cp - delay_of(delays, i)) / dt, nt, &k)) {
      try {
        add_lossy_impulse(alpha, r, k, dt, cp, column, nt, 1.0);
      } catch (const std::bad_alloc&) {  // no exception may leave a plug-in; the host frees H
        no_memory = true;
      }
    } else {
      // Only a distance or a travel time past the double range gets here.
      for (int n = 0; n < nt; ++n) column[n] = std::numeric_limits<double>::quiet_NaN();
    }
  }
  computing.store(0);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (no_memory) raise_error("Not enough memory for the lossy pulses!");
  plhs[0] = H;
}
