// vesk_set_rings_mt: vesk_set_rings with the observation points divided among threads.
//   [H, err] = vesk_set_rings_mt(Ro, radii, [dx dy dt nt], delay, [v cp alpha], focus, F, apod, weights, p,
//                                cpus, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_rings_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 11 || nrhs == 12, "vesk_set_rings_mt requires 11 or 12 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_rings_mt!");
  SetRingsInputs p = set_rings_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {11, "Argument 11 must be a scalar!",
                                                 "Argument 11 must be larger or equal to 1 (min number of CPUs)!", 12,
                                                 "Argument 12 must be a string", "Unknown error level!"});

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_rings_geometry(p), &surface);
  sir_call<set_rings_point>(&handler_messages_one_blank, p, run, nlhs, plhs);
}
