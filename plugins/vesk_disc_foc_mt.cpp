// vesk_disc_foc_mt: vesk_disc_foc with the observation points divided among threads.
//   [H, err] = vesk_disc_foc_mt(Ro, R, [dx dy dt nt], delay, [v cp alpha], method, F, cpus, level)
#include "disc_foc_inputs.h"
#include "attenuation/lossy_column.h"
#include "mex.h"
#include "runtime/parallel.h"
#include "gateway/sir_gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 8 || nrhs == 9, "vesk_disc_foc_mt requires 8 or 9 input arguments!");
  require(nlhs <= 2, "Too many output arguments for vesk_disc_foc_mt!");
  const DiscFocInputs d = disc_foc_inputs(prhs);
  const SirRun run = sir_run_inputs(nrhs, prhs, {8, "Argument 8 must be a scalar!",
                                                 "Argument 8 must be larger or equal to 1 (min number of CPUs)!", 9,
                                                 "Argument 9 must be a string", "Unknown error level!"});

  SirCall call;
  begin_sir_call(&call, &handler_messages_disc_foc_mt, d.points, d.in.s.nt, d.in.delays, run.level, disc_foc_point, &d,
                 &lossy_scratch_hooks);
  int failure = 0;
  const int status = run_points_parallel(&call.job, run.cpus, &failure);
  end_sir_call(&call, status, failure, nlhs, plhs);
}
