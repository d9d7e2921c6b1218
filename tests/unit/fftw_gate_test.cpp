// vesk's plans are single-threaded whatever thread count the host set for
// FFTW, and the host's count is left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/fftw_gate.h"

namespace {

std::string described(fftw_plan plan) {
  char* text = fftw_sprint_plan(plan);
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

TEST(FftwGate, PlansStaySingleThreadedAndTheHostCountIsKept) {
  const int n = 1 << 18;  // long enough for FFTW to split it over threads
  double* real = fftw_alloc_real(n);
  fftw_complex* bins = fftw_alloc_complex(n / 2 + 1);
  ASSERT_TRUE(real && bins);
  ASSERT_NE(fftw_init_threads(), 0);
  fftw_plan_with_nthreads(4);  // as a host would

  // The yardstick: FFTW's own planner under the host's count threads it.
  fftw_plan host_plan = fftw_plan_dft_r2c_1d(n, real, bins, FFTW_ESTIMATE);
  const bool host_threads_it = described(host_plan).find("thr") != std::string::npos;
  fftw_destroy_plan(host_plan);

  fftw_plan forward = plan_forward_real(n, real, bins, FFTW_ESTIMATE);
  fftw_plan backward = plan_backward_real(n, bins, real, FFTW_ESTIMATE);
  fftw_plan inverse = plan_inverse_real(n, bins, real);
  ASSERT_TRUE(forward && backward && inverse);
  for (fftw_plan p : {forward, backward, inverse})
    EXPECT_EQ(described(p).find("thr"), std::string::npos) << described(p);
  EXPECT_EQ(fftw_planner_nthreads(), 4) << "the host's count must be put back";
  destroy_plan(forward);
  destroy_plan(backward);
  destroy_plan(inverse);
  destroy_plan(nullptr);
  EXPECT_TRUE(host_threads_it) << "the test needs a length FFTW would thread";

  fftw_plan_with_nthreads(1);
  fftw_free(real);
  fftw_free(bins);
}

}  // namespace
