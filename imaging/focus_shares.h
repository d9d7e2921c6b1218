// The threads of synthfocus_mt: worker k of n takes the image points of
// point_range(k, n, H) and computes them run by run; after every run it
// reads the run flag and, once it is cleared, prints its bail-out line and
// ends. The threads are the share runner's (runtime/share_runner.h), as
// for the SIR points and the columns.
#pragma once

#include "runtime/parallel.h"
#include "synthfocus_run.h"

// Runs call (its first and end are ignored) on min(threads, H) workers and
// joins every worker started, in order, before it returns; H = 0 starts
// none. Returns a ParallelFailure; when a creation fails, the workers
// already running stop after their current run without a bail-out line.
ParallelFailure run_focus_shares(const FocusWorkerArgs* call, int threads, SpawnThread spawn = spawn_pthread);
