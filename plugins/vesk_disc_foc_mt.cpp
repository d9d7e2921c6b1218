// vesk_disc_foc_mt: vesk_disc_foc with the observation points divided among threads.
//   [H, err] = vesk_disc_foc_mt(Ro, R, [dx dy dt nt], delay, [v cp alpha], method, F, cpus, level)
#include "gateway/disc_foc_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 8 || nrhs == 9, "vesk_disc_foc_mt requires 8 or 9 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_disc_foc_mt!");
  DiscFocInputs d = disc_foc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {8, "Argument 8 must be a scalar!",
                                                 "Argument 8 must be larger or equal to 1 (min number of CPUs)!", 9,
                                                 "Argument 9 must be a string", "Unknown error level!"});
  SurfaceMemory surface;
  build_disc_foc_surface(&d, &surface);
  sir_call<disc_foc_point>(&handler_messages_disc_foc_mt, d, run, nlhs, plhs);
}
