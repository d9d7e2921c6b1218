// The column kernels against the plain double loop: direct (1e-12 of the
// column's largest value) and FFT (1e-10), every mode, lengths around the
// block size, prime transform lengths, and the page sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "signal/colfilt_column.h"
#include "signal/in_place_mode.h"
#include "signal/specfilt_column.h"
#include "shared/max_abs.h"

namespace {

// The generator is seeded by the caller, so each run sees the same values and a failure repeats.
// Callers pass different seeds to keep signal, filter and target unrelated.
std::vector<double> noise(size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> v(n);
  for (double& e : v) e = u(g);
  return v;
}

// A failed ASSERT returns from this helper only, so the caller still goes on to compare its other
// kernels.
void expect_close(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                  const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  // One allowance serves the whole column, since samples that nearly cancel have large relative
  // errors. With a largest value of 5 and tolerance 1e-12, each sample may be off by 5e-12. The
  // floor keeps the scale above zero for an all-zero column.
  const double scale = std::max(max_abs(want), 1e-300);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_LE(std::fabs(got[i] - want[i]), tolerance * scale) << what << " sample " << i;
}

// Signal length M and filter length K; the full convolution has M + K - 1 samples, so {100, 7}
// gives 106.
struct Case {
  int M, K;
};
// Lengths below, at and across the 32-output blocks, filters longer than
// the signal, single samples, and a prime L (6 + 2 - 1 = 7).
const Case cases[] = {{1, 1}, {6, 2}, {5, 40}, {31, 2}, {32, 1}, {33, 33}, {100, 7}, {257, 65}, {64, 300}, {1000, 129}};

struct Form {
  int in_place, mode;
};
// Each mode runs with in_place 1; in_place 0 is tried with Add alone.
const Form forms[] = {{0, Add}, {1, Assign}, {1, Add}, {1, Subtract}};

TEST(ColumnKernels, DirectAndFftEqualThePlainLoopInEveryForm) {
  for (const Case& c : cases) {
    const int L = c.M + c.K - 1;
    const std::vector<double> x = noise(static_cast<size_t>(c.M), 1), h = noise(static_cast<size_t>(c.K), 2);
    // The target starts as noise, not zeros, so that adding and overwriting give different
    // results.
    const std::vector<double> before = noise(static_cast<size_t>(L), 3);
    SpectralArrays a;
    ASSERT_TRUE(spectral_arrays_alloc(&a, L));
    SpectralPlans plans;
    // The plans are made on the arrays, which must exist first. FFTW_ESTIMATE picks a plan without
    // timing trial transforms.
    ASSERT_TRUE(spectral_plans_make(&plans, &a, FFTW_ESTIMATE));
    fftw_complex* shared = fftw_alloc_complex(spectrum_stride(L));
    // Computed once and reused by all four forms, so a call that altered it would show as a
    // mismatch in a later form.
    filter_spectrum(h.data(), c.K, &plans, &a, shared);
    for (const Form& f : forms) {
      // The kernels write into their target, so each one gets a fresh copy for every form.
      std::vector<double> want = before, direct = before, portable = before, fft = before, fft_shared = before;
      colfilt_column_literal(x.data(), c.M, h.data(), c.K, want.data(), f.in_place, f.mode);
      colfilt_column(x.data(), c.M, h.data(), c.K, direct.data(), f.in_place, f.mode);
      colfilt_column_portable(x.data(), c.M, h.data(), c.K, portable.data(), f.in_place, f.mode);
      specfilt_column(x.data(), c.M, h.data(), c.K, fft.data(), &a, &plans, f.in_place, f.mode, nullptr);
      specfilt_column(x.data(), c.M, h.data(), c.K, fft_shared.data(), &a, &plans, f.in_place, f.mode, shared);
      SCOPED_TRACE(testing::Message() << "M " << c.M << " K " << c.K << " in place " << f.in_place << " mode " << f.mode);
      expect_close(direct, want, 1e-12, "direct");
      expect_close(portable, want, 1e-12, "direct without AVX2");
      expect_close(fft, want, 1e-10, "fft");
      // Exact equality, not a tolerance: both calls should do the same arithmetic, whether the
      // filter's spectrum is passed in or not.
      EXPECT_EQ(fft_shared, fft) << "a shared filter spectrum gives the same column";
    }
    // Released in reverse order of creation, the plans before the arrays they were made on.
    fftw_free(shared);
    spectral_plans_destroy(&plans);
    spectral_arrays_free(&a);
  }
}

TEST(ColumnKernels, AddThenSubtractRestoresAnExactTarget) {
  // Small integers: every product and sum exact.
  std::vector<double> x(70), h(9), y(78);
  // The inner cast to int comes before the subtraction because size_t would wrap below zero.
  // Values run from -3 to 3.
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(static_cast<int>(i % 7) - 3);
  // The nine magnitudes sum to 10, so no target sample moves by more than 30 and doubles hold
  // every step exactly.
  for (size_t j = 0; j < h.size(); ++j) h[j] = static_cast<double>(static_cast<int>(j % 5) - 2);
  for (size_t n = 0; n < y.size(); ++n) y[n] = static_cast<double>(n);
  const std::vector<double> before = y;
  colfilt_column(x.data(), 70, h.data(), 9, y.data(), 1, Add);
  std::vector<double> twice = before;
  colfilt_column(x.data(), 70, h.data(), 9, twice.data(), 1, Add);
  colfilt_column(x.data(), 70, h.data(), 9, twice.data(), 1, Add);
  // Fails if the second Add replaced the target instead of accumulating.
  for (size_t n = 0; n < y.size(); ++n) EXPECT_EQ(twice[n] - before[n], 2 * (y[n] - before[n]));
  colfilt_column(x.data(), 70, h.data(), 9, y.data(), 1, Subtract);
  EXPECT_EQ(y, before);
}

TEST(ColumnKernels, PageSumEqualsTheSumOfPageConvolutions) {
  const int M = 50, N = 3, P = 4, K = 12, L = M + K - 1;
  const std::vector<double> X = noise(static_cast<size_t>(M * N * P), 4), H = noise(static_cast<size_t>(K * P), 5);
  std::vector<const double*> pages;
  // Pages lie M * N = 150 values apart, so column 1 of page 2 starts at 300 + 50 = 350.
  for (int p = 0; p < P; ++p) pages.push_back(X.data() + static_cast<size_t>(p) * M * N);
  SpectralArrays a;
  ASSERT_TRUE(spectral_arrays_alloc(&a, L));
  SpectralPlans plans;
  ASSERT_TRUE(spectral_plans_make(&plans, &a, FFTW_ESTIMATE));
  fftw_complex* spectra = fftw_alloc_complex(static_cast<size_t>(P) * spectrum_stride(L));
  for (int p = 0; p < P; ++p)
    filter_spectrum(H.data() + p * K, K, &plans, &a, spectra + static_cast<size_t>(p) * spectrum_stride(L));
  for (int in_place : {0, 1}) {
    for (int c = 0; c < N; ++c) {
      const std::vector<double> before = noise(L, 6);
      // With in_place 0 the expected sum starts from zero while got still holds noise, so leftover
      // contents would be caught.
      std::vector<double> want = in_place ? before : std::vector<double>(L, 0.0), got = before;
      for (int p = 0; p < P; ++p)
        colfilt_column_literal(pages[p] + c * M, M, H.data() + p * K, K, want.data(), 1, Add);
      specfilt_sum_column(pages.data(), c, M, spectra, got.data(), P, &a, &plans, in_place);
      SCOPED_TRACE(testing::Message() << "column " << c << " in place " << in_place);
      expect_close(got, want, 1e-10, "page sum");
    }
  }
  fftw_free(spectra);
  spectral_plans_destroy(&plans);
  spectral_arrays_free(&a);
}

// The flag asks for the whole text to match (true) or just its beginning (false); -1 means no mode
// was recognised.
TEST(InPlaceModes, WholeTextsAndBeginnings) {
  struct Text {
    const char* text;
    int whole, beginning;
  };
  // "==" begins with "=", so it counts as Assign only by its beginning. A lone "+" is incomplete,
  // and a leading space is not skipped.
  const Text texts[] = {{"=", Assign, Assign},   {"+=", Add, Add},       {"-=", Subtract, Subtract},
                        {"+= ", -1, Add},        {"-=x", -1, Subtract},  {"==", -1, Assign},
                        {"", -1, -1},            {"+", -1, -1},          {" =", -1, -1}};
  for (const Text& t : texts) {
    EXPECT_EQ(in_place_mode_from_text(t.text, true), t.whole) << '"' << t.text << '"';
    EXPECT_EQ(in_place_mode_from_text(t.text, false), t.beginning) << '"' << t.text << '"';
  }
}

}  // namespace
