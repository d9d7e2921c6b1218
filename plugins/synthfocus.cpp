// synthfocus: synthetic aperture focusing of pulse-echo A-scans.
//   image = synthfocus(A, positions, delay, dt, cp, points, aperture)
#include "imaging/synthfocus_run.h"
#include "mex.h"
#include "synthfocus_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 7, "synthfocus requires 7 input arguments!");
  require(nlhs <= 1, "Too many output arguments for synthfocus!");
  FocusWorkerArgs call = synthfocus_inputs(prhs);

  // No interrupt handlers: this plug-in runs to the end.
  mxArray* image = zero_matrix(call.H, 1);
  call.output = mxGetPr(image);
  synthfocus_share(&call, 0, call.H, nullptr, nullptr);
  plhs[0] = image;
}
