// Runs a test once on every vector target the element pass was built for
// and this processor has (AVX-512, AVX2, SSE4, the portable 128-bit form,
// ... as Highway names them), each chosen in turn as the dispatch would.
#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sir/element_pass_hwy.h"

// The targets, best first.
inline std::vector<int64_t> pass_targets_here() {
  std::vector<int64_t> targets;
  const int64_t here = hwy::SupportedTargets() & element_pass_compiled_targets();
  for (int64_t t = here; t != 0; t &= t - 1) targets.push_back(t & -t);
  return targets;
}

struct PassTargetName {
  std::string operator()(const ::testing::TestParamInfo<int64_t>& info) const { return hwy::TargetName(info.param); }
};

// A fixture whose tests see only the target of their parameter.
class OnEveryPassTarget : public ::testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override {
    hwy::SetSupportedTargetsForTest(GetParam());
    ASSERT_EQ(element_pass_target(), GetParam()) << hwy::TargetName(GetParam()) << " was not chosen";
  }
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

#define VESK_ON_EVERY_PASS_TARGET(suite) \
  INSTANTIATE_TEST_SUITE_P(Targets, suite, ::testing::ValuesIn(pass_targets_here()), PassTargetName())
