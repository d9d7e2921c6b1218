// vesk_set_disc_mt: vesk_set_disc with the observation points divided among threads.
//   [H, err] = vesk_set_disc_mt(Ro, R, E, [dx dy dt nt], delay, [v cp alpha],
//                     focus, F, steer, [theta phi], apod, weights, p, cpus, level)
#include "mex.h"
#include "gateway/sir_gateway.h"
#include "gateway/set_disc_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 14 || nrhs == 15, "vesk_set_disc_mt requires 14 or 15 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_set_disc_mt !");
  SetDiscInputs p = set_disc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, array_parallel_run);

  SurfaceMemory surface;
  p.surface = build_array_surface(p.points, set_disc_geometry(p), &surface);
  sir_call<set_disc_point>(&handler_messages_one_blank, p, run, nlhs, plhs);
}
