// vesk_bowl_out_mt: vesk_bowl_out with the observation points divided among threads.
//   [H, err] = vesk_bowl_out_mt(Ro, [R Rc], [dx dy dt nt], delay, [v cp alpha], cpus, level)
#include "gateway/bowl_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 6 || nrhs == 7, "vesk_bowl_out_mt requires 6 or 7 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_bowl_out_mt!");
  BowlInputs g = bowl_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {6, "Argument 6 must be a scalar!",
                                                 "Argument 6 must be larger or equal to 1 (min number of CPUs)!", 7,
                                                 "Argument 7 must be a string", "vesk_bowl_out_mt: Unknown error level!"});
  SurfaceMemory surface;
  build_bowl_surface(&g, &surface);
  sir_call<bowl_out_point>(&handler_messages_one_blank, g, run, nlhs, plhs);
}
