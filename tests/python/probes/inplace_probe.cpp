// A test-only plug-in with the in-place form of the column utilities:
//   Y = inplace_probe(X, a)             Y = X + a, a new matrix
//   inplace_probe(X, a, unused, T)      T = X + a, written into T's storage
// X is read element by element before T's element is written, so T may be X.
#include <cstddef>

#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 2 && nrhs != 4) mexErrMsgTxt("inplace_probe requires 2 or 4 input arguments!");
  const bool in_place = nrhs == 4;
  if (in_place && nlhs > 0) mexErrMsgTxt("No output arguments required for inplace_probe in in-place operating mode!");
  if (!in_place && nlhs > 1) mexErrMsgTxt("Too many output arguments for inplace_probe!");
  const size_t m = mxGetM(prhs[0]), n = mxGetN(prhs[0]);
  if (mxGetM(prhs[1]) * mxGetN(prhs[1]) != 1) mexErrMsgTxt("Argument 2 must be a scalar!");
  const double a = mxGetScalar(prhs[1]);
  double* target;
  if (in_place) {
    if (mxIsChar(prhs[3])) mexErrMsgTxt("Arg 4 must be a matrix (not a string)");
    if (mxGetM(prhs[3]) != m) mexErrMsgTxt("Wrong number of rows in argument 4!");
    if (mxGetN(prhs[3]) != n) mexErrMsgTxt("Wrong number of columns in argument 4!");
    target = mxGetPr(prhs[3]);
  } else {
    plhs[0] = mxCreateDoubleMatrix(m, n, mxREAL);
    target = mxGetPr(plhs[0]);
  }
  const double* x = mxGetPr(prhs[0]);
  for (size_t i = 0; i < m * n; ++i) target[i] = x[i] + a;
}
