// vesk_bowl_in: SIR of a concave spherical shell by discrete representation.
//   [H, err] = vesk_bowl_in(Ro, [R Rc], [dx dy dt nt], delay, [v cp alpha], level)
#include "gateway/bowl_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_bowl_in requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_bowl_in!");
  BowlInputs g = bowl_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});
  SurfaceMemory surface;
  build_bowl_surface(&g, &surface);
  sir_call<bowl_in_point>(&handler_messages_two_blank, g, run, nlhs, plhs);
}
