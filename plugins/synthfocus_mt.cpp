// synthfocus_mt: synthfocus with the image points divided among threads.
//   image = synthfocus_mt(A, positions, delay, dt, cp, points, aperture, threads)
#include "imaging/focus_shares.h"
#include "mex.h"
#include "runtime/interrupt.h"
#include "synthfocus_inputs.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 8, "synthfocus_mt requires 8 input arguments!");
  require(nlhs <= 1, "Too many output arguments for synthfocus_mt!");
  FocusWorkerArgs call = synthfocus_inputs(prhs);
  // Threads beyond the number of image points would have nothing to do;
  // run_focus_shares starts no more than there are points.
  const int threads = cpu_count_arg(prhs[7], "Argument 8 must be a scalar!",
                                    "Argument 8 must be larger or equal to 1 (min number of CPUs)!");

  mxArray* image = zero_matrix(call.H, 1);
  call.output = mxGetPr(image);
  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  const ParallelFailure failure = run_focus_shares(&call, threads);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (const char* failed = parallel_failure_message(failure)) raise_error(failed);
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  plhs[0] = image;
}
