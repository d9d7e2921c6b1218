// vesk_disc_mt: vesk_disc with the observation points divided among threads.
//   [H, err] = vesk_disc_mt(Ro, R, [dx dy dt nt], delay, [v cp alpha], cpus, level)
#include "gateway/disc_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/sir_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 6 || nrhs == 7, "vesk_disc_mt requires 6 or 7 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_disc_mt!");
  DiscInputs in = disc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {6, "Argument 6 must be a scalar!",
                                                 "Argument 6 must be larger or equal to 1 (min number of CPUs)!", 7,
                                                 "Argument 7 must be a string", "Unknown error level!"});
  SurfaceMemory surface;
  build_disc_surface(&in, &surface);
  sir_call<disc_point>(&handler_messages_one_blank, in, run, nlhs, plhs);
}
