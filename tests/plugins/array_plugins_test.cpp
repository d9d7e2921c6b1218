// The array plug-ins, vesk_taper and vesk_loss through the embedded host:
// every refusal with its exact text and in its order, the twins identical
// to the serial plug-ins, the gateways' own results against the kernels'
// figures (one element at the origin is the single piston), and the
// figures of the window and the medium's response.
#include <cmath>
#include <string>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// ---- The arrays' messages ---------------------------------------------------

// What differs from array plug-in to array plug-in.
struct ArrayPlugin {
  // The texts are compared literally, double spaces included, and differ between plug-ins that
  // otherwise behave alike. That is why each entry carries its own messages instead of building
  // them from the name.
  std::string name;
  bool twin;             // the _mt form: thread count at 14, level at 15
  Value geometry;        // a valid input 2
  // Has the wrong number of values for this plug-in: one for a plate, two for a disc or a tube.
  Value bad_geometry;    // an input 2 of the wrong shape
  std::string geometry_text;
  std::string centres_text;
  std::string focus_not_scalar;
  std::string steer_unknown;
  std::string angles_text;
  std::string apod_unknown;
  std::string outputs_text;
  // Left empty for plates and discs, and EveryRefusalWithItsTextInArgumentOrder uses that to skip
  // the width and radius checks.
  std::string width_text;  // cylinders only
};

// The table all array tests walk through. Each serial plug-in must be followed directly by its _mt
// twin, because TwinsAreIdenticalToTheSerialPlugins takes the entries in pairs. The strings that
// look like duplicates differ by a space or a word and cannot be merged.
std::vector<ArrayPlugin> array_plugins() {
  const std::string c2 = "Argument 3  must a (number of array elements) x 3 matrix!";
  const std::string c1 = "Argument 3 must a (number of array elements) x 3 matrix!";
  const std::string a1 = "Argument 10 must be a vector of length 2!", a2 = "Argument 10  must be a vector of length 2!";
  const std::string s1 = "Unknown beamsteering method!", s2 = "Unknown beamsteering  method!";
  const std::string win = "Error in vesk_set_tube_in: the y-size, b, must be less than the diameter 2R!";
  const std::string wout = "Error in vesk_set_tube_out: the y-width, b, must be less than the diameter 2R!";
  // A tube is given as width, y-size b and radius R. With b = 3 and R = 5 it stays well under the
  // limit of 2R = 10 that the width checks probe.
  const Value rect = row({0.6, 0.8}), tube = row({0.6, 3, 5});
  const std::string g2 = "Argument 2 must be a vector of length 2!", g3 = "Argument 2 must be a vector of length 3!";
  const std::string gs = "Argument 2 must be a scalar!";
  return {
      {"vesk_set_plate", false, rect, row({1}), g2, c2, "Argument 8  must be a scalar!", s1, a1,
       "Unknown apodization!", "Too many output arguments for vesk_set_plate!", ""},
      {"vesk_set_plate_mt", true, rect, row({1}), g2, c2, "Argument 8  must be a scalar!", s1, a1,
       "Unknown apodization!", "Too many output arguments for vesk_set_plate_mt!", ""},
      {"vesk_set_disc", false, scalar(0.5), row({1, 2}), gs, c1, "Argument 8 to must be a scalar!", s1, a1,
       "Unknown apodization method!", "Too many output arguments for vesk_set_disc !", ""},
      {"vesk_set_disc_mt", true, scalar(0.5), row({1, 2}), gs, c1, "Argument 8 to must be a scalar!", s1, a1,
       "Unknown apodization method!", "Too many output arguments for vesk_set_disc_mt !", ""},
      {"vesk_set_tube_in", false, tube, row({1, 2}), g3, c2, "Argument 8 must be a scalar!", s1, a2,
       "Unknown apodization method!", "Too many output arguments for vesk_set_tube_in!", win},
      {"vesk_set_tube_in_mt", true, tube, row({1, 2}), g3, c2, "Argument 8 must be a scalar!", s1, a2,
       "Unknown apodization method!", "Too many output arguments for vesk_set_tube_in_mt!", win},
      {"vesk_set_tube_out", false, tube, row({1, 2}), g3, c2, "Argument 8 must be a scalar!", s2, a1,
       "Unknown apodization method!", "Too many output arguments for vesk_set_tube_out!", wout},
      {"vesk_set_tube_out_mt", true, tube, row({1, 2}), g3, c2, "Argument 8 must be a scalar!", s1, a2,
       "Unknown apodization method!", "Too many output arguments for vesk_set_tube_out_mt!", wout},
  };
}

// Three elements, listed by columns: x is -0.7, 0, 0.7, y is 0, 0.1, 0 and z is 0, 0, 0.2. They
// lie neither on one line nor in one plane z = 0, so all three coordinates enter the result.
Value centres() {
  Value e = matrix(3, 3);
  const double xyz[] = {-0.7, 0, 0.7, 0, 0.1, 0, 0, 0, 0.2};
  for (int i = 0; i < 9; ++i) e.re[i] = xyz[i];
  return e;
}

// A complete, valid argument list with focusing, steering and apodization all switched on, so that
// each of those paths takes part in the comparisons. It has 13 entries, 14 with the twin's thread
// count, and leaves off the optional error level, which tests append themselves.
std::vector<Value> array_inputs(const ArrayPlugin& p, double alpha = 0) {
  std::vector<Value> in = {points({{0, 0, 20}, {1, 0.5, 30}, {-2, 1, 12}}),
                           p.geometry,
                           centres(),
                           row({0.1, 0.1, 0.05, 500}),
                           scalar(5),
                           row({1, 1500, alpha}),
                           text("x"),
                           scalar(20),
                           text("xy"),
                           row({8, -3}),
                           text("gauss"),
                           matrix(0, 0),
                           scalar(0.5)};
  if (p.twin) in.push_back(scalar(2));
  return in;
}

// Counts positions from 1, as the plug-ins' messages do, while direct indexing such as in[3]
// elsewhere counts from 0. The list is taken by value, so calls can be nested to spoil two
// arguments and the original stays valid.
std::vector<Value> changed(std::vector<Value> in, size_t position, const Value& v) {
  in[position - 1] = v;
  return in;
}

TEST(ArrayPlugins, EveryRefusalWithItsTextInArgumentOrder) {
  for (const ArrayPlugin& p : array_plugins()) {
    SCOPED_TRACE(p.name);
    // Every case below starts from this valid list and changes as little as possible, so the
    // message names the one thing that is wrong. Where two arguments are bad, the case shows which
    // is checked first.
    const std::vector<Value> ok = array_inputs(p);
    const int n = p.twin ? 14 : 13;
    std::vector<Value> short_list(ok.begin(), ok.end() - 1);
    expect_error(p.name, 1, short_list,
                 p.name + " requires " + std::to_string(n) + " or " + std::to_string(n + 1) + " input arguments!");
    // Two outputs are allowed, the responses and the error report, so three is the first number
    // refused.
    expect_error(p.name, 3, ok, p.outputs_text);
    expect_error(p.name, 1, changed(ok, 2, p.bad_geometry), p.geometry_text);
    expect_error(p.name, 1, changed(ok, 3, matrix(3, 2)), p.centres_text);
    Value inf_centre = centres();
    inf_centre.re[4] = INFINITY;
    expect_error(p.name, 1, changed(ok, 3, inf_centre), "Argument 3: the element centres must be finite!");
    expect_error(p.name, 1, changed(ok, 4, row({0.1, 0.1, 0.05})), "Argument 4 must be a vector of length 4!");
    expect_error(p.name, 1, changed(ok, 4, row({0, 0.1, 0.05, 100})), "Argument 4: dx must be positive and finite!");
    expect_error(p.name, 1, changed(ok, 5, row({1, 2})),
                 "Argument 5 must be a scalar or a vector with a length equal to the number of observation points!");
    expect_error(p.name, 1, changed(ok, 6, row({1, 1500})), "Argument 6 must be a vector of length 3!");
    expect_error(p.name, 1, changed(ok, 7, scalar(1)), "Argument 7 must be a string");
    // With "ud" the plug-in prints a line of its own before it refuses the delays, so the console
    // is captured around the call and compared as well. The list holds one delay for three
    // elements.
    capture_console();
    expect_error(p.name, 1, changed(ok, 7, text("ud")),
                 "delays must have the same length as the number of array elements.!");
    EXPECT_EQ(captured_console(), "The time delay vector (argument 8) for user defined ('ud') focusing\n");
    // For the focusing methods other than "ud", argument 8 is a single focal distance. Two values
    // are refused even though the method itself is valid.
    expect_error(p.name, 1, changed(ok, 8, row({1, 2})), p.focus_not_scalar);
    expect_error(p.name, 1, changed(changed(ok, 8, row({1, 2})), 7, text("X")), p.focus_not_scalar);  // 8 first
    expect_error(p.name, 1, changed(ok, 7, text("X")), "Unknown focusing method!");
    expect_error(p.name, 1, changed(ok, 9, scalar(1)), "Argument 9 must be a string");
    // A trailing blank is enough for a refusal: method names have to match exactly, without
    // trimming.
    expect_error(p.name, 1, changed(ok, 9, text("xy ")), p.steer_unknown);
    // The angles are checked even with steering off, where they have no use. The same holds for
    // argument 13 further down, with apodization off.
    expect_error(p.name, 1, changed(changed(ok, 9, text("off")), 10, scalar(1)), p.angles_text);
    expect_error(p.name, 1, changed(ok, 11, scalar(1)), "Argument 11 must be a string");
    // Argument 12 is empty in the base list, which is fine for "gauss" but does not match three
    // elements once the user's own weights are asked for.
    expect_error(p.name, 1, changed(ok, 11, text("ud")),
                 "The length of argument 12 (apodization vector) must be the same as the number of array elements!");
    expect_error(p.name, 1, changed(ok, 11, text("hanning")), p.apod_unknown);
    expect_error(p.name, 1, changed(changed(ok, 11, text("off")), 13, row({1, 2})), "Argument 13 must be a scalar");
    if (p.twin) {
      expect_error(p.name, 1, changed(ok, 14, row({1, 2})), "Argument 14 must be a scalar!");
      // The limit applies to the value as given, so 0.9 is refused rather than rounded up to one
      // thread.
      expect_error(p.name, 1, changed(ok, 14, scalar(0.9)),
                   "Argument 14 must be larger or equal to 1 (min number of CPUs)!");
      // The error level is the last, optional argument. It comes after the thread count and so is
      // number 15 for a twin and 14 for a serial plug-in; both the type and the exact spelling are
      // checked.
      std::vector<Value> level = ok;
      level.push_back(scalar(1));
      expect_error(p.name, 1, level, "Argument 15 must be a string");
      level.back() = text("Stop");
      expect_error(p.name, 1, level, "Unknown error level!");
    } else {
      std::vector<Value> level = ok;
      level.push_back(scalar(1));
      expect_error(p.name, 1, level, "Argument 14 must be a string");
      level.back() = text("stop ");
      expect_error(p.name, 1, level, "Unknown error level!");
    }
    if (!p.width_text.empty()) {
      // The width check comes before anything is computed: also with no
      // points and no elements. b = 2R is the half cylinder.
      std::vector<Value> wide = changed(changed(ok, 1, matrix(0, 3)), 3, matrix(0, 3));
      // With R = 5 the limit is 10: 10.000001 is refused and exactly 10 is accepted, as the next
      // call shows.
      wide[1] = row({0.6, 10.000001, 5});
      expect_error(p.name, 1, wide, p.width_text);
      wide[1] = row({0.6, 10, 5});
      const CallResult half = call(plugin(p.name), 1, wide);
      EXPECT_TRUE(half.ok) << half.error;
      // With R = 0 a width of 3 also breaks the limit b <= 2R, yet the message is the one about R.
      // The radius is thus checked before the width.
      expect_error(p.name, 1, changed(ok, 2, row({0.6, 3, 0})), "Argument 2: R must be positive and finite!");
      expect_error(p.name, 1, changed(ok, 2, row({0.6, 3, NAN})), "Argument 2: R must be positive and finite!");
    }
  }
}

TEST(ArrayPlugins, TwinsAreIdenticalToTheSerialPlugins) {
  const std::vector<ArrayPlugin> all = array_plugins();
  // Steps over the table in pairs, the serial plug-in at i and its twin at i + 1.
  for (size_t i = 0; i < all.size(); i += 2) {
    const ArrayPlugin& serial = all[i];
    const ArrayPlugin& twin = all[i + 1];
    for (double alpha : {0.0, 0.5}) {
      std::vector<Value> in = array_inputs(serial, alpha);
      in[3] = row({0.1, 0.1, 0.05, 300});  // some contributions fall outside
      in[4] = matrix(3, 1, {5, 4, 3});      // one start time per point
      in.push_back(text("warn"));
      capture_console();
      const CallResult s = call(plugin(serial.name), 2, in);
      const std::string serial_console = captured_console();
      ASSERT_TRUE(s.ok) << serial.name << ": " << s.error;
      // Confirms that the short record really makes the plug-in report a problem. If everything
      // fitted, the comparison of the twins' reports below would only compare the value for
      // success.
      EXPECT_EQ(s.outputs[1].re[0], -2) << serial.name << ": the fixture must report";
      // Forty threads are far more than the three points, so the twin must also cope with threads
      // that have nothing to do.
      for (double cpus : {1.0, 2.0, 3.0, 40.0}) {
        std::vector<Value> tin = in;
        // The thread count goes in as argument 14 and pushes "warn" to 15. Appending it at the end
        // would swap the two.
        tin.insert(tin.begin() + 13, scalar(cpus));
        capture_console();
        const CallResult t = call(plugin(twin.name), 2, tin);
        const std::string console = captured_console();
        ASSERT_TRUE(t.ok) << twin.name << ": " << t.error;
        // Compared for exact equality. The twin may share out the points but must compute each one
        // with the same operations in the same order as the serial plug-in.
        EXPECT_EQ(t.outputs[0].re, s.outputs[0].re) << twin.name << " cpus " << cpus << " alpha " << alpha;
        EXPECT_EQ(t.outputs[1].re, s.outputs[1].re);
        // Only the amount of text is compared, which already shows a warning that is lost or
        // printed once too often.
        EXPECT_EQ(console.size(), serial_console.size());
      }
    }
  }
}

// A call of several points computes them on its surface built once, a
// call of one point forms the surface itself: each point alone is its
// column of the whole call, bit for bit, lossless and lossy.
TEST(ArrayPlugins, APointAloneIsItsColumnOfTheWholeCall) {
  // The same points as in array_inputs, in the same order. The two lists have to be kept in step,
  // since point i is compared with column i of the full call.
  const std::vector<std::vector<double>> xyz = {{0, 0, 20}, {1, 0.5, 30}, {-2, 1, 12}};
  for (const ArrayPlugin& p : array_plugins())
    for (double alpha : {0.0, 0.5}) {
      const CallResult all = call(plugin(p.name), 1, array_inputs(p, alpha));
      ASSERT_TRUE(all.ok) << p.name << ": " << all.error;
      // The output has one column per point, stored one after the other, so column i covers the
      // entries from i * nt up to (i + 1) * nt.
      const size_t nt = all.outputs[0].re.size() / xyz.size();
      for (size_t i = 0; i < xyz.size(); ++i) {
        const CallResult one = call(plugin(p.name), 1, changed(array_inputs(p, alpha), 1, points({xyz[i]})));
        ASSERT_TRUE(one.ok) << p.name << ": " << one.error;
        const std::vector<double> column(all.outputs[0].re.begin() + static_cast<long>(i * nt),
                                         all.outputs[0].re.begin() + static_cast<long>((i + 1) * nt));
        EXPECT_EQ(one.outputs[0].re, column) << p.name << " point " << i << " alpha " << alpha;
        // Rules out that two all-zero results agree, which would hide a point whose response
        // missed the record.
        EXPECT_NE(column, std::vector<double>(nt, 0.0)) << p.name << " point " << i;
      }
    }
}

TEST(ArrayPlugins, OneElementAtTheOriginIsTheSinglePiston) {
  Value origin = matrix(1, 3);
  const Value pts = points({{0.3, -0.2, 15}, {2, 1, 8}});
  const Value sampling = row({0.05, 0.07, 0.02, 900});
  // Focusing, steering and apodization are off, so the one element gets no delay and no weighting.
  // What remains should be the plain response of the piston, which the single plug-ins compute
  // from the same sampling, start time and medium.
  auto array_call = [&](const std::string& name, const Value& geometry) {
    return call(plugin(name), 1,
                {pts, geometry, origin, sampling, scalar(4), row({1, 1500, 0}), text("off"), scalar(0), text("off"),
                 row({0, 0}), text("off"), matrix(0, 0), scalar(0)});
  };
  const CallResult plate = array_call("vesk_set_plate", row({2, 3}));
  const CallResult single = call(plugin("vesk_plate"), 1, {pts, row({2, 3}), sampling, scalar(4), row({1, 1500, 0})});
  ASSERT_TRUE(plate.ok && single.ok) << plate.error << single.error;
  // The product is an absolute tolerance of 1e-6. The two plug-ins need not add up their
  // contributions identically, so equality bit for bit is not asked for here, unlike between
  // twins.
  for (size_t k = 0; k < single.outputs[0].re.size(); ++k)
    EXPECT_NEAR(plate.outputs[0].re[k], single.outputs[0].re[k], 1e-9 * 1e3) << k;
  // The disc is checked in the same way, with its radius in place of the plate's two sides.
  const CallResult disc = array_call("vesk_set_disc", scalar(1.5));
  const CallResult single_disc =
      call(plugin("vesk_disc"), 1, {pts, scalar(1.5), sampling, scalar(4), row({1, 1500, 0})});
  ASSERT_TRUE(disc.ok && single_disc.ok);
  for (size_t k = 0; k < single_disc.outputs[0].re.size(); ++k)
    EXPECT_NEAR(disc.outputs[0].re[k], single_disc.outputs[0].re[k], 1e-9 * 1e3) << k;
}

// Centres and user weights are read in place as doubles: a sparse one
// holds only its nonzeros, a complex one would lose its imaginary part.
TEST(ArrayPlugins, CentresAndUserWeightsMustBeFullRealDoubles) {
  for (const ArrayPlugin& p : array_plugins()) {
    SCOPED_TRACE(p.name);
    const Value c = centres();
    Value complex = c;
    complex.im.assign(c.re.size(), 0.5);
    // The sparse matrix gets the size and values of the valid centres, and the complex one has
    // their real part, so the refusal can only be due to the kind of storage.
    for (const Value& bad : {of_kind(Kind::Sparse, c.rows, c.cols, c.re), complex})
      expect_error(p.name, 1, changed(array_inputs(p), 3, bad), "Argument 3 must be a double matrix!");
    std::vector<Value> ud = changed(array_inputs(p), 11, text("ud"));
    // Three weights of 1 would be a valid apodization for three elements. The length is right on
    // purpose, as otherwise the message about the length could hide the one about the type.
    expect_error(p.name, 1, changed(ud, 12, of_kind(Kind::Sparse, 1, c.rows, std::vector<double>(c.rows, 1))),
                 "Argument 12 must be a double matrix!");
  }
}

TEST(ArrayPlugins, NoElementsOrAllWeightsZeroGiveZeros) {
  for (const ArrayPlugin& p : array_plugins()) {
    std::vector<Value> in = array_inputs(p);
    // An array without elements is a valid input, given as 0 x 3. The output keeps its full size
    // of 500 samples for 3 points, and the error report in the second output stays 0.
    in[2] = matrix(0, 3);
    in.push_back(text("ignore"));
    const CallResult none = call(plugin(p.name), 2, in);
    ASSERT_TRUE(none.ok) << p.name << ": " << none.error;
    EXPECT_EQ(none.outputs[0].re, std::vector<double>(500 * 3, 0.0)) << p.name;
    EXPECT_EQ(none.outputs[1].re[0], 0);
    std::vector<Value> zero = array_inputs(p);
    zero[10] = text("ud");
    // The elements exist here but contribute nothing. All weights being 0 must give exact zeros,
    // not small remainders and not the NaN of a division by their sum.
    zero[11] = row({0, 0, 0});
    const CallResult silent = call(plugin(p.name), 1, zero);
    ASSERT_TRUE(silent.ok) << p.name << ": " << silent.error;
    EXPECT_EQ(silent.outputs[0].re, std::vector<double>(500 * 3, 0.0)) << p.name;
  }
}

// ---- The annular array -----------------------------------------------------------

std::vector<Value> rings_inputs(bool twin) {
  // Five radii describe three elements: a disc up to 0.8, a ring from 1.1 to 1.9 and one from 2.2
  // to 3.0. The annular array takes no centres and no steering, so the numbering differs from
  // array_inputs: the medium is argument 5 here, not 6, and a twin's thread count is argument 11,
  // not 14.
  std::vector<Value> in = {points({{0, 0, 10}, {1, 0.5, 20}}),
                           row({0.8, 1.1, 1.9, 2.2, 3.0}),
                           row({0.1, 0.1, 0.02, 600}),
                           scalar(5),
                           row({1, 1500, 0}),
                           text("on"),
                           scalar(20),
                           text("raised"),
                           matrix(0, 0),
                           scalar(0.2)};
  if (twin) in.push_back(scalar(2));
  return in;
}

// The counterpart of EveryRefusalWithItsTextInArgumentOrder for the two ring plug-ins, whose texts
// are the same apart from the name, the argument counts and the thread argument.
TEST(RingsPlugins, EveryRefusalWithItsText) {
  for (const bool twin : {false, true}) {
    const std::string name = twin ? "vesk_set_rings_mt" : "vesk_set_rings";
    SCOPED_TRACE(name);
    const std::vector<Value> ok = rings_inputs(twin);
    std::vector<Value> short_list(ok.begin(), ok.end() - 1);
    expect_error(name, 1, short_list,
                 name + (twin ? " requires 11 or 12 input arguments!" : " requires 10 or 11 input arguments!"));
    expect_error(name, 3, ok, "Too many output arguments for " + name + "!");
    expect_error(name, 1, changed(ok, 2, matrix(2, 2)), "Argument 2 must a vector (number of array elements)");
    expect_error(name, 1, changed(ok, 2, row({1, INFINITY})), "Argument 2: the radii must be finite!");
    expect_error(name, 1, changed(ok, 3, row({0.1, 0.1, 0.02})), "Argument 3 must be a vector of length 4!");
    expect_error(name, 1, changed(ok, 4, row({1, 2, 3})),
                 "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
    expect_error(name, 1, changed(ok, 5, row({1})), "Argument 5 must be a vector of length 3!");
    expect_error(name, 1, changed(ok, 6, scalar(2)), "Argument 6 must be a string");
    capture_console();
    // "ud" wants as many delays as radii (5), not as elements (3).
    expect_error(name, 1, changed(changed(ok, 6, text("ud")), 7, row({0, 0, 0})),
                 "delays must have the same length as the number of array elements.!");
    EXPECT_EQ(captured_console(), "The time delay vector (argument 7) for user defined ('ud') focusing\n");
    expect_error(name, 1, changed(ok, 7, row({1, 2})), "Argument 7 must be a scalar!");
    expect_error(name, 1, changed(ok, 6, text("x")), "Unknown focusing method!");
    expect_error(name, 1, changed(ok, 8, scalar(2)), "Argument 8 must be a string");
    // The weights, in contrast to the delays above, are given here as one per element, three for
    // the rings, and are refused because five radii are counted.
    expect_error(name, 1, changed(changed(ok, 8, text("ud")), 9, row({1, 1, 1})),
                 "The length of argument 9 (apodization vector) must be the same as the number of array elements!");
    expect_error(name, 1, changed(ok, 8, text("Gauss")), "Unknown apodization method!");
    expect_error(name, 1, changed(ok, 10, row({1, 2})), "Argument 10 must be a scalar");
    if (twin) {
      expect_error(name, 1, changed(ok, 11, row({1, 2})), "Argument 11 must be a scalar!");
      expect_error(name, 1, changed(ok, 11, scalar(0)),
                   "Argument 11 must be larger or equal to 1 (min number of CPUs)!");
      std::vector<Value> level = ok;
      level.push_back(text("loud"));
      expect_error(name, 1, level, "Unknown error level!");
    } else {
      std::vector<Value> level = ok;
      level.push_back(scalar(0));
      expect_error(name, 1, level, "Argument 11 must be a string");
    }
  }
}

// As the other arrays: the discs built once for a call of several points,
// formed by a call of one point, the same columns bit for bit.
TEST(RingsPlugins, APointAloneIsItsColumnOfTheWholeCall) {
  // Must repeat the points of rings_inputs in their order, as the columns of the full call are
  // matched to them by index.
  const std::vector<std::vector<double>> xyz = {{0, 0, 10}, {1, 0.5, 20}};
  for (bool twin : {false, true})
    for (double alpha : {0.0, 0.5}) {
      const std::string name = twin ? "vesk_set_rings_mt" : "vesk_set_rings";
      // Only the loss alpha varies; replacing the whole medium vector keeps density and sound
      // speed at the values of the base list.
      const CallResult all = call(plugin(name), 1, changed(rings_inputs(twin), 5, row({1, 1500, alpha})));
      ASSERT_TRUE(all.ok) << name << ": " << all.error;
      const size_t nt = all.outputs[0].re.size() / xyz.size();
      for (size_t i = 0; i < xyz.size(); ++i) {
        std::vector<Value> in = changed(rings_inputs(twin), 5, row({1, 1500, alpha}));
        in[0] = points({xyz[i]});
        const CallResult one = call(plugin(name), 1, in);
        ASSERT_TRUE(one.ok) << name << ": " << one.error;
        const std::vector<double> column(all.outputs[0].re.begin() + static_cast<long>(i * nt),
                                         all.outputs[0].re.begin() + static_cast<long>((i + 1) * nt));
        EXPECT_EQ(one.outputs[0].re, column) << name << " point " << i << " alpha " << alpha;
        EXPECT_NE(column, std::vector<double>(nt, 0.0)) << name << " point " << i;
      }
    }
}

TEST(RingsPlugins, TwinIdenticalAndNoRadiiGiveZeros) {
  for (double alpha : {0.0, 0.5}) {
    std::vector<Value> in = rings_inputs(false);
    in[4] = row({1, 1500, alpha});
    in[5] = text("ud");
    // One delay per radius, five in all, with values of both signs. This takes the user-defined
    // path, which the base list with its "on" focusing does not use.
    in[6] = row({0.02, 0.2, -0.05, 0, 0});
    const CallResult s = call(plugin("vesk_set_rings"), 2, in);
    ASSERT_TRUE(s.ok) << s.error;
    for (double cpus : {1.0, 2.0, 5.0}) {
      std::vector<Value> tin = in;
      // The ring plug-in's list has 10 entries and no error level here, so appending puts the
      // thread count at its place, argument 11.
      tin.push_back(scalar(cpus));
      const CallResult t = call(plugin("vesk_set_rings_mt"), 2, tin);
      ASSERT_TRUE(t.ok) << t.error;
      EXPECT_EQ(t.outputs[0].re, s.outputs[0].re);
    }
  }
  // No radii means no elements: the call succeeds and gives 600 zeros for each of the two points.
  const CallResult none = call(plugin("vesk_set_rings"), 1, changed(rings_inputs(false), 2, matrix(0, 0)));
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_EQ(none.outputs[0].re, std::vector<double>(600 * 2, 0.0));
}

// ---- vesk_taper --------------------------------------------------------------------

TEST(Taper, TheWindowsFigures) {
  struct Case {
    const char* method;
    double N, p;
    std::vector<double> want;
  };
  const double pi = 3.141592653589793;
  // The wanted values follow from u = 2 k / N - 1, which for N = 4 runs through -1, -0.5, 0, 0.5.
  // Triangle is 1 - |u|, gauss exp(-p u^2), clamped (1 - u^2)^2 and raised cos(pi u), which starts
  // at -1. N = 3.9 is cut to 3, so u is -1, -1/3, 1/3 and the triangle gives 0, 2/3, 2/3.
  for (const Case& c : std::vector<Case>{
           {"triangle", 4, 0, {0, 0.5, 1, 0.5}},
           {"simply", 2, 0, {0, 1}},
           {"gauss", 1, 0.7, {std::exp(-0.7)}},
           {"off", 5, 3, {0, 0, 0, 0, 0}},
           {"triangle", 3.9, 0, {0, 2.0 / 3, 2.0 / 3}},
           {"raised", 4, 0, {-1, std::cos(pi * 0.5), 1, std::cos(pi * 0.5)}},
           {"clamped", 4, 0, {0, 0.5625, 1, 0.5625}},
           {"gauss", 4, 2, {std::exp(-2.0), std::exp(-0.5), 1, std::exp(-0.5)}},
       }) {
    const CallResult r = call(plugin("vesk_taper"), 1, {text(c.method), scalar(c.N), scalar(c.p)});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].cols, 1u);
    ASSERT_EQ(r.outputs[0].re.size(), c.want.size()) << c.method;
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(r.outputs[0].re[i], c.want[i], 1e-15) << c.method << i;
  }
  // A length of -0.5 is cut towards 0 and gives an empty column just as 0 does, while -1 is
  // refused in the test below.
  for (double empty : {0.0, -0.5}) {
    const CallResult r = call(plugin("vesk_taper"), 1, {text("triangle"), scalar(empty), scalar(0)});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].rows, 0u);
    EXPECT_EQ(r.outputs[0].cols, 1u);
  }
}

// Method names are case sensitive, and "ud" has a refusal of its own because this plug-in takes no
// user weights. A NaN length gets the message about the range rather than the one for negative
// numbers.
TEST(Taper, Refusals) {
  const std::vector<Value> ok = {text("gauss"), scalar(4), scalar(1)};
  expect_error("vesk_taper", 1, {text("gauss"), scalar(4)}, "vesk_taper requires three input arguments!");
  expect_error("vesk_taper", 2, ok, "vesk_taper requires one output argument!");
  expect_error("vesk_taper", 1, changed(ok, 1, scalar(1)), "Argument 1 must be a string");
  expect_error("vesk_taper", 1, changed(ok, 1, text("ud")), " 'ud'- (user defined) meaningless for this function!");
  expect_error("vesk_taper", 1, changed(ok, 1, text("Gauss")), "Unknown apodization level!");
  expect_error("vesk_taper", 1, changed(ok, 2, row({1, 2})), "Argument 2 must be a scalar!");
  expect_error("vesk_taper", 1, changed(ok, 2, scalar(-1)), "Argument 2 must be a positive integer!");
  expect_error("vesk_taper", 1, changed(ok, 2, scalar(NAN)),
               "Argument 2: the number of samples must be from 0 to 2147483647!");
  expect_error("vesk_taper", 1, changed(ok, 3, matrix(0, 0)), "Argument 3 must be a scalar!");
}

// ---- vesk_loss -----------------------------------------------------------------------

TEST(Loss, TheResponsesFigures) {
  // 1.5 mm at 1500 m/s, dt 0.1 us: T = 10 samples, the pulse at k = 11.
  const CallResult lossless = call(plugin("vesk_loss"), 1, {points({{0, 0, 1.5}}), row({0.1, 64}), scalar(0), row({1500, 0})});
  ASSERT_TRUE(lossless.ok) << lossless.error;
  // Without loss the response is a single 1 and zeros elsewhere. It sits one sample after T, at 11
  // for T = 10, and the same offset appears in the figure for point 3 below.
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(lossless.outputs[0].re[k], k == 11 ? 1.0 : 0.0, 1e-14) << k;
  // Every column sums to 1 whatever the loss; a window starting late puts
  // the pulse near the end of the column (placed circularly).
  const CallResult lossy = call(plugin("vesk_loss"), 1,
      {points({{0, 0, 30}, {3, 4, 60}, {0, 0, 1.5}}), row({0.05, 256}), row({18, 38, 2}), row({1500, 0.5})});
  ASSERT_TRUE(lossy.ok) << lossy.error;
  // Loss spreads the pulse but must keep its sum, which is checked for each of the three columns
  // of 256 samples.
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int k = 0; k < 256; ++k) sum += lossy.outputs[0].re[k + 256 * i];
    EXPECT_NEAR(sum, 1.0, 1e-12) << i;
  }
  // Point 3: T = (1 - 2) / 0.05 = -20: k = -19, that is 237.
  double peak = 0;
  // Stays -1 if no sample of the third column is positive, so the comparison with 237 fails in
  // that case as well.
  int where = -1;
  for (int k = 0; k < 256; ++k)
    if (lossy.outputs[0].re[k + 512] > peak) {
      peak = lossy.outputs[0].re[k + 512];
      where = k;
    }
  // The index wraps round the column length: 256 - 19 = 237.
  EXPECT_EQ(where, 237);
  // nt = 1: every column is [1]; [dt; nt] like [dt nt]; 64.9 gives 64 samples.
  const CallResult one = call(plugin("vesk_loss"), 1, {points({{1, 2, 3}, {0, 0, 9}}), row({0.1, 1}), scalar(0), row({1500, 0.5})});
  ASSERT_TRUE(one.ok);
  EXPECT_NEAR(one.outputs[0].re[0], 1.0, 1e-15);
  EXPECT_NEAR(one.outputs[0].re[1], 1.0, 1e-15);
  // Checks two things in one call: the sampling may be a column as well as a row, and a fractional
  // sample count is cut, not rounded, since 64.9 would otherwise give 65 rows.
  Value column_sampling = matrix(2, 1, {0.1, 64.9});
  const CallResult col = call(plugin("vesk_loss"), 1, {points({{0, 0, 1.5}}), column_sampling, scalar(0), row({1500, 0})});
  ASSERT_TRUE(col.ok) << col.error;
  EXPECT_EQ(col.outputs[0].rows, 64u);
}

// The base list is lossy but valid, and each case breaks one argument. The loss may be 0, as
// TheResponsesFigures uses it, but not negative, whereas the sound speed must be above 0 because
// travel times are divided by it.
TEST(Loss, Refusals) {
  const std::vector<Value> ok = {points({{0, 0, 1}}), row({0.1, 16}), scalar(0), row({1500, 0.5})};
  expect_error("vesk_loss", 1, {ok[0], ok[1], ok[2]}, "vesk_loss requires 4 input arguments!");
  expect_error("vesk_loss", 2, ok, "vesk_loss requires one output argument!");
  expect_error("vesk_loss", 1, changed(ok, 2, row({0.1, 16, 1})), "Argument 2 must be a vector of length 2!");
  expect_error("vesk_loss", 1, changed(ok, 2, row({0, 16})), "Argument 2: dt must be positive and finite!");
  expect_error("vesk_loss", 1, changed(ok, 3, row({1, 2})),
               "Argument 3 must be a scalar or a vector with a length equal to the number of observation points!");
  expect_error("vesk_loss", 1, changed(ok, 4, row({1500, 0.5, 1})), "Argument 4 must be a vector of length 2!");
  expect_error("vesk_loss", 1, changed(ok, 4, row({0, 0.5})), "Argument 4: cp must be positive and finite!");
  expect_error("vesk_loss", 1, changed(ok, 4, row({1500, -1})), "Argument 4: alpha must be non-negative and finite!");
  expect_error("vesk_loss", 1, changed(ok, 1, points({{0, NAN, 1}})), "Argument 1: the observation points must be finite!");
  expect_error("vesk_loss", 1, changed(ok, 3, scalar(INFINITY)), "Argument 3: the start times must be finite!");
}

}  // namespace
