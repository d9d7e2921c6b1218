// vesk_strip: SIR of a line (strip) source by discrete representation.
//   [H, err] = vesk_strip(Ro, a, [dx dy dt nt], delay, [v cp alpha], level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/strip_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_strip requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_strip!");
  const StripInputs s = strip_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});

  sir_call<strip_point>(&handler_messages_two_blank, s, run, nlhs, plhs);
}
