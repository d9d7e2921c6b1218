// The spherical shells and the cylindrical strips through the embedded
// host: every message of every gateway, in order; the refusals of shells
// that do not exist and of steps that never end a walk; the width check
// after the last input; the twins identical to the serial plug-ins.
#include <cmath>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// Drives four serial plug-ins and their four twins from one table, so that one test body serves
// them all. families() gives each pair its message texts and a valid geometry, and every test but
// the width check, which names the tube plug-ins itself, loops over it. A twin's input list is the
// serial one with a CPU count put in as input 6, before the optional level. Refusals go through
// expect_error, which compares the whole message, while results are compared value for value with
// no tolerance. Where console text matters, capture_console() comes before the call and
// captured_console() after it.
struct Family {
  const char* serial;
  const char* parallel;
  const char* serial_outputs;  // the output-count messages: the blank before "!" differs
  const char* parallel_outputs;
  // The bowl twins put their own name before the text and the tube twins do not. All the serial
  // plug-ins give the bare text, so there is no serial counterpart of this field.
  const char* parallel_unknown;  // the twin's unknown-level message
  Value geometry;                // a valid one
  // 2 for the bowls (R, Rc) and 3 for the tubes (a, b, R). It goes into the length message and
  // also tells the two kinds apart where their refusals differ.
  int geometry_length;
};

// The geometries must pass every check by themselves, as most cases break some other input: R = 5
// is not above Rc = 12, and b = 6 is below 2R = 16.
std::vector<Family> families() {
  return {
      {"vesk_bowl_in", "vesk_bowl_in_mt", "Too many output arguments for vesk_bowl_in!",
       "Too many output arguments for vesk_bowl_in_mt!", "vesk_bowl_in_mt: Unknown error level!", row({5, 12}), 2},
      {"vesk_bowl_out", "vesk_bowl_out_mt", "Too many output arguments for vesk_bowl_out!",
       "Too many output arguments for vesk_bowl_out_mt!", "vesk_bowl_out_mt: Unknown error level!", row({5, 12}), 2},
      {"vesk_tube_in", "vesk_tube_in_mt", "Too many output arguments for vesk_tube_in !",
       "Too many output arguments for vesk_tube_in_mt !", "Unknown error level!", row({10, 6, 8}), 3},
      {"vesk_tube_out", "vesk_tube_out_mt", "Too many output arguments for vesk_tube_out!",
       "Too many output arguments for vesk_tube_out_mt !", "Unknown error level!", row({10, 6, 8}), 3},
  };
}

// One call that must fail and its exact message. nlhs is 1 unless the case is about asking for too
// many outputs, where it is 3.
struct Case {
  int nlhs;
  std::vector<Value> in;
  std::string message;
};

// Each case spoils one thing in an otherwise valid call, so the message that comes back belongs to
// that one check.
TEST(ShellPlugins, EveryMessageOfEveryGatewayInOrder) {
  const Value P = points({{0, 0, 10}}), S = row({0.5, 0.5, 0.1, 200}), D = scalar(0), M = row({1, 1500, 0});
  // P holds a single point, so a delay vector of two elements, row({0, 1}), is neither a scalar
  // nor of matching length.
  const std::string delays =
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!";
  for (const Family& f : families()) {
    const Value G = f.geometry;
    // scalar(5) has one element and so is wrong for both kinds, whether two or three are expected.
    const std::string length = "Argument 2 must be a vector of length " + std::to_string(f.geometry_length) + "!";
    const std::string serial = f.serial, parallel = f.parallel;
    // Five inputs leave the level out and six include it, so the counts tried are the nearest
    // wrong ones, 4 and 7. "stop " with its trailing blank is refused, so a level has to match to
    // the last character.
    const Case serial_cases[] = {
        {1, {P, G, S, D}, serial + " requires 5 or 6 input arguments!"},
        {1, {P, G, S, D, M, text("warn"), scalar(1)}, serial + " requires 5 or 6 input arguments!"},
        {3, {P, G, S, D, M}, f.serial_outputs},
        {1, {P, scalar(5), S, D, M}, length},
        {1, {P, G, row({0.5, 0.5, 0.1}), D, M}, "Argument 3 must be a vector of length 4!"},
        {1, {P, G, S, row({0, 1}), M}, delays},
        {1, {P, G, S, D, row({1, 1500})}, "Argument 5 must be a vector of length 3!"},
        {1, {P, G, S, D, M, scalar(2)}, "Argument 6 must be a string"},
        {1, {P, G, S, D, M, text("stop ")}, "Unknown error level!"},
        {1, {P, G, S, D, M, text("")}, "Unknown error level!"},
    };
    for (const Case& c : serial_cases) expect_error(f.serial, c.nlhs, c.in, c.message);
    // The CPU count moves the level to input 7 and the wrong input counts to 5 and 8. "Warn" is
    // refused where "warn" is accepted, so the level is case-sensitive.
    const Case parallel_cases[] = {
        {1, {P, G, S, D, M}, parallel + " requires 6 or 7 input arguments!"},
        {1, {P, G, S, D, M, scalar(1), text("warn"), D}, parallel + " requires 6 or 7 input arguments!"},
        {3, {P, G, S, D, M, scalar(1)}, f.parallel_outputs},
        {1, {P, scalar(5), S, D, M, scalar(1)}, length},
        {1, {P, G, row({0.5, 0.5, 0.1}), D, M, scalar(1)}, "Argument 3 must be a vector of length 4!"},
        {1, {P, G, S, row({0, 1}), M, scalar(1)}, delays},
        {1, {P, G, S, D, row({1, 1500}), scalar(1)}, "Argument 5 must be a vector of length 3!"},
        {1, {P, G, S, D, M, row({1, 2})}, "Argument 6 must be a scalar!"},
        {1, {P, G, S, D, M, scalar(0.5)}, "Argument 6 must be larger or equal to 1 (min number of CPUs)!"},
        {1, {P, G, S, D, M, scalar(2), scalar(1)}, "Argument 7 must be a string"},
        {1, {P, G, S, D, M, scalar(2), text("Warn")}, f.parallel_unknown},
    };
    for (const Case& c : parallel_cases) expect_error(f.parallel, c.nlhs, c.in, c.message);
  }
}

// Shells that do not exist, strips without a radius or with negative
// sides, and steps that never end a walk, refused naming their argument,
// in argument order; the same in the twins.
TEST(ShellPlugins, RefuseGeometryThatDoesNotExistAndStepsThatNeverEnd) {
  const Value P = points({{0, 0, 10}}), D = scalar(0), M = row({1, 1500, 0});
  const Value S = row({0.5, 0.5, 0.1, 200});
  const std::string shell = "Argument 2: R and Rc must be positive and finite!";
  // The last two cases are about rounding. Neighbouring doubles near 1e17 are 16 apart, so adding
  // a step of 1 leaves the coordinate where it was and a walk would not advance, while a step of
  // 1e3 does move it. Pairing the two in either order shows that dx and dy are checked separately.
  const Case bowl_cases[] = {
      {1, {P, row({6, 5}), S, D, M}, "Argument 2: R must not be larger than Rc!"},
      {1, {P, row({0, 5}), S, D, M}, shell},
      {1, {P, row({-1, 5}), S, D, M}, shell},
      {1, {P, row({1, 0}), S, D, M}, shell},
      {1, {P, row({NAN, 5}), S, D, M}, shell},
      {1, {P, row({1, INFINITY}), S, D, M}, shell},
      {1, {P, row({1, NAN}), S, D, M}, shell},
      // the geometry comes before the sampling
      {1, {P, row({6, 5}), row({0, 0.5, 0.1, 200}), D, M}, "Argument 2: R must not be larger than Rc!"},
      {1, {P, row({5, 12}), row({0, 0.5, 0.1, 200}), D, M}, "Argument 3: dx must be positive and finite!"},
      {1, {P, row({5, 12}), row({0.5, NAN, 0.1, 200}), D, M}, "Argument 3: dy must be positive and finite!"},
      {1, {P, row({1e17, 1e18}), row({1, 1e3, 0.1, 200}), D, M}, "Argument 3: dx is too small for the radius R!"},
      {1, {P, row({1e17, 1e18}), row({1e3, 1, 0.1, 200}), D, M}, "Argument 3: dy is too small for the radius R!"},
  };
  // Zero is refused for R, while the messages for a and b speak of non-negative values. In the
  // last case doubles near 1e10 are about 2e-6 apart, so a step of 1e-8 is lost. Its R is 1e10 as
  // well, which keeps b below 2R and the width check out of the way.
  const Case tube_cases[] = {
      {1, {P, row({10, 6, 0}), S, D, M}, "Argument 2: R must be positive and finite!"},
      {1, {P, row({10, 6, -2}), S, D, M}, "Argument 2: R must be positive and finite!"},
      {1, {P, row({10, 6, INFINITY}), S, D, M}, "Argument 2: R must be positive and finite!"},
      {1, {P, row({10, 6, NAN}), S, D, M}, "Argument 2: R must be positive and finite!"},
      {1, {P, row({-1, 6, 8}), S, D, M}, "Argument 2: a must be non-negative and finite!"},
      {1, {P, row({INFINITY, 6, 8}), S, D, M}, "Argument 2: a must be non-negative and finite!"},
      {1, {P, row({10, -6, 8}), S, D, M}, "Argument 2: b must be non-negative and finite!"},
      {1, {P, row({10, 6, 8}), row({-1, 0.5, 0.1, 200}), D, M}, "Argument 3: dx must be positive and finite!"},
      {1, {P, row({10, 6, 8}), row({0.5, 0, 0.1, 200}), D, M}, "Argument 3: dy must be positive and finite!"},
      {1, {P, row({1e17, 6, 8}), row({1, 0.5, 0.1, 200}), D, M}, "Argument 3: dx is too small for the length a!"},
      {1, {P, row({10, 6, 8}), row({0.5, 1e-310, 0.1, 200}), D, M}, "Argument 3: dy is too small for the width b!"},
      {1, {P, row({10, 1e10, 1e10}), row({0.5, 1e-8, 0.1, 200}), D, M}, "Argument 3: dy is too small for the width b!"},
  };
  for (const Family& f : families()) {
    const bool bowl = f.geometry_length == 2;
    // Copying the arrays into vectors gives both arms of the conditional one type even if the
    // lists come to differ in length. The loop keeps the chosen temporary alive until it ends.
    for (const Case& c : bowl ? std::vector<Case>(std::begin(bowl_cases), std::end(bowl_cases))
                              : std::vector<Case>(std::begin(tube_cases), std::end(tube_cases))) {
      expect_error(f.serial, c.nlhs, c.in, c.message);
      std::vector<Value> in = c.in;
      // The valid CPU count becomes input 6, as none of these cases gives a level, and the twin
      // must then refuse for the same reason as the serial plug-in.
      in.push_back(scalar(2));
      expect_error(f.parallel, c.nlhs, in, c.message);
    }
  }
}

// b > 2R is refused after every input, the level and the CPU count
// included, and before any point: also with no points.
TEST(ShellPlugins, WidthCheckComesAfterEveryInputAndBeforeAnyPoint) {
  const Value S = row({0.5, 0.5, 0.1, 200}), D = scalar(0), M = row({1, 1500, 0});
  // 2R is 16 here, so b is too wide by one millionth, which a check with a loose tolerance would
  // let through.
  const Value wide = row({10, 16.000001, 8});
  for (const char* name : {"vesk_tube_in", "vesk_tube_out"}) {
    const std::string serial = name, parallel = serial + "_mt";
    // The text names the serial plug-in and ends in a newline, and the twin is held to the same
    // text, without its own suffix.
    const std::string width = "Error in " + serial + ": the y-size, b, must be less than the diameter 2R!\n";
    // The empty point list shows that the check does not depend on a loop over the points being
    // entered.
    for (const Value& P : {points({{0, 0, 10}, {1, 2, 30}}), matrix(0, 3)}) {
      expect_error(serial, 1, {P, wide, S, D, M}, width);
      expect_error(serial, 1, {P, wide, S, D, M, text("warn")}, width);
      // Here two things are wrong, the width and the level, and the level must win. The delay and
      // CPU count cases below work the same way.
      expect_error(serial, 1, {P, wide, S, D, M, text("loud")}, "Unknown error level!");
      // Three delays match neither of the two point lists, which hold two points and none.
      expect_error(serial, 1, {P, wide, S, row({1, 2, 3}), M},
                   "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
      expect_error(parallel, 1, {P, wide, S, D, M, scalar(3)}, width);
      expect_error(parallel, 1, {P, wide, S, D, M, scalar(0), text("warn")},
                   "Argument 6 must be larger or equal to 1 (min number of CPUs)!");
      expect_error(parallel, 1, {P, wide, S, D, M, scalar(3), text("loud")}, "Unknown error level!");
      // A step too wide for any row does not hide the width message.
      expect_error(serial, 1, {P, wide, row({0.5, 20, 0.1, 200}), D, M}, width);
    }
    // b = 2R, a half-cylinder, is accepted; dy > R gives all zeros, status 0.
    const CallResult half = call(plugin(serial), 2, {points({{0, 0, 10}}), row({10, 16, 8}), S, D, M, text("warn")});
    ASSERT_TRUE(half.ok) << half.error;
    // dy = 9 is a valid step by itself but larger than R = 8, so the call must succeed with
    // nothing to add up.
    const CallResult none =
        call(plugin(serial), 2, {points({{0, 0, 10}}), row({10, 6, 8}), row({0.5, 9, 0.1, 200}), D, M});
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_EQ(none.outputs[0].re, std::vector<double>(200, 0.0));
    // Status 0 means that nothing was reported, unlike the -2 and -3 that the reporting levels
    // give elsewhere in these tests.
    EXPECT_EQ(none.outputs[1].re[0], 0);
  }
}

// Points through the field, some too near for the window.
Value field_points(int n) {
  // The matrix is stored by columns: x in the first n elements, y in the next n, z in the last n.
  Value p = matrix(static_cast<size_t>(n), 3);
  for (int i = 0; i < n; ++i) {
    // The product is formed in double before the division, so nothing is cut to an integer. For n
    // = 19, x runs from -6 to about 5.37, as i / n stays below 1.
    p.re[static_cast<size_t>(i)] = -6 + 12.0 * i / n;
    p.re[static_cast<size_t>(i + n)] = 2 - 4.0 * i / n;
    p.re[static_cast<size_t>(i + 2 * n)] = 1 + 30.0 * i / n;
  }
  return p;
}

TEST(ShellPlugins, TwinsAreTheSerialPluginsBitForBit) {
  const Value ro = field_points(19);
  Value delays = matrix(19, 1);
  // Every point gets its own delay, from 2 to 18.2, so a twin that hands a worker the wrong part
  // of the vector gives different columns.
  for (int i = 0; i < 19; ++i) delays.re[static_cast<size_t>(i)] = 2 + 0.9 * i;
  const Value sampling = row({0.2, 0.15, 0.05, 400});
  for (const Family& f : families()) {
    for (const char* level : {"warn", "ignore"}) {
      for (const bool lossy : {false, true}) {
        const Value material = row({1, 1500, lossy ? 0.5 : 0.0});
        capture_console();
        const CallResult serial = call(plugin(f.serial), 2, {ro, f.geometry, sampling, delays, material, text(level)});
        const std::string serial_console = captured_console();
        ASSERT_TRUE(serial.ok) << serial.error;
        // Without a report the console comparison below would compare nothing with nothing, so the
        // status is checked first.
        EXPECT_EQ(serial.outputs[1].re[0], std::string(level) == "warn" ? -2 : -3) << "the fixture must report";
        // 40 is more than the 19 points, and 2.9 shows that a fractional count is accepted.
        for (double cpus : {1.0, 2.0, 3.0, 2.9, 40.0}) {
          capture_console();
          const CallResult parallel =
              call(plugin(f.parallel), 2, {ro, f.geometry, sampling, delays, material, scalar(cpus), text(level)});
          const std::string console = captured_console();
          ASSERT_TRUE(parallel.ok) << parallel.error;
          EXPECT_EQ(parallel.outputs[0].re, serial.outputs[0].re) << f.parallel << " cpus " << cpus << " " << level;
          EXPECT_EQ(parallel.outputs[1].re, serial.outputs[1].re);
          // Workers may print in a different order from run to run, so the total length is
          // compared and not the text.
          EXPECT_EQ(console.size(), serial_console.size()) << "the same report lines, in any order";
        }
      }
    }
  }
}

// A call of several points runs on its surface built once, a call of one
// point forms it itself: each point alone is its column of the whole call,
// bit for bit, lossless and lossy, serial and twin.
TEST(ShellPlugins, APointAloneIsItsColumnOfTheWholeCall) {
  const int No = 5, nt = 400;
  const Value ro = field_points(No);
  const Value sampling = row({0.2, 0.15, 0.05, nt});
  for (const Family& f : families())
    for (const bool lossy : {false, true}) {
      const Value material = row({1, 1500, lossy ? 0.5 : 0.0});
      for (const bool twin : {false, true}) {
        // Makes the same call for whatever points it is given. The twin's CPU count has to be
        // pushed before the level, since the inputs are told apart by position.
        auto run = [&](const Value& points) {
          std::vector<Value> in = {points, f.geometry, sampling, scalar(2), material};
          if (twin) in.push_back(scalar(3));
          in.push_back(text("ignore"));
          return call(plugin(twin ? f.parallel : f.serial), 1, in);
        };
        const CallResult all = run(ro);
        ASSERT_TRUE(all.ok) << all.error;
        for (int i = 0; i < No; ++i) {
          const CallResult one = run(points({{ro.re[i], ro.re[No + i], ro.re[2 * No + i]}}));
          ASSERT_TRUE(one.ok) << one.error;
          // Each point owns nt consecutive samples, so point 2 has elements 800 to 1199 of the
          // whole output.
          const std::vector<double> column(all.outputs[0].re.begin() + i * nt, all.outputs[0].re.begin() + (i + 1) * nt);
          EXPECT_EQ(one.outputs[0].re, column) << f.serial << " twin " << twin << " point " << i << " lossy " << lossy;
        }
      }
    }
}

TEST(ShellPlugins, StopReturnsNothingInSerialAndTwin) {
  for (const Family& f : families()) {
    for (int twin = 0; twin < 2; ++twin) {
      // No level is given, and then a point that does not fit the window ends the call, where
      // "warn" and "ignore" would go on.
      std::vector<Value> in = {field_points(12), f.geometry, row({0.2, 0.2, 0.05, 400}), scalar(3), row({1, 1500, 0})};
      if (twin) in.push_back(scalar(3));
      capture_console();
      const CallResult stopped = call(plugin(twin ? f.parallel : f.serial), 2, in);
      const std::string console = captured_console();
      EXPECT_FALSE(stopped.ok) << f.serial << " " << twin;
      // The call fails with an empty message, so the reason can be looked for in the console text
      // alone.
      EXPECT_EQ(stopped.error, "");
      EXPECT_NE(console.find("SIR out of bounds (offset = "), std::string::npos);
    }
  }
}

}  // namespace
