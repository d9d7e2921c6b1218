// vesk_echo and vesk_cw through the embedded host: the pulse-echo signal
// against the sum formed from the SIR plug-ins' own output and a plain
// convolution, the CW field against the disc's closed form, thread counts,
// and the refusals with their identifiers.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace {

using namespace vesk_host;

// dt is in us, cp in m/s and rho0 in kg/m3; lengths are in mm, so a path in mm divided by cp /
// 1000 gives us.
const double dt = 0.01, cp = 1500, rho0 = 1000;

std::vector<double> pulse() {
  // 40 samples at 0.01 us last 0.4 us, two full periods of 5 MHz, and the first sample is 0.
  std::vector<double> v(40);
  for (int k = 0; k < 40; ++k) v[static_cast<size_t>(k)] = std::sin(2 * M_PI * 5 * k * dt);
  return v;
}

// Gets N element centres along x from the layout plug-in, as an N x 3 matrix stored by columns. A
// failed call is recorded first, and at(0) throws if there is no output to return.
Value centres(int N, double pitch) {
  const CallResult r = call(plugin("vesk_layout_linear"), 1, {scalar(N), scalar(pitch)});
  EXPECT_TRUE(r.ok) << r.error;
  return r.outputs.at(0);
}

Value aperture(const std::string& kind, std::vector<Value> args) {
  // The step has to match the 0.03 in sir(), or the reference would be sampled on another grid
  // than the plug-in's result.
  return structure({{"kind", text(kind)}, {"args", cell(std::move(args))}, {"step", row({0.03, 0.03})}});
}

// The array's arguments: focused at 15 mm in x, or "ud" delays and weights.
std::vector<Value> focused_args(const Value& E) {
  return {row({0.25, 3}), E, text("x"), scalar(15), text("off"), row({0, 0}), text("off"), matrix(0, 0), scalar(0)};
}
std::vector<Value> ud_args(const Value& E, const std::vector<double>& tau, const std::vector<double>& w) {
  return {row({0.25, 3}), E, text("ud"), row(tau), text("off"), row({0, 0}), text("ud"), row(w), scalar(0)};
}

// The SIR of vesk_set_plate from 0 (nt samples).
std::vector<double> sir(const Value& point, const std::vector<Value>& args, int nt) {
  // args[0] and args[1] go ahead of the sampling [dx dy dt nt], the start time 0 and the material,
  // and the remaining args follow in their own order.
  std::vector<Value> in = {point, args[0], args[1], row({0.03, 0.03, dt, static_cast<double>(nt)}), scalar(0),
                           row({1, cp, 0})};
  for (size_t k = 2; k < args.size(); ++k) in.push_back(args[k]);
  const CallResult r = call(plugin("vesk_set_plate"), 1, in);
  EXPECT_TRUE(r.ok) << r.error;
  return r.outputs.at(0).re;
}

// dt sum_k f[k] g[n-k], the first n samples.
std::vector<double> conv(const std::vector<double>& f, const std::vector<double>& g, size_t n, double dts) {
  // Cutting at n samples changes nothing in the samples kept, since each depends only on f and g
  // at earlier or equal times. A result cut this way can therefore go into a second convolution of
  // the same length.
  std::vector<double> out(n, 0.0);
  for (size_t i = 0; i < f.size(); ++i)
    for (size_t j = 0; j < g.size() && i + j < n; ++j) out[i + j] += f[i] * g[j] * dts;
  return out;
}

// The reference is built for each receiving element and each scatterer: the pulse differentiated
// three times, convolved with the transmit and then the receive response, scaled and added up.
// vesk_echo must agree with it inside its window, and the reference must be negligible outside.
TEST(FieldPlugins, EchoEqualsTheSumOfTwoSirCallsAndConvolutions) {
  const Value E = centres(4, 0.3);
  const std::vector<double> tau = {0, 0.05, 0.1, 0.02}, w = {1, 0.5, 0.8, 0.3};
  const std::vector<std::vector<double>> Rs = {{0, 0, 15}, {1, 0.5, 18}, {-2, 0, 12}};
  const std::vector<double> amp = {1, -0.5, 2};
  Value rx = aperture("set_plate", ud_args(E, tau, w));
  // Names and elements run in parallel, so both lists get one more entry. With each set to 1 the
  // output has a column for every receiving element, four here.
  rx.field_names.push_back("each");
  rx.elements.push_back(scalar(1));
  const std::vector<double> v = pulse();
  const CallResult r = call(plugin("vesk_echo"), 2,
                            {points(Rs), row(amp), aperture("set_plate", focused_args(E)), rx, row(v), scalar(dt),
                             row({rho0, cp, 0})});
  ASSERT_TRUE(r.ok) << r.error;
  const Value& S = r.outputs[0];
  ASSERT_EQ(S.cols, 4u);
  // The start time divided by dt may fall just below a whole number; rounding gives the right
  // index where a plain cast would be one too low.
  const long k0 = std::lround(r.outputs[1].re[0] / dt);
  const double dts = dt * 1e-6;
  // Three backward differences in place, with 0 taken before the first sample. now keeps the value
  // from before the pass, because x is overwritten before the next sample needs it.
  std::vector<double> d3 = v;
  for (int pass = 0; pass < 3; ++pass) {
    double before = 0;
    for (double& x : d3) {
      const double now = x;
      x = (now - before) / dts;
      before = now;
    }
  }
  // 26 us from time 0: the way to the farthest scatterer and back is a little over 2 * 18 mm,
  // about 24 us, and the pulse adds 0.4 us.
  const int nt = 2600;
  double largest = 0, worst = 0;
  for (size_t j = 0; j < 4; ++j) {
    std::vector<double> ref(nt, 0.0);
    for (size_t i = 0; i < Rs.size(); ++i) {
      const std::vector<double> ht = sir(points({Rs[i]}), focused_args(E), nt);
      const Value one = matrix(1, 3, {E.re[j], E.re[j + 4], E.re[j + 8]});
      // The receive response of element j alone, with its own delay and weight, is what column j
      // of the output has to contain.
      const std::vector<double> hr = sir(points({Rs[i]}), ud_args(one, {tau[j]}, {w[j]}), nt);
      const std::vector<double> s = conv(conv(d3, ht, nt, dts), hr, nt, dts);
      for (int n = 0; n < nt; ++n) ref[static_cast<size_t>(n)] += amp[i] * rho0 / (2 * cp * cp) * s[static_cast<size_t>(n)];
    }
    for (int n = 0; n < nt; ++n) {
      const long row = n - k0;
      // A sample outside the returned rows counts as 0, so a window that cuts off part of the echo
      // shows up as an error.
      const double got = row >= 0 && row < static_cast<long>(S.rows) ? S(static_cast<size_t>(row), j) : 0.0;
      largest = std::fmax(largest, std::fabs(ref[static_cast<size_t>(n)]));
      worst = std::fmax(worst, std::fabs(got - ref[static_cast<size_t>(n)]));
    }
  }
  EXPECT_GT(largest, 0);
  EXPECT_LE(worst, 1e-10 * largest);
}

TEST(FieldPlugins, EchoIsTheSameForEveryThreadCount) {
  const Value E = centres(8, 0.3);
  Value rx = aperture("set_plate", focused_args(E));
  rx.field_names.push_back("each");
  rx.elements.push_back(scalar(1));
  Value Rs = matrix(50, 3);
  for (int i = 0; i < 50; ++i) {
    // Entries 0 to 49 hold x, from -3 to 2.88 mm, and 100 to 149 hold z, from 10 to 19.8 mm, so
    // the scatterers differ in arrival time.
    Rs.re[static_cast<size_t>(i)] = -3 + 0.12 * i;
    Rs.re[static_cast<size_t>(100 + i)] = 10 + 0.2 * i;
  }
  std::vector<Value> in = {Rs, scalar(1), aperture("set_plate", focused_args(E)), rx, row(pulse()), scalar(dt),
                           row({rho0, cp, 0}), scalar(1)};
  const CallResult one = call(plugin("vesk_echo"), 2, in);
  ASSERT_TRUE(one.ok) << one.error;
  for (double cpus : {2.0, 5.0, 16.0}) {
    in[7] = scalar(cpus);
    const CallResult many = call(plugin("vesk_echo"), 2, in);
    ASSERT_TRUE(many.ok) << many.error;
    // Exact equality, so the order in which the contributions are added must not depend on the
    // number of threads.
    EXPECT_EQ(many.outputs[0].re, one.outputs[0].re) << cpus << " threads";
    EXPECT_EQ(many.outputs[1].re, one.outputs[1].re);
  }
}

TEST(FieldPlugins, CwOnTheAxisOfADisc) {
  const double a = 5, f0 = 1;
  const Value disc = structure({{"kind", text("disc")}, {"args", cell({scalar(a)})}, {"step", row({0.01, 0.01})}});
  const std::vector<double> z = {2, 10, 40};
  const CallResult r = call(plugin("vesk_cw"), 1, {points({{0, 0, z[0]}, {0, 0, z[1]}, {0, 0, z[2]}}), disc,
                                                    scalar(f0), row({rho0, cp, 0}), scalar(2)});
  ASSERT_TRUE(r.ok) << r.error;
  const Value& P = r.outputs[0];
  ASSERT_EQ(P.rows, 3u);
  ASSERT_EQ(P.im.size(), 3u);
  // The wavenumber in rad/mm: 1 MHz is 1e6 Hz and a metre has 1e3 mm, which leaves the factor 1e3.
  // Here k is 2 pi * 1000 / 1500 = 4.19.
  const double k = 2 * M_PI * f0 * 1e3 / cp;
  for (size_t i = 0; i < 3; ++i) {
    // On the axis the field of a disc with unit velocity is the plane wave minus the edge wave,
    // whose path is hypot(z, a). For z = 10 and a = 5 that path is 11.18 mm.
    const std::complex<double> exact =
        rho0 * cp * (std::exp(std::complex<double>(0, -k * z[i])) - std::exp(std::complex<double>(0, -k * std::hypot(z[i], a))));
    // The bound is a fraction of rho0 * cp and not of the exact value, because the two waves can
    // nearly cancel at some depths.
    EXPECT_LT(std::abs(std::complex<double>(P.re[i], P.im[i]) - exact), 3e-4 * rho0 * cp) << z[i];
  }
}

TEST(FieldPlugins, Refusals) {
  const Value E = centres(4, 0.3);
  const Value tx = aperture("set_plate", focused_args(E));
  const Value disc = structure({{"kind", text("disc")}, {"args", cell({scalar(2)})}, {"step", row({0.1, 0.1})}});
  Value disc_each = disc;
  disc_each.field_names.push_back("each");
  disc_each.elements.push_back(scalar(1));
  Value each_two = tx;
  each_two.field_names.push_back("each");
  each_two.elements.push_back(scalar(2));
  const Value Rs = points({{0, 0, 15}});
  const Value v = row(pulse()), m = row({rho0, cp, 0});
  struct Case {
    const char* name;
    std::vector<Value> in;
    const char* message;
    const char* reason;
  };
  // Each call is good but for one input that is wrong or left out, so the message can be traced to
  // a single check.
  const std::vector<Case> cases = {
      {"vesk_echo", {Rs, scalar(1), tx, tx, v, scalar(dt)}, "vesk_echo requires 7 to 9 input arguments!", "nargin"},
      {"vesk_echo", {Rs, row({1, 2}), tx, tx, v, scalar(dt), m},
       "Argument 2 must be a scalar or a vector with a length equal to the number of scatterers!", "badSize"},
      {"vesk_echo", {Rs, scalar(NAN), tx, tx, v, scalar(dt), m}, "Argument 2: amp must be finite!", "notFinite"},
      {"vesk_echo", {Rs, scalar(1), tx, tx, row({0, INFINITY}), scalar(dt), m}, "Argument 5: v must be finite!",
       "notFinite"},
      {"vesk_echo", {Rs, scalar(1), tx, tx, v, scalar(0), m}, "Argument 6: dt must be positive and finite!",
       "outOfRange"},
      {"vesk_echo", {Rs, scalar(1), tx, tx, v, scalar(dt), row({0, cp, 0})},
       "Argument 7: rho0 must be positive and finite!", "outOfRange"},
      {"vesk_echo", {Rs, scalar(1), tx, tx, v, scalar(dt), row({rho0, cp, -1})},
       "Argument 7: alpha must be finite and not negative!", "notFinite"},
      {"vesk_echo", {Rs, scalar(1), tx, disc_each, v, scalar(dt), m},
       "Argument 4: rx.each needs an array aperture (set_plate, set_disc, set_rings, set_tube_in or set_tube_out)!",
       "badArgument"},
      {"vesk_echo", {Rs, scalar(1), tx, each_two, v, scalar(dt), m}, "Argument 4: rx.each must be true or false!",
       "badArgument"},
      {"vesk_echo", {Rs, scalar(1), tx, tx, v, scalar(dt), m, scalar(1), scalar(3)},
       "Argument 9 must be a vector of length 2 ([t_start nt])!", "notVector"},
      {"vesk_echo", {points({{0, 0, 1e12}}), scalar(1), tx, tx, v, scalar(dt), m},
       "The automatic window of a scatterer is too long (give a window [t_start nt])!", "tooLarge"},
      {"vesk_cw", {Rs, disc, scalar(0), m}, "Argument 3: f0 must be positive and finite!", "outOfRange"},
      {"vesk_cw", {Rs, disc, scalar(NAN), m}, "Argument 3: f0 must be positive and finite!", "outOfRange"},
      {"vesk_cw", {Rs, disc, scalar(1), row({rho0, NAN, 0})}, "Argument 4: cp must be positive and finite!",
       "outOfRange"},
      {"vesk_cw", {Rs, scalar(3), scalar(1), m},
       "Argument 2 must be an aperture (a 1x1 struct with fields kind, args and step)!", "badArgument"},
      {"vesk_cw", {Rs, structure({{"kind", text("disc")}, {"args", cell({row({1, 2})})}, {"step", row({1, 1})}}),
                   scalar(1), m},
       "aperture (vesk_disc): Argument 2 must be a scalar!", "notScalar"},
  };
  for (const Case& c : cases) {
    const CallResult r = call(plugin(c.name), 1, c.in);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.error, c.message);
    // The identifier names the plug-in that was called, even where the message comes from the
    // aperture's own checks, as with "aperture (vesk_disc)".
    EXPECT_EQ(r.identifier, std::string("vesk:") + c.name + ":" + c.reason) << c.message;
  }
}

TEST(FieldPlugins, EmptyInputsGiveEmptyResults) {
  const Value E = centres(4, 0.3);
  const Value tx = aperture("set_plate", focused_args(E));
  // Without the field each the receiver gives one column, and that column stays when there are no
  // scatterers.
  const CallResult e = call(plugin("vesk_echo"), 2, {matrix(0, 3), scalar(1), tx, tx, row(pulse()), scalar(dt),
                                                      row({rho0, cp, 0})});
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_EQ(e.outputs[0].rows, 0u);
  EXPECT_EQ(e.outputs[0].cols, 1u);
  const CallResult w = call(plugin("vesk_echo"), 1, {points({{0, 0, 15}}), scalar(1), tx, tx, row(pulse()),
                                                      scalar(dt), row({rho0, cp, 0}), scalar(1), row({10, 0})});
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(w.outputs[0].rows, 0u);
  const CallResult c = call(plugin("vesk_cw"), 1, {matrix(0, 3), tx, scalar(1), row({rho0, cp, 0})});
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.outputs[0].rows, 0u);
}

// Ctrl-C ends both plug-ins' long calls with the interrupt message.
TEST(FieldPlugins, InterruptEndsTheCall) {
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  static void (*const handler)(int) = [](int) {};
  // With the default action SIGINT would end the test program, so a handler that does nothing is
  // in place before any signal is sent.
  signal(SIGINT, handler);
  // 1e5 / 0.0005 by 1 / 0.5 makes 4e8 surface elements for each point, enough work for the call to
  // be still running when the signal comes.
  const Value plate =
      structure({{"kind", text("plate")}, {"args", cell({row({1e5, 1})})}, {"step", row({0.0005, 0.5})}});
  const std::vector<std::pair<const char*, std::vector<Value>>> calls = {
      {"vesk_cw", {points({{0, 0, 10}, {1, 0, 10}}), plate, scalar(1), row({rho0, cp, 0}), scalar(2)}},
      {"vesk_echo", {points({{0, 0, 10}, {1, 0, 10}}), scalar(1), plate, plate, row(pulse()), scalar(dt),
                     row({rho0, cp, 0}), scalar(2), row({0, 100})}},
  };
  for (const auto& c : calls) {
    // Made before the call and stopped right after it, so that the signals belong to this call and
    // not to the checks that follow.
    Interrupter interrupter(handler);
    const CallResult r = call(plugin(c.first), 1, c.second);
    interrupter.stop();
    EXPECT_FALSE(r.ok) << c.first;
    EXPECT_EQ(r.error, "CTRL-C pressed!\n") << c.first;
  }
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
