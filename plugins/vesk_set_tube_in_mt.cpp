// vesk_set_tube_in_mt: vesk_set_tube_in with the observation points divided among threads.
//   [H, err] = vesk_set_tube_in_mt(Ro, [a b R], E, [dx dy dt nt], delay, [v cp alpha],
//                     focus, F, steer, [theta phi], apod, weights, p, cpus, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_tube_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 14 || nrhs == 15, "vesk_set_tube_in_mt requires 14 or 15 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_tube_in_mt!");
  SetTubeInputs p = set_tube_inputs(prhs, set_tube_twin_texts);
  const SirRun run = sir_run_inputs(nrhs, prhs, array_parallel_run);
  require_tube_width(p, "Error in vesk_set_tube_in: the y-size, b, must be less than the diameter 2R!");

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_tube_geometry(p, TubeConcave), &surface);
  sir_call<set_tube_in_point>(&handler_messages_one_blank, p, run, nlhs, plhs);
}
