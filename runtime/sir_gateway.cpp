/*
 * Brackets one SIR call: begin_sir_call prepares the output, the job and the interrupt handlers,
 * the caller then runs the points, and end_sir_call restores the handlers, raises a failure or
 * hands over the outputs.
 */
#include "sir_gateway.h"

#include "attenuation/lossy_column.h"
#include "error_level.h"
#include "parallel.h"

void begin_sir_call(SirCall* call, const HandlerMessages* messages, const Points& points, int nt,
                    const Delays& delays, int level, PointKernel kernel, const void* geometry,
                    ThreadDone thread_done) {
  call->messages = messages;
  call->H = zero_matrix(nt, points.No);
  call->job = SirJob{points.No, points.xyz, nt, delays.per_point, delays.values,
                     mxGetPr(call->H), level, kernel, geometry, thread_done};
  clear_lossy_failure();
  install_interrupt_handlers(messages, &call->saved);
  // Must be set before any point runs, because keep_running is false while the flag is 0 and the
  // loops would end after one point.
  run_flag.store(1);
  computing.store(1);
}

void end_sir_call(SirCall* call, int status, int thread_failure, int nlhs, mxArray* plhs[]) {
  computing.store(0);
  // Comes before the errors below, since raise_error does not return and would leave our handlers
  // in the host.
  restore_interrupt_handlers(call->messages, &call->saved);
  if (thread_failure == ThreadCreateFailed) raise_error("Error when creating a new thread!\n");
  if (thread_failure == ThreadJoinFailed) raise_error("Error when joining a thread!\n");
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (lossy_failure()) raise_error("Not enough memory for the lossy pulses!");
  // Under Warn or Ignore a nonzero status is no error; it goes out as the second output if asked
  // for.
  if (call->job.level == Stop && status != 0) raise_error("");
  plhs[0] = call->H;
  if (nlhs == 2) {
    mxArray* s = zero_matrix(1, 1);
    mxGetPr(s)[0] = static_cast<double>(status);
    plhs[1] = s;
  }
}
