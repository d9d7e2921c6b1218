// LossyColumn against the literal filter: the same column as one
// add_lossy_impulse per element, in max norm relative to the largest
// sample of the reference column.
#include "attenuation/lossy_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <ostream>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/out_of_bounds.h"
#include "sir/plate_sir.h"
#include "shared/max_abs.h"

namespace {

// Used as a factor on the largest magnitude in the reference column, so the bound is relative and
// holds for weak and strong pulses alike.
const double tolerance = 1e-12;

// One element's contribution: r is the distance in mm, w the weight and k the sample the pulse
// lands on. Both the reference and the gathered column take the same list of these.
struct Pulse {
  double r, w;
  int k;
};

// The elements of a case: k uniform over a run of samples, r near the
// distance of k's sample (within `spread` samples' travel at 1500 m/s).
struct ColumnCase {
  const char* name;
  int nt;
  double alpha, dt, cp, delay;
  int elements;
  int k_first, k_count;  // samples drawn from k_first .. k_first + k_count - 1, modulo nt
  double spread;         // |r - its sample's distance| up to spread samples' travel
  bool both_signs;       // weights of both signs
};

// Draws a case's elements from a seeded generator, so a failure repeats with the same pulses. The
// draws are taken in the order k, r, size of w, sign; changing that order changes every case's
// data.
std::vector<Pulse> make_pulses(const ColumnCase& c, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // Travel in mm during one sample, 0.075 for dt 0.05. The speed stays at 1500 whatever c.cp says,
  // which is what sets the distances apart from the cp handed to the filter in the 1540 and zero
  // cases.
  const double sample = 1500.0 * c.dt / 1000.0;
  std::vector<Pulse> pulses;
  for (int e = 0; e < c.elements; ++e) {
    // Maps a draw from -1..1 onto 0..k_count; the inner modulo catches a product that rounds up to
    // k_count itself. With k_first 190, k_count 20 and nt 200, a draw of 0.5 gives 15, then 205,
    // which wraps to sample 5.
    const int k = (c.k_first + static_cast<int>((unit(rng) + 1.0) / 2.0 * c.k_count) % c.k_count) % c.nt;
    // The distance follows from the wrapped k, then moves by up to spread samples. For k 100, dt
    // 0.02 and delay 30 that is 32 * 1.5 = 48 mm, give or take 0.015 at spread 0.5. The absolute
    // value keeps r from going negative if the spread exceeds the distance.
    const double r = std::fabs((k * c.dt + c.delay) * 1.5 + c.spread * sample * unit(rng));
    // Falls off with distance and varies by half either way: at r = 49 the weight lies between 1
    // and 3. The added 1 keeps it finite at r = 0.
    double w = (1.0 + 0.5 * unit(rng)) / (r + 1.0) * 100.0;
    // The sign is drawn only when both_signs is set, so switching the flag also shifts every later
    // draw.
    if (c.both_signs && unit(rng) < 0.0) w = -w;
    pulses.push_back({r, w, k});
  }
  return pulses;
}

// Filters each pulse on its own and sums the results. No delay is passed, because p.k already
// fixes where the pulse sits.
std::vector<double> reference_column(const ColumnCase& c, const std::vector<Pulse>& pulses) {
  std::vector<double> column(static_cast<size_t>(c.nt), 0.0);
  for (const Pulse& p : pulses) add_lossy_impulse(c.alpha, p.r, p.k, c.dt, c.cp, column.data(), c.nt, p.w);
  return column;
}

// Runs the gathering in its required order: begin, one add per pulse, then end, which adds the
// result into the column. The column must therefore start at zero to be comparable with the
// reference.
std::vector<double> fast_column(const ColumnCase& c, const std::vector<Pulse>& pulses) {
  std::vector<double> column(static_cast<size_t>(c.nt), 0.0);
  LossyColumn gathered;
  lossy_column_begin(&gathered, c.alpha, c.dt, c.cp, c.delay, c.nt);
  for (const Pulse& p : pulses) lossy_column_add(&gathered, p.r, p.k, p.w);
  lossy_column_end(&gathered, column.data());
  return column;
}

// Largest absolute difference over a's length; b must be at least as long.
double max_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0.0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

class LossyColumnMatchesReference : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(LossyColumnMatchesReference, SameColumnAndArea) {
  const ColumnCase& c = GetParam();
  // Cases with the same nt share a seed, but their own ranges and flags still shape the pulses.
  const std::vector<Pulse> pulses = make_pulses(c, 12345u + static_cast<unsigned>(c.nt));
  const std::vector<double> expected = reference_column(c, pulses);
  const std::vector<double> got = fast_column(c, pulses);
  const double scale = max_abs(expected);
  // An all-zero reference would make the bound zero and let two empty columns pass as equal.
  ASSERT_GT(scale, 0.0);
  EXPECT_LE(max_difference(got, expected), tolerance * scale) << c.name;

  // The zero-frequency part of a pulse carries no loss, so the samples must add up to the sum of
  // the weights. The bound scales with the absolute weights because signed ones may cancel: 2 and
  // -1.9 sum to 0.1 but carry rounding errors of the size of 3.9.
  double weights = 0.0, weight_scale = 0.0, area = 0.0;
  for (const Pulse& p : pulses) {
    weights += p.w;
    weight_scale += std::fabs(p.w);
  }
  for (double v : got) area += v;
  EXPECT_NEAR(area, weights, 1e-12 * weight_scale) << c.name;
}

// Each row aims at one condition. In wrapping_run the samples go 190..199 and then 0..9; in
// focusing_spread r strays up to 40 samples, 3 mm; in sound_speed_mismatch the last sample's
// distance, about 68.3 mm, is reached some 24 samples earlier at 1540 than at 1500.
const ColumnCase column_cases[] = {
    // name                 nt    alpha   dt     cp      delay elements k_first k_count spread both_signs
    {"even_soft_tissue", 1024, 0.5, 0.02, 1500, 30.0, 3000, 100, 80, 0.5, false},
    {"odd_length", 1023, 0.5, 0.02, 1500, 30.0, 3000, 100, 80, 0.5, false},
    {"no_delay", 512, 0.5, 0.05, 1500, 0.0, 500, 50, 200, 0.5, false},
    {"several_per_sample", 256, 0.5, 0.05, 1500, 20.0, 4000, 30, 20, 0.5, true},
    {"wrapping_tail", 256, 1.0, 0.05, 1500, 20.0, 400, 240, 16, 0.5, false},
    {"wrapping_run", 200, 0.5, 0.05, 1500, 20.0, 400, 190, 20, 0.5, false},
    {"strong_loss", 512, 50.0, 0.05, 1500, 20.0, 1000, 20, 300, 0.5, false},
    {"very_strong_loss", 256, 500.0, 0.05, 1500, 1.0, 300, 0, 30, 0.5, false},
    {"negative_alpha", 256, -0.5, 0.05, 1500, 20.0, 800, 30, 100, 0.5, true},
    {"focusing_spread", 512, 0.5, 0.05, 1500, 20.0, 2000, 100, 10, 40.0, false},
    {"sound_speed_mismatch", 512, 0.5, 0.05, 1540, 20.0, 1500, 0, 512, 0.5, false},
    {"no_grid_cp_zero", 128, 0.5, 0.05, 0.0, 20.0, 100, 10, 60, 0.5, true},
    {"lossless_called", 128, 0.0, 0.05, 1500, 20.0, 300, 10, 60, 3.0, true},
    {"length_two", 2, 0.5, 0.05, 1500, 20.0, 20, 0, 2, 0.5, true},
    {"length_three", 3, 0.5, 0.05, 1500, 20.0, 20, 0, 3, 0.5, true},
    {"single_element", 64, 0.5, 0.05, 1500, 20.0, 1, 31, 1, 0.5, false},
    {"long_column", 16384, 0.5, 0.01, 1500, 10.0, 800, 0, 16384, 0.5, true},
};

// Test listings show a case by its name.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, LossyColumnMatchesReference, ::testing::ValuesIn(column_cases),
                         [](const ::testing::TestParamInfo<ColumnCase>& p) { return std::string(p.param.name); });

// A single sample holds only the zero-frequency part, so alpha has no effect, not even NaN. The
// start value stays in: 0.25 + 2 - 0.5 = 1.75.
TEST(LossyColumn, LengthOneGetsTheWeights) {
  for (double alpha : {0.5, std::numeric_limits<double>::quiet_NaN()}) {
    double column[1] = {0.25};
    LossyColumn gathered;
    lossy_column_begin(&gathered, alpha, 0.05, 1500, 0.0, 1);
    lossy_column_add(&gathered, 40.0, 0, 2.0);
    lossy_column_add(&gathered, 41.0, 0, -0.5);
    lossy_column_end(&gathered, column);
    EXPECT_DOUBLE_EQ(column[0], 1.75);
  }
}

TEST(LossyColumn, NanAlphaGivesNanLikeTheReference) {
  const ColumnCase c = {"nan", 64, std::numeric_limits<double>::quiet_NaN(), 0.05, 1500, 20.0, 5, 10, 5, 0.5, false};
  const std::vector<Pulse> pulses = make_pulses(c, 7u);
  const std::vector<double> expected = reference_column(c, pulses);
  const std::vector<double> got = fast_column(c, pulses);
  // NaN compares unequal to everything, so each sample is tested with isnan instead of against a
  // tolerance.
  for (int m = 0; m < c.nt; ++m) {
    EXPECT_TRUE(std::isnan(expected[static_cast<size_t>(m)])) << m;
    EXPECT_TRUE(std::isnan(got[static_cast<size_t>(m)])) << m;
  }
}

TEST(LossyColumn, AddsIntoTheColumnAndOnlyOnce) {
  const ColumnCase c = {"adds", 128, 0.5, 0.05, 1500, 20.0, 50, 20, 30, 0.5, false};
  const std::vector<Pulse> pulses = make_pulses(c, 3u);
  std::vector<double> expected = reference_column(c, pulses);
  std::vector<double> column(128);
  for (int m = 0; m < 128; ++m) {
    // A column that isn't empty shows whether end adds or overwrites; the same sine goes onto the
    // reference.
    column[static_cast<size_t>(m)] = std::sin(0.1 * m);
    expected[static_cast<size_t>(m)] += std::sin(0.1 * m);
  }
  LossyColumn gathered;
  lossy_column_begin(&gathered, c.alpha, c.dt, c.cp, c.delay, c.nt);
  for (const Pulse& p : pulses) lossy_column_add(&gathered, p.r, p.k, p.w);
  lossy_column_end(&gathered, column.data());
  lossy_column_end(&gathered, column.data());  // nothing left to add
  EXPECT_LE(max_difference(column, expected), tolerance * max_abs(expected));
}

TEST(LossyColumn, SampleOutsideTheColumnLandsCircularly) {
  // The delay is a phase, as in the filter itself.
  const int nt = 64;
  std::vector<double> expected(nt, 0.0), got(nt, 0.0);
  LossyColumn gathered;
  lossy_column_begin(&gathered, 0.5, 0.05, 1500, 20.0, nt);
  // With nt 64 these land on samples 61, 5 and 0.
  for (int k : {-3, nt + 5, 2 * nt}) {
    add_lossy_impulse(0.5, 31.0, k, 0.05, 1500, expected.data(), nt, 1.0);
    lossy_column_add(&gathered, 31.0, k, 1.0);
  }
  lossy_column_end(&gathered, got.data());
  EXPECT_LE(max_difference(got, expected), tolerance * max_abs(expected));
}

TEST(LossyColumn, NothingGatheredLeavesTheColumn) {
  std::vector<double> column(32, 0.5);
  {
    LossyColumn gathered;
    lossy_column_begin(&gathered, 0.5, 0.05, 1500, 20.0, 32);
    lossy_column_end(&gathered, column.data());
  }
  {
    LossyColumn dropped;  // an early return lets it go out of scope unfinished
    lossy_column_begin(&dropped, 0.5, 0.05, 1500, 20.0, 32);
    lossy_column_add(&dropped, 31.0, 3, 1.0);
  }
  // Exact equality: an end with nothing gathered may not even add a rounding error.
  for (double v : column) EXPECT_EQ(v, 0.5);
}

TEST(LossyColumn, InfiniteWeightSpreadsAsInTheReference) {
  // An observation point on an element centre: r = 0, infinite weight.
  const int nt = 32;
  std::vector<double> expected(nt, 0.0), got(nt, 0.0);
  add_lossy_impulse(0.5, 0.0, 5, 0.05, 1500, expected.data(), nt, std::numeric_limits<double>::infinity());
  add_lossy_impulse(0.5, 30.5, 6, 0.05, 1500, expected.data(), nt, 1.0);
  LossyColumn gathered;
  lossy_column_begin(&gathered, 0.5, 0.05, 1500, 20.0, nt);
  lossy_column_add(&gathered, 0.0, 5, std::numeric_limits<double>::infinity());
  lossy_column_add(&gathered, 30.5, 6, 1.0);
  lossy_column_end(&gathered, got.data());
  // Compared sample by sample, since infinite samples give inf - inf = NaN and an infinite peak
  // gives no usable bound.
  for (int m = 0; m < nt; ++m) {
    const double e = expected[static_cast<size_t>(m)], g = got[static_cast<size_t>(m)];
    if (std::isnan(e))
      EXPECT_TRUE(std::isnan(g)) << m;
    else
      EXPECT_EQ(e, g) << m;  // infinite or, through r = 0, exactly the reference
  }
}

// The piston of plate_sir against its own carried grid, summed element by
// element with the literal filter.
TEST(LossyColumn, PlateSirMatchesPerElementFilter) {
  const double a = 2.0, b = 1.5, dx = 0.1, dy = 0.1, dt = 0.02, delay = 12.0, v = 1.0, cp = 1500, alpha = 0.5;
  const int nt = 256;
  const double points[][3] = {{0.0, 0.0, 20.0}, {1.0, 0.5, 20.0}, {4.0, -2.0, 18.0}};
  for (const auto& p : points) {
    std::vector<double> expected(nt, 0.0), got(nt, 0.0);
    const double v_dA = v * (dx * dy);
    // Walks the element centres, 15 rows from -0.7 to 0.7 and 20 columns from -0.95 to 0.95. The
    // limit lies half a step past the last centre, so the rounding gathered by repeated addition
    // can't drop or add a row.
    for (double yc = -b / 2 + dy / 2; yc <= b / 2; yc += dy) {
      const double ry = p[1] - yc;
      for (double xc = -a / 2 + dx / 2; xc <= a / 2; xc += dx) {
        const double r = std::sqrt(((p[0] - xc) * (p[0] - xc) + ry * ry) + p[2] * p[2]);
        const double w = v_dA / (6.283185307179586 * r) / dt * 1000.0;
        // Arrival time in µs less the delay, in samples: r = 20 gives 13.33 - 12 = 1.33 µs, or
        // 66.7, so sample 67.
        const double n = round_half_even((r * 1000.0 / cp - delay) / dt);
        // Keeps the comparison on elements that arrive inside the column, before n is cast to an
        // index.
        ASSERT_TRUE(n >= 0 && n < nt);
        add_lossy_impulse(alpha, r, static_cast<int>(n), dt, cp, expected.data(), nt, w);
      }
    }
    EXPECT_EQ(plate_sir(p[0], p[1], p[2], a, b, dx, dy, dt, nt, delay, v, cp, alpha, got.data(), -1), 0);
    EXPECT_LE(max_difference(got, expected), tolerance * max_abs(expected)) << p[0] << " " << p[1];
  }
}

}  // namespace
