// The CW pass's vector sum on every target against std::cos and std::sin,
// phases far from [-pi, pi] and loss included; and the element core's CW
// pass of a disc against the same sum written as a plain loop.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "pass_targets.h"
#include "sir/disc_sir.h"
#include "sir/element_core.h"
#include "sir/element_phasor_hwy.h"

namespace {

class PhasorSum : public OnEveryPassTarget {};
VESK_ON_EVERY_PASS_TARGET(PhasorSum);

TEST_P(PhasorSum, MatchesTheLibraryFunctions) {
  std::mt19937_64 rng(7);
  for (double reach : {3.0, 1e3, 1e6}) {
    for (double loss : {0.0, 0.01}) {
      std::vector<double> w(256), phase(256), r(256);
      std::uniform_real_distribution<double> u(-reach, reach), ur(0, 100);
      double re = 0, im = 0, big = 0;
      for (int e = 0; e < 256; ++e) {
        w[e] = 1 + 0.001 * e;
        phase[e] = u(rng);
        r[e] = ur(rng);
        const double m = w[e] * std::exp(-loss * r[e]);
        re += m * std::cos(phase[e]);
        im -= m * std::sin(phase[e]);
        big += m;
      }
      double got_re = 0.5, got_im = -0.25;  // adds to what is there
      ASSERT_EQ(256 % phasor_lanes(), 0);
      phasor_sum(w.data(), phase.data(), r.data(), loss, 256, &got_re, &got_im);
      // The reduction loses about |phase| 2^-53 of each phase.
      const double tolerance = big * (1e-14 + reach * 1e-15);
      EXPECT_NEAR(got_re - 0.5, re, tolerance) << reach << " " << loss;
      EXPECT_NEAR(got_im + 0.25, im, tolerance) << reach << " " << loss;
    }
  }
}

// A disc's surface elements through its own kernel with a phasor target:
// the sum of dA exp(-j k r) / (2 pi r) over the same walk written plainly.
TEST_P(PhasorSum, DiscKernelSumsItsOwnSurface) {
  const double R = 2, dx = 0.05, dy = 0.05, cp = 1500, x = 0.3, y = -0.2, z = 7;
  ElementPhasor sum{2 * M_PI * 3, 0.0, 0.0, 0.0};
  element_phasor_target(&sum);
  double none = 0;
  disc_sir(x, y, z, R, dx, dy, 1.0, 0, 0.0, 1.0, cp, 0.0, &none, 0);
  element_phasor_target(nullptr);
  const double k = sum.omega * 1000 / cp;
  double re = 0, im = 0, big = 0;
  for (double yc = -R + dy / 2; yc <= R; yc += dy) {
    const double half = std::sqrt(R * R - yc * yc);
    for (double xc = -half + dx / 2; xc <= half; xc += dx) {
      const double r = std::sqrt(((x - xc) * (x - xc) + (y - yc) * (y - yc)) + z * z);
      const double w = dx * dy / (2 * M_PI * r);
      re += w * std::cos(k * r);
      im -= w * std::sin(k * r);
      big += w;
    }
  }
  EXPECT_NEAR(sum.re, re, 1e-12 * big);
  EXPECT_NEAR(sum.im, im, 1e-12 * big);
}

// A flat row walked inside the CW pass: the same positions as the carried
// walk (their squares bit for bit, the walk left where walk_take leaves
// it) and the same sums as the pass over those squares, on rows that cross
// zero, land on powers of two, leave binades mid-vector, or step by a
// tie of a binade's spacing (whose rounding depends on the position).
TEST_P(PhasorSum, WalkingChunkWalksAsTheCarriedWalk) {
  struct Row {
    double first, step, last;
  };
  const Row rows[] = {
      {-1.2, 0.01, 1.3},                      // through zero and many binades
      {4.1, 0.01, 7.9},                       // one binade
      {-2.0, 0.25, 2.0},                      // every power of two from -2 to 2 on the walk
      {0.96875, 0.0078125, 1.2},              // exact steps across 1
      {1.0, 1.5 * 0x1p-52, 1.0 + 0x1p-40},    // a tie of the spacing of [1, 2)
      {-0x1p-40, 0x1p-45, 0x1p-40},           // tiny positions through zero
      {-5 + 0.005, 0.01, 5.0},                // a disc's chord
      {0.0, 0.1, 30.0},                       // from zero, several chunks
  };
  const ElementTerms terms{ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, 0.04,
                           49.0, 1e-4, 0.0};
  const double x = 0.3, omega = 2 * M_PI * 5, k = omega * 1000 / 1500;
  for (const Row& row : rows) {
    CarriedWalk walked = carried_walk(row.first, row.step, row.last);
    CarriedWalk plain = walked;
    ElementChunk chunk;
    std::vector<double> squares(element_chunk);
    for (int chunks = 0;; ++chunks) {
      ASSERT_LT(chunks, 10000);
      double re = 0.5, im = 0.25, plain_re = 0.5, plain_im = 0.25;
      const int n = phasor_walking_chunk(&walked, x, squares.data(), terms, k, omega, 0.0, &re, &im);
      const int m = walk_take(&plain, chunk.pos, element_chunk);
      ASSERT_EQ(n, m) << row.first;
      ASSERT_EQ(walked.next, plain.next) << row.first;
      if (n == 0) break;
      for (int e = 0; e < n; ++e) {
        chunk.t1[e] = (x - chunk.pos[e]) * (x - chunk.pos[e]);
        ASSERT_EQ(squares[e], chunk.t1[e]) << row.first << " element " << e;
      }
      phasor_chunk(chunk.t1, &chunk, n, terms, k, omega, 0.0, &plain_re, &plain_im);
      EXPECT_EQ(re, plain_re) << row.first;
      EXPECT_EQ(im, plain_im) << row.first;
    }
  }
}

}  // namespace
