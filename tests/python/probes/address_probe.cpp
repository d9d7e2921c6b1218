// A test-only plug-in: gives a 1 x nrhs row holding the address of the
// doubles of each input (0 for a text or an empty matrix), so that a test
// sees whether the host lent the caller's array or made a copy.
#include <cstdint>

#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs > 1) mexErrMsgTxt("Too many output arguments for address_probe!");
  plhs[0] = mxCreateDoubleMatrix(1, static_cast<size_t>(nrhs), mxREAL);
  double* out = mxGetPr(plhs[0]);
  for (int i = 0; i < nrhs; ++i)
    out[i] = static_cast<double>(reinterpret_cast<std::uintptr_t>(mxIsChar(prhs[i]) ? nullptr : mxGetPr(prhs[i])));
}
