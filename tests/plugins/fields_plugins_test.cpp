// The field plug-ins through the embedded host: vesk_pressure against
// rho0 (D v * h) formed from the SIR plug-ins' own output, the layouts,
// vesk_aperture's round trip, the refusals with their identifiers, Ctrl-C
// in a long call, and results that do not depend on the thread count.
#include <signal.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// dt is in us and is turned into seconds where a derivative is taken; cp is in m/s and rho0 in
// kg/m3.
const double dt = 0.01, cp = 1500, rho0 = 1000;

// Two cycles of 5 MHz at dt.
Value pulse() {
  std::vector<double> v(40);
  for (size_t k = 0; k < v.size(); ++k) v[k] = std::sin(2 * M_PI * 5 * static_cast<double>(k) * dt);
  return row(v);
}

// An aperture and the SIR plug-in call that gives its h: the plug-in's
// inputs around the points, the sampling, the start times and the material.
struct Case {
  // Only for failure messages. kind, in contrast, selects the SIR plug-in as "vesk_" + kind and is
  // stored in the aperture.
  std::string label;
  std::string kind;
  std::vector<Value> before, after;  // args ahead of the sampling, behind the material
  std::vector<double> step;
};

// The aperture holds its args in one list, before followed directly by after, with the step as a
// field of its own. The time sampling, start time and material that lie between them in a SIR call
// are absent, because vesk_pressure gets them from its own inputs.
Value aperture_of(const Case& c) {
  std::vector<Value> args = c.before;
  args.insert(args.end(), c.after.begin(), c.after.end());
  return structure({{"kind", text(c.kind)}, {"args", cell(args)}, {"step", row(c.step)}});
}

// h at one point from the SIR plug-in, nt samples from t0 (us).
std::vector<double> sir_of(const Case& c, const Value& point, double t0, int nt, double alpha) {
  // The order is the point, before, [dx dy dt nt], t0, the material, after and a last text. The
  // material starts with 1 and not with rho0 or a velocity, since both are applied later in
  // rho0_dv_conv_h.
  std::vector<Value> inputs = {point};
  inputs.insert(inputs.end(), c.before.begin(), c.before.end());
  inputs.push_back(row({c.step[0], c.step[1], dt, static_cast<double>(nt)}));
  inputs.push_back(scalar(t0));
  inputs.push_back(row({1, cp, alpha}));
  inputs.insert(inputs.end(), c.after.begin(), c.after.end());
  inputs.push_back(text("ignore"));
  const CallResult r = call(plugin("vesk_" + c.kind), 1, inputs);
  EXPECT_TRUE(r.ok) << c.label << ": " << r.error;
  // A failed call gives nt zeros, so the callers can go on indexing by sample and the test reports
  // the failure without reading past the end.
  return r.ok ? r.outputs[0].re : std::vector<double>(static_cast<size_t>(nt), 0.0);
}

// rho0 (D v * h)[n] as defined: (f * g)[n] = dt sum_k f[k] g[n-k],
// D f[n] = (f[n] - f[n-1]) / dt, f[-1] = 0, dt in seconds.
std::vector<double> rho0_dv_conv_h(const std::vector<double>& v, const std::vector<double>& h) {
  const double ts = dt * 1e-6;
  std::vector<double> Dv(v.size());
  // Sample 0 has no predecessor and is compared with 0, so a pulse that started at a nonzero value
  // would give a jump there.
  for (size_t k = 0; k < v.size(); ++k) Dv[k] = (v[k] - (k ? v[k - 1] : 0.0)) / ts;
  // The full convolution: 40 pulse samples and 461 of h give 500. v and h must not both be empty,
  // or the unsigned size would wrap.
  std::vector<double> p(v.size() + h.size() - 1, 0.0);
  for (size_t n = 0; n < p.size(); ++n) {
    double sum = 0;
    // Inside the loop n >= k is tested first, because n - k is unsigned and would otherwise wrap
    // to a huge index.
    for (size_t k = 0; k < v.size(); ++k)
      if (n >= k && n - k < h.size()) sum += Dv[k] * h[n - k];
    p[n] = rho0 * ts * sum;
  }
  return p;
}

// The cases mix flat, focused and curved pistons with arrays, so that args before and after the
// sampling both occur. Other tests take cases()[0] as the plain disc, so that entry has to stay
// first.
std::vector<Case> cases() {
  const Value E = matrix(8, 3);
  Value centres = E;
  // Only the first eight entries, the x column, are set: from -3.5 * 0.3 = -1.05 to 1.05 mm.
  for (int i = 0; i < 8; ++i) centres.re[static_cast<size_t>(i)] = (i - 3.5) * 0.3;
  return {
      {"disc", "disc", {scalar(2)}, {}, {0.02, 0.02}},
      {"focused plate", "plate_foc", {row({4, 3})}, {text("xy"), scalar(15)}, {0.02, 0.02}},
      {"focused disc", "disc_foc", {scalar(2)}, {text("x+y"), scalar(12)}, {0.02, 0.03}},
      {"bowl", "bowl_in", {row({3, 20})}, {}, {0.05, 0.05}},
      {"focused, steered array", "set_plate", {row({0.25, 4}), centres},
       {text("xy"), scalar(20), text("x"), row({10, 0}), text("off"), matrix(8, 1, std::vector<double>(8, 1.0)),
        scalar(0)},
       {0.02, 0.02}},
      {"concave strip", "tube_in", {row({4, 3, 8})}, {}, {0.05, 0.05}},
      {"convex strips", "set_tube_out", {row({0.25, 3, 6}), centres},
       {text("x"), scalar(20), text("off"), row({0, 0}), text("off"), matrix(8, 1, std::vector<double>(8, 1.0)),
        scalar(0)},
       {0.02, 0.05}},
  };
}

const Value field_points = points({{0, 0, 10}, {1, 0, 20}, {3, 2, 15}, {-4, 1, 8}});

// Cuts point i out as a 1 x 3 matrix, because sir_of is asked for one point at a time, each with
// its own start time.
Value point_row(const Value& ro, size_t i) {
  return points({{ro(i, 0), ro(i, 1), ro(i, 2)}});
}

// vesk_pressure chooses a window for each point and reports its start in the second output. The
// test asks the SIR plug-in for h from that same start, forms the pressure by the definition and
// compares the samples, first without loss and then with it.
TEST(Pressure, EqualsRho0DvConvolvedWithTheSirPluginsOwnH) {
  const Value v = pulse();
  const size_t L = v.re.size();
  for (const Case& c : cases()) {
    // Filled in the pass with alpha 0 and read in the pass with 0.5, so 0.0 has to come first in
    // the list below.
    std::vector<int> lossless_end(field_points.rows, 0);
    for (const double alpha : {0.0, 0.5}) {
      const CallResult r =
          call(plugin("vesk_pressure"), 2, {field_points, aperture_of(c), v, scalar(dt), row({rho0, cp, alpha})});
      ASSERT_TRUE(r.ok) << c.label << ": " << r.error;
      const Value& P = r.outputs[0];
      const Value& t0 = r.outputs[1];
      ASSERT_EQ(P.cols, field_points.rows);
      ASSERT_EQ(t0.cols, field_points.rows);
      // One row count serves all points, so a column can have trailing zeros; end below is found
      // by walking back to its last nonzero sample.
      const int nt = static_cast<int>(P.rows);
      for (size_t i = 0; i < field_points.rows; ++i) {
        // The window starts before the first arrival and holds the whole
        // response: a longer SIR call from 100 samples earlier is zero
        // outside it.
        if (alpha == 0) {
          // Index 100 of this call is the time t0, so 0 to 99 lie before the window and nt + 100
          // to nt + 199 after it.
          const std::vector<double> wide = sir_of(c, point_row(field_points, i), t0.re[i] - 100 * dt, nt + 200, alpha);
          for (int n = 0; n < 100; ++n) EXPECT_EQ(wide[static_cast<size_t>(n)], 0.0) << c.label << " point " << i;
          for (int n = nt + 100; n < nt + 200; ++n)
            EXPECT_EQ(wide[static_cast<size_t>(n)], 0.0) << c.label << " point " << i;
        }
        // A lossy column is cut where the point's geometric window (and
        // the pulse) ends, past the end of the lossless response.
        int end = nt;
        while (end > 0 && P(static_cast<size_t>(end - 1), i) == 0) --end;
        // The lossless pass stores where each column ends, and the lossy column of the same point
        // must reach at least as far.
        if (alpha == 0) lossless_end[i] = end;
        else EXPECT_GE(end, lossless_end[i]) << c.label << " point " << i;
        // nt - L + 1 samples of h and L of the pulse convolve to exactly nt: with nt = 500 and L =
        // 40 that is 461 + 40 - 1 = 500.
        const std::vector<double> h = sir_of(c, point_row(field_points, i), t0.re[i], nt - static_cast<int>(L) + 1, alpha);
        const std::vector<double> p = rho0_dv_conv_h(v.re, h);
        double peak = 0, worst = 0;
        // Stops at end, because a lossy response can go on past the place where the column is cut,
        // and the reference need not be zero there.
        for (int n = 0; n < end; ++n) {
          const size_t at = static_cast<size_t>(n);
          peak = std::max(peak, std::fabs(p[at]));
          worst = std::max(worst, std::fabs(P(at, i) - p[at]));
        }
        // Without loss nothing may be cut away, so the reference has to be exactly 0 from end
        // onwards.
        if (alpha == 0)
          for (size_t n = static_cast<size_t>(end); n < p.size(); ++n) EXPECT_EQ(p[n], 0.0) << c.label << " point " << i;
        EXPECT_GT(peak, 0) << c.label << " point " << i;
        // Relative to the peak, because the plug-in may add the same terms in another order and so
        // round differently.
        EXPECT_LE(worst, 1e-12 * peak) << c.label << " alpha " << alpha << " point " << i;
      }
    }
  }
}

TEST(Pressure, AFixedWindowSeesTheResponseBeforeItsStartAndDropsTheRest) {
  const Value v = pulse();
  const int L = static_cast<int>(v.re.size());
  const double t_start = 12;
  const int nt = 100;
  for (const Case& c : cases()) {
    const CallResult r = call(plugin("vesk_pressure"), 2,
                              {field_points, aperture_of(c), v, scalar(dt), row({rho0, cp, 0}), scalar(2), row({t_start, nt})});
    ASSERT_TRUE(r.ok) << c.label << ": " << r.error;
    ASSERT_EQ(r.outputs[0].rows, static_cast<size_t>(nt));
    // A given window starts at the same time for every point, so all four start times are 12.
    EXPECT_EQ(r.outputs[1].re, std::vector<double>(field_points.rows, t_start));
    for (size_t i = 0; i < field_points.rows; ++i) {
      // The first sample in the window depends on h up to L - 1 = 39 samples back, so h starts at
      // 12 - 0.39 = 11.61 us and has 100 + 39 = 139 samples.
      const std::vector<double> h = sir_of(c, point_row(field_points, i), t_start - (L - 1) * dt, nt + L - 1, 0);
      const std::vector<double> p = rho0_dv_conv_h(v.re, h);
      // The tiny start value keeps the bound above zero for a point whose response comes after the
      // window. The last sample is at 12.99 us, while 20 mm takes 13.3 us; a column with no
      // response must then be practically 0 too.
      double peak = 1e-300, worst = 0;
      for (int n = 0; n < nt; ++n) {
        // Sample n of the window is sample n + 39 of the reference. The 39 before it lie ahead of
        // t_start, and those after the window are the tail of the full convolution.
        const double want = p[static_cast<size_t>(n + L - 1)];
        peak = std::max(peak, std::fabs(want));
        worst = std::max(worst, std::fabs(r.outputs[0](static_cast<size_t>(n), i) - want));
      }
      EXPECT_LE(worst, 1e-12 * peak) << c.label << " point " << i;
    }
  }
}

TEST(Pressure, EmptyPointsAndAnEmptyWindowGiveEmptyResults) {
  const Case disc = cases()[0];
  // No points give no columns and no start times, but the call itself must succeed.
  const CallResult none = call(plugin("vesk_pressure"), 2, {matrix(0, 3), aperture_of(disc), pulse(), scalar(dt), row({rho0, cp, 0})});
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_EQ(none.outputs[0].cols, 0u);
  EXPECT_EQ(none.outputs[1].re.size(), 0u);
  // nt = 0 takes away the rows and leaves a column for each of the four points.
  const CallResult empty = call(plugin("vesk_pressure"), 1,
                                {field_points, aperture_of(disc), pulse(), scalar(dt), row({rho0, cp, 0}), scalar(1), row({0, 0})});
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_EQ(empty.outputs[0].rows, 0u);
  EXPECT_EQ(empty.outputs[0].cols, field_points.rows);
}

// One thread and three must give equal results with and without loss, and with the automatic and
// the fixed window, so neither the split of the work nor the order of the sums may depend on the
// count.
TEST(Pressure, TheThreadCountChangesNoBit) {
  const Value v = pulse();
  for (const Case& c : cases()) {
    for (const double alpha : {0.0, 0.5}) {
      for (const bool fixed : {false, true}) {
        std::vector<Value> inputs = {field_points, aperture_of(c), v, scalar(dt), row({rho0, cp, alpha}), scalar(1)};
        // The window is the seventh input and so goes behind the thread count, which stays at
        // index 5 and is replaced there for the second call.
        if (fixed) inputs.push_back(row({5, 700}));
        const CallResult one = call(plugin("vesk_pressure"), 2, inputs);
        inputs[5] = scalar(3);
        const CallResult three = call(plugin("vesk_pressure"), 2, inputs);
        ASSERT_TRUE(one.ok && three.ok) << one.error << three.error;
        EXPECT_EQ(one.outputs[0].re, three.outputs[0].re) << c.label << " alpha " << alpha << " fixed " << fixed;
        EXPECT_EQ(one.outputs[1].re, three.outputs[1].re);
      }
    }
  }
}

TEST(Pressure, CtrlCEndsALongCallPromptly) {
  // A disc sampled at 1e-4 mm: 4e10 surface elements a point, minutes of
  // work for each of the three points.
  const Value ap = structure({{"kind", text("disc")}, {"args", cell({scalar(10)})}, {"step", row({1e-4, 1e-4})}});
  const Value ro = points({{0, 0, 30}, {2, 0, 30}, {4, 0, 30}});
  for (const double cpus : {1.0, 3.0}) {
    // Ignoring SIGINT keeps a signal that comes outside the plug-in's own handling from ending the
    // test program. It also gives the check after the call a known handler to look for.
    void (*before)(int) = std::signal(SIGINT, SIG_IGN);
    const auto start = std::chrono::steady_clock::now();
    CallResult r;
    {
      // The inner block ends right after the call, so the interrupter is destroyed before the
      // handler is read and put back.
      Interrupter interrupt(SIG_IGN, std::chrono::milliseconds(200));
      r = call(plugin("vesk_pressure"), 1, {ro, ap, pulse(), scalar(dt), row({rho0, cp, 0}), scalar(cpus)});
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // signal returns the handler it replaces, so this one call both shows that SIG_IGN is in place
    // again after the plug-in and restores the handler from before the test.
    EXPECT_EQ(std::signal(SIGINT, before), SIG_IGN) << "the host's handler is back";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "CTRL-C pressed!\n");
    EXPECT_EQ(r.identifier, "vesk:vesk_pressure:interrupted");
    EXPECT_LT(seconds, 60) << "cpus " << cpus;  // the whole call would take many minutes
  }
}

TEST(Layouts, CentresOnTheOriginXFastest) {
  const CallResult linear = call(plugin("vesk_layout_linear"), 1, {scalar(3), scalar(0.5)});
  ASSERT_TRUE(linear.ok) << linear.error;
  EXPECT_EQ(linear.outputs[0].rows, 3u);
  // Values are listed by columns: x is (i - 1) * 0.5 for the three elements, and the zeros of y
  // and z follow.
  EXPECT_EQ(linear.outputs[0].re, std::vector<double>({-0.5, 0, 0.5, 0, 0, 0, 0, 0, 0}));
  const CallResult grid = call(plugin("vesk_layout_matrix"), 1, {scalar(3), scalar(2), scalar(1), scalar(2)});
  ASSERT_TRUE(grid.ok) << grid.error;
  EXPECT_EQ(grid.outputs[0].rows, 6u);
  // For 3 by 2 elements with pitches 1 and 2 the x column is -1 0 1 twice, the y column is -1
  // three times and then 1 three times, and z is 0.
  EXPECT_EQ(grid.outputs[0].re,
            std::vector<double>({-1, 0, 1, -1, 0, 1, -1, -1, -1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  // Zero elements are allowed and give a 0 x 3 matrix, so the result still has a column for each
  // coordinate.
  const CallResult none = call(plugin("vesk_layout_linear"), 1, {scalar(0), scalar(1)});
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_EQ(none.outputs[0].rows, 0u);
  EXPECT_EQ(none.outputs[0].cols, 3u);
}

TEST(Layouts, TheArrayPluginsTakeThemAsTheyAre) {
  // vesk_set_plate on a layout equals it on the same centres written out.
  const CallResult E = call(plugin("vesk_layout_linear"), 1, {scalar(4), scalar(0.3)});
  ASSERT_TRUE(E.ok) << E.error;
  // By columns again: x is (i - 1.5) * 0.3 for i from 0 to 3, then four zeros each for y and z.
  const Value written = matrix(4, 3, {-0.45, -0.15, 0.15, 0.45, 0, 0, 0, 0, 0, 0, 0, 0});
  // Both calls share these inputs, so only the centres can make their results differ.
  std::vector<Value> rest = {row({0.05, 0.05, dt, 400}), scalar(10), row({1, cp, 0}), text("x"), scalar(20),
                             text("off"), row({0, 0}), text("off"), matrix(4, 1, {1, 1, 1, 1}), scalar(0)};
  std::vector<Value> a = {points({{1, 0, 20}}), row({0.25, 4}), E.outputs[0]};
  std::vector<Value> b = {points({{1, 0, 20}}), row({0.25, 4}), written};
  a.insert(a.end(), rest.begin(), rest.end());
  b.insert(b.end(), rest.begin(), rest.end());
  const CallResult ha = call(plugin("vesk_set_plate"), 1, a), hb = call(plugin("vesk_set_plate"), 1, b);
  ASSERT_TRUE(ha.ok && hb.ok) << ha.error << hb.error;
  EXPECT_EQ(ha.outputs[0].re, hb.outputs[0].re);
}

TEST(Aperture, RoundTrip) {
  for (const Case& c : cases()) {
    // Unlike in a SIR call, the step comes ahead of all args, which then follow in the same order
    // as in aperture_of.
    std::vector<Value> inputs = {text(c.kind), row(c.step)};
    inputs.insert(inputs.end(), c.before.begin(), c.before.end());
    inputs.insert(inputs.end(), c.after.begin(), c.after.end());
    const CallResult r = call(plugin("vesk_aperture"), 1, inputs);
    ASSERT_TRUE(r.ok) << c.label << ": " << r.error;
    const Value& ap = r.outputs[0];
    ASSERT_NE(field(ap, "kind"), nullptr);
    EXPECT_EQ(field(ap, "kind")->text, c.kind);
    EXPECT_EQ(field(ap, "step")->re, c.step);
    const Value* args = field(ap, "args");
    ASSERT_NE(args, nullptr);
    // The kind and the step are fields of their own, so the args hold every input but the first
    // two, and element i must be input i + 2.
    ASSERT_EQ(args->elements.size(), inputs.size() - 2) << c.label;
    for (size_t i = 0; i < args->elements.size(); ++i) {
      const Value& given = inputs[i + 2];
      const Value& kept = args->elements[i];
      // Type, text, values and row count are compared one by one, so a failure shows which
      // property of which argument was not kept.
      EXPECT_EQ(kept.is_text, given.is_text) << c.label << " arg " << i;
      EXPECT_EQ(kept.text, given.text);
      EXPECT_EQ(kept.re, given.re);
      EXPECT_EQ(kept.rows, given.rows);
    }
    // The made aperture is the hand-built one to vesk_pressure.
    const std::vector<Value> rest = {pulse(), scalar(dt), row({rho0, cp, 0})};
    // The struct must also work as an aperture: the same call with it and with the one from
    // aperture_of has to give equal pressures.
    const CallResult made = call(plugin("vesk_pressure"), 2, {field_points, ap, rest[0], rest[1], rest[2]});
    const CallResult built = call(plugin("vesk_pressure"), 2, {field_points, aperture_of(c), rest[0], rest[1], rest[2]});
    ASSERT_TRUE(made.ok && built.ok) << made.error << built.error;
    EXPECT_EQ(made.outputs[0].re, built.outputs[0].re) << c.label;
  }
}

// One refused call. reason is the last part of the identifier, and nlhs lets a case ask for too
// many outputs.
struct Refusal {
  std::string name;
  int nlhs;
  std::vector<Value> inputs;
  std::string reason;
  std::string message;
};

TEST(FieldRefusals, EachHasItsMessageAndIdentifier) {
  const Value Ro = field_points, v = pulse(), dts = scalar(dt), m = row({rho0, cp, 0});
  const Value ap = aperture_of(cases()[0]);
  // Takes args and step as they are, so a case can put a scalar where the cell array belongs or
  // give a step of the wrong length.
  auto disc = [](Value args, Value step) {
    return structure({{"kind", text("disc")}, {"args", std::move(args)}, {"step", std::move(step)}});
  };
  const Value nan = scalar(std::nan(""));
  // Two of the limits in numbers: from the point at x = 3, z = 0.5 the disc of radius 2 lies
  // between 1.1 and 5.0 mm away, a spread of 2.6 us or 2.6e9 samples at dt = 1e-9. Seven elements
  // at a pitch of 1e308 would put the outer centre at 3e308, beyond the largest double of about
  // 1.8e308.
  const std::vector<Refusal> refusals = {
      {"vesk_pressure", 1, {Ro, ap, v, dts}, "nargin", "vesk_pressure requires 5 to 7 input arguments!"},
      {"vesk_pressure", 3, {Ro, ap, v, dts, m}, "nargout", "Too many output arguments for vesk_pressure!"},
      {"vesk_pressure", 1, {points({{0, 0, std::nan("")}}), ap, v, dts, m}, "notFinite",
       "Argument 1: the observation points must be finite!"},
      {"vesk_pressure", 1, {Ro, ap, row({0, INFINITY}), dts, m}, "notFinite", "Argument 3: v must be finite!"},
      {"vesk_pressure", 1, {Ro, ap, matrix(2, 2), dts, m}, "notVector",
       "Argument 3 must be a vector (the velocity v, m/s)!"},
      {"vesk_pressure", 1, {Ro, ap, v, scalar(0), m}, "outOfRange", "Argument 4: dt must be positive and finite!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, row({std::nan(""), cp, 0})}, "outOfRange",
       "Argument 5: rho0 must be positive and finite!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, row({rho0, -1, 0})}, "outOfRange",
       "Argument 5: cp must be positive and finite!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, row({rho0, cp, -1})}, "notFinite",
       "Argument 5: alpha must be finite and not negative!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, m, scalar(0)}, "badCpuCount",
       "Argument 6 must be larger or equal to 1 (min number of CPUs)!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, m, scalar(1), scalar(3)}, "notVector",
       "Argument 7 must be a vector of length 2 ([t_start nt])!"},
      {"vesk_pressure", 1, {Ro, ap, v, dts, m, scalar(1), row({std::nan(""), 3})}, "notFinite",
       "Argument 7: t_start must be finite!"},
      {"vesk_pressure", 1, {Ro, scalar(3), v, dts, m}, "badArgument",
       "Argument 2 must be an aperture (a 1x1 struct with fields kind, args and step)!"},
      {"vesk_pressure", 1, {Ro, structure({{"kind", text("disc")}, {"args", cell({scalar(2)})}}), v, dts, m},
       "badArgument", "Argument 2: the aperture has no field step!"},
      {"vesk_pressure", 1,
       {Ro, structure({{"kind", text("foo")}, {"args", cell({scalar(2)})}, {"step", row({1, 1})}}), v, dts, m},
       "unknownMethod", "Argument 2: unknown aperture kind foo!"},
      {"vesk_pressure", 1,
       {Ro, structure({{"kind", scalar(1)}, {"args", cell({scalar(2)})}, {"step", row({1, 1})}}), v, dts, m},
       "notString", "Argument 2: the aperture's kind must be a string!"},
      {"vesk_pressure", 1, {Ro, disc(scalar(2), row({1, 1})), v, dts, m}, "badArgument",
       "Argument 2: the aperture's args must be a cell array!"},
      {"vesk_pressure", 1, {Ro, disc(cell({scalar(2), scalar(3)}), row({1, 1})), v, dts, m}, "badSize",
       "Argument 2: the aperture's args must hold 1 values for kind disc!"},
      {"vesk_pressure", 1, {Ro, disc(cell({scalar(2)}), scalar(1)), v, dts, m}, "notVector",
       "Argument 2: the aperture's step must be a vector of length 2 ([dx dy])!"},
      {"vesk_pressure", 1, {Ro, disc(cell({scalar(2)}), row({NAN, 0.1})), v, dts, m}, "outOfRange",
       "aperture (vesk_disc): Argument 3: dx must be positive and finite!"},
      {"vesk_pressure", 1, {Ro, disc(cell({row({1, 2})}), row({1, 1})), v, dts, m}, "notScalar",
       "aperture (vesk_disc): Argument 2 must be a scalar!"},
      {"vesk_pressure", 1,
       {Ro, structure({{"kind", text("plate_foc")}, {"args", cell({row({1, 2}), text("zz"), scalar(3)})},
                       {"step", row({1, 1})}}),
        v, dts, m},
       "unknownMethod", "aperture (vesk_plate_foc): Unknown focusing method!"},
      {"vesk_pressure", 1, {Ro, ap, v, scalar(1e308), m}, "tooLarge", "Argument 4: dt is too large!"},
      {"vesk_pressure", 1, {points({{3, 0, 0.5}}), ap, v, scalar(1e-9), m}, "tooLarge",
       "vesk_pressure: the automatic window of a point is too long (give a window [t_start nt])!"},
      {"vesk_aperture", 1, {text("foo"), row({1, 1})}, "unknownMethod", "Unknown aperture kind foo!"},
      {"vesk_aperture", 1, {scalar(1)}, "nargin", "vesk_aperture requires 2 to 11 input arguments!"},
      {"vesk_aperture", 1, {text("disc"), row({1, 1})}, "nargin", "Kind disc takes 1 argument(s) after the step!"},
      {"vesk_aperture", 1, {text("disc"), scalar(1), scalar(2)}, "notVector",
       "Argument 2 must be a vector of length 2 ([dx dy])!"},
      {"vesk_aperture", 1,
       {text("set_plate"), row({0.1, 0.1}), row({1, 1}), matrix(2, 2), text("off"), scalar(0), text("off"),
        row({0, 0}), text("off"), scalar(1), scalar(0)},
       "badSize", "aperture (vesk_set_plate): Argument 3  must a (number of array elements) x 3 matrix!"},
      {"vesk_layout_linear", 1, {scalar(1.5), scalar(1)}, "outOfRange",
       "Argument 1: N must be a whole number from 0 to 1e7!"},
      {"vesk_layout_linear", 1, {scalar(3), nan}, "notFinite", "Argument 2: pitch must be finite!"},
      {"vesk_layout_linear", 1, {scalar(7), scalar(1e308)}, "tooLarge",
       "Argument 2: the pitch is too large for N elements!"},
      {"vesk_layout_matrix", 1, {scalar(1), scalar(1), nan, scalar(1)}, "notFinite", "Argument 3: px must be finite!"},
      {"vesk_layout_matrix", 1, {scalar(2), scalar(-1), scalar(1), scalar(1)}, "outOfRange",
       "Argument 2: Ny must be a whole number from 0 to 1e4!"},
      {"vesk_layout_matrix", 1, {scalar(1), scalar(64), scalar(1), scalar(-1e308)}, "tooLarge",
       "Argument 4: the pitch is too large for Ny elements!"},
  };
  // Message and identifier are both compared in full, so a change to the wording of either in a
  // plug-in needs the same change in the list.
  for (const Refusal& f : refusals) {
    const CallResult r = call(plugin(f.name), f.nlhs, f.inputs);
    EXPECT_FALSE(r.ok) << f.name << ": " << f.message;
    EXPECT_EQ(r.error, f.message) << f.name;
    // The middle part is the plug-in that was called, so an error whose message starts with
    // "aperture (vesk_disc)" still has an identifier that starts with vesk:vesk_pressure.
    EXPECT_EQ(r.identifier, "vesk:" + f.name + ":" + f.reason) << f.name << ": " << f.message;
  }
}

}  // namespace
