// vesk_set_rings: SIR of an annular array with focusing and apodization.
//   [H, err] = vesk_set_rings(Ro, radii, [dx dy dt nt], delay, [v cp alpha], focus, F, apod, weights, p, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_rings_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 10 || nrhs == 11, "vesk_set_rings requires 10 or 11 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_rings!");
  SetRingsInputs p = set_rings_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {0, nullptr, nullptr, 11, "Argument 11 must be a string",
                                                 "Unknown error level!"});

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_rings_geometry(p), &surface);
  sir_call<set_rings_point>(&handler_messages_two_blank, p, run, nlhs, plhs);
}
