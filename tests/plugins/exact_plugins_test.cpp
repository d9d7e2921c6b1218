// plate_exact, disc_exact and disc_exact_avg through the embedded host:
// every message, in the order the checks run; a good call against the
// kernels; the sampling shapes [dt; nt] and [dt nt] and nt truncated.
#include <cmath>
#include <string>
#include <vector>

#include "exact/disc_exact_avg_sir.h"
#include "exact/disc_exact_sir.h"
#include "exact/plate_exact_sir.h"
#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

const double nan_value = std::nan("");

// One wrong input (0-based index) and the message it must raise.
struct Defect {
  // Counts from 0 while the messages count from 1: input 2 goes with "Argument 3".
  size_t input;
  Value value;
  std::string message;
};

struct Exact {
  std::string name;
  std::vector<Value> good;      // a call that succeeds, 3 points
  // EveryMessageInOrder relies on this order, so a defect put in the wrong place can fail there
  // even when its message is right.
  std::vector<Defect> defects;  // in the order the gateway checks them
};

// Builds the list for arguments 1 to 5, which the three plug-ins check alike apart from argument
// 2. The caller gives that argument's shape message, a value of the wrong shape and its bad
// values, and they go between the defects of arguments 1 and 3 so that the list stays in check
// order.
std::vector<Defect> shared_defects(const std::string& geometry_shape, const Value& bad_geometry,
                                   std::vector<Defect> geometry_values) {
  std::vector<Defect> d;
  d.push_back({0, text("points"), "Argument 1 must be a double matrix!"});
  d.push_back({0, matrix(3, 2), "Argument 1 must be a matrix with 3 columns (x, y, z)!"});
  d.push_back({1, bad_geometry, geometry_shape});
  for (Defect& g : geometry_values) d.push_back(g);
  d.push_back({2, row({0.1, 10, 1}), "Argument 3 must be a vector of length 2!"});
  d.push_back({2, scalar(0.1), "Argument 3 must be a vector of length 2!"});
  d.push_back({2, row({0, 10}), "Argument 3: dt must be positive and finite!"});
  d.push_back({2, row({-0.1, 10}), "Argument 3: dt must be positive and finite!"});
  d.push_back({2, row({INFINITY, 10}), "Argument 3: dt must be positive and finite!"});
  d.push_back({2, row({nan_value, 10}), "Argument 3: dt must be positive and finite!"});
  d.push_back({2, row({0.1, -1}), "Argument 3: the number of samples must be from 0 to 2147483647!"});
  d.push_back({2, row({0.1, nan_value}), "Argument 3: the number of samples must be from 0 to 2147483647!"});
  // Two delays for the three points of the good call: neither one shared delay nor one per point.
  d.push_back({3, row({1, 2}),
               "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!"});
  d.push_back({4, row({1, 1500, 0}), "Argument 5 must be a vector of length 2!"});
  d.push_back({4, row({1, 0}), "Argument 5: cp must be positive and finite!"});
  d.push_back({4, row({1, -1500}), "Argument 5: cp must be positive and finite!"});
  d.push_back({4, row({1, INFINITY}), "Argument 5: cp must be positive and finite!"});
  d.push_back({4, row({1, nan_value}), "Argument 5: cp must be positive and finite!"});
  return d;
}

const Value three_points = points({{0, 0, 20}, {2, 1, 20}, {6, 0, -15}});

// Builds the three cases afresh at each call. EdgeValuesOfTheSizesAndN picks them by index, so the
// order plate, disc, average has to stay.
std::vector<Exact> plugins() {
  // The inputs are the points, the two sides, [dt nt], the delay and [v cp]. The samples run from
  // 10 to 10 + 299 * 0.05 = 24.95 us; a path of 20 mm at 1500 m/s takes 13.3 us, which falls
  // inside.
  Exact plate{"plate_exact", {three_points, row({10, 6}), row({0.05, 300}), scalar(10), row({2, 1500})}, {}};
  plate.defects = shared_defects("Argument 2 must be a two element vector!", row({10, 6, 1}),
                                 {{1, row({-10, 6}), "Argument 2: a must be non-negative and finite!"},
                                  {1, row({INFINITY, 6}), "Argument 2: a must be non-negative and finite!"},
                                  {1, row({10, nan_value}), "Argument 2: b must be non-negative and finite!"}});
  Exact disc{"disc_exact", {three_points, scalar(5), row({0.05, 300}), scalar(10), row({2, 1500})}, {}};
  disc.defects = shared_defects("Argument 2 must be a scalar!", row({5, 5}),
                                {{1, scalar(-1), "Argument 2: R must be non-negative and finite!"},
                                 {1, scalar(nan_value), "Argument 2: R must be non-negative and finite!"},
                                 {1, scalar(INFINITY), "Argument 2: R must be non-negative and finite!"}});
  Exact avg{"disc_exact_avg", {three_points, scalar(5), row({0.05, 300}), scalar(10), row({2, 1500}), scalar(10)},
            {}};
  // Copied once the disc's list is filled, because the first five arguments are the same and are
  // checked in the same order.
  avg.defects = disc.defects;
  const char* too_few = "Number of intervals (argument 6) must be larger than one !";
  // These go at the end because argument 6 is checked last. 1.9 counts as too few since it is cut
  // to 1, NaN must give the same message, and 3e9 is beyond the range of an int.
  for (Defect d : std::vector<Defect>{
           {5, row({10, 10}), "Argument 6 must be a scalar!"},
           {5, scalar(1), too_few},
           {5, scalar(1.9), too_few},
           {5, scalar(0), too_few},
           {5, scalar(-3), too_few},
           {5, scalar(nan_value), too_few},
           {5, scalar(3e9), "Argument 6: the number of intervals must be at most 2147483647!"},
       })
    avg.defects.push_back(d);
  return {plate, disc, avg};
}

// Each plug-in is called with one input too few, one too many and none, and must name the count it
// needs, which is taken from the length of its good call.
TEST(ExactPlugins, CountMessages) {
  for (const Exact& p : plugins()) {
    const std::string inputs = p.name + " requires " + std::to_string(p.good.size()) + " input arguments!";
    std::vector<Value> fewer(p.good.begin(), p.good.end() - 1), more = p.good;
    more.push_back(scalar(1));
    expect_error(p.name, 1, fewer, inputs);
    expect_error(p.name, 1, more, inputs);
    expect_error(p.name, 2, fewer, inputs);  // the input count comes first
    expect_error(p.name, 1, {}, inputs);
    std::vector<Value> all_bad = p.good;
    // Starts at 1, so the points stay good and every other input is a string; the complaint must
    // still be about the outputs.
    for (size_t i = 1; i < all_bad.size(); ++i) all_bad[i] = text("bad");
    expect_error(p.name, 2, all_bad, "Too many output arguments for " + p.name + "!");  // before the inputs
  }
}

TEST(ExactPlugins, EveryMessageInOrder) {
  // Defect k alone, then with every later defect applied as well: the
  // earliest check must still be the one that speaks. Later defects go in
  // first so that each input keeps its own earliest defect.
  for (const Exact& p : plugins()) {
    for (size_t k = 0; k < p.defects.size(); ++k) {
      std::vector<Value> alone = p.good, with_later = p.good;
      alone[p.defects[k].input] = p.defects[k].value;
      // j-- > k tests before it counts down, so j runs from the last defect to k itself and the
      // loop also ends properly at k = 0. There the 3 x 2 matrix is written to input 0 first and
      // the text then replaces it, leaving defect 0 in place.
      for (size_t j = p.defects.size(); j-- > k;) with_later[p.defects[j].input] = p.defects[j].value;
      expect_error(p.name, 1, alone, p.defects[k].message);
      expect_error(p.name, 1, with_later, p.defects[k].message);
    }
  }
}

// The kernel's columns for the good call's points.
std::vector<double> kernel_columns(const Exact& p, const std::vector<Value>& in) {
  const Value& ro = in[0];
  const size_t No = ro.rows;
  const double dt = in[2].re[0];
  // Cuts the fraction as the plug-in is expected to, so 10.9 gives 10 rows.
  const int nt = static_cast<int>(std::trunc(in[2].re[1]));
  std::vector<double> out(static_cast<size_t>(nt) * No);
  for (size_t i = 0; i < No; ++i) {
    const double x = ro(i, 0), y = ro(i, 1), z = ro(i, 2);
    // One delay serves all points; otherwise point i takes the i-th value, whatever the shape of
    // the matrix.
    const double delay = in[3].re.size() == 1 ? in[3].re[0] : in[3].re[i];
    const double v = in[4].re[0], cp = in[4].re[1];
    double* column = out.data() + i * nt;
    // The name picks the kernel and the last branch takes any other name, so a further plug-in in
    // the list would need its own branch here. Only the average reads in[5].
    if (p.name == "plate_exact")
      plate_exact_sir(x, y, z, in[1].re[0], in[1].re[1], dt, nt, delay, v, cp, column);
    else if (p.name == "disc_exact")
      disc_exact_sir(x, y, z, in[1].re[0], dt, nt, delay, v, cp, column);
    else
      disc_exact_avg_sir(x, y, z, in[1].re[0], dt, nt, delay, v, cp, static_cast<int>(in[5].re[0]), column);
  }
  return out;
}

TEST(ExactPlugins, GoodCallsGiveTheKernelsColumns) {
  for (const Exact& p : plugins()) {
    for (int nlhs : {0, 1}) {
      const CallResult r = call(plugin(p.name), nlhs, p.good);
      ASSERT_TRUE(r.ok) << p.name << ": " << r.error;
      ASSERT_EQ(r.outputs.size(), 1u);
      EXPECT_EQ(r.outputs[0].rows, 300u);
      EXPECT_EQ(r.outputs[0].cols, 3u);
      // Compared for exact equality, which is fair because the reference comes from the same
      // kernels with the same inputs.
      EXPECT_EQ(r.outputs[0].re, kernel_columns(p, p.good)) << p.name;
      // Two all-zero results would also be equal, so a positive peak shows that the comparison had
      // something to compare.
      double peak = 0;
      for (double s : r.outputs[0].re) peak = std::fmax(peak, s);
      EXPECT_GT(peak, 0) << p.name << ": the window must hold the pulses";
    }
  }
}

TEST(ExactPlugins, SamplingShapesDelaysAndTruncation) {
  for (const Exact& p : plugins()) {
    const CallResult as_row = call(plugin(p.name), 1, p.good);
    std::vector<Value> in = p.good;
    in[2] = matrix(2, 1, {0.05, 300});  // [dt; nt]
    const CallResult as_column = call(plugin(p.name), 1, in);
    ASSERT_TRUE(as_row.ok && as_column.ok) << p.name;
    EXPECT_EQ(as_column.outputs[0].re, as_row.outputs[0].re) << p.name;

    in[2] = row({0.05, 10.9});  // nt = 10
    const CallResult ten = call(plugin(p.name), 1, in);
    ASSERT_TRUE(ten.ok) << p.name << ": " << ten.error;
    EXPECT_EQ(ten.outputs[0].rows, 10u) << p.name;
    EXPECT_EQ(ten.outputs[0].cols, 3u) << p.name;

    in = p.good;
    in[3] = matrix(3, 1, {10, 11, 9.5});  // one delay per point, any shape
    const CallResult per_point = call(plugin(p.name), 1, in);
    ASSERT_TRUE(per_point.ok) << p.name << ": " << per_point.error;
    EXPECT_EQ(per_point.outputs[0].re, kernel_columns(p, in)) << p.name;

    in = p.good;
    in[0] = matrix(0, 3);  // no points: nt x 0
    in[3] = scalar(10);
    const CallResult none = call(plugin(p.name), 1, in);
    ASSERT_TRUE(none.ok) << p.name << ": " << none.error;
    EXPECT_EQ(none.outputs[0].rows, 300u);
    EXPECT_EQ(none.outputs[0].cols, 0u);

    in = p.good;
    in[2] = row({0.05, 0});  // no samples
    const CallResult empty = call(plugin(p.name), 1, in);
    ASSERT_TRUE(empty.ok) << p.name << ": " << empty.error;
    EXPECT_EQ(empty.outputs[0].rows, 0u);
  }
}

TEST(ExactPlugins, EdgeValuesOfTheSizesAndN) {
  // R = 0 and a side of 0 are pistons of no area; N = 2.7 means 2.
  std::vector<Value> plate = plugins()[0].good, disc = plugins()[1].good, avg = plugins()[2].good;
  plate[1] = row({0, 6});
  disc[1] = scalar(0);
  // Zero passes the non-negative check on the sizes, and the response must then be exactly 0 at
  // each sample.
  for (const auto& call_in : {std::make_pair("plate_exact", plate), std::make_pair("disc_exact", disc)}) {
    const CallResult r = call(plugin(call_in.first), 1, call_in.second);
    ASSERT_TRUE(r.ok) << r.error;
    for (double s : r.outputs[0].re) ASSERT_EQ(s, 0.0) << call_in.first;
  }
  avg[5] = scalar(2.7);
  std::vector<Value> two = avg;
  two[5] = scalar(2);
  const CallResult a = call(plugin("disc_exact_avg"), 1, avg), b = call(plugin("disc_exact_avg"), 1, two);
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.outputs[0].re, b.outputs[0].re);
}

TEST(ExactPlugins, NoMatricesLeftBehind) {
  // Taken before any plug-in call, so an array that a good or a refused call fails to free shows
  // up as a higher count at the end.
  const size_t before = live_arrays();
  for (const Exact& p : plugins()) {
    call(plugin(p.name), 1, p.good);
    std::vector<Value> bad = p.good;
    // cp = 0 is refused only after arguments 1 to 4 have passed, so this call fails part way
    // through its checks.
    bad[4] = row({1, 0});
    call(plugin(p.name), 1, bad);
  }
  EXPECT_EQ(live_arrays(), before);
}

}  // namespace
