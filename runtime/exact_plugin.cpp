/*
 * Reads the sampling, delay and medium arguments into an ExactCall, then runs a kernel once per
 * observation point, each call writing its own column of the result.
 */
#include "exact_plugin.h"

#include <cstddef>

// call->points must be filled beforehand, since points.No sets how many delays are accepted.
void exact_call_inputs(const mxArray* prhs[], ExactCall* call) {
  const double* s = vector_arg(prhs[2], 2, 3, "Argument 3 must be a vector of length 2!");
  require_positive_step(s[0], 3, "dt");
  call->dt = s[0];
  call->nt = sample_count_arg(s[1], 3);
  call->delays = delays_arg(prhs[3], call->points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  const double* m = vector_arg(prhs[4], 2, 5, "Argument 5 must be a vector of length 2!");
  require_positive_step(m[1], 5, "cp");
  call->v = m[0];
  call->cp = m[1];
}

mxArray* run_exact_points(const ExactCall* call, ExactKernel kernel, const void* geometry) {
  mxArray* H = zero_matrix(call->nt, call->points.No);
  double* out = mxGetPr(H);
  const int No = call->points.No;
  // Coordinates lie column by column: with No = 4, point 1 reads elements 1, 5 and 9.
  const double* p = call->points.xyz;
  for (int i = 0; i < No; ++i)
    kernel(geometry, call, p[i], p[i + No], p[i + 2 * static_cast<size_t>(No)], delay_of(call->delays, i),
           out + static_cast<size_t>(i) * static_cast<size_t>(call->nt));
  return H;
}
