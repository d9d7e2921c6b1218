// vesk_plate_foc: SIR of a rectangular piston with focusing delays.
//   [H, err] = vesk_plate_foc(Ro, [a b], [dx dy dt nt], delay, [v cp alpha], method, F, level)
#include "gateway/plate_foc_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 7 || nrhs == 8, "vesk_plate_foc requires 7 or 8 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_plate_foc!");
  PlateFocInputs p = plate_foc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 8, "Argument 8 must be a string",
                                                 "Unknown error level!"});
  SurfaceMemory surface;
  build_plate_foc_surface(&p, &surface);
  sir_call<plate_foc_point>(&handler_messages_two_blank, p, run, nlhs, plhs);
}
