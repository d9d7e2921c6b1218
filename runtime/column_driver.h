// The column utilities' driver: the columns of a matrix in fixed shares,
// one worker thread per share (share_runner.h), or all on the gateway's
// thread. A plug-in supplies its per-column work and, when a thread needs
// work arrays, how to obtain and release them.
//
// Bail-out lines, printed when the run flag is found cleared after a column:
//   gateway alone  "NAME: bailing out!\n"
//   a worker       "NAME: thread for column FIRST -> END bailing out!\n"
//                  (its 1-based range, both ends included)
#pragma once

#include <atomic>

struct ColumnJob {
  const char* name;  // the plug-in's name, for the bail-out lines
  void* data;        // the plug-in's record of the call, read-only during the run
  // Obtains a thread's work arrays into *scratch; returns false when they
  // cannot be had. Null when the work needs none.
  bool (*thread_begin)(void* data, void** scratch);
  void (*thread_end)(void* data, void* scratch);  // releases them; may be null
  // Computes column c of the call with the thread's work arrays.
  void (*column)(void* data, int c, void* scratch);
};

// One worker's share of the columns.
struct ColumnWorkerArgs {
  int first;              // first column of the share
  int end;                // one past the last
  const ColumnJob* job;   // what every column gets
  std::atomic<int>* stop; // set when every worker must end early
};

enum ColumnFailure {
  ColumnsOk = 0,
  ColumnRecordsFailed = 1,  // "Failed to allocate memory for thread data!"
  ColumnHandlesFailed = 2,  // "Failed to allocate memory for threads!"
  ColumnCreateFailed = 3,   // "Error when creating a new thread!\n"
  ColumnJoinFailed = 4,     // "Error when joining a thread!\n"
  ColumnScratchFailed = 5,  // a thread could not obtain its work arrays
};

// The worker body: columns first .. end-1 in order, the run flag read after
// every column. Never raises a host error: a missing work array is
// reported through *scratch_failed and the stop flag.
void column_worker(const ColumnWorkerArgs* args, std::atomic<int>* scratch_failed);

// Runs the N columns on `threads` workers (lowered to N). With one thread
// and serial_when_one the gateway's thread computes them itself, with
// gateway_scratch when given (else with arrays from thread_begin).
// Every worker started is joined before the return. Returns a ColumnFailure.
int run_columns(const ColumnJob* job, int N, int threads, bool serial_when_one, void* gateway_scratch = nullptr);

// The message of a failure, or null for ColumnsOk.
const char* column_failure_message(int failure);
