#include "focus_shares.h"

#include "runtime/console.h"
#include "runtime/interrupt.h"

namespace {
// After each run: 1 when the call abandons the shares (a later worker
// could not be started), 2 on an interrupt.
int after_run(void* data) {
  const Share* share = static_cast<const Share*>(data);
  if (share->stop->load() != 0) return 1;
  return keep_running() ? 0 : 2;
}

void focus_share(Share* share) {
  FocusWorkerArgs w = *static_cast<const FocusWorkerArgs*>(share->job);
  w.first = share->first;
  w.end = share->end;
  if (synthfocus_share(&w, w.first, w.end, after_run, share) == 2)
    console_print("Thread for observation points %d -> %d bailing out!\n", w.first + 1, w.end);
}
}  // namespace

ParallelFailure run_focus_shares(const FocusWorkerArgs* call, int threads, SpawnThread spawn) {
  const int n = threads < call->H ? threads : call->H;
  std::atomic<int> stop{0};
  const int result = run_shares(n, call->H, focus_share, const_cast<FocusWorkerArgs*>(call), &stop, spawn);
  return parallel_failure(result);
}
