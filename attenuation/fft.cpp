#include "fft.h"

#include <mutex>

namespace {
std::once_flag planner_once;
}

fftw_plan plan_inverse_real(int n, fftw_complex* in, double* out) {
  // FFTW's planner is not thread-safe; its own lock serves every plug-in in
  // the process, where a lock of ours would serve only this one.
  std::call_once(planner_once, [] { fftw_make_planner_thread_safe(); });
  return fftw_plan_dft_c2r_1d(n, in, out, FFTW_ESTIMATE);
}

void destroy_plan(fftw_plan plan) { fftw_destroy_plan(plan); }
