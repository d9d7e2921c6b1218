// One thread per fixed share of a list of items (observation points,
// columns): the one place that starts and joins worker threads, so that no
// plug-in touches pthreads or copies the loop.
//
//   run_shares(n, count, body, job)
//     share k of n covers the items of point_range(k, n, count);
//     each share runs body on its own thread; all started are joined, in
//     order, before run_shares returns, whatever failed.
#pragma once

#include <pthread.h>

#include <atomic>

// Worker k of n takes items [*first, *end): k*count/n up to (k+1)*count/n.
void point_range(int k, int n, int count, int* first, int* end);

struct Share;
typedef void (*ShareBody)(Share* share);

// One worker's record; the runner owns it for the length of the run.
struct Share {
  int index;                // k, 0 .. n-1
  int first;                // first item of the share
  int end;                  // one past the last item
  void* job;                // the caller's record, the same for every share
  ShareBody body;           // what the thread runs
  std::atomic<int>* stop;   // set to end every share early; bodies read it after each item
};

// How the runner starts a thread; a stand-in can be given in tests.
typedef int (*SpawnThread)(pthread_t* thread, void* (*entry)(void*), void* arg);
int spawn_pthread(pthread_t* thread, void* (*entry)(void*), void* arg);

enum ShareFailure {
  SharesOk = 0,
  ShareCreateFailed = 1,   // a thread could not be created
  ShareJoinFailed = 2,     // a thread could not be joined
  ShareRecordsFailed = 3,  // no memory for the n share records
  ShareHandlesFailed = 4,  // no memory for the n thread handles
};

// Runs n shares (n >= 1 and n <= count, or count == 0 and nothing runs).
// When a creation fails the stop flag is set, so that the shares already
// running end after their current item; they are joined before the return.
// Returns a ShareFailure. The stop flag may also be set by a body (a worker
// that cannot go on ends the others early); it is cleared when run_shares
// starts.
int run_shares(int n, int count, ShareBody body, void* job, std::atomic<int>* stop,
               SpawnThread spawn = spawn_pthread);
