/*
 * Checks the imaging arguments and hands them on as plain structs, with sizes narrowed to int only
 * after their range is known. The data and point matrices are not copied here.
 */
#include "image_inputs.h"

#include <cmath>

DataCube data_cube_arg(const mxArray* a) {
  require_double(a, 1);
  const mwSize nd = mxGetNumberOfDimensions(a);
  require(nd <= 3, "Argument 1 (data) must be an nt x Nrx x Ntx array!");
  const mwSize* d = mxGetDimensions(a);
  const size_t nt = d[0], cols = d[1], pages = nd == 3 ? d[2] : 1;
  // The product may wrap where size_t is narrow, which the division below detects. Both sides can
  // fit and the page still fail: 50000 x 50000 is 2.5e9 samples, above 2147483647.
  const size_t page = nt * cols;
  require(nt <= 0x7fffffff && cols <= 0x7fffffff && pages <= 0x7fffffff && (cols == 0 || page / cols == nt) &&
              page <= 0x7fffffff,
          "Argument 1 (data): a page of more than 2^31 - 1 samples is too large!");
  return DataCube{mxGetPr(a), static_cast<int>(nt), static_cast<int>(cols), static_cast<int>(pages), page * pages};
}

DoubleMatrix finite_rows_arg(const mxArray* a, int position, const char* wrong_shape, const char* not_finite) {
  // No rows pass with any column count, so [] is accepted and leaves as 0 x 3; a 5 x 0 matrix is
  // refused.
  require(mxGetM(a) == 0 || mxGetN(a) == 3, wrong_shape);
  const DoubleMatrix m = matrix_arg(a, position);
  if (m.rows == 0) return DoubleMatrix{m.values, 0, 3};
  const size_t n = static_cast<size_t>(m.rows) * 3;
  for (size_t k = 0; k < n; ++k) require(std::isfinite(m.values[k]), not_finite);
  return m;
}

Sampling sampling_args(const mxArray* prhs[]) {
  Sampling s;
  s.dt = scalar_arg(prhs[3], 4, "Argument 4 (dt) must be a scalar!");
  require_positive(s.dt, "Argument 4 (dt) must be positive and finite!");
  s.t0 = scalar_arg(prhs[4], 5, "Argument 5 (t0) must be a scalar!");
  require(std::isfinite(s.t0), "Argument 5 (t0) must be finite!");
  s.cp = scalar_arg(prhs[5], 6, "Argument 6 (cp) must be a scalar!");
  require_positive(s.cp, "Argument 6 (cp) must be positive and finite!");
  return s;
}
