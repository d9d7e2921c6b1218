// vesk_tube_out: SIR of a convex cylindrical strip by discrete representation.
//   [H, err] = vesk_tube_out(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/tube_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_tube_out requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_tube_out!");
  TubeInputs g = tube_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});
  tube_width_check(g, "Error in vesk_tube_out: the y-size, b, must be less than the diameter 2R!\n");
  SurfaceMemory surface;
  build_tube_surface(&g, &surface);
  sir_call<tube_out_point>(&handler_messages_two_blank, g, run, nlhs, plhs);
}
