#include "share_runner.h"

#include <cstdlib>

void point_range(int k, int n, int count, int* first, int* end) {
  // In 64 bits: k * count overflows an int long before count does.
  *first = static_cast<int>(static_cast<long long>(k) * count / n);
  *end = static_cast<int>(static_cast<long long>(k + 1) * count / n);
}

int spawn_pthread(pthread_t* thread, void* (*entry)(void*), void* arg) {
  return pthread_create(thread, nullptr, entry, arg);
}

namespace {
void* share_entry(void* arg) {
  Share* share = static_cast<Share*>(arg);
  share->body(share);
  return nullptr;
}
}  // namespace

int run_shares(int n, int count, ShareBody body, void* job, std::atomic<int>* stop, SpawnThread spawn) {
  stop->store(0);
  if (n <= 0 || count <= 0) return SharesOk;
  // calloc rather than new: no exception may leave a plug-in, and a thread
  // count from the caller must fail with a message, not abort the host.
  Share* shares = static_cast<Share*>(std::calloc(static_cast<size_t>(n), sizeof(Share)));
  if (!shares) return ShareRecordsFailed;
  pthread_t* threads = static_cast<pthread_t*>(std::calloc(static_cast<size_t>(n), sizeof(pthread_t)));
  if (!threads) {
    std::free(shares);
    return ShareHandlesFailed;
  }
  int failure = SharesOk;
  int started = 0;
  for (int k = 0; k < n; ++k) {
    Share& s = shares[k];
    s.index = k;
    point_range(k, n, count, &s.first, &s.end);
    s.job = job;
    s.body = body;
    s.stop = stop;
    if (spawn(&threads[k], share_entry, &s) != 0) {
      // The shares already running must not outlive the call: they end
      // after their current item and are joined below.
      failure = ShareCreateFailed;
      stop->store(1);
      break;
    }
    ++started;
  }
  for (int k = 0; k < started; ++k)
    if (pthread_join(threads[k], nullptr) != 0 && failure == SharesOk) failure = ShareJoinFailed;
  std::free(threads);
  std::free(shares);
  return failure;
}
