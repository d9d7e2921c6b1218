// A test-only plug-in: gives back each input as a new matrix (a text as a
// text, a complex matrix with its imaginary part), one output per input.
#include <cstring>
#include <vector>

#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs > nrhs) mexErrMsgTxt("echo_probe gives one output per input!");
  for (int i = 0; i < nlhs; ++i) {
    const mxArray* in = prhs[i];
    const size_t m = mxGetM(in), n = mxGetN(in);
    if (mxIsChar(in)) {
      std::vector<char> text(2 * m * n + 1);
      mxGetString(in, text.data(), text.size());
      plhs[i] = mxCreateString(text.data());
      continue;
    }
    const bool complex = mxGetPi(in) != nullptr;
    plhs[i] = mxCreateDoubleMatrix(m, n, complex ? mxCOMPLEX : mxREAL);
    if (m * n == 0) continue;
    std::memcpy(mxGetPr(plhs[i]), mxGetPr(in), m * n * sizeof(double));
    if (complex) std::memcpy(mxGetPi(plhs[i]), mxGetPi(in), m * n * sizeof(double));
  }
}
