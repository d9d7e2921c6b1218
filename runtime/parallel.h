// The parallel driver of the multi-threaded SIR plug-ins: a fixed split of
// the observation points, one worker thread per share, a shared error status.
#pragma once

#include <pthread.h>

#include <atomic>

#include "sir_job.h"

// Worker k of n takes points [*first, *end): k*No/n up to (k+1)*No/n.
void point_range(int k, int n, int No, int* first, int* end);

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

// The thread body.
void* sir_worker(void* task);

// How the driver starts a thread; a stand-in can be given in tests.
typedef int (*SpawnThread)(pthread_t* thread, void* (*body)(void*), void* arg);
int spawn_pthread(pthread_t* thread, void* (*body)(void*), void* arg);

enum ParallelFailure {
  ThreadsOk = 0,
  ThreadCreateFailed = 1,  // "Error when creating a new thread!\n"
  ThreadJoinFailed = 2,    // "Error when joining a thread!\n"
};

// Runs the job on min(cpus, No) workers and joins them all, in order, before
// it returns, whatever failed. Returns shared_status; *failure tells whether
// a thread could not be created or joined. When a creation fails the workers
// already started are told to stop after their current point.
int run_points_parallel(const SirJob* job, int cpus, int* failure, SpawnThread spawn = spawn_pthread);
