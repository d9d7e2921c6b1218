// The literal attenuation filter: its own edge cases, and the pulse against
// a brute-force inverse DFT of the loss-and-dispersion spectrum.
#include "attenuation/lossy_impulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "shared/max_abs.h"

namespace {

const double two_pi = 6.283185307179586;

// One weighted pulse in an otherwise empty column, with the sound speed fixed at 1500.
std::vector<double> pulse(double alpha, double r, int k, double dt, int nt, double weight = 1.0) {
  std::vector<double> column(static_cast<size_t>(nt), 0.0);
  add_lossy_impulse(alpha, r, k, dt, 1500.0, column.data(), nt, weight);
  return column;
}

// x[m] = (1/nt) (1 + 2 sum_{0 < i < nt/2} A_i cos(phi_i + 2 pi i m / nt)
//        + A_N cos(phi_N) (-1)^m for even nt), summed directly.
std::vector<double> brute_force_pulse(double alpha, double r, int k, double dt, int nt) {
  const double a = alpha / 86860.0, r_m = r / 1e3, dt_s = dt / 1e6;
  std::vector<double> x(static_cast<size_t>(nt));
  for (int m = 0; m < nt; ++m) {
    // Starts at 1 for the zero-frequency term, which has neither loss nor phase.
    double sum = 1.0;
    // Runs over the positive frequencies only; the factor 2 below stands for their mirror images.
    // For nt 9 that is i = 1..4, for nt 2 just the Nyquist term, which has no mirror image and so
    // counts once.
    for (int i = 1; 2 * i <= nt; ++i) {
      const double f = i / (nt * dt_s), omega = two_pi * f;
      const double A = std::exp(-a * r_m * f);
      // The first part is the dispersion, proportional to distance. Since i is at most nt/2, the
      // logarithm stays positive, so a positive alpha delays each frequency. The second part turns
      // the pulse circularly to sample k.
      const double phi = -(a * r_m * omega / 9.869604401089358) * std::log(nt / (1.9 * i)) - two_pi * i * k / nt;
      if (2 * i == nt)
        sum += A * std::cos(phi) * (m % 2 == 0 ? 1.0 : -1.0);
      else
        sum += 2.0 * A * std::cos(phi + two_pi * static_cast<double>((static_cast<long>(i) * m) % nt) / nt);
    }
    x[static_cast<size_t>(m)] = sum / nt;
  }
  return x;
}

// With one sample there is no frequency above zero, so alpha drops out, NaN included, and the
// weight is added to what was there: 1 + 2.5.
TEST(LossyImpulse, LengthOneGetsTheWeight) {
  for (double alpha : {0.5, 50.0, std::numeric_limits<double>::quiet_NaN()}) {
    double column[1] = {1.0};
    add_lossy_impulse(alpha, 37.0, 0, 0.05, 1500, column, 1, 2.5);
    EXPECT_EQ(column[0], 3.5) << alpha;
  }
}

struct PulseCase {
  int nt, k;
  double alpha, r, dt;
};

// Even and odd lengths, a pulse at sample 60 of 64 whose tail wraps, the two-sample column with
// only a Nyquist term, and a negative alpha, which amplifies instead of damping.
const PulseCase pulse_cases[] = {
    {128, 20, 0.5, 50.0, 0.05}, {127, 20, 0.5, 50.0, 0.05}, {64, 60, 2.0, 30.0, 0.05},
    {9, 4, 1.0, 10.0, 0.1},     {2, 1, 0.5, 20.0, 0.05},    {256, 0, -0.5, 40.0, 0.02},
};

TEST(LossyImpulse, MatchesBruteForceInverseDft) {
  // Even lengths carry the Nyquist term A cos(phi) (-1)^m / nt, odd ones not.
  for (const PulseCase& c : pulse_cases) {
    const std::vector<double> got = pulse(c.alpha, c.r, c.k, c.dt, c.nt);
    const std::vector<double> expected = brute_force_pulse(c.alpha, c.r, c.k, c.dt, c.nt);
    for (int m = 0; m < c.nt; ++m)
      EXPECT_NEAR(got[static_cast<size_t>(m)], expected[static_cast<size_t>(m)], 1e-12 * max_abs(expected))
          << "nt " << c.nt << " m " << m;
  }
}

// Every frequency but zero sums to nothing over a full column, so loss and dispersion can reshape
// the pulse but not change its total.
TEST(LossyImpulse, AreaIsTheWeight) {
  for (const PulseCase& c : pulse_cases) {
    const std::vector<double> x = pulse(c.alpha, c.r, c.k, c.dt, c.nt, -3.0);
    double area = 0.0;
    for (double v : x) area += v;
    EXPECT_NEAR(area, -3.0, 1e-13) << c.nt;
  }
}

// At r = 0 both the damping exponent and the dispersion phase vanish, leaving the whole weight on
// sample 5.
TEST(LossyImpulse, NoDistanceIsTheImpulseAlone) {
  for (int nt : {16, 17}) {
    const std::vector<double> x = pulse(0.5, 0.0, 5, 0.05, nt, 2.0);
    for (int m = 0; m < nt; ++m) EXPECT_NEAR(x[static_cast<size_t>(m)], m == 5 ? 2.0 : 0.0, 1e-14) << m;
  }
}

// Both pulses are given k = 20, so the peak's move to sample 21 comes from the dispersion alone,
// not from a longer travel time.
TEST(LossyImpulse, FartherIsLowerAndLater) {
  const std::vector<double> near = pulse(0.5, 50.0, 20, 0.05, 128);
  const std::vector<double> far = pulse(0.5, 100.0, 20, 0.05, 128);
  const auto near_peak = std::max_element(near.begin(), near.end());
  const auto far_peak = std::max_element(far.begin(), far.end());
  EXPECT_EQ(near_peak - near.begin(), 20);
  EXPECT_NEAR(*near_peak, 0.28, 0.005);
  EXPECT_EQ(far_peak - far.begin(), 21);
  EXPECT_NEAR(*far_peak, 0.15, 0.005);
}

TEST(LossyImpulse, PulseNearTheEndWrapsIntoTheStart) {
  // The delay is a phase: the pulse at k is the one at k0 turned circularly.
  const int nt = 64;
  // The two differ by 62 - 10 = 52 samples, so late[0] must equal early[12] and late[62] must
  // equal early[10].
  const std::vector<double> early = pulse(2.0, 30.0, 10, 0.05, nt);
  const std::vector<double> late = pulse(2.0, 30.0, 62, 0.05, nt);
  for (int m = 0; m < nt; ++m)
    EXPECT_NEAR(late[static_cast<size_t>(m)], early[static_cast<size_t>((m - 52 + nt) % nt)], 1e-14) << m;
  EXPECT_GT(late[0] + late[1] + late[2], 0.3);  // the peak and tail past sample 63
}

TEST(LossyImpulse, ColumnVariantTouchesOnlyItsColumn) {
  const int nt = 16;
  std::vector<double> matrix(3 * nt, 7.0);
  // Column 1 occupies samples nt to 2 nt - 1 of the matrix. The fill of 7 exposes writes to a
  // neighbouring column and also overwriting where the filter should add.
  add_lossy_impulse_at_column(0.5, 25.0, 4, 0.05, 1500, matrix.data(), nt, 1.5, 1);
  std::vector<double> expected(nt, 7.0);
  add_lossy_impulse(0.5, 25.0, 4, 0.05, 1500, expected.data(), nt, 1.5);
  for (int m = 0; m < nt; ++m) {
    EXPECT_EQ(matrix[static_cast<size_t>(m)], 7.0);
    EXPECT_EQ(matrix[static_cast<size_t>(nt + m)], expected[static_cast<size_t>(m)]);
    EXPECT_EQ(matrix[static_cast<size_t>(2 * nt + m)], 7.0);
  }
}

// The random spectrum has no symmetry, so its inverse transform is complex and the function has to
// drop the imaginary part. The lengths include 1, a prime and both parities.
TEST(LossyImpulse, HostInverseTransformIsTheRealPartOfTheInverseDft) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int n : {1, 2, 7, 8, 33}) {
    std::vector<double> re(static_cast<size_t>(n)), im(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {  // not Hermitian
      re[static_cast<size_t>(b)] = unit(rng);
      im[static_cast<size_t>(b)] = unit(rng);
    }
    host_ifft_real_part(re.data(), im.data(), out.data(), n);
    for (int m = 0; m < n; ++m) {
      double sum = 0.0;
      for (int b = 0; b < n; ++b) {
        // Taking b * m modulo n keeps the angle below one turn, where cos and sin lose no accuracy
        // to a large argument.
        const double t = two_pi * static_cast<double>((b * m) % n) / n;
        // The real part of (re + i im)(cos t + i sin t).
        sum += re[static_cast<size_t>(b)] * std::cos(t) - im[static_cast<size_t>(b)] * std::sin(t);
      }
      EXPECT_NEAR(out[static_cast<size_t>(m)], sum / n, 1e-14) << "n " << n << " m " << m;
    }
  }
}

}  // namespace
