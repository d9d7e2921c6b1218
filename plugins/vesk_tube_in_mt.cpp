// vesk_tube_in_mt: vesk_tube_in with the observation points divided among threads.
//   [H, err] = vesk_tube_in_mt(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], cpus, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/tube_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 6 || nrhs == 7, "vesk_tube_in_mt requires 6 or 7 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_tube_in_mt !");
  TubeInputs g = tube_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {6, "Argument 6 must be a scalar!",
                                                 "Argument 6 must be larger or equal to 1 (min number of CPUs)!", 7,
                                                 "Argument 7 must be a string", "Unknown error level!"});
  tube_width_check(g, "Error in vesk_tube_in: the y-size, b, must be less than the diameter 2R!\n");
  SurfaceMemory surface;
  build_tube_surface(&g, &surface);
  sir_call<tube_in_point>(&handler_messages_one_blank, g, run, nlhs, plhs);
}
