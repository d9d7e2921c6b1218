// vesk_strip, vesk_plate_foc and vesk_disc_foc and their _mt twins through
// the embedded host: every message of their gateways, every level, the
// twins identical to the serial plug-ins, and "off" focusing equal to the
// flat pistons.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// One plug-in family: the serial plug-in, its twin, and inputs 2 .. 7 of a
// valid call (the focused pistons have two more inputs than the strip).
struct Family {
  std::string serial, twin;
  // Kept as one list because these inputs hold the same positions for the serial plug-in and its
  // twin: geometry, sampling, delay, material.
  std::vector<Value> geometry_and_shared;  // inputs 2 .. 5
  std::vector<Value> focusing;             // inputs 6 and 7, or none
  // Position (1-based) of the first input after the fixed ones. The strip has no focusing inputs,
  // so 6 + 0 = 6; the focused pistons have two, so 6 + 2 = 8.
  int first_optional() const { return 6 + static_cast<int>(focusing.size()); }  // CPU count of the twin, level of the serial
};

const Value one_point = points({{0, 0, 10}});
// In order dx, dy, dt and the number of samples: a window of 200 steps of 0.1 us, 20 us long from
// the delay on.
const Value shared_sampling = row({0.5, 0.5, 0.1, 200});
// The second value is the sound speed, so 10 mm at 1500 m/s takes about 6.7 us; the third is the
// loss alpha, 0 for lossless.
const Value material = row({1, 1500, 0});

// The order inside geometry_and_shared and focusing is the argument order of the plug-ins, since
// call_inputs appends both lists as they stand.
std::vector<Family> families() {
  return {
      {"vesk_strip", "vesk_strip_mt", {scalar(4), shared_sampling, scalar(0), material}, {}},
      {"vesk_plate_foc", "vesk_plate_foc_mt", {row({4, 3}), shared_sampling, scalar(0), material}, {text("xy"), scalar(20)}},
      {"vesk_disc_foc", "vesk_disc_foc_mt", {scalar(2), shared_sampling, scalar(0), material}, {text("x"), scalar(20)}},
  };
}

// A valid argument list: points, the family's inputs, then extra.
std::vector<Value> call_inputs(const Family& f, const Value& ro, const std::vector<Value>& extra = {}) {
  // The points are input 1, so the family's lists land on 2 to 5 and 6 to 7, and extra starts at
  // first_optional(). For a twin, extra must therefore begin with the CPU count, with the level
  // after it.
  std::vector<Value> in{ro};
  in.insert(in.end(), f.geometry_and_shared.begin(), f.geometry_and_shared.end());
  in.insert(in.end(), f.focusing.begin(), f.focusing.end());
  in.insert(in.end(), extra.begin(), extra.end());
  return in;
}

// The same list with input `position` (1-based) replaced.
std::vector<Value> with_input(std::vector<Value> in, int position, const Value& v) {
  // The list is taken by value, so the caller's base list stays valid for the next case. The
  // position must already exist in the list: it is not checked, and this cannot append an input.
  in[static_cast<size_t>(position - 1)] = v;
  return in;
}

struct Refusal {
  std::string plugin;
  // Number of outputs asked for. The plug-ins give at most two, response and status, so 3 is used
  // to provoke the output count message.
  int nlhs;
  std::vector<Value> inputs;
  std::string message;
};

// Each case spoils a list that is otherwise valid, so the expected message can come only from the
// input under test. Where two inputs are wrong, the case fixes which one is reported first.
std::vector<Refusal> refusals() {
  std::vector<Refusal> r;
  for (const Family& f : families()) {
    const bool focused = !f.focusing.empty();
    const int n = f.first_optional();  // the serial's level, the twin's CPU count
    // The level is optional, hence two accepted counts. For the strip n is 6: the serial takes 5
    // or 6 inputs and the twin, with its required CPU count, 6 or 7. For the focused pistons the
    // pairs are 7 or 8 and 8 or 9.
    const std::string counts = std::to_string(n - 1) + " or " + std::to_string(n);
    const std::string twin_counts = std::to_string(n) + " or " + std::to_string(n + 1);
    const std::vector<Value> serial = call_inputs(f, one_point);
    const std::vector<Value> twin = call_inputs(f, one_point, {scalar(2)});
    // One below the minimum: the serial list already omits the optional level, so dropping its
    // last input leaves 4 for the strip and 6 for a focused piston.
    std::vector<Value> short_list(serial.begin(), serial.end() - 1);
    r.push_back({f.serial, 1, short_list, f.serial + " requires " + counts + " input arguments!"});
    // Two levels make n + 1 inputs, one above the maximum. Both are valid texts, so only the count
    // can be refused.
    r.push_back({f.serial, 1, call_inputs(f, one_point, {text("warn"), text("warn")}),
                 f.serial + " requires " + counts + " input arguments!"});
    r.push_back({f.serial, 3, serial, "Too many output arguments for " + f.serial + "!"});
    // The serial's list is one short for the twin, which shows that the CPU count is not optional.
    r.push_back({f.twin, 1, serial, f.twin + " requires " + twin_counts + " input arguments!"});
    r.push_back({f.twin, 3, twin, "Too many output arguments for " + f.twin + "!"});
    for (const std::string& name : {f.serial, f.twin}) {
      // The twin needs its CPU count in the base list, or the input count would be refused before
      // the spoiled input is looked at.
      const std::vector<Value>& base = name == f.serial ? serial : twin;
      // The shape that is right for one family is the wrong one for the other: the plate wants two
      // sides, the strip and the disc a single size.
      if (f.serial == "vesk_plate_foc")
        r.push_back({name, 1, with_input(base, 2, scalar(4)), "Argument 2 must be a 2 element vector!"});
      else
        r.push_back({name, 1, with_input(base, 2, row({4, 3})), "Argument 2 must be a scalar!"});
      r.push_back({name, 1, with_input(base, 3, row({0.5, 0.5, 0.1})), "Argument 3 must be a vector of length 4!"});
      // There is one observation point here, so a delay vector of two elements matches neither
      // accepted form.
      r.push_back({name, 1, with_input(base, 4, row({0, 1})),
                   "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!"});
      r.push_back({name, 1, with_input(base, 5, row({1, 1500})), "Argument 5 must be a vector of length 3!"});
      // Refused as vesk_plate refuses them: a step that would never end
      // the walk, a negative or infinite size.
      r.push_back({name, 1, with_input(base, 3, row({1e-17, 0.5, 0.1, 200})),
                   f.serial == "vesk_strip"       ? "Argument 3: dx is too small for the length a!"
                   : f.serial == "vesk_disc_foc" ? "Argument 3: dx is too small for the radius R!"
                                                 : "Argument 3: dx is too small for the side a!"});
      r.push_back({name, 1, with_input(base, 3, row({0.5, -1, 0.1, 200})), "Argument 3: dy must be positive and finite!"});
      if (f.serial == "vesk_plate_foc")
        r.push_back({name, 1, with_input(base, 2, row({4, -3})), "Argument 2: b must be non-negative and finite!"});
      else
        r.push_back({name, 1, with_input(base, 2, scalar(INFINITY)),
                     std::string("Argument 2: ") + (f.serial == "vesk_strip" ? "a" : "R") +
                         " must be non-negative and finite!"});
      if (focused) {
        r.push_back({name, 1, with_input(base, 6, scalar(1)), "Argument 6 must be a string"});
        // The method must match exactly: upper case, a trailing space and an empty text are all
        // refused, not trimmed or folded.
        for (const char* method : {"XY", "xy ", "", "ud", "x+y+"})
          r.push_back({name, 1, with_input(base, 6, text(method)), "Unknown focusing method!"});
        // Input 7 is tested whatever the method, "off" included; after it.
        r.push_back({name, 1, with_input(with_input(base, 6, text("off")), 7, row({1, 2})),
                     "Argument 7 must be a scalar!"});
        // Inputs 6 and 7 are both wrong here, and the method's message must win, which pins the
        // order of the two tests.
        r.push_back({name, 1, with_input(with_input(base, 6, text("nope")), 7, row({1, 2})),
                     "Unknown focusing method!"});
      }
    }
    const std::string level = "Argument " + std::to_string(n) + " must be a string";
    r.push_back({f.serial, 1, call_inputs(f, one_point, {scalar(1)}), level});
    for (const char* t : {"Stop", "stop ", "", "warning"})
      r.push_back({f.serial, 1, call_inputs(f, one_point, {text(t)}), "Unknown error level!"});
    const std::string cpu = "Argument " + std::to_string(n) + " must be a scalar!";
    const std::string cpu_low = "Argument " + std::to_string(n) + " must be larger or equal to 1 (min number of CPUs)!";
    r.push_back({f.twin, 1, call_inputs(f, one_point, {row({1, 2})}), cpu});
    // The limit is tested on the value as given, before any rounding: 0.9 is refused and does not
    // become 1.
    r.push_back({f.twin, 1, call_inputs(f, one_point, {scalar(0.9)}), cpu_low});
    // NaN must get the same message as a low count. A test written as count < 1 is false for NaN
    // and would let it through, so the condition has to be one that NaN fails.
    r.push_back({f.twin, 1, call_inputs(f, one_point, {scalar(NAN)}), cpu_low});
    // With the CPU count in place the twin's level moves to n + 1, and the message must name that
    // position: 7 for the strip, 9 for the focused pistons.
    r.push_back({f.twin, 1, call_inputs(f, one_point, {scalar(2), scalar(1)}),
                 "Argument " + std::to_string(n + 1) + " must be a string"});
    r.push_back({f.twin, 1, call_inputs(f, one_point, {scalar(2), text("Warn")}), "Unknown error level!"});
  }
  return r;
}

TEST(SingleTransducers, RefuseMalformedInputsWithTheirMessages) {
  for (const Refusal& c : refusals()) expect_error(c.plugin, c.nlhs, c.inputs, c.message);
}

// Points whose elements fall partly before the window (delay 8 us against
// travel times from 6.7 us on) and one that fits.
const Value some_outside = points({{0, 0, 10}, {1, 0.5, 14}});
// 20 mm takes about 13.3 us, well inside the window of 0 to 20 us that a delay of 0 gives.
const Value all_inside = points({{0, 0, 20}});

TEST(SingleTransducers, EveryLevelReportsAsItShould) {
  for (const Family& f : families()) {
    for (const std::string& name : {f.serial, f.twin}) {
      const bool twin = name == f.twin;
      // Replaces the delay, then adds the optional inputs in the order the plug-in reads them: CPU
      // count for a twin, then the level. A null level leaves that input out, which exercises the
      // default.
      auto inputs = [&](const Value& ro, double delay, const char* level) {
        std::vector<Value> in = with_input(call_inputs(f, ro), 4, scalar(delay));
        if (twin) in.push_back(scalar(2));
        if (level) in.push_back(text(level));
        return in;
      };
      // Everything inside: status 0 whatever the level.
      for (const char* level : {"stop", "warn", "ignore"}) {
        capture_console();
        const CallResult r = call(plugin(name), 2, inputs(all_inside, 0, level));
        EXPECT_EQ(captured_console(), "");
        ASSERT_TRUE(r.ok) << name << " " << r.error;
        EXPECT_EQ(r.outputs[1].re, std::vector<double>{0.0});
      }
      capture_console();
      const CallResult warn = call(plugin(name), 2, inputs(some_outside, 8, "warn"));
      const std::string warn_console = captured_console();
      ASSERT_TRUE(warn.ok) << name << " " << warn.error;
      // Status codes seen by the caller: 0 when all fits, -2 for out of bounds under "warn", -3
      // under "ignore".
      EXPECT_EQ(warn.outputs[1].re, std::vector<double>{-2.0});
      EXPECT_NE(warn_console.find("SIR out of bounds (offset = -"), std::string::npos) << name;
      capture_console();
      const CallResult ignore = call(plugin(name), 2, inputs(some_outside, 8, "ignore"));
      EXPECT_EQ(captured_console(), "");
      ASSERT_TRUE(ignore.ok);
      EXPECT_EQ(ignore.outputs[1].re, std::vector<double>{-3.0});
      // The level changes the console and the status only; the response itself must be the same to
      // the last bit.
      EXPECT_EQ(ignore.outputs[0].re, warn.outputs[0].re);
      // Stop (given or by default): the report, an empty error, no output.
      for (const char* level : {"stop", static_cast<const char*>(nullptr)}) {
        capture_console();
        const CallResult stop = call(plugin(name), 2, inputs(some_outside, 8, level));
        const std::string console = captured_console();
        EXPECT_FALSE(stop.ok) << name;
        EXPECT_EQ(stop.error, "");
        EXPECT_TRUE(stop.outputs.empty());
        // rfind with start 0 can match only at the very beginning, so this asks that nothing is
        // printed before the report.
        EXPECT_EQ(console.rfind("SIR out of bounds (offset = -", 0), 0u) << name << ": " << console;
        // The serial stops at its first report, so exactly one line. The twin's line count is left
        // open.
        if (!twin) {
          EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
        }
      }
    }
  }
}

Value field_points(int n) {
  Value p = matrix(static_cast<size_t>(n), 3);
  for (int i = 0; i < n; ++i) {
    // The matrix is stored column by column: x in elements 0 to n - 1, y in n to 2n - 1, z in 2n
    // to 3n - 1. For n = 17 the points run from (-6, 2, 3) to about (5.3, -1.8, 31.2), so z stays
    // positive.
    p.re[static_cast<size_t>(i)] = -6 + 12.0 * i / n;
    p.re[static_cast<size_t>(i + n)] = 2 - 4.0 * i / n;
    p.re[static_cast<size_t>(i + 2 * n)] = 3 + 30.0 * i / n;
  }
  return p;
}

TEST(SingleTransducers, TwinsAreIdenticalToTheSerialPlugInsForEveryCpuCount) {
  const Value ro = field_points(17);
  Value delays = matrix(17, 1);
  // Delays from 6 to 17.2 us. Point 0 lies 7 mm from the origin, about 4.7 us away and so before
  // its own delay, which gives the calls something to report.
  for (size_t i = 0; i < 17; ++i) delays.re[i] = 6 + 0.7 * static_cast<double>(i);  // one per point
  for (const Family& f : families()) {
    for (const char* level : {"warn", "ignore"}) {
      for (double alpha : {0.0, 0.5}) {
        std::vector<Value> in = call_inputs(f, ro);
        in[2] = row({0.3, 0.2, 0.05, 500});
        in[3] = delays;
        in[4] = row({1, 1500, alpha});
        std::vector<Value> serial_in = in;
        serial_in.push_back(text(level));
        capture_console();
        const CallResult serial = call(plugin(f.serial), 2, serial_in);
        const std::string serial_console = captured_console();
        ASSERT_TRUE(serial.ok) << f.serial << " " << serial.error;
        EXPECT_EQ(serial.outputs[1].re[0], std::string(level) == "warn" ? -2 : -3) << "the fixture must report";
        // Covers one thread, an uneven split of 17 points, a fractional count that must be
        // accepted, and more CPUs than points.
        for (double cpus : {1.0, 2.0, 3.0, 2.9, 40.0}) {
          std::vector<Value> twin_in = in;
          twin_in.push_back(scalar(cpus));
          twin_in.push_back(text(level));
          capture_console();
          const CallResult twin = call(plugin(f.twin), 2, twin_in);
          const std::string console = captured_console();
          ASSERT_TRUE(twin.ok) << twin.error;
          // Exact comparison without tolerance: splitting the points over threads must not change
          // a single bit of the result.
          EXPECT_EQ(twin.outputs[0].re, serial.outputs[0].re) << f.twin << " cpus " << cpus << " alpha " << alpha;
          EXPECT_EQ(twin.outputs[1].re, serial.outputs[1].re);
          EXPECT_EQ(console.size(), serial_console.size()) << "the same report lines, in any order";
        }
      }
    }
  }
}

// A call of many points builds the surface once and reads it for each;
// a call of one point forms it itself. Both give every point the same
// column and status bit for bit, for every focusing method, lossless and
// lossy, serial and twin.
TEST(SingleTransducers, ACallOfManyPointsIsItsPointsCalledOneByOne) {
  const int No = 7;
  const Value ro = field_points(No);
  struct Kind {
    std::string serial;
    Value geometry;
  };
  const Kind kinds[] = {{"vesk_disc", scalar(3)}, {"vesk_disc_foc", scalar(3)}, {"vesk_plate_foc", row({5, 3})}};
  for (const Kind& k : kinds) {
    const bool focused = k.serial != "vesk_disc";
    for (const char* method : {"off", "x", "y", "xy", "x+y"}) {
      // The plain disc takes no method input, so it runs once, under "off", instead of repeating
      // the same call five times.
      if (!focused && std::string(method) != "off") continue;
      for (double alpha : {0.0, 0.5}) {
        std::vector<Value> in{ro, k.geometry, row({0.07, 0.09, 0.02, 900}), scalar(9), row({1.2, 1480, alpha})};
        if (focused) {
          in.push_back(text(method));
          in.push_back(scalar(15));
        }
        for (const std::string& name : {k.serial, k.serial + "_mt"}) {
          std::vector<Value> all = in;
          // The count goes in before the level, as the twin expects; the other order would put a
          // text where the CPU count belongs.
          if (name != k.serial) all.push_back(scalar(3));
          all.push_back(text("warn"));
          capture_console();
          const CallResult many = call(plugin(name), 2, all);
          // The report is taken and dropped: some points may fall outside the window, and only
          // response and status are compared here.
          captured_console();
          ASSERT_TRUE(many.ok) << name << " " << many.error;
          double any_report = 0;  // err: -2 when some point reported
          for (int i = 0; i < No; ++i) {
            std::vector<Value> one = all;
            // Picks x, y and z of point i out of the three columns; all other inputs stay as in
            // the call of many points.
            one[0] = points({{ro.re[i], ro.re[i + No], ro.re[i + 2 * No]}});
            capture_console();
            const CallResult single = call(plugin(name), 2, one);
            captured_console();
            ASSERT_TRUE(single.ok) << single.error;
            // The response holds one column of 900 samples per point, so point 2 owns elements
            // 1800 to 2699. The 900 must match the sample count in the sampling input above.
            const std::vector<double> column(many.outputs[0].re.begin() + i * 900,
                                             many.outputs[0].re.begin() + (i + 1) * 900);
            EXPECT_EQ(column, single.outputs[0].re) << name << " " << method << " alpha " << alpha << " point " << i;
            if (single.outputs[1].re[0] != 0) any_report = single.outputs[1].re[0];
          }
          // One status covers the whole call: a single reporting point is enough to make it
          // nonzero.
          EXPECT_EQ(many.outputs[1].re[0], any_report) << name << " " << method;
        }
      }
    }
  }
}

// "off" gives the flat piston: the disc exactly (same grid), the rectangle
// up to the last bits of its numbered centres.
TEST(SingleTransducers, OffFocusingGivesTheFlatPistons) {
  const Value ro = field_points(9);
  const Value s = row({0.1, 0.13, 0.02, 2000});
  for (double alpha : {0.0, 0.5}) {
    const Value m = row({1, 1500, alpha});
    const CallResult disc = call(plugin("vesk_disc"), 1, {ro, scalar(5), s, scalar(0), m, text("ignore")});
    // The NaN depth shows that "off" does not use input 7: it need only be a scalar, and any use
    // of it in the delays would spoil the equality below.
    const CallResult disc_off =
        call(plugin("vesk_disc_foc"), 1, {ro, scalar(5), s, scalar(0), m, text("off"), scalar(NAN), text("ignore")});
    ASSERT_TRUE(disc.ok && disc_off.ok);
    EXPECT_EQ(disc_off.outputs[0].re, disc.outputs[0].re);
    const CallResult plate = call(plugin("vesk_plate"), 1, {ro, row({10, 6}), s, scalar(0), m, text("ignore")});
    const CallResult plate_off = call(plugin("vesk_plate_foc"), 1,
                                      {ro, row({10, 6}), s, scalar(0), m, text("off"), scalar(40), text("ignore")});
    ASSERT_TRUE(plate.ok && plate_off.ok);
    double worst = 0, scale = 0;
    for (size_t k = 0; k < plate.outputs[0].re.size(); ++k) {
      // The largest difference is measured against the largest sample of the whole response, not
      // sample by sample, so tiny samples with rounding noise do not fail the test.
      worst = std::max(worst, std::fabs(plate.outputs[0].re[k] - plate_off.outputs[0].re[k]));
      scale = std::max(scale, std::fabs(plate.outputs[0].re[k]));
    }
    EXPECT_LE(worst, 1e-12 * scale);
  }
}

// Focusing "xy" at depth F makes every element's impulse reach the focus
// at the same time: the whole response of the focal point lands in one or
// two samples, while the unfocused piston spreads it over many.
TEST(SingleTransducers, XyFocusingGathersTheResponseAtTheFocus) {
  for (const char* name : {"vesk_plate_foc", "vesk_disc_foc"}) {
    const Value geometry = std::string(name) == "vesk_plate_foc" ? row({8, 8}) : scalar(4);
    const CallResult r = call(plugin(name), 1,
                              {points({{0, 0, 30}}), geometry, row({0.05, 0.05, 0.01, 4000}), scalar(0),
                               row({1, 1500, 0}), text("xy"), scalar(30)});
    // The same call with "off" as the control: without it, a point whose response is narrow anyway
    // would pass the focusing test.
    const CallResult flat = call(plugin(name), 1,
                                 {points({{0, 0, 30}}), geometry, row({0.05, 0.05, 0.01, 4000}), scalar(0),
                                  row({1, 1500, 0}), text("off"), scalar(30)});
    ASSERT_TRUE(r.ok && flat.ok) << r.error;
    auto nonzero = [](const std::vector<double>& c) { return std::count_if(c.begin(), c.end(), [](double v) { return v != 0; }); };
    // Unfocused, the plate's centre is 30 mm from the point and its corner about 30.53 mm, a
    // spread of 0.35 us or some 35 samples of 0.01 us; the disc's rim at 30.27 mm gives about 18.
    // Focusing removes that spread, and two samples leave room for arrivals that round to either
    // side of a sample border.
    EXPECT_LE(nonzero(r.outputs[0].re), 2) << name;
    EXPECT_GE(nonzero(flat.outputs[0].re), 10) << name;
  }
}

}  // namespace
