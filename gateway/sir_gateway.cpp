/*
 * Runs one call's points between setup and teardown: the kernel's columns go straight into the
 * output matrix through the job, and failures are raised only once the loop has ended.
 */
#include "sir_gateway.h"

#include "attenuation/lossy_column.h"
#include "runtime/error_level.h"
#include "runtime/parallel.h"

void run_sir_frame(const SirFrame& frame, PointKernel kernel, const void* record, int nlhs, mxArray* plhs[]) {
  const ScratchHooks* scratch = frame.lossy_scratch ? &lossy_scratch_hooks : nullptr;
  bool zeroed = true;
  mxArray* H = column_output(frame.nt, frame.points->No, &zeroed);
  const SirJob job{frame.points->No, frame.points->xyz, frame.nt, frame.delays->per_point, frame.delays->values,
                   mxGetPr(H), frame.run.level, kernel, record, scratch ? scratch->thread_done : nullptr,
                   !zeroed};
  // Clears any earlier failure, since failed() is read after the loop.
  if (scratch) scratch->clear_failure();
  SavedHandlers saved;
  install_interrupt_handlers(frame.messages, &saved);
  run_flag.store(1);
  computing.store(1);

  ParallelFailure failure = ThreadsOk;
  const int status = frame.run.parallel ? run_points_parallel(&job, frame.run.cpus, &failure)
                                        : run_points_serial(&job);

  computing.store(0);
  // Restored before any raise below, which would otherwise leave the call with these handlers
  // installed.
  restore_interrupt_handlers(frame.messages, &saved);
  if (const char* failed = parallel_failure_message(failure)) raise_error(failed);
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (scratch && scratch->failed()) raise_error(scratch->failed_message);
  // At other levels a nonzero status still delivers H, and the caller sees it by asking for a
  // second output.
  if (job.level == Stop && status != 0) raise_error("");
  plhs[0] = H;
  if (nlhs == 2) {
    mxArray* s = zero_matrix(1, 1);
    mxGetPr(s)[0] = static_cast<double>(status);
    plhs[1] = s;
  }
}
