// vesk_tube_in: SIR of a concave cylindrical strip by discrete representation.
//   [H, err] = vesk_tube_in(Ro, [a b R], [dx dy dt nt], delay, [v cp alpha], level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/tube_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_tube_in requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_tube_in !");
  TubeInputs g = tube_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});
  tube_width_check(g, "Error in vesk_tube_in: the y-size, b, must be less than the diameter 2R!\n");
  SurfaceMemory surface;
  build_tube_surface(&g, &surface);
  sir_call<tube_in_point>(&handler_messages_two_blank, g, run, nlhs, plhs);
}
