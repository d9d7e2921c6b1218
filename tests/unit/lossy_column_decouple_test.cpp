// The lossy column with its sample indices decoupled from the distances
// (lossy_column_decouple, as focusing makes them) against the per-element
// filter.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "attenuation/lossy_column.h"
#include "attenuation/lossy_impulse.h"
#include "shared/brute_force.h"

namespace {

using brute_force::relative_error;

// Sample indices free of the distances, as focusing makes them: the
// decoupled gathering (wider cells) still gives the per-element filter's
// column, for weak and strong losses.
TEST(LossyColumnDecoupled, MatchesThePerElementFilter) {
  std::mt19937_64 random(5);
  for (double alpha : {0.1, 0.5, 3.0}) {
    const int nt = 700;
    const double dt = 0.02, cp = 1500, delay = 20;
    std::uniform_real_distribution<double> r_of(28, 36), w_of(0.1, 2);
    std::uniform_int_distribution<int> k_of(0, nt - 1);
    LossyColumn gathered;
    lossy_column_begin(&gathered, alpha, dt, cp, delay, nt);
    lossy_column_decouple(&gathered);
    std::vector<double> column(nt, 0.0), want(nt, 0.0);
    for (int e = 0; e < 3000; ++e) {
      const double r = r_of(random), w = w_of(random);
      const int k = k_of(random);
      lossy_column_add(&gathered, r, k, w);
      add_lossy_impulse(alpha, r, k, dt, cp, want.data(), nt, w);
    }
    lossy_column_end(&gathered, column.data());
    EXPECT_LE(relative_error(column.data(), want.data(), nt), 1e-12) << "alpha " << alpha;
  }
}

}  // namespace
