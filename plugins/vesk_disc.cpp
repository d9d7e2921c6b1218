// vesk_disc: SIR of a circular piston by discrete representation.
//   [H, err] = vesk_disc(Ro, R, [dx dy dt nt], delay, [v cp alpha], level)
#include "gateway/disc_inputs.h"
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/sir_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 5 || nrhs == 6, "vesk_disc requires 5 or 6 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_disc!");
  DiscInputs in = disc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 6, "Argument 6 must be a string",
                                                 "Unknown error level!"});
  SurfaceMemory surface;
  build_disc_surface(&in, &surface);
  sir_call<disc_point>(&handler_messages_two_blank, in, run, nlhs, plhs);
}
