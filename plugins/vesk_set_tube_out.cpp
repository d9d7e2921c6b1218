// vesk_set_tube_out: SIR of an array of convex cylindrical elements with focusing, beam steering and apodization.
//   [H, err] = vesk_set_tube_out(Ro, [a b R], E, [dx dy dt nt], delay, [v cp alpha],
//                     focus, F, steer, [theta phi], apod, weights, p, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_tube_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 13 || nrhs == 14, "vesk_set_tube_out requires 13 or 14 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_tube_out!");
  SetTubeInputs p = set_tube_inputs(prhs, set_tube_out_texts);
  const SirRun run = sir_run_inputs(nrhs, prhs, array_serial_run);
  require_tube_width(p, "Error in vesk_set_tube_out: the y-width, b, must be less than the diameter 2R!");

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_tube_geometry(p, TubeConvex), &surface);
  sir_call<set_tube_out_point>(&handler_messages_two_blank, p, run, nlhs, plhs);
}
