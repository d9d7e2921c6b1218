// The long inverse transform in batched steps against FFTW's single
// transform, at sizes a test can afford (the split threshold lowered), and
// its stop between batches.
#include "attenuation/split_inverse_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/interrupt.h"
#include "shared/max_abs.h"

namespace {

struct Spectrum {
  std::vector<double> re, im;
};

Spectrum random_spectrum(int n, unsigned seed) {  // not Hermitian: the real part is asked for
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  Spectrum s{std::vector<double>(static_cast<size_t>(n)), std::vector<double>(static_cast<size_t>(n))};
  for (int b = 0; b < n; ++b) {
    s.re[static_cast<size_t>(b)] = unit(rng);
    s.im[static_cast<size_t>(b)] = unit(rng);
  }
  return s;
}

TEST(SplitInverseTransform, AgreesWithTheSingleTransform) {
  struct Case {
    int n;
    bool splits;  // false: odd, or no short factors: the single transform, bit for bit
    const char* what;
  };
  const Case cases[] = {
      {1 << 15, true, "2^15: 128 x 128, one batch a step"},
      {786432, true, "3 2^18: 512 x 768, several batches and a shorter last one"},
      {30030, true, "2 3 5 7 11 13: 105 x 143"},
      {2 * 4099, true, "twice a prime: 1 x 4099"},
      {4, true, "the shortest split"},
      {19683, false, "3^9: odd"},
  };
  for (const Case& c : cases) {
    const Spectrum s = random_spectrum(c.n, static_cast<unsigned>(c.n));
    std::vector<double> single(static_cast<size_t>(c.n)), split(static_cast<size_t>(c.n));
    host_ifft_real_part(s.re.data(), s.im.data(), single.data(), c.n, INT_MAX);
    host_ifft_real_part(s.re.data(), s.im.data(), split.data(), c.n, 1);
    double worst = 0.0;
    for (size_t m = 0; m < single.size(); ++m) worst = std::max(worst, std::fabs(split[m] - single[m]));
    if (c.splits) {
      EXPECT_LT(worst, 1e-12 * max_abs(single)) << c.what;
      EXPECT_GT(max_abs(single), 0.0) << c.what;
    } else {
      EXPECT_EQ(worst, 0.0) << c.what;
    }
  }
}

TEST(SplitInverseTransform, ShortTransformsStayOneExecution) {
  // Below the threshold the result is FFTW's own, to the bit.
  const int n = 4096;
  const Spectrum s = random_spectrum(n, 3);
  std::vector<double> by_default(n), single(n);
  host_ifft_real_part(s.re.data(), s.im.data(), by_default.data(), n);
  host_ifft_real_part(s.re.data(), s.im.data(), single.data(), n, INT_MAX);
  EXPECT_EQ(by_default, single);
}

int looks = 0;
bool stop_at_third_look() { return ++looks >= 3; }

TEST(SplitInverseTransform, StopsBetweenBatches) {
  const int n = 786432;
  std::vector<fftw_complex> bins(n / 2 + 1), work(n / 2);
  for (auto& b : bins) b[0] = b[1] = 1.0;
  looks = 0;
  EXPECT_EQ(split_inverse_real(bins.data(), work.data(), n, stop_at_third_look), SplitOutcome::stopped);
  EXPECT_EQ(looks, 3);

  // Through the filter's host transform: an interrupted call leaves the
  // output as it was.
  const Spectrum s = random_spectrum(n, 9);
  std::vector<double> out(static_cast<size_t>(n), 7.0);
  run_flag.store(0);
  computing.store(1);
  host_ifft_real_part(s.re.data(), s.im.data(), out.data(), n, 1);
  computing.store(0);
  EXPECT_EQ(out, std::vector<double>(static_cast<size_t>(n), 7.0));
}

}  // namespace
