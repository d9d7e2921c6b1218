// vesk_plate_foc_mt: vesk_plate_foc with the observation points divided among threads.
//   [H, err] = vesk_plate_foc_mt(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], method, F, cpus, level)
#include "gateway/plate_foc_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 8 || nrhs == 9, "vesk_plate_foc_mt requires 8 or 9 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_plate_foc_mt!");
  PlateFocInputs p = plate_foc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {8, "Argument 8 must be a scalar!",
                                                 "Argument 8 must be larger or equal to 1 (min number of CPUs)!", 9,
                                                 "Argument 9 must be a string", "Unknown error level!"});
  SurfaceMemory surface;
  build_plate_foc_surface(&p, &surface);
  sir_call<plate_foc_point>(&handler_messages_one_blank, p, run, nlhs, plhs);
}
