/*
 * Spreads the columns of a job over worker threads, or computes them in order on the calling
 * thread. run_columns lowers the thread count to the number of columns and passes column_share to
 * run_shares, which ends in column_worker for each share. The workers have one ColumnRun and one
 * stop flag in common; a failure comes back as a code, since workers must not raise host errors.
 */
#include "column_driver.h"

#include "console.h"
#include "interrupt.h"
#include "share_runner.h"

namespace {

struct ColumnRun {
  const ColumnJob* job;
  std::atomic<int> scratch_failed{0};
};

void column_share(Share* share) {
  ColumnRun* run = static_cast<ColumnRun*>(share->job);
  const ColumnWorkerArgs args{share->first, share->end, run->job, share->stop};
  column_worker(&args, &run->scratch_failed);
}

bool begin_thread(const ColumnJob* job, void** scratch) {
  *scratch = nullptr;
  return !job->thread_begin || job->thread_begin(job->data, scratch);
}

// Also called after a failed thread_begin, so a job's thread_end must accept a null or partly
// filled scratch.
void end_thread(const ColumnJob* job, void* scratch) {
  if (job->thread_end) job->thread_end(job->data, scratch);
}

}  // namespace

void column_worker(const ColumnWorkerArgs* args, std::atomic<int>* scratch_failed) {
  const ColumnJob* job = args->job;
  void* scratch;
  if (!begin_thread(job, &scratch)) {
    // Without its arrays the share cannot be computed; the others end too,
    // so that the gateway can end the call with its message promptly.
    end_thread(job, scratch);
    scratch_failed->store(1);
    args->stop->store(1);
    return;
  }
  for (int c = args->first; c < args->end; ++c) {
    job->column(job->data, c, scratch);
    if (!keep_running()) {
      // first is 0-based and end exclusive: a share with first 4 and end 8 prints 5 -> 8.
      console_print("%s: thread for column %d -> %d bailing out!\n", job->name, args->first + 1, args->end);
      break;
    }
    // Tested after the column, so a share computes at least one column even when stop is already
    // set.
    if (args->stop->load() != 0) break;
  }
  end_thread(job, scratch);
}

int run_columns(const ColumnJob* job, int N, int threads, bool serial_when_one, void* gateway_scratch) {
  const int n = threads < N ? threads : N;
  if (n <= 0) return ColumnsOk;
  if (n == 1 && serial_when_one) {
    // Arrays given by the caller stay the caller's: thread_begin and thread_end are both skipped
    // for them.
    void* scratch = gateway_scratch;
    if (!scratch && !begin_thread(job, &scratch)) {
      end_thread(job, scratch);
      return ColumnScratchFailed;
    }
    for (int c = 0; c < N; ++c) {
      job->column(job->data, c, scratch);
      if (!keep_running()) {
        console_print("%s: bailing out!\n", job->name);
        // A bail-out still returns ColumnsOk, with the later columns not computed.
        break;
      }
    }
    if (!gateway_scratch) end_thread(job, scratch);
    return ColumnsOk;
  }
  ColumnRun run;
  run.job = job;
  std::atomic<int> stop{0};
  const int result = run_shares(n, N, column_share, &run, &stop);
  switch (result) {
    case ShareRecordsFailed: return ColumnRecordsFailed;
    case ShareHandlesFailed: return ColumnHandlesFailed;
    case ShareCreateFailed: return ColumnCreateFailed;
    case ShareJoinFailed: return ColumnJoinFailed;
    default: return run.scratch_failed.load() ? ColumnScratchFailed : ColumnsOk;
  }
}

const char* column_failure_message(int failure) {
  switch (failure) {
    case ColumnRecordsFailed: return "Failed to allocate memory for thread data!";
    case ColumnHandlesFailed: return "Failed to allocate memory for threads!";
    case ColumnCreateFailed: return "Error when creating a new thread!\n";
    case ColumnJoinFailed: return "Error when joining a thread!\n";
    case ColumnScratchFailed: return "Failed to allocate memory for the work arrays!";
    default: return nullptr;
  }
}
