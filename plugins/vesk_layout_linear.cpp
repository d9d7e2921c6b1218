// vesk_layout_linear: the centres of a linear array, N elements along x
// with the given pitch, centred on the origin (y = z = 0).
//   E = vesk_layout_linear(N, pitch)
#include <cmath>

#include "gateway/args.h"
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 2, "vesk_layout_linear requires 2 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_layout_linear!");
  const double n = scalar_arg(prhs[0], 1, "Argument 1 must be a scalar!");
  require(n >= 0 && n <= 1e7 && n == std::floor(n), "Argument 1: N must be a whole number from 0 to 1e7!");
  const double pitch = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_finite(pitch, 2, "pitch");
  // A finite pitch may still put the outer elements past the double range.
  require(std::isfinite((n - 1) / 2.0 * pitch), "Argument 2: the pitch is too large for N elements!");
  const int N = static_cast<int>(n);
  mxArray* E = zero_matrix(N, 3);
  double* e = mxGetPr(E);
  for (int i = 0; i < N; ++i) e[i] = (i - (N - 1) / 2.0) * pitch;
  plhs[0] = E;
}
