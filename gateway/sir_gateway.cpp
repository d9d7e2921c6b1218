#include "sir_gateway.h"

#include "runtime/error_level.h"
#include "runtime/parallel.h"

void begin_sir_call(SirCall* call, const HandlerMessages* messages, const Points& points, int nt,
                    const Delays& delays, int level, PointKernel kernel, const void* geometry,
                    const ScratchHooks* scratch) {
  call->messages = messages;
  call->H = zero_matrix(nt, points.No);
  call->job = SirJob{points.No, points.xyz, nt, delays.per_point, delays.values,
                     mxGetPr(call->H), level, kernel, geometry, scratch ? scratch->thread_done : nullptr};
  call->scratch = scratch;
  if (scratch) scratch->clear_failure();
  install_interrupt_handlers(messages, &call->saved);
  run_flag.store(1);
  computing.store(1);
}

void end_sir_call(SirCall* call, int status, int thread_failure, int nlhs, mxArray* plhs[]) {
  computing.store(0);
  restore_interrupt_handlers(call->messages, &call->saved);
  if (const char* failed = parallel_failure_message(thread_failure)) raise_error(failed);
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (call->scratch && call->scratch->failed()) raise_error(call->scratch->failed_message);
  if (call->job.level == Stop && status != 0) raise_error("");
  plhs[0] = call->H;
  if (nlhs == 2) {
    mxArray* s = zero_matrix(1, 1);
    mxGetPr(s)[0] = static_cast<double>(status);
    plhs[1] = s;
  }
}
