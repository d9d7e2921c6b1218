// vesk_taper: the apodization window of the arrays, sampled across a
// one-dimensional aperture.
//   w = vesk_taper(method, N, p)
// Sample i of N lies at x_i = 2 (0.5 - i / N) (from one edge, x = 1, to one
// step short of the other) and is apodization_weight at r = |x_i| with
// rmax = 1.
#include <cmath>

#include "arrays/array_laws.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/name_arg.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 3, "vesk_taper requires three input arguments!");
  require(nlhs <= 1, "vesk_taper requires one output argument!");
  const int code = known_name_arg(prhs[0], apodization_names, "Argument 1 must be a string",
                                  "Unknown apodization level!");
  require(code != static_cast<int>(ApodMethod::UserDefined), " 'ud'- (user defined) meaningless for this function!");
  const double n = std::trunc(scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!"));
  require(!(n < 0), "Argument 2 must be a positive integer!");
  const int N = sample_count_arg(n, 2);  // a NaN or a count past the int range is refused here
  const double p = scalar_arg(prhs[2], 3, "Argument 3 must be a scalar!");
  require_finite(p, 3, "p");

  mxArray* w = zero_matrix(N, 1);
  if (code != apod_switch_stays_off) {
    double* out = mxGetPr(w);
    const ApodMethod method = static_cast<ApodMethod>(code);
    for (int i = 0; i < N; ++i) {
      const double x = 2 * (0.5 - i / static_cast<double>(N));
      out[i] = apodization_weight(ApodOn, method, i, nullptr, x, 0.0, 1.0, p);
      require_finite_product(out[i], 3, "w");  // exp(-p r^2) past the double range
    }
  }
  plhs[0] = w;
}
