// vesk_strip_mt: vesk_strip with the observation points divided among threads.
//   [H, err] = vesk_strip_mt(Ro, a, [dx dy dt nt], delay, [v cp alpha], cpus, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/strip_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 6 || nrhs == 7, "vesk_strip_mt requires 6 or 7 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_strip_mt!");
  const StripInputs s = strip_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {6, "Argument 6 must be a scalar!",
                                                 "Argument 6 must be larger or equal to 1 (min number of CPUs)!", 7,
                                                 "Argument 7 must be a string", "Unknown error level!"});

  sir_call<strip_point>(&handler_messages_one_blank, s, run, nlhs, plhs);
}
