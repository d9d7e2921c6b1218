// Inputs that cannot mean anything: points, start times, element centres
// and "ud" delays that are no number or infinite, and the depths, angles,
// window parameters and apertures that a chosen law reads. Each is refused
// before anything is computed, naming its argument, under every error level
// ("ignore" once gave a column of zeros and status 0, "stop" an empty
// error after an out-of-bounds report). And an output that no memory can
// hold ends with the plug-in's own message.

#include <cmath>
#include <string>
#include <vector>

#include "memory_cut.h"
#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

const double nan_value = std::nan("");
const double inf = INFINITY;

std::vector<Value> with(std::vector<Value> inputs, size_t at, Value v) {
  inputs[at] = std::move(v);
  return inputs;
}

// A sound call and where its points and start times are (1-based).
struct PointCall {
  std::string name;
  std::vector<Value> inputs;
  int points_at;        // the points (observation or image points)
  int delays_at;        // the start times: one, or one per point (or A-scan)
  size_t count;         // rows of the points
  size_t delays_count;  // start times when there is more than one
  const char* points_name;
};

const char* const observation = "the observation points";

std::vector<PointCall> point_calls() {
  const Value P = points({{0, 0, 20}, {2, 1, 30}});
  const Value S = row({0.5, 0.5, 0.05, 200}), M = row({1, 1500, 0}), D = scalar(10);
  const Value T = row({0.05, 300}), V = row({1, 1500}), L = text("ignore");
  const Value C = points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  const Value S4 = row({0.1, 0.1, 0.05, 400});
  const std::vector<Value> drive = {text("x"), scalar(20), text("x"), row({5, 0}), text("gauss"), matrix(0, 0),
                                    scalar(1)};
  const auto array = [&](const std::string& name, const Value& geometry, bool twin) {
    std::vector<Value> in = {P, geometry, C, S4, D, M};
    in.insert(in.end(), drive.begin(), drive.end());
    if (twin) in.push_back(scalar(2));
    in.push_back(L);
    return PointCall{name, in, 1, 5, 2, 2, observation};
  };
  const auto single = [&](const std::string& name, const Value& geometry, bool twin,
                          std::vector<Value> extra = {}) {
    std::vector<Value> in = {P, geometry, S, D, M};
    in.insert(in.end(), extra.begin(), extra.end());
    if (twin) in.push_back(scalar(2));
    in.push_back(L);
    return PointCall{name, in, 1, 4, 2, 2, observation};
  };
  std::vector<PointCall> calls;
  for (bool twin : {false, true}) {
    const std::string mt = twin ? "_mt" : "";
    calls.push_back(single("vesk_plate" + mt, row({4, 4}), twin));
    calls.push_back(single("vesk_disc" + mt, scalar(2), twin));
    calls.push_back(single("vesk_strip" + mt, scalar(4), twin));
    calls.push_back(single("vesk_plate_foc" + mt, row({4, 4}), twin, {text("x"), scalar(20)}));
    calls.push_back(single("vesk_disc_foc" + mt, scalar(2), twin, {text("xy"), scalar(20)}));
    calls.push_back(single("vesk_bowl_in" + mt, row({4, 10}), twin));
    calls.push_back(single("vesk_bowl_out" + mt, row({4, 10}), twin));
    calls.push_back(single("vesk_tube_in" + mt, row({4, 3, 8}), twin));
    calls.push_back(single("vesk_tube_out" + mt, row({4, 3, 8}), twin));
    calls.push_back(array("vesk_set_plate" + mt, row({0.5, 4}), twin));
    calls.push_back(array("vesk_set_disc" + mt, scalar(0.5), twin));
    calls.push_back(array("vesk_set_tube_in" + mt, row({4, 0.5, 8}), twin));
    calls.push_back(array("vesk_set_tube_out" + mt, row({4, 0.5, 8}), twin));
    std::vector<Value> rings = {P, row({1, 2, 3}), S4, D, M, text("on"), scalar(20), text("raised"), matrix(0, 0),
                                scalar(0.5)};
    if (twin) rings.push_back(scalar(2));
    rings.push_back(L);
    calls.push_back({"vesk_set_rings" + mt, rings, 1, 4, 2, 2, observation});
  }
  calls.push_back({"plate_exact", {P, row({10, 6}), T, D, V}, 1, 4, 2, 2, observation});
  calls.push_back({"disc_exact", {P, scalar(5), T, D, V}, 1, 4, 2, 2, observation});
  calls.push_back({"disc_exact_avg", {P, scalar(5), T, D, V, scalar(10)}, 1, 4, 2, 2, observation});
  calls.push_back({"vesk_loss", {P, T, D, row({1500, 0.5})}, 1, 3, 2, 2, observation});
  calls.push_back({"beamsum", {P, T, D, scalar(1500), L}, 1, 3, 2, 2, observation});
  calls.push_back({"beamsum_set",
                   {P, C, T, D, scalar(1500), text("x"), scalar(20), text("x"), row({5, 0}), text("gauss"),
                    matrix(0, 0), scalar(1), L},
                   1, 4, 2, 2, observation});
  // Three A-scans at three positions; the A-scans' start times are input 3.
  const Value A = matrix(100, 3, std::vector<double>(300, 1.0));
  const std::vector<Value> focus = {A, C, scalar(0), scalar(0.05), scalar(1500), P, scalar(4)};
  calls.push_back({"synthfocus", focus, 6, 3, 2, 3, "the image points"});
  std::vector<Value> focus_mt = focus;
  focus_mt.push_back(scalar(2));
  calls.push_back({"synthfocus_mt", focus_mt, 6, 3, 2, 3, "the image points"});
  return calls;
}

std::string finite_message(int position, const std::string& name) {
  return "Argument " + std::to_string(position) + ": " + name + " must be finite!";
}

TEST(MeaninglessInputs, TheSoundCallsSucceed) {
  for (const PointCall& c : point_calls()) {
    const CallResult r = call(plugin(c.name), 1, c.inputs);
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
  }
}

// NaN, Inf and -Inf in x, y or z of any point.
TEST(MeaninglessInputs, PointsThatAreNoNumberOrInfiniteAreRefused) {
  for (const PointCall& c : point_calls()) {
    SCOPED_TRACE(c.name);
    const size_t at = static_cast<size_t>(c.points_at - 1);
    const std::string message = finite_message(c.points_at, c.points_name);
    int k = 0;
    for (double bad : {nan_value, inf, -inf})
      for (size_t column = 0; column < 3; ++column) {
        Value p = c.inputs[at];
        p.re[(k++ % c.count) + column * c.count] = bad;
        expect_error(c.name, 1, with(c.inputs, at, p), message);
      }
  }
}

// One start time for all, or one per point, with one that is no number.
TEST(MeaninglessInputs, StartTimesThatAreNoNumberOrInfiniteAreRefused) {
  for (const PointCall& c : point_calls()) {
    SCOPED_TRACE(c.name);
    const size_t at = static_cast<size_t>(c.delays_at - 1), per = c.delays_count;
    const std::string message = finite_message(c.delays_at, "the start times");
    for (double bad : {nan_value, inf, -inf}) {
      expect_error(c.name, 1, with(c.inputs, at, scalar(bad)), message);
      std::vector<double> each(per, 10.0);
      each.back() = bad;
      expect_error(c.name, 1, with(c.inputs, at, matrix(per, 1, each)), message);
    }
  }
}

// Under "stop" (no level) too: the refusal, not an empty error after a
// report; and nothing printed.
TEST(MeaninglessInputs, ARefusalComesBeforeAnyReport) {
  const std::vector<Value> plate = {points({{0, 0, nan_value}}), row({1, 1}), row({1, 1, 1, 3}), scalar(0),
                                    row({1, 1000, 0})};
  for (const char* level : {"", "stop", "warn", "ignore"}) {
    std::vector<Value> in = plate;
    if (*level) in.push_back(text(level));
    capture_console();
    const CallResult r = call(plugin("vesk_plate"), 2, in);
    const std::string console = captured_console();
    EXPECT_FALSE(r.ok) << level;
    EXPECT_EQ(r.error, "Argument 1: the observation points must be finite!") << level;
    EXPECT_EQ(console, "") << level;
  }
}

// The laws' values, each refused when its law reads it, and free when the
// law does not (callers pass any number there).
struct LawCase {
  std::string what;
  std::vector<std::pair<size_t, Value>> changes;  // 1-based position, value
  std::string message;                          // empty: the call succeeds
};

std::vector<Value> changed(std::vector<Value> in, const LawCase& c) {
  for (const auto& p : c.changes) in[p.first - 1] = p.second;
  return in;
}

void run_law_cases(const std::string& name, const std::vector<Value>& good, const std::vector<LawCase>& cases) {
  for (const LawCase& c : cases) {
    SCOPED_TRACE(name + ": " + c.what);
    const CallResult r = call(plugin(name), 1, changed(good, c));
    if (c.message.empty()) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, c.message);
    }
  }
}

TEST(MeaninglessInputs, FocusedPistonsRefuseADepthTheirMethodReads) {
  for (const PointCall& c : point_calls()) {
    if (c.name.find("_foc") == std::string::npos) continue;
    run_law_cases(c.name, c.inputs,
                  {{"F NaN, x", {{6, text("x")}, {7, scalar(nan_value)}}, "Argument 7: F must be finite!"},
                   {"F Inf, xy", {{6, text("xy")}, {7, scalar(inf)}}, "Argument 7: F must be finite!"},
                   {"F -Inf, x+y", {{6, text("x+y")}, {7, scalar(-inf)}}, "Argument 7: F must be finite!"},
                   {"F NaN, y", {{6, text("y")}, {7, scalar(nan_value)}}, "Argument 7: F must be finite!"},
                   {"F NaN, off", {{6, text("off")}, {7, scalar(nan_value)}}, ""}});
  }
}

TEST(MeaninglessInputs, ArraysRefuseCentresDelaysDepthsAnglesAndWindowParameters) {
  const std::vector<LawCase> cases = {
      {"centre NaN", {{3, points({{-1, 0, 0}, {0, nan_value, 0}, {1, 0, 0}})}},
       "Argument 3: the element centres must be finite!"},
      {"ud delay NaN", {{7, text("ud")}, {8, row({0, nan_value, 0})}}, "Argument 8: the focusing delays must be finite!"},
      {"ud delay Inf", {{7, text("ud")}, {8, row({0, 0, inf})}}, "Argument 8: the focusing delays must be finite!"},
      {"F Inf, xy", {{7, text("xy")}, {8, scalar(inf)}}, "Argument 8: F must be finite!"},
      {"F NaN, x", {{8, scalar(nan_value)}}, "Argument 8: F must be finite!"},
      {"F NaN, off", {{7, text("off")}, {8, scalar(nan_value)}}, ""},
      {"theta NaN, x", {{10, row({nan_value, 0})}}, "Argument 10: theta must be finite!"},
      {"phi Inf, xy", {{9, text("xy")}, {10, row({5, inf})}}, "Argument 10: phi must be finite!"},
      {"phi NaN, y", {{9, text("y")}, {10, row({0, nan_value})}}, "Argument 10: phi must be finite!"},
      {"theta NaN, y", {{9, text("y")}, {10, row({nan_value, 5})}}, ""},
      {"angles NaN, off", {{9, text("off")}, {10, row({nan_value, nan_value})}}, ""},
      {"p NaN, gauss", {{13, scalar(nan_value)}}, "Argument 13: p must be finite!"},
      {"p Inf, raised", {{11, text("raised")}, {13, scalar(inf)}}, "Argument 13: p must be finite!"},
      {"p NaN, triangle", {{11, text("triangle")}, {13, scalar(nan_value)}}, ""},
      {"p NaN, off", {{11, text("off")}, {13, scalar(nan_value)}}, ""},
  };
  for (const PointCall& c : point_calls())
    if (c.name.rfind("vesk_set_", 0) == 0 && c.name.rfind("vesk_set_rings", 0) != 0)
      run_law_cases(c.name, c.inputs, cases);
}

TEST(MeaninglessInputs, AnnularArraysRefuseDelaysDepthsAndWindowParameters) {
  const std::vector<LawCase> cases = {
      {"ud delay NaN", {{6, text("ud")}, {7, row({0, nan_value, 0})}}, "Argument 7: the focusing delays must be finite!"},
      {"F NaN, on", {{7, scalar(nan_value)}}, "Argument 7: F must be finite!"},
      {"F Inf, on", {{7, scalar(inf)}}, "Argument 7: F must be finite!"},
      {"F NaN, off", {{6, text("off")}, {7, scalar(nan_value)}}, ""},
      {"p NaN, raised", {{10, scalar(nan_value)}}, "Argument 10: p must be finite!"},
      {"p -Inf, gauss", {{8, text("gauss")}, {10, scalar(-inf)}}, "Argument 10: p must be finite!"},
      {"p NaN, clamped", {{8, text("clamped")}, {10, scalar(nan_value)}}, ""},
  };
  for (const char* name : {"vesk_set_rings", "vesk_set_rings_mt"})
    for (const PointCall& c : point_calls())
      if (c.name == name) run_law_cases(name, c.inputs, cases);
}

TEST(MeaninglessInputs, ArrayBeamSumsRefuseCentresDelaysDepthsAnglesAndWindowParameters) {
  const std::vector<LawCase> cases = {
      {"centre Inf", {{2, points({{-1, 0, 0}, {0, 0, inf}, {1, 0, 0}})}},
       "Argument 2: the element centres must be finite!"},
      {"ud delay NaN", {{6, text("ud")}, {7, row({nan_value, 0, 0})}}, "Argument 7: the focusing delays must be finite!"},
      {"F NaN, x", {{7, scalar(nan_value)}}, "Argument 7: F must be finite!"},
      {"F NaN, off", {{6, text("off")}, {7, scalar(nan_value)}}, ""},
      {"theta Inf, x", {{9, row({inf, 0})}}, "Argument 9: theta must be finite!"},
      {"phi NaN, xy", {{8, text("xy")}, {9, row({0, nan_value})}}, "Argument 9: phi must be finite!"},
      {"phi NaN, x", {{9, row({5, nan_value})}}, ""},
      {"p NaN, gauss", {{12, scalar(nan_value)}}, "Argument 12: p must be finite!"},
      {"p NaN, simply", {{10, text("simply")}, {12, scalar(nan_value)}}, ""},
  };
  for (const PointCall& c : point_calls())
    if (c.name == "beamsum_set") run_law_cases(c.name, c.inputs, cases);
}

TEST(MeaninglessInputs, SyntheticFocusingRefusesPositionsAndApertures) {
  const std::vector<LawCase> cases = {
      {"position NaN", {{2, points({{-1, 0, 0}, {nan_value, 0, 0}, {1, 0, 0}})}},
       "Argument 2: the transducer positions must be finite!"},
      {"position -Inf", {{2, points({{-1, 0, 0}, {0, 0, 0}, {1, 0, -inf}})}},
       "Argument 2: the transducer positions must be finite!"},
      {"aperture NaN", {{7, scalar(nan_value)}}, "Argument 7: the aperture must be finite!"},
      {"aperture Inf", {{7, scalar(inf)}}, "Argument 7: the aperture must be finite!"},
  };
  for (const PointCall& c : point_calls())
    if (c.name.rfind("synthfocus", 0) == 0) run_law_cases(c.name, c.inputs, cases);
}

// An array of three dimensions where a matrix is expected: the host gives
// it as rows x (the product of the others), so 2 x 3 x 2 points read as 2
// points of 6 columns.
TEST(MeaninglessInputs, ArraysOfThreeDimensionsAreNoMatrices) {
  const auto cube = [](size_t rows, size_t cols, size_t pages) {
    Value v = matrix(rows, cols * pages, std::vector<double>(rows * cols * pages, 1.0));
    v.dims = {rows, cols, pages};
    return v;
  };
  for (const PointCall& c : point_calls()) {
    SCOPED_TRACE(c.name);
    if (c.points_at == 1)
      expect_error(c.name, 1, with(c.inputs, 0, cube(2, 3, 2)), "Argument 1 must be a matrix with 3 columns (x, y, z)!");
    else
      expect_error(c.name, 1, with(c.inputs, 5, cube(2, 3, 2)), "Argument 6 must be a double matrix!");
  }
  // Centres and positions as 3 x 1 x 3: three elements' worth of numbers,
  // in pages; and A-scans in pages.
  for (const PointCall& c : point_calls()) {
    if (c.name == "vesk_set_disc")
      expect_error(c.name, 1, with(c.inputs, 2, cube(3, 1, 3)),
                   "Argument 3 must a (number of array elements) x 3 matrix!");
    if (c.name == "beamsum_set")
      expect_error(c.name, 1, with(c.inputs, 1, cube(3, 1, 3)), "Argument 2 must be a double matrix!");
    if (c.name == "synthfocus") {
      expect_error(c.name, 1, with(c.inputs, 0, cube(100, 1, 3)), "Argument 1 must be a double matrix!");
      expect_error(c.name, 1, with(c.inputs, 1, cube(3, 1, 3)), "Argument 2 must be a double matrix!");
    }
  }
}

// An output far larger than the memory left, in a child process whose
// address space is cut to a little more than it holds now. The host would
// also refuse to make it; the plug-in's own message must come either way.
TEST(MeaninglessInputs, AnOutputNoMemoryCanHoldEndsWithThePluginsMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer runtime reserves its address space up front";
#else
  const Value P3 = points({{0, 0, 5}, {1, 0, 5}, {0, 1, 8}});
  struct Huge {
    std::string name;
    std::vector<Value> inputs;
  };
  // Each asks for 3 x 10^9 doubles (24 GB) or, vesk_taper, for 10^9.
  const std::vector<Huge> calls = {
      {"beamsum", {P3, row({0.1, 1e9}), scalar(0), scalar(1500)}},
      {"vesk_plate", {P3, row({1, 1}), row({0.5, 0.5, 0.1, 1e9}), scalar(0), row({1, 1500, 0})}},
      {"vesk_disc_mt", {P3, scalar(1), row({0.5, 0.5, 0.1, 1e9}), scalar(0), row({1, 1500, 0}), scalar(2)}},
      {"disc_exact", {P3, scalar(1), row({0.1, 1e9}), scalar(0), row({1, 1500})}},
      {"vesk_loss", {P3, row({0.1, 1e9}), scalar(0), row({1500, 0})}},
      {"vesk_taper", {text("triangle"), scalar(1e9), scalar(0)}},
  };
  for (const Huge& c : calls) {
    SCOPED_TRACE(c.name);
    expect_error_with_memory_cut(c.name, 1, c.inputs, 1ull << 30, "Not enough memory for the output matrix!");
  }
#endif
}

}  // namespace
