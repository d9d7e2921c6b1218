// The parallel driver of the multi-threaded SIR plug-ins: a fixed split of
// the observation points, one worker thread per share (share_runner.h), a
// shared error status.
#pragma once

#include <pthread.h>

#include <atomic>

#include "share_runner.h"
#include "sir_job.h"

// What each worker gets; copied by the worker when it starts.
struct WorkerTask {
  const SirJob* job;  // the call's inputs, output and kernel (read-only)
  int first;          // first point of the share
  int end;            // one past the last point of the share
};

// The error status of the whole call: 0 until a worker publishes its own.
// Written only under status_mutex; read between points without it.
extern std::atomic<int> shared_status;
extern pthread_mutex_t status_mutex;

// The work of one share: its points in order, then its status published.
// stop is the runner's flag: set when the call must end early.
void sir_worker(const WorkerTask* task, const std::atomic<int>* stop);

enum ParallelFailure {
  ThreadsOk = 0,
  ThreadCreateFailed = 1,  // "Error when creating a new thread!\n"
  ThreadJoinFailed = 2,    // "Error when joining a thread!\n"
};

// The message that ends a call with the failure (null for ThreadsOk).
const char* parallel_failure_message(ParallelFailure failure);

// The ParallelFailure of a ShareFailure: no memory for the records or the
// handles counts as a failed creation.
ParallelFailure parallel_failure(int share_failure);

// Runs the job on min(cpus, No) workers and joins them all, in order, before
// it returns, whatever failed. Returns shared_status; *failure tells whether
// a thread could not be created or joined (no memory for the records counts
// as a failed creation). When a creation fails the workers already started
// are told to stop after their current point.
int run_points_parallel(const SirJob* job, int cpus, ParallelFailure* failure, SpawnThread spawn = spawn_pthread);
