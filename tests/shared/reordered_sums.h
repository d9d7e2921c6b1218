// A lossless column summed in the element core's order of adds against the
// same elements summed one add per element in element order: every sample
// that holds something in one holds something in the other (the elements
// landed on the same samples), and the sums agree within 1e-13 of the
// column's largest magnitude (the order of adds is the core's own).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "shared/brute_force.h"

const double reordered_sums_tolerance = 1e-13;

inline ::testing::AssertionResult same_sums(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " samples, the literal loop's " << want.size();
  for (size_t i = 0; i < got.size(); ++i)
    if ((got[i] == 0) != (want[i] == 0))
      return ::testing::AssertionFailure() << "sample " << i << " holds " << got[i] << ", the literal loop's "
                                           << want[i];
  const double error = brute_force::relative_error(got.data(), want.data(), got.size());
  if (!(error <= reordered_sums_tolerance))
    return ::testing::AssertionFailure() << "sums " << error << " of the largest apart";
  return ::testing::AssertionSuccess();
}
