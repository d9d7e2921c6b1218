// vesk_tfm and vesk_das_pw through the embedded host:
//   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri, opts)
//   I = vesk_das_pw(D, E, angles, dt, t0, cp, Ri, opts)
// against a plain loop over transmits and receives written here, the
// interpolation at and past the ends of the record, f-number apertures and
// windows, the envelope along depth lines, a point scatterer imaged at its
// place, every refusal with its exact message, empty inputs, thread counts
// and an interrupt of a long call.
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "shared/max_abs.h"

using namespace vesk_host;

namespace {

const double nan = NAN, inf = INFINITY, pi = 3.14159265358979323846;

// ---- The reference: the sums as written, one term at a time. ----

double sample_at(const double* a, int nt, double s) {
  // The test is written so that a NaN index fails it and gives 0. With nt = 0 no s can pass, so a
  // is not read for an empty record.
  if (!(s >= 0 && s <= nt - 1)) return 0;
  const int k = static_cast<int>(std::floor(s));
  // Reached only for s exactly nt - 1, where a[k + 1] would belong to the next A-scan or lie past
  // the data. The last sample therefore counts in full, without interpolation.
  if (k == nt - 1) return a[k];
  const double f = s - k;
  return (1 - f) * a[k] + f * a[k + 1];
}

// One set of imaging options, read both by the reference loops and by option_values, which turns
// it into the plug-in's struct. The defaults stand for a call without options, and ratio has an
// effect with the tukey window only.
struct Options {
  double fnumber = 0;  // 0: none
  std::string window = "none";
  double ratio = 0.5;
  bool envelope = false;
};

// Takes u as the distance from the aperture's centre in half widths, so 0 is the centre and 1 the
// edge; weight has already dropped anything farther out. Tukey is flat up to 1 - ratio and then
// falls as a cosine: with ratio 0.3, u = 0.85 gives 0.5. Ratio 0 never reaches the division,
// because u <= 1 takes the flat branch, and ratio 1 has the shape of hann.
double window_weight(const Options& o, double u) {
  u = std::fabs(u);
  if (o.window == "hann") return 0.5 * (1 + std::cos(pi * u));
  if (o.window == "tukey") return u <= 1 - o.ratio ? 1 : 0.5 * (1 + std::cos(pi * (u - 1 + o.ratio) / o.ratio));
  return 1;
}

// The weight of the element at xe (of an array spanning lo .. hi in x) for
// the point at x, z.
double weight(const Options& o, double x, double z, double xe, double lo, double hi) {
  // With an f-number the aperture follows the point: it is centred on x and z / (2 F) wide to each
  // side, 2 mm for z = 4 and F = 1. Without one it is the whole array, the same for every point.
  const double centre = o.fnumber > 0 ? x : (lo + hi) / 2, half = o.fnumber > 0 ? z / (2 * o.fnumber) : (hi - lo) / 2;
  // The edge itself is inside. A point above the array (z < 0) gets a negative half width, so with
  // an f-number this line rejects every element.
  if (std::fabs(xe - centre) > half) return 0;
  // A half width of 0 arises for an array with a single x position or for a point at z = 0. The
  // element then sits on the centre, and u = 0 is passed instead of 0 / 0.
  return window_weight(o, half > 0 ? (xe - centre) / half : 0);
}

// Distance between row i of P and row e of E, all three coordinates included. Coordinates are in
// mm, so the callers multiply by 1000 / cp to get microseconds: 1.5 mm at 1500 m/s is 1 us.
double dist(const Value& P, size_t i, const Value& E, size_t e) {
  const double dx = P(i, 0) - E(e, 0), dy = P(i, 1) - E(e, 1), dz = P(i, 2) - E(e, 2);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Smallest and largest x of the elements, which the full-array aperture of weight needs. The
// search starts from the first row rather than from 0, so an array lying wholly to one side is not
// stretched to the origin; no elements give 0 .. 0.
void x_span(const Value& E, double* lo, double* hi) {
  *lo = *hi = E.rows ? E(0, 0) : 0;
  for (size_t e = 0; e < E.rows; ++e) *lo = std::min(*lo, E(e, 0)), *hi = std::max(*hi, E(e, 0));
}

// Sums, for each point, the sample at the transmit plus receive travel time over all pairs of
// elements. Nothing is normalised by the number of pairs or the sum of the weights, so the
// plug-in's image has to be this plain sum too.
std::vector<double> reference_tfm(const Value& D, const Value& tx, const Value& rx, double dt, double t0, double cp,
                                  const Value& P, const Options& o) {
  const int nt = static_cast<int>(D.dims[0]);
  double tlo, thi, rlo, rhi;
  x_span(tx, &tlo, &thi);
  x_span(rx, &rlo, &rhi);
  std::vector<double> I(P.rows, 0.0);
  for (size_t i = 0; i < P.rows; ++i)
    for (size_t t = 0; t < tx.rows; ++t)
      for (size_t r = 0; r < rx.rows; ++r) {
        // The transmit and the receive aperture are weighed separately, each against the span of
        // its own array, and multiplied. With two arrays of different width the same point can
        // therefore sit at different places in the two windows.
        const double w = weight(o, P(i, 0), P(i, 2), tx(t, 0), tlo, thi) * weight(o, P(i, 0), P(i, 2), rx(r, 0), rlo, rhi);
        // Travel time out and back in microseconds. The next line turns it into a fractional
        // sample index by taking off the record's start: tau = 3.5, t0 = 2.5 and dt = 0.05 give
        // index 20.
        const double tau = dist(P, i, tx, t) * 1000 / cp + dist(P, i, rx, r) * 1000 / cp;
        // The data lie with samples fastest, then receive elements, then transmit elements, so
        // pair (t, r) starts at (t * Nrx + r) * nt. Exchanging t and r here would read other
        // A-scans whenever the two arrays differ in size.
        I[i] += w * sample_at(&D.re[(t * rx.rows + r) * nt], nt, (tau - t0) / dt);
      }
  return I;
}

// Like reference_tfm, but each page of the data belongs to one steering angle instead of one
// transmit element. The wave leaves the whole array, so only the receive side is weighted, and the
// angles are added without normalisation.
std::vector<double> reference_das_pw(const Value& D, const Value& E, const std::vector<double>& angles, double dt,
                                     double t0, double cp, const Value& P, const Options& o) {
  const int nt = static_cast<int>(D.dims[0]);
  double lo, hi;
  x_span(E, &lo, &hi);
  std::vector<double> I(P.rows, 0.0);
  for (size_t a = 0; a < angles.size(); ++a) {
    // Angles come in degrees and are measured from the z axis towards positive x.
    const double th = angles[a] * pi / 180;
    size_t start = 0;  // the element the wave leaves first
    // A wave steered to positive x starts at the element with the smallest x, one steered to
    // negative x at that with the largest. The comparisons are strict, so among equal x the first
    // row stays. At angle 0 the sine removes x, and the choice matters only through that element's
    // z.
    for (size_t e = 0; e < E.rows; ++e)
      if (th >= 0 ? E(e, 0) < E(start, 0) : E(e, 0) > E(start, 0)) start = e;
    for (size_t i = 0; i < P.rows; ++i)
      for (size_t r = 0; r < E.rows; ++r) {
        // The path of a plane front is the projection of the point's offset from the starting
        // element on the direction (sin th, cos th). The y coordinate does not enter, and at angle
        // 0 just the depth remains.
        const double tx = ((P(i, 0) - E(start, 0)) * std::sin(th) + (P(i, 2) - E(start, 2)) * std::cos(th)) * 1000 / cp;
        const double tau = tx + dist(P, i, E, r) * 1000 / cp;
        I[i] += weight(o, P(i, 0), P(i, 2), E(r, 0), lo, hi) * sample_at(&D.re[(a * E.rows + r) * nt], nt, (tau - t0) / dt);
      }
  }
  return I;
}

// The envelope of one line by a plain discrete Fourier transform.
std::vector<double> reference_envelope(const std::vector<double>& v) {
  // Combines the line with its Hilbert transform h as sqrt(v^2 + h^2). The transform is summed
  // afresh for each output sample, which is slow but acceptable for lines of 16 points. For v = 1,
  // 0, -1, 0 the sum at m = 1 is re = 2, im = 0, h = 1, so the envelope there is 1 although v is
  // 0.
  const size_t n = v.size();
  std::vector<double> out(n);
  for (size_t m = 0; m < n; ++m) {
    double h = 0;
    // The bounds leave out k = 0 and, for even n, k = n / 2, since both have a Hilbert transform
    // of zero. Lines of one or two points thus skip the loop, and their envelope is simply |v|.
    for (size_t k = 1; 2 * k < n; ++k) {  // -i sign(k) X(k), both halves: 2 Im(X(k) e^{i w m}) / n
      double re = 0, im = 0;
      for (size_t j = 0; j < n; ++j) {
        re += v[j] * std::cos(2 * pi * k * j / n);
        im -= v[j] * std::sin(2 * pi * k * j / n);
      }
      h += 2 * (re * std::sin(2 * pi * k * m / n) + im * std::cos(2 * pi * k * m / n)) / n;
    }
    out[m] = std::sqrt(v[m] * v[m] + h * h);
  }
  return out;
}

// ---- Inputs ----

Value cube(size_t nt, size_t cols, size_t pages, double seed) {
  // Test data that are the same on every run, at most 1.1 in size. The phase runs on over the
  // column boundaries, so neighbouring A-scans differ and reading the wrong one changes the image.
  // The values are laid out as nt rows by cols * pages columns first, and setting dims then gives
  // them the third dimension.
  Value D = matrix(nt, cols * pages);
  for (size_t k = 0; k < D.re.size(); ++k) D.re[k] = std::sin(seed + 0.731 * static_cast<double>(k)) + 0.1 * std::cos(0.013 * k);
  D.dims = {nt, cols, pages};
  return D;
}

// Elements on a line along x, centred on 0 and rising with the row: n = 4 and pitch 1.3 give
// -1.95, -0.65, 0.65, 1.95. PointScattererIsImagedAtItsPlace relies on that order when it takes
// the first or last row as the outermost element. The matrix is stored by columns, hence z at e +
// 2 * n.
Value line_array(size_t n, double pitch, double z = 0) {
  Value E = matrix(n, 3);
  for (size_t e = 0; e < n; ++e) {
    E.re[e] = (static_cast<double>(e) - (n - 1) / 2.0) * pitch;
    E.re[e + 2 * n] = z;
  }
  return E;
}

// Points of the grid x by z, depth-fastest.
Value grid(const std::vector<double>& xs, const std::vector<double>& zs) {
  // The points of one x follow each other, as the envelope along depth needs them. A y of 0.1 * x
  // instead of 0 makes the y term count in the distances.
  std::vector<std::vector<double>> rows;
  for (double x : xs)
    for (double z : zs) rows.push_back({x, 0.1 * x, z});
  return points(rows);
}

// Here n is the number of values, not the end: range(-3, 0.75, 9) stops at 3. Each value is
// computed from k directly, so rounding does not build up along the range.
std::vector<double> range(double from, double step, int n) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) v.push_back(from + step * k);
  return v;
}

// The options as one struct.
std::vector<Value> option_values(const Options& o, int cpus) {
  // Passes only what differs from the defaults, plus the thread count. For odd cpus the window
  // "none" is also written out, so the runs with 1, 2 and 3 threads cover both the explicit and
  // the omitted form.
  std::vector<std::pair<std::string, Value>> f;
  if (o.fnumber > 0) f.push_back({"fnumber", scalar(o.fnumber)});
  if (o.window != "none" || cpus % 2) f.push_back({"window", text(o.window)});
  // The plug-ins refuse ratio with any other window, so it may go along with tukey only.
  if (o.window == "tukey") f.push_back({"ratio", scalar(o.ratio)});
  if (o.envelope) f.push_back({"envelope", scalar(1)});
  f.push_back({"cpus", scalar(cpus)});
  return {structure(f)};
}

// One struct of the named options.
Value opts(std::vector<std::pair<std::string, Value>> fields) { return structure(std::move(fields)); }

// Appends b to a copy of a, which is how the tests put an options argument behind a complete list
// of seven.
std::vector<Value> joined(std::vector<Value> a, const std::vector<Value>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The error is measured against the largest value of the whole reference, because a point that is
// nearly 0 through cancellation has no meaningful relative error of its own. The floor of 1e-300
// avoids dividing by 0 when the reference is all zeros.
void expect_close(const Value& got, const std::vector<double>& want, double tolerance, const std::string& what) {
  ASSERT_EQ(got.rows, want.size()) << what;
  ASSERT_EQ(got.cols, 1u) << what;
  const double scale = std::max(max_abs(want), 1e-300);
  double worst = 0;
  for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(got.re[i] - want[i]) / scale);
  EXPECT_LE(worst, tolerance) << what;
}

// The apertures both comparison tests run through, starting with the plain defaults in c[0]. The
// tukey ratios include the two limits 0 and 1, where the window turns into a rectangle and into
// hann.
const std::vector<Options> option_cases = [] {
  std::vector<Options> c(8);
  c[1].fnumber = 1.5;
  c[2].fnumber = 1, c[2].window = "hann";
  c[3].fnumber = 2, c[3].window = "tukey", c[3].ratio = 0.3;
  c[4].window = "hann";  // over the whole array
  c[5].window = "tukey", c[5].ratio = 0;
  c[6].fnumber = 0.8, c[6].window = "tukey", c[6].ratio = 1;
  c[7].fnumber = 3, c[7].window = "tukey", c[7].ratio = 0.6;
  return c;
}();

std::string describe(const Options& o) {
  return "fnumber " + std::to_string(o.fnumber) + " window " + o.window + " ratio " + std::to_string(o.ratio);
}

// A small full-matrix capture: 5 transmit and 4 receive elements (two
// different arrays, so swapped roles show), 220 samples starting at t0,
// and image points from above the record's start to past its end.
struct Small {
  // The data are 220 samples by 4 receive by 5 transmit elements and must keep matching tx and rx.
  // The record covers 2.5 to 13.45 us. A point at x = 0, z = 1.5 echoes after about 1.9 us, before
  // it starts, and the far corners at z = 9.75 need more than 14 us.
  Value D = cube(220, 4, 5, 0.3), tx = line_array(5, 0.9), rx = line_array(4, 1.3, 0.2);
  Value P = grid(range(-3, 0.75, 9), range(1.5, 0.55, 16));
  double dt = 0.05, t0 = 2.5, cp = 1480;
  // The argument order of vesk_tfm. Tests replace entries by position, such as in[6] for the image
  // points, so the order must not change.
  std::vector<Value> in() const { return {D, tx, rx, scalar(dt), scalar(t0), scalar(cp), P}; }
};

// The plane-wave counterpart: 260 samples, 6 elements and 3 angles. A negative, a zero and a
// positive angle make both choices of the starting element occur. The record ends at 11.86 us,
// while a point at z = 9.75 needs at least 12.6 us at angle 0.
struct SmallPlaneWaves {
  Value D = cube(260, 6, 3, 1.1), E = line_array(6, 0.8);
  std::vector<double> angles = {-12, 0, 7.5};
  Value P = grid(range(-3, 0.75, 9), range(1.5, 0.55, 16));
  double dt = 0.04, t0 = 1.5, cp = 1540;
  std::vector<Value> in() const {
    return {D, E, row(angles), scalar(dt), scalar(t0), scalar(cp), P};
  }
};

TEST(ArrayImaging, TfmEqualsThePlainLoopForEveryAperture) {
  const Small s;
  for (const Options& o : option_cases) {
    const std::vector<double> want = reference_tfm(s.D, s.tx, s.rx, s.dt, s.t0, s.cp, s.P, o);
    // Makes sure the reference is not nearly zero everywhere. If the echoes all missed the record,
    // an image of zeros would pass the comparison below and show nothing.
    ASSERT_GT(max_abs(want), 0.5) << describe(o);
    for (int cpus : {1, 2, 3}) {
      const CallResult r = call(plugin("vesk_tfm"), 1, joined(s.in(), option_values(o, cpus)));
      ASSERT_TRUE(r.ok) << r.error;
      expect_close(r.outputs[0], want, 1e-12, "vesk_tfm " + describe(o));
    }
  }
}

TEST(ArrayImaging, DasPwEqualsThePlainLoopForEveryAperture) {
  const SmallPlaneWaves s;
  for (const Options& o : option_cases) {
    // The reference is computed once per aperture, outside the thread loop, so all three thread
    // counts are held against the same numbers.
    const std::vector<double> want = reference_das_pw(s.D, s.E, s.angles, s.dt, s.t0, s.cp, s.P, o);
    ASSERT_GT(max_abs(want), 0.5) << describe(o);
    for (int cpus : {1, 2, 3}) {
      const CallResult r = call(plugin("vesk_das_pw"), 1, joined(s.in(), option_values(o, cpus)));
      ASSERT_TRUE(r.ok) << r.error;
      expect_close(r.outputs[0], want, 1e-12, "vesk_das_pw " + describe(o));
    }
  }
}

// One element at the origin, cp = 1000 m/s and dt = 1 us: a point at depth
// z has its echo at sample 2 z - t0 of the one A-scan.
TEST(ArrayImaging, InterpolatesBetweenTheTwoNearestSamplesAndGivesZeroOutside) {
  Value D = matrix(10, 1);
  // The samples are 1, 2, 5, 10, 17 and so on. Because they curve, linear interpolation can be
  // told from a smoother one: at s = 2.5 it gives 7.5, where the curve itself has 7.25.
  for (int k = 0; k < 10; ++k) D.re[k] = 1 + k * k;
  const Value E = points({{0, 0, 0}});
  struct Case {
    double z, t0, want;
  } cases[] = {
      {3, 0, 37},                   // s = 6, a sample itself
      {1.25, 0, (5 + 10) / 2.0},    // s = 2.5: the mean of samples 2 and 3
      {1.1, 0, 0.8 * 5 + 0.2 * 10}, // s = 2.2
      {4.5, 0, 82},                 // s = 9 = nt - 1: the last sample
      {4.75, 0, 0},                 // s = 9.5: past the record
      {0.25, 1, 0},                 // s = -0.5: before it
      {0.5, 1, 1},                  // s = 0: the first sample
  };
  for (const Case& c : cases) {
    const Value P = points({{0, 0, c.z}});
    // The one element both transmits and receives. With cp = 1000 a path of 1 mm takes 1 us, so z
    // = 1.25 has the echo time 2.5, which is also the sample index for dt = 1 and t0 = 0.
    const CallResult tfm = call(plugin("vesk_tfm"), 1, {D, E, E, scalar(1), scalar(c.t0), scalar(1000), P});
    ASSERT_TRUE(tfm.ok) << tfm.error;
    EXPECT_NEAR(tfm.outputs[0].re[0], c.want, 1e-12) << "z " << c.z;
    // At angle 0 the plane wave reaches depth z at time z, as the element's own pulse does.
    const CallResult pw = call(plugin("vesk_das_pw"), 1, {D, E, scalar(0), scalar(1), scalar(c.t0), scalar(1000), P});
    ASSERT_TRUE(pw.ok) << pw.error;
    EXPECT_NEAR(pw.outputs[0].re[0], c.want, 1e-12) << "z " << c.z;
  }
}

// The aperture at depth z holds the elements within z / (2 F) of x, the
// edge included; a point above the array has none.
TEST(ArrayImaging, FnumberAdmitsTheElementsWithinTheAperture) {
  const Value E = line_array(9, 1);  // x = -4 .. 4
  // The record runs to 79.8 us, and the deepest case, z = 40, echoes from about 53 us on. No
  // admitted pair falls outside the record, so a count that is too low can only come from the
  // aperture.
  Value D = matrix(400, 9 * 9);
  D.re.assign(D.re.size(), 1.0);  // every sample 1: the image counts the pairs
  D.dims = {400, 9, 9};
  struct Case {
    double x, z, F, count;  // elements in the aperture (per side)
  } cases[] = {{0, 4, 1, 5}, {0, 4, 2, 3}, {0, 3.999, 2, 1}, {2, 8, 1, 7}, {0, 40, 10, 5}, {4, 4, 1, 3}};
  // Half widths are z / (2 F). The second case has 1 and admits x = -1, 0, 1 with both edges; at z
  // = 3.999 it is just under 1 and only x = 0 is left. The case at x = 2 reaches from -2 to 6, but
  // the array ends at 4, which leaves 7 elements.
  for (const Case& c : cases) {
    const Value P = points({{c.x, 0, c.z}});
    const CallResult r = call(plugin("vesk_tfm"), 1, {D, E, E, scalar(0.2), scalar(0), scalar(1500), P, opts({{"fnumber", scalar(c.F)}})});
    ASSERT_TRUE(r.ok) << r.error;
    // Transmit and receive apertures are the same here, so the number of pairs is the square of
    // the count. The plane-wave image below is weighted on receive only and gives the count
    // itself.
    EXPECT_EQ(r.outputs[0].re[0], c.count * c.count) << "x " << c.x << " z " << c.z << " F " << c.F;
    // Keeps the first page, as one angle needs 400 x 9 x 1. The values, cols and dims describe the
    // same array and have to be shrunk together.
    Value Dp = D;
    Dp.dims = {400, 9, 1};
    Dp.re.resize(400 * 9);
    Dp.cols = 9;
    const CallResult pw = call(plugin("vesk_das_pw"), 1, {Dp, E, scalar(0), scalar(0.2), scalar(0), scalar(1500), P, opts({{"fnumber", scalar(c.F)}})});
    ASSERT_TRUE(pw.ok) << pw.error;
    EXPECT_EQ(pw.outputs[0].re[0], c.count) << "x " << c.x << " z " << c.z << " F " << c.F;
  }
}

TEST(ArrayImaging, EnvelopeIsTheHilbertMagnitudeAlongEachDepthLine) {
  const Small s;
  Options o;
  o.fnumber = 1.2;
  o.window = "hann";
  const std::vector<double> sum = reference_tfm(s.D, s.tx, s.rx, s.dt, s.t0, s.cp, s.P, o);
  std::vector<double> want;
  // The number of depths per x in the grid of Small. The reference is cut into lines of this
  // length, 144 points into 9 lines; changing that grid means changing this too.
  const size_t nz = 16;
  for (size_t line = 0; line < sum.size() / nz; ++line) {
    const std::vector<double> e = reference_envelope(std::vector<double>(sum.begin() + line * nz, sum.begin() + (line + 1) * nz));
    want.insert(want.end(), e.begin(), e.end());
  }
  o.envelope = true;
  const CallResult r = call(plugin("vesk_tfm"), 1, joined(s.in(), option_values(o, 2)));
  ASSERT_TRUE(r.ok) << r.error;
  expect_close(r.outputs[0], want, 1e-12, "envelope");
  // Odd line lengths and single points: |v| for a line of one.
  const Value P = points({{0, 0, 3}, {0, 0, 3.5}, {0, 0, 4}, {1, 0, 3}, {2, 0, 3}, {2, 0, 3.5}});
  std::vector<Value> in = s.in();
  in[6] = P;
  const std::vector<double> raw = reference_tfm(s.D, s.tx, s.rx, s.dt, s.t0, s.cp, P, Options());
  // The six points form lines of 3, 1 and 2, since a new line starts where x changes. Each is
  // transformed by itself, and the single point raw[3] is expected as its absolute value.
  const std::vector<double> a = reference_envelope({raw[0], raw[1], raw[2]}), b = reference_envelope({raw[4], raw[5]});
  const CallResult e = call(plugin("vesk_tfm"), 1, joined(in, {opts({{"envelope", scalar(1)}})}));
  ASSERT_TRUE(e.ok) << e.error;
  expect_close(e.outputs[0], {a[0], a[1], a[2], std::fabs(raw[3]), b[0], b[1]}, 1e-12, "short lines");
}

// A point scatterer: each A-scan holds a short pulse at the two-way time
// through the scatterer; the image peaks at the scatterer, within one step.
TEST(ArrayImaging, PointScattererIsImagedAtItsPlace) {
  // The record lasts from 10 to about 40 us, and the scatterer's echo at 17.4 mm arrives from
  // roughly 23 us, so whole pulses are recorded. At 5 MHz a period has 10 samples.
  const double dt = 0.02, cp = 1500, f0 = 5, sigma = 0.08, t0 = 10;
  const size_t nt = 1500, n = 16;
  const double sx = 1.3, sz = 17.4;
  const Value E = line_array(n, 0.5);
  const Value S = points({{sx, 0, sz}});
  auto pulse = [&](double t) { return std::cos(2 * pi * f0 * t) * std::exp(-(t / sigma) * (t / sigma)); };
  Value D = matrix(nt, n * n), Dpw = matrix(nt, n * 3);
  D.dims = {nt, n, n};
  Dpw.dims = {nt, n, 3};
  const std::vector<double> angles = {-8, 0, 8};
  for (size_t r = 0; r < n; ++r) {
    const double tr = dist(S, 0, E, r) * 1000 / cp;
    for (size_t t = 0; t < n; ++t) {
      const double tau = dist(S, 0, E, t) * 1000 / cp + tr;
      // The pulse has its maximum 1 at time 0, so each A-scan peaks at its own two-way time. At
      // the scatterer these peaks add in phase, elsewhere they do not, and that is what puts the
      // maximum there.
      for (size_t k = 0; k < nt; ++k) D.re[(t * n + r) * nt + k] = pulse(t0 + k * dt - tau);
    }
    for (size_t a = 0; a < 3; ++a) {
      // The starting element is chosen by the same rule as in reference_das_pw; a different origin
      // for the transmit delay would shift the echoes of the steered waves.
      const double th = angles[a] * pi / 180, xs = th >= 0 ? E(0, 0) : E(n - 1, 0);
      const double tau = ((sx - xs) * std::sin(th) + sz * std::cos(th)) * 1000 / cp + tr;
      for (size_t k = 0; k < nt; ++k) Dpw.re[(a * n + r) * nt + k] = pulse(t0 + k * dt - tau);
    }
  }
  // The grid runs over x from -1 to 4 and z from 15 to 20. The scatterer lies on it, at step 23 in
  // x and step 24 in z, well away from the borders.
  const double step = 0.1;
  const std::vector<double> xs = range(-1, step, 51), zs = range(15, step, 51);
  const Value P = grid(xs, zs);
  for (const bool envelope : {false, true}) {
    const std::vector<Value> options = {opts({{"envelope", scalar(envelope)}, {"fnumber", scalar(1)}})};
    const CallResult tfm = call(plugin("vesk_tfm"), 1, joined({D, E, E, scalar(dt), scalar(t0), scalar(cp), P}, options));
    const CallResult pw = call(plugin("vesk_das_pw"), 1, joined({Dpw, E, row(angles), scalar(dt), scalar(t0), scalar(cp), P}, options));
    for (const CallResult* r : {&tfm, &pw}) {
      ASSERT_TRUE(r->ok) << r->error;
      const std::vector<double>& I = r->outputs[0].re;
      // Takes the largest signed value, not the largest magnitude. That also works without the
      // envelope, because the central crest of the pulse is positive.
      const size_t at = static_cast<size_t>(std::max_element(I.begin(), I.end()) - I.begin());
      EXPECT_LE(std::fabs(P(at, 0) - sx), step) << (r == &tfm ? "tfm" : "das_pw") << " envelope " << envelope;
      EXPECT_LE(std::fabs(P(at, 2) - sz), step) << (r == &tfm ? "tfm" : "das_pw") << " envelope " << envelope;
    }
  }
}

TEST(ArrayImaging, EmptyInputsGiveEmptyOrZeroImages) {
  const Small s;
  std::vector<Value> in = s.in();
  in[6] = matrix(0, 3);
  CallResult r = call(plugin("vesk_tfm"), 1, in);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outputs[0].rows, 0u);
  EXPECT_EQ(r.outputs[0].cols, 1u);
  in[6] = matrix(0, 0);
  r = call(plugin("vesk_tfm"), 1, joined(in, {opts({{"envelope", scalar(1)}})}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outputs[0].rows, 0u);
  // No samples, or no elements at all: zeros.
  const Value P = points({{0, 0, 5}, {1, 0, 6}});
  // The dimensions keep 4 receive and 5 transmit elements, so the array still matches tx and rx
  // and only the samples are missing.
  Value none = matrix(0, 4 * 5);
  none.dims = {0, 4, 5};
  for (const std::vector<Value>& args :
       {std::vector<Value>{none, s.tx, s.rx, scalar(1), scalar(0), scalar(1500), P},
        std::vector<Value>{matrix(0, 0), matrix(0, 3), matrix(0, 3), scalar(1), scalar(0), scalar(1500), P}}) {
    r = call(plugin("vesk_tfm"), 1, args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].re, std::vector<double>(2, 0.0));
  }
  r = call(plugin("vesk_das_pw"), 1, {matrix(0, 0), matrix(0, 3), matrix(0, 0), scalar(1), scalar(0), scalar(1500), P});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outputs[0].re, std::vector<double>(2, 0.0));
}

TEST(ArrayImaging, RefusesMalformedInputsWithMessagesThatNameTheArgument) {
  const Small s;
  const SmallPlaneWaves w;
  struct Case {
    const char* plugin;
    size_t at;  // the argument replaced (0-based), or past the end: appended
    Value value;
    std::string message;
  };
  Value four_d = matrix(2, 8);
  four_d.dims = {2, 2, 2, 2};
  Value wrong_pages = cube(220, 4, 4, 0);
  Value complex_points = s.P;
  complex_points.im.assign(complex_points.re.size(), 1);
  Value nan_point = s.P, nan_tx = s.tx, inf_rx = s.rx;
  // The bad values sit in different columns: entry 5 is the x of the sixth point, while entry 9 of
  // the 4-row receive array is the z of its second element. A check that looked at x alone would
  // miss the latter.
  nan_point.re[5] = nan;
  nan_tx.re[1] = nan;
  inf_rx.re[9] = inf;
  const std::string tfm_points = "Argument 7 (image points) must be a matrix with 3 columns (x, y, z)!";
  // Each case spoils one argument of an otherwise valid call, so the message must come from that
  // argument. Sizes that depend on each other are spoiled from both sides, for example the
  // transmit count through argument 2 and the pages through argument 1.
  const std::vector<Case> cases = {
      {"vesk_tfm", 0, text("x"), "Argument 1 must be a double matrix!"},
      {"vesk_tfm", 0, four_d, "Argument 1 (data) must be an nt x Nrx x Ntx array!"},
      {"vesk_tfm", 1, matrix(5, 2), "Argument 2 (transmit elements) must be a matrix with 3 columns (x, y, z)!"},
      {"vesk_tfm", 1, nan_tx, "Argument 2 (transmit elements) must be finite!"},
      {"vesk_tfm", 2, matrix(4, 4), "Argument 3 (receive elements) must be a matrix with 3 columns (x, y, z)!"},
      {"vesk_tfm", 2, inf_rx, "Argument 3 (receive elements) must be finite!"},
      {"vesk_tfm", 2, line_array(5, 1), "Argument 1 (data): its columns must match the number of receive elements (rows of argument 3)!"},
      {"vesk_tfm", 1, line_array(4, 1), "Argument 1 (data): its pages must match the number of transmit elements (rows of argument 2)!"},
      {"vesk_tfm", 0, wrong_pages, "Argument 1 (data): its pages must match the number of transmit elements (rows of argument 2)!"},
      {"vesk_tfm", 3, row({0.1, 0.2}), "Argument 4 (dt) must be a scalar!"},
      {"vesk_tfm", 3, scalar(0), "Argument 4 (dt) must be positive and finite!"},
      {"vesk_tfm", 3, scalar(-0.1), "Argument 4 (dt) must be positive and finite!"},
      {"vesk_tfm", 3, scalar(nan), "Argument 4 (dt) must be positive and finite!"},
      {"vesk_tfm", 3, scalar(inf), "Argument 4 (dt) must be positive and finite!"},
      {"vesk_tfm", 4, matrix(0, 0), "Argument 5 (t0) must be a scalar!"},
      {"vesk_tfm", 4, scalar(nan), "Argument 5 (t0) must be finite!"},
      {"vesk_tfm", 4, scalar(-inf), "Argument 5 (t0) must be finite!"},
      {"vesk_tfm", 5, row({1500, 1480}), "Argument 6 (cp) must be a scalar!"},
      {"vesk_tfm", 5, text("c"), "Argument 6 must be a double matrix!"},
      {"vesk_tfm", 5, scalar(0), "Argument 6 (cp) must be positive and finite!"},
      {"vesk_tfm", 5, scalar(inf), "Argument 6 (cp) must be positive and finite!"},
      {"vesk_tfm", 6, matrix(3, 2), tfm_points},
      {"vesk_tfm", 6, nan_point, "Argument 7 (image points) must be finite!"},
      {"vesk_tfm", 6, complex_points, "Argument 7 must be a double matrix!"},
      {"vesk_das_pw", 1, matrix(6, 2), "Argument 2 (elements) must be a matrix with 3 columns (x, y, z)!"},
      {"vesk_das_pw", 1, line_array(5, 1), "Argument 1 (data): its columns must match the number of elements (rows of argument 2)!"},
      {"vesk_das_pw", 2, row({1, 2}), "Argument 3 (angles) must match the number of pages of argument 1 (data)!"},
      {"vesk_das_pw", 2, row({1, 2, 3, 4}), "Argument 3 (angles) must match the number of pages of argument 1 (data)!"},
      {"vesk_das_pw", 2, row({1, nan, 3}), "Argument 3 (angles) must be finite and between -90 and 90 degrees!"},
      {"vesk_das_pw", 2, row({1, 90, 3}), "Argument 3 (angles) must be finite and between -90 and 90 degrees!"},
      {"vesk_das_pw", 2, row({-inf, 0, 3}), "Argument 3 (angles) must be finite and between -90 and 90 degrees!"},
      {"vesk_das_pw", 2, text("abc"), "Argument 3 must be a double matrix!"},
      {"vesk_das_pw", 3, scalar(-1), "Argument 4 (dt) must be positive and finite!"},
      {"vesk_das_pw", 5, scalar(-1500), "Argument 6 (cp) must be positive and finite!"},
      {"vesk_das_pw", 6, nan_point, "Argument 7 (image points) must be finite!"},
  };
  for (const Case& c : cases) {
    std::vector<Value> in = std::string(c.plugin) == "vesk_tfm" ? s.in() : w.in();
    in[c.at] = c.value;
    expect_error(c.plugin, 1, in, c.message);
  }
  // The options, the same for both plug-ins.
  struct OptionCase {
    std::vector<Value> options;
    std::string message;
  };
  // A struct array of two: the row count and the list of field values grow together, so that the
  // second struct has its own fnumber.
  Value two_structs = opts({{"fnumber", scalar(1)}});
  two_structs.rows = 2;
  two_structs.elements.push_back(scalar(2));
  // Bad options are refused whatever the plug-in. Names and window values are matched with their
  // case, ratio is refused unless tukey is given with it, and an unknown name is quoted with no
  // more than its first 40 characters.
  const std::vector<OptionCase> option_cases_bad = {
      {{opts({{"fnumber", scalar(0)}})}, "Option fnumber must be positive and finite!"},
      {{opts({{"fnumber", scalar(-2)}})}, "Option fnumber must be positive and finite!"},
      {{opts({{"fnumber", scalar(inf)}})}, "Option fnumber must be positive and finite!"},
      {{opts({{"fnumber", scalar(nan)}})}, "Option fnumber must be positive and finite!"},
      {{opts({{"fnumber", row({1, 2})}})}, "Option fnumber must be a scalar!"},
      {{opts({{"fnumber", text("2")}})}, "Option fnumber must be a scalar!"},
      {{opts({{"window", text("hamming")}})}, "Unknown window (not 'none', 'hann' or 'tukey')!"},
      {{opts({{"window", text("Hann")}})}, "Unknown window (not 'none', 'hann' or 'tukey')!"},
      {{opts({{"window", scalar(1)}})}, "Option window must be a string ('none', 'hann' or 'tukey')!"},
      {{opts({{"window", text("tukey")}, {"ratio", scalar(1.5)}})}, "Option ratio must be from 0 to 1!"},
      {{opts({{"window", text("tukey")}, {"ratio", scalar(nan)}})}, "Option ratio must be from 0 to 1!"},
      {{opts({{"window", text("tukey")}, {"ratio", row({0.1, 0.2})}})}, "Option ratio must be a scalar!"},
      {{opts({{"ratio", scalar(0.5)}})}, "Option ratio needs the 'tukey' window!"},
      {{opts({{"window", text("hann")}, {"ratio", scalar(0.5)}})}, "Option ratio needs the 'tukey' window!"},
      {{opts({{"cpus", row({1, 2})}})}, "Option cpus must be a scalar!"},
      {{opts({{"cpus", scalar(0.5)}})}, "Option cpus must be larger or equal to 1 (min number of CPUs)!"},
      {{opts({{"cpus", scalar(nan)}})}, "Option cpus must be larger or equal to 1 (min number of CPUs)!"},
      {{opts({{"envelope", scalar(2)}})}, "Option envelope must be true or false!"},
      {{opts({{"envelope", text("yes")}})}, "Option envelope must be true or false!"},
      {{opts({{"fnumber", scalar(2)}, {"apodization", text("hann")}})}, "Unknown option apodization!"},
      {{opts({{"FNumber", scalar(1)}})}, "Unknown option FNumber!"},
      {{opts({{std::string(300, 'q'), scalar(1)}})}, "Unknown option " + std::string(40, 'q') + "!"},
      {{scalar(2)}, "Argument 8 (options) must be a struct!"},
      {{text("fnumber")}, "Argument 8 (options) must be a struct!"},
      {{of_kind(Kind::Cell, 1, 1)}, "Argument 8 (options) must be a struct!"},
      {{two_structs}, "Argument 8 (options) must be a 1 x 1 struct!"},
  };
  for (const char* name : {"vesk_tfm", "vesk_das_pw"})
    for (const OptionCase& c : option_cases_bad)
      expect_error(name, 1, joined(std::string(name) == "vesk_tfm" ? s.in() : w.in(), c.options), c.message);
  // Counts.
  expect_error("vesk_tfm", 1, {s.D, s.tx, s.rx, scalar(1), scalar(0), scalar(1500)}, "vesk_tfm requires 7 or 8 input arguments!");
  expect_error("vesk_tfm", 1, joined(s.in(), {matrix(0, 0), matrix(0, 0)}), "vesk_tfm requires 7 or 8 input arguments!");
  expect_error("vesk_das_pw", 1, {}, "vesk_das_pw requires 7 or 8 input arguments!");
  expect_error("vesk_tfm", 2, s.in(), "Too many output arguments for vesk_tfm!");
  expect_error("vesk_das_pw", 2, w.in(), "Too many output arguments for vesk_das_pw!");
  // [] as the options, and empty option values, are the defaults.
  const CallResult plain = call(plugin("vesk_tfm"), 1, s.in());
  const CallResult empty = call(plugin("vesk_tfm"), 1, joined(s.in(), {matrix(0, 0)}));
  const CallResult blank = call(plugin("vesk_tfm"), 1, joined(s.in(), {opts({{"fnumber", matrix(0, 0)}, {"window", matrix(0, 0)}})}));
  const CallResult none = call(plugin("vesk_tfm"), 1, joined(s.in(), {opts({})}));
  ASSERT_TRUE(plain.ok && empty.ok && blank.ok && none.ok) << plain.error << empty.error << blank.error << none.error;
  // Exact equality, not a tolerance: leaving an option out and passing it empty must lead to the
  // same computation.
  EXPECT_EQ(plain.outputs[0].re, empty.outputs[0].re);
  EXPECT_EQ(plain.outputs[0].re, blank.outputs[0].re);
  EXPECT_EQ(plain.outputs[0].re, none.outputs[0].re);
}

TEST(ArrayImaging, TheImageDoesNotDependOnTheThreadCount) {
  const Small s;
  const CallResult one = call(plugin("vesk_tfm"), 1, joined(s.in(), {opts({{"cpus", scalar(1)}})}));
  ASSERT_TRUE(one.ok) << one.error;
  // The image has 144 points, so 1000 threads and an infinite number are more than there is work
  // for, and both must still be accepted. Exact equality requires that the sum for a point does
  // not depend on how the points are shared out.
  for (double cpus : {2.0, 7.0, 1000.0, inf}) {
    const CallResult r = call(plugin("vesk_tfm"), 1, joined(s.in(), {opts({{"cpus", scalar(cpus)}})}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].re, one.outputs[0].re) << "cpus " << cpus;
  }
}

// Seconds of work unless interrupted: every worker bails out, the call ends
// with the interrupt message, and the host's handler is back.
TEST(ArrayImaging, InterruptEndsALongCallPromptly) {
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  // A signal handler may portably write only an object of this type. It is static so that the
  // lambda below needs no capture, without which it could not become a plain function pointer.
  static volatile sig_atomic_t ours = 0;
  static void (*const handler)(int) = [](int) { ours = 1; };
  signal(SIGINT, handler);
  // Two million points times 64 x 64 pairs are about 8 * 10^9 terms for each plug-in, enough for
  // the signal to land while the call is still computing. Their values do not matter, as no image
  // is expected back.
  const size_t Ni = 2000000;
  Value P = matrix(Ni, 3);
  for (size_t i = 0; i < Ni; ++i) {
    P.re[i] = 1e-6 * static_cast<double>(i);
    P.re[i + 2 * Ni] = 10;
  }
  const Value D = cube(100, 64, 64, 0), E = line_array(64, 0.3);
  for (const char* name : {"vesk_tfm", "vesk_das_pw"}) {
    ours = 0;
    std::vector<Value> in = {D, E, E, scalar(0.01), scalar(0), scalar(1500), P, opts({{"cpus", scalar(2)}})};
    // Argument 3 is the angles here, one for each of the 64 pages, from -31.5 to 31.5 degrees.
    if (std::string(name) == "vesk_das_pw") in[2] = row(range(-31.5, 1, 64));
    Interrupter interrupter(handler);
    capture_console();
    const CallResult r = call(plugin(name), 1, in);
    const std::string console = captured_console();
    interrupter.stop();
    EXPECT_FALSE(r.ok) << name;
    EXPECT_EQ(r.error, "CTRL-C pressed!\n") << name;
    // Two threads split the points into halves, and the ranges are printed counting from 1. Both
    // lines are required, so a worker that ran on to its end after the signal would fail the test.
    EXPECT_NE(console.find("Thread for observation points 1 -> 1000000 bailing out!\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Thread for observation points 1000001 -> 2000000 bailing out!\n"), std::string::npos) << console;
    EXPECT_EQ(ours, 0) << "the plug-in's handler took the signal";
    // Sent only after the interrupter has been stopped, so that the flag read next reflects this
    // signal and therefore which handler is installed once the call has returned.
    kill(getpid(), SIGINT);
    EXPECT_EQ(ours, 1) << "our handler is back after the call";
  }
  // Puts back the handler found at the start, so the tests that follow do not run with this one.
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
