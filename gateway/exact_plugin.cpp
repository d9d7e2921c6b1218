#include "exact_plugin.h"

#include <cstddef>

#include "runtime/interrupt.h"

void exact_call_inputs(const mxArray* prhs[], ExactCall* call) {
  const double* s = vector_arg(prhs[2], 2, 3, "Argument 3 must be a vector of length 2!");
  require_positive_step(s[0], 3, "dt");
  // The kernels work in seconds and divide by the step there.
  require(s[0] / 1e6 > 0.0, "Argument 3: dt is too small!");
  call->dt = s[0];
  call->nt = sample_count_arg(s[1], 3);
  call->delays = delays_arg(prhs[3], call->points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  const double* m = vector_arg(prhs[4], 2, 5, "Argument 5 must be a vector of length 2!");
  require_finite(m[0], 5, "v");
  require_positive_step(m[1], 5, "cp");
  call->v = m[0];
  call->cp = m[1];
}

mxArray* run_exact_points(const ExactCall* call, ExactKernel kernel, const void* geometry) {
  mxArray* H = zero_matrix(call->nt, call->points.No);
  double* out = mxGetPr(H);
  const int No = call->points.No;
  const double* p = call->points.xyz;
  // The caller sets the work (points, samples, trapezoid steps), so Ctrl-C
  // must be able to end it: our handlers go in for the loop, as in the
  // discrete plug-ins, and the kernels look at the run flag in theirs.
  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  computing.store(1);
  for (int i = 0; i < No && keep_running(); ++i)
    kernel(geometry, call, p[i], p[i + No], p[i + 2 * static_cast<size_t>(No)], delay_of(call->delays, i),
           out + static_cast<size_t>(i) * static_cast<size_t>(call->nt));
  computing.store(0);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  return H;
}
