// The pressure column against its literal sum: every p[n] the same doubles
// in the same order of k, over windows that start before, at or after h.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fields/pressure_column.h"

namespace {

// p[n] = rho0 sum_k dv[k] h[n + offset - k], every k, h zero outside its window.
std::vector<double> literal(const std::vector<double>& dv, const std::vector<double>& h, int offset, double rho0,
                            int np) {
  std::vector<double> p(static_cast<size_t>(np));
  for (int n = 0; n < np; ++n) {
    double sum = 0.0;
    for (int k = 0; k < static_cast<int>(dv.size()); ++k) {
      const int j = n + offset - k;
      if (j >= 0 && j < static_cast<int>(h.size())) sum += dv[static_cast<size_t>(k)] * h[static_cast<size_t>(j)];
    }
    p[static_cast<size_t>(n)] = rho0 * sum;
  }
  return p;
}

TEST(PressureColumn, TheLiteralSumBitForBit) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  const struct {
    int L, nh, offset, np, zeros_before, zeros_after;
  } cases[] = {
      {40, 300, 0, 339, 100, 50}, {40, 300, 39, 300, 0, 0}, {1, 10, 0, 10, 3, 3}, {5, 20, 0, 8, 15, 0},
      {40, 30, 0, 69, 0, 29},     {7, 50, 6, 20, 49, 0},    {3, 0, 0, 2, 0, 0},   {12, 64, 0, 75, 64, 0},
  };
  for (const auto& c : cases) {
    std::vector<double> v(static_cast<size_t>(c.L)), dv(static_cast<size_t>(c.L));
    for (double& x : v) x = u(rng);
    velocity_steps(v.data(), c.L, dv.data());
    EXPECT_EQ(dv[0], v[0]);
    std::vector<double> h(static_cast<size_t>(c.nh), 0.0);
    for (int j = c.zeros_before; j < c.nh - c.zeros_after; ++j) h[static_cast<size_t>(j)] = u(rng);
    std::vector<double> p(static_cast<size_t>(c.np), 99.0);
    pressure_column(dv.data(), c.L, h.data(), c.nh, c.offset, 1000, p.data(), c.np);
    EXPECT_EQ(p, literal(dv, h, c.offset, 1000, c.np)) << "L " << c.L << " nh " << c.nh << " offset " << c.offset;
  }
}

TEST(PressureColumn, AnInfiniteSampleOfHStaysInTheSum) {
  // 0 * Inf is NaN in the literal sum too: only samples that are zero drop out.
  const std::vector<double> dv = {1, 0, -1};
  const std::vector<double> h = {0, INFINITY, 0, 0};
  std::vector<double> p(6);
  pressure_column(dv.data(), 3, h.data(), 4, 0, 1, p.data(), 6);
  const std::vector<double> want = literal(dv, h, 0, 1, 6);
  for (size_t n = 0; n < p.size(); ++n) EXPECT_EQ(std::isnan(p[n]), std::isnan(want[n])) << n;
  EXPECT_TRUE(std::isnan(p[2]));
}

}  // namespace
