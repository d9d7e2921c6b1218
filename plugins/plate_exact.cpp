// plate_exact: SIR of a rectangular piston in closed form.
//   H = plate_exact(Ro, [a b], [dt nt], delay, [v cp])
#include "exact/plate_exact_sir.h"
#include "mex.h"
#include "runtime/args.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5, "plate_exact requires 5 input arguments!");
  require(nlhs <= 1, "Too many output arguments for plate_exact!");

  const Points points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a two element vector!");
  require_non_negative(ab[0], 2, "a");
  require_non_negative(ab[1], 2, "b");
  const double* s = vector_arg(prhs[2], 2, 3, "Argument 3 must be a vector of length 2!");
  require_positive_step(s[0], 3, "dt");
  const double dt = s[0];
  const int nt = sample_count_arg(s[1], 3);
  const Delays delays = delays_arg(prhs[3], points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  const double* m = vector_arg(prhs[4], 2, 5, "Argument 5 must be a vector of length 2!");
  require_positive_step(m[1], 5, "cp");

  mxArray* H = zero_matrix(nt, points.No);
  double* out = mxGetPr(H);
  const int No = points.No;
  for (int i = 0; i < No; ++i)
    plate_exact_sir(points.xyz[i], points.xyz[i + No], points.xyz[i + 2 * No], ab[0], ab[1], dt, nt,
                    delay_of(delays, i), m[0], m[1], out + static_cast<size_t>(i) * nt);
  plhs[0] = H;
}
