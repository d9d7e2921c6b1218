#include "sir_job.h"

#include <algorithm>
#include <cstddef>

#include "error_level.h"
#include "interrupt.h"

namespace {
// The column of the point this thread is running, until a kernel takes it.
thread_local const double* zeroed_column = nullptr;
}  // namespace

bool take_zeroed_column(const double* column) {
  if (column == nullptr || column != zeroed_column) return false;
  zeroed_column = nullptr;
  return true;
}

int run_point(const SirJob* job, int i, ErrorLevel level) {
  const double* p = job->points;
  const int No = job->No;
  double* column = job->H + static_cast<size_t>(i) * static_cast<size_t>(job->nt);
  const double delay = job->per_point_delays ? job->delays[i] : job->delays[0];
  // An unfilled output is cleared here, column by column on the thread that
  // owns the point, so that its first touch is spread over the workers.
  if (job->H_unfilled) std::fill(column, column + job->nt, 0.0);
  zeroed_column = column;  // H is zero now, from the host or from the line above
  const int result =
      job->kernel(job->geometry, p[i], p[i + No], p[i + 2 * static_cast<size_t>(No)], delay, column, level);
  zeroed_column = nullptr;
  return result;
}

int run_points_serial(const SirJob* job) {
  int status = 0;
  for (int i = 0; i < job->No; ++i) {
    const int result = run_point(job, i, job->level);
    if (result != 0) status = result;
    if (result == Stop || !keep_running()) break;
  }
  if (job->thread_done) job->thread_done();
  return status;
}
