// vesk_set_disc: SIR of an array of circular elements with focusing, beam steering and apodization.
//   [H, err] = vesk_set_disc(Ro, R, E, [dx dy dt nt], delay, [v cp alpha],
//                     focus, F, steer, [theta phi], apod, weights, p, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_disc_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 13 || nrhs == 14, "vesk_set_disc requires 13 or 14 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_disc !");
  SetDiscInputs p = set_disc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, array_serial_run);

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_disc_geometry(p), &surface);
  sir_call<set_disc_point>(&handler_messages_two_blank, p, run, nlhs, plhs);
}
