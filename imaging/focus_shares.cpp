#include "focus_shares.h"

#include <atomic>
#include <vector>

#include "runtime/console.h"
#include "runtime/interrupt.h"

namespace {
// A worker's record and the call's abandon flag (set when a later worker
// cannot be started).
struct FocusShare {
  FocusWorkerArgs args;
  const std::atomic<int>* abandon;
};

// After each run: 1 when the call abandons the workers, 2 on an interrupt.
int after_run(void* data) {
  const FocusShare* share = static_cast<const FocusShare*>(data);
  if (share->abandon->load() != 0) return 1;
  return keep_running() ? 0 : 2;
}

void* focus_worker(void* arg) {
  FocusShare share = *static_cast<const FocusShare*>(arg);
  const FocusWorkerArgs& w = share.args;
  if (synthfocus_share(&w, w.first, w.end, after_run, &share) == 2)
    console_print("Thread for observation points %d -> %d bailing out!\n", w.first + 1, w.end);
  return nullptr;
}
}  // namespace

int run_focus_shares(const FocusWorkerArgs* call, int threads, SpawnThread spawn) {
  const int n = threads < call->H ? threads : call->H;
  std::atomic<int> abandon{0};
  std::vector<FocusShare> shares(static_cast<size_t>(n > 0 ? n : 0));
  std::vector<pthread_t> handles(shares.size());
  int failure = ThreadsOk, started = 0;
  for (int k = 0; k < n; ++k) {
    FocusShare& s = shares[static_cast<size_t>(k)];
    s.args = *call;
    s.abandon = &abandon;
    point_range(k, n, call->H, &s.args.first, &s.args.end);
    if (spawn(&handles[static_cast<size_t>(k)], focus_worker, &s) != 0) {
      failure = ThreadCreateFailed;
      abandon.store(1);
      break;
    }
    ++started;
  }
  for (int k = 0; k < started; ++k) {
    if (pthread_join(handles[static_cast<size_t>(k)], nullptr) != 0 && failure == ThreadsOk) failure = ThreadJoinFailed;
  }
  return failure;
}
