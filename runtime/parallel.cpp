/*
 * Spreads a job's observation points over worker threads and gathers one error status.
 * run_points_parallel clears the shared status, has run_shares start and join the workers, and
 * only then reads the result. Each worker keeps a status of its own while it runs and publishes it
 * once at the end.
 */
#include "parallel.h"

#include "console.h"
#include "error_level.h"
#include "interrupt.h"

std::atomic<int> shared_status{0};
// Initialised here once for the life of the library: every call locks the
// same mutex, so no call may initialise or destroy it again.
pthread_mutex_t status_mutex = PTHREAD_MUTEX_INITIALIZER;

namespace {
void publish_status(int status) {
  pthread_mutex_lock(&status_mutex);
  // Test and store happen under one lock, so the first nonzero status stays; otherwise two workers
  // could both see 0 and the later one would overwrite the earlier.
  if (status != 0 && shared_status.load() == 0) shared_status.store(status);
  pthread_mutex_unlock(&status_mutex);
}

void thread_done(const SirJob* job) {
  if (job->thread_done) job->thread_done();
}

void point_share(Share* share) {
  const WorkerTask task{static_cast<const SirJob*>(share->job), share->first, share->end};
  sir_worker(&task, share->stop);
}
}  // namespace

void sir_worker(const WorkerTask* given, const std::atomic<int>* stop) {
  const WorkerTask task = *given;
  // Kernels return the level they are given, so this makes a stopping point show up as
  // ParallelStop in the test below.
  const ErrorLevel level = task.job->level == Stop ? ParallelStop : task.job->level;
  int status = 0;
  for (int i = task.first; i < task.end; ++i) {
    const int result = run_point(task.job, i, level);
    if (result == ParallelStop || shared_status.load() == ParallelStop) {
      // If another worker caused the stop, this result may be 0; that loses nothing, since the
      // shared status is already set.
      status = result;
      break;
    }
    if (result != 0) status = result;
    // An interrupted worker releases its scratch but publishes no status; end_sir_call raises the
    // interrupt error before it looks at the status.
    if (!keep_running()) {
      console_print("Thread for observation points %d -> %d bailing out!\n", task.first + 1, task.end);
      thread_done(task.job);
      return;
    }
    if (stop->load() != 0) break;  // a later worker could not be started
  }
  thread_done(task.job);
  publish_status(status);
}

const char* parallel_failure_message(ParallelFailure failure) {
  if (failure == ThreadCreateFailed) return "Error when creating a new thread!\n";
  if (failure == ThreadJoinFailed) return "Error when joining a thread!\n";
  return nullptr;
}

ParallelFailure parallel_failure(int share_failure) {
  if (share_failure == SharesOk) return ThreadsOk;
  return share_failure == ShareJoinFailed ? ThreadJoinFailed : ThreadCreateFailed;
}

int run_points_parallel(const SirJob* job, int cpus, ParallelFailure* failure, SpawnThread spawn) {
  shared_status.store(0);
  // No share is ever empty: 8 cpus and 3 points give 3 workers with one point each.
  const int n = cpus < job->No ? cpus : job->No;
  std::atomic<int> stop{0};
  // The cast only fits the runner's void pointer; point_share turns it back into a const job.
  const int result = run_shares(n, job->No, point_share, const_cast<SirJob*>(job), &stop, spawn);
  *failure = parallel_failure(result);
  return shared_status.load();
}
