#include "plugin_fixture.h"

using namespace vesk_host;

TEST(VeskPlate, Smoke) {
  CallResult r = call(plugin("vesk_plate"), 2,
                      {points({{0, 0, 10}}), row({1, 1}), row({0.5, 0.5, 0.1, 200}), scalar(0), row({1, 1500, 0})});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.outputs.size(), 2u);
}
