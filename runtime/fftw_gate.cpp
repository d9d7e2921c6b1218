#include "fftw_gate.h"

#include <mutex>

namespace {
std::once_flag planner_once;
std::mutex planner_mutex;

// Holds the planner for one use. FFTW's own lock (fftw_make_planner_thread_safe)
// serves every plug-in in the process; ours also covers the thread count,
// which FFTW keeps in a plain global beside the planner.
struct PlannerLock {
  std::lock_guard<std::mutex> guard{planner_mutex};
  PlannerLock() { std::call_once(planner_once, [] { fftw_make_planner_thread_safe(); }); }
};

// For the length of one planning: one thread, as every vesk plan must be.
// The plug-ins that transform already run one column or point per thread;
// FFTW threads inside them would only fight over the cores (measured 22-29%
// slower under Octave's 15). A count other than 1 can only have been set
// through fftw_plan_with_nthreads, so FFTW's threads are initialised then,
// and setting and restoring it costs nothing else.
struct OneThread {
  int host_threads = fftw_planner_nthreads();
  OneThread() {
    if (host_threads != 1) fftw_plan_with_nthreads(1);
  }
  ~OneThread() {
    if (host_threads != 1) fftw_plan_with_nthreads(host_threads);
  }
};
}  // namespace

fftw_plan plan_inverse_real(int n, fftw_complex* in, double* out) {
  return plan_backward_real(n, in, out, FFTW_ESTIMATE);
}

fftw_plan plan_forward_real(int n, double* in, fftw_complex* out, unsigned flags) {
  PlannerLock lock;
  OneThread one;
  return fftw_plan_dft_r2c_1d(n, in, out, flags);
}

fftw_plan plan_backward_real(int n, fftw_complex* in, double* out, unsigned flags) {
  PlannerLock lock;
  OneThread one;
  return fftw_plan_dft_c2r_1d(n, in, out, flags);
}

void destroy_plan(fftw_plan plan) {
  if (!plan) return;
  PlannerLock lock;
  fftw_destroy_plan(plan);
}

int import_wisdom(const char* text) {
  PlannerLock lock;
  return fftw_import_wisdom_from_string(text);
}

char* export_wisdom() {
  PlannerLock lock;
  return fftw_export_wisdom_to_string();
}

void forget_wisdom() {
  PlannerLock lock;
  fftw_forget_wisdom();
}


fftw_plan plan_complex_batch(int n, int howmany, fftw_complex* data, int sign) {
  PlannerLock lock;
  OneThread one;
  return fftw_plan_many_dft(1, &n, howmany, data, nullptr, 1, n, data, nullptr, 1, n, sign, FFTW_ESTIMATE);
}
