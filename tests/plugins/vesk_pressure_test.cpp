// vesk_aperture, vesk_layout_linear and vesk_pressure through the embedded
// host: the aperture struct (with its cell of arguments) built by one plug-in
// and read by the other, the threaded pressure against the serial one, lossy
// media included, and refusals of a struct or cell that is not an aperture.
// Under the sanitizer builds these calls are the ones that check the struct
// and cell handling and vesk_pressure's workers (Octave and Python do not run
// there).
#include <cmath>
#include <string>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

Value velocity() {
  std::vector<double> v(40);
  for (size_t n = 0; n < v.size(); ++n) v[n] = std::sin(2 * M_PI * 5 * n * 0.01);
  return row(v);
}

// vesk_aperture's struct for these inputs; fails the test when refused.
Value aperture(const std::vector<Value>& inputs) {
  const CallResult r = call(plugin("vesk_aperture"), 1, inputs);
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok && !r.outputs.empty() ? r.outputs[0] : Value{};
}

TEST(PressurePlugins, ApertureStructsFeedThePressureInEveryThreadCount) {
  const Value ro = points({{0, 0, 10}, {1, 0, 20}, {3, 2, 15}, {-4, 1, 8}, {0, 0, 30}});
  const CallResult layout = call(plugin("vesk_layout_linear"), 1, {scalar(8), scalar(0.3)});
  ASSERT_TRUE(layout.ok) << layout.error;
  struct Case {
    const char* what;
    std::vector<Value> aperture;
    double alpha;
  };
  const Case cases[] = {
      {"disc", {text("disc"), row({0.02, 0.02}), scalar(2)}, 0},
      {"lossy disc", {text("disc"), row({0.02, 0.02}), scalar(2)}, 0.5},
      {"set_plate",
       {text("set_plate"), row({0.02, 0.02}), row({0.25, 4}), layout.outputs[0], text("xy"), scalar(20), text("x"),
        row({10, 0}), text("off"), matrix(8, 1, std::vector<double>(8, 1.0)), scalar(0)},
       0},
  };
  for (const Case& c : cases) {
    const Value ap = aperture(c.aperture);
    ASSERT_EQ(ap.kind, Kind::Struct) << c.what;
    ASSERT_NE(field(ap, "args"), nullptr) << c.what;
    EXPECT_EQ(field(ap, "args")->kind, Kind::Cell) << c.what;
    const Value m = row({1000, 1500, c.alpha});
    const CallResult serial = call(plugin("vesk_pressure"), 2, {ro, ap, velocity(), scalar(0.01), m});
    ASSERT_TRUE(serial.ok) << c.what << ": " << serial.error;
    ASSERT_EQ(serial.outputs.size(), 2u);
    EXPECT_EQ(serial.outputs[0].cols, 5u) << c.what;
    EXPECT_GT(serial.outputs[0].rows, 0u) << c.what;
    for (double p : serial.outputs[0].re) ASSERT_TRUE(std::isfinite(p)) << c.what;
    for (int cpus : {2, 3, 7}) {
      const CallResult threaded =
          call(plugin("vesk_pressure"), 2, {ro, ap, velocity(), scalar(0.01), m, scalar(cpus)});
      ASSERT_TRUE(threaded.ok) << c.what << ", " << cpus << " threads: " << threaded.error;
      EXPECT_EQ(threaded.outputs[0].re, serial.outputs[0].re) << c.what << ", " << cpus << " threads";
      EXPECT_EQ(threaded.outputs[1].re, serial.outputs[1].re) << c.what << ", " << cpus << " threads";
    }
    // A fixed window, threaded.
    const CallResult window =
        call(plugin("vesk_pressure"), 1, {ro, ap, velocity(), scalar(0.01), m, scalar(3), row({12, 100})});
    ASSERT_TRUE(window.ok) << c.what << ": " << window.error;
    EXPECT_EQ(window.outputs[0].rows, 100u) << c.what;
  }
}

// Apertures that are no aperture end the call with a message, whatever
// part of the struct or cell is missing or wrong (the texts are the Octave
// test's business: here every path out must be clean).
TEST(PressurePlugins, BrokenAperturesAreRefused) {
  const Value ro = points({{0, 0, 10}, {1, 0, 20}});
  const Value good = aperture({text("disc"), row({0.02, 0.02}), scalar(2)});
  ASSERT_EQ(good.kind, Kind::Struct);
  auto with_field = [&](const std::string& name, const Value& v) {
    Value s = good;
    for (size_t f = 0; f < s.field_names.size(); ++f)
      if (s.field_names[f] == name) s.elements[f] = v;
    return s;
  };
  Value no_fields = structure({});
  Value two = good;
  two.cols = 2;
  two.elements.insert(two.elements.end(), good.elements.begin(), good.elements.end());
  const Value broken[] = {
      scalar(1),
      text("disc"),
      cell({text("disc"), cell({scalar(2)}), row({0.02, 0.02})}),
      no_fields,
      two,
      structure({{"kind", text("disc")}}),
      with_field("kind", text("nothing")),
      with_field("kind", scalar(3)),
      with_field("args", scalar(2)),
      with_field("args", cell({})),
      with_field("args", cell({text("two")})),
      with_field("args", cell({scalar(-2)})),
      with_field("args", cell({scalar(2), scalar(3), scalar(4)})),
      with_field("step", row({0.02})),
      with_field("step", row({0, 0.02})),
      with_field("step", cell({scalar(0.02)})),
  };
  for (const Value& ap : broken) {
    const CallResult r = call(plugin("vesk_pressure"), 1, {ro, ap, velocity(), scalar(0.01), row({1000, 1500, 0})});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.outputs.empty());
  }
  // vesk_aperture refuses what its SIR plug-in refuses.
  for (const std::vector<Value>& inputs : std::vector<std::vector<Value>>{
           {text("disc"), row({0.02, 0.02}), scalar(-2)},
           {text("nothing"), row({0.02, 0.02}), scalar(2)},
           {text("set_plate"), row({0.02, 0.02}), row({0.25, 4})},
           {scalar(1), row({0.02, 0.02}), scalar(2)},
       }) {
    const CallResult r = call(plugin("vesk_aperture"), 1, inputs);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
