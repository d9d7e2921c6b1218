// Synthetic aperture focusing: the interpolation cases and the usable
// indices, the inclusive half-aperture, NaN distances, per-A-scan delays,
// a point scatterer that focuses to its image point; the cache-ordered run
// form bit for bit against the literal sum; and the worker shares.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "imaging/focus_shares.h"
#include "imaging/synthfocus_point.h"
#include "imaging/synthfocus_run.h"
#include "runtime/interrupt.h"
#include "unit/test_host.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// With cp = 1000 m/s and dt = 1 us, an image point z mm below a transducer
// sits at sample position s = 2 z: the cases below are exact.
const double cp = 1000, dt = 1;

std::vector<double> ramp(int M) {
  std::vector<double> a(static_cast<size_t>(M));
  for (int k = 0; k < M; ++k) a[static_cast<size_t>(k)] = 1.0 + k * k;  // every sample its own value
  return a;
}

// The literal sum of one image point, checked against the run form (which
// the plug-ins use) on the same point.
double focus(double x, double y, double z, const double* P, int N, const double* a, int M, const double* delays,
             int per_scan, double dt_, double cp_, double aperture) {
  const double literal_value = synthfocus_point(x, y, z, P, N, a, M, delays, per_scan, dt_, cp_, aperture);
  const double point[] = {x, y, z};
  double run_value = -1;
  const FocusWorkerArgs c{1, 0, 1, point, dt_, per_scan, delays, cp_, aperture, M, N, P, a, &run_value};
  const int index = 0;
  synthfocus_run(&c, &index, 1);
  EXPECT_EQ(std::memcmp(&run_value, &literal_value, sizeof(double)), 0) << run_value << " against " << literal_value;
  return literal_value;
}

double one_scan(double z, const std::vector<double>& a, double delay = 0, double aperture = 1) {
  const double origin[] = {0, 0, 0};
  return focus(0, 0, z, origin, 1, a.data(), static_cast<int>(a.size()), &delay, 0, dt, cp, aperture);
}

TEST(SynthfocusPoint, InterpolatesBetweenTheTwoNearestSamples) {
  const std::vector<double> a = ramp(10);
  auto at = [&](int k) { return a[static_cast<size_t>(k)]; };
  struct Case {
    const char* what;
    double z;
    double value;
  };
  const Case cases[] = {
      {"s = 3, f = 0: a[3] alone", 1.5, at(3)},
      {"s = 2.5: K = 2, f = 0.5, mean of a[2] and a[3]", 1.25, 0.5 * at(2) + 0.5 * at(3)},
      {"s = 3.5: K = 4, f = -0.5, mean of a[4] and a[3]", 1.75, 0.5 * at(4) + 0.5 * at(3)},
      {"s = 1.5: K = 2, f = -0.5, a[2] and a[1]", 0.75, 0.5 * at(2) + 0.5 * at(1)},
      {"s = 2: K = 2, the first usable index", 1, at(2)},
      {"s = 8: K = M - 2, the last usable index", 4, at(8)},
      {"s = 8.25: K = 8, f = 0.25", 4.125, 0.75 * at(8) + 0.25 * at(9)},
      {"s = 1: K = 1, unused", 0.5, 0},
      {"s = 9: K = M - 1, unused", 4.5, 0},
      {"s = 8.5: K = 8 (even), f = 0.5", 4.25, 0.5 * at(8) + 0.5 * at(9)},
      {"s = 9.5: K = 10, unused", 4.75, 0},
      {"s = 0: unused", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(one_scan(c.z, a), c.value);
  }
  // The delay is one way: 0.5 us moves the sample by 1.
  EXPECT_EQ(one_scan(2, a, 0.5), at(3));
  // Before the window.
  EXPECT_EQ(one_scan(1, a, 2), 0);
}

TEST(SynthfocusPoint, HalfTheApertureIsIncluded) {
  // Two A-scans 2 mm to either side of the image point, and one beneath it.
  const std::vector<double> a = ramp(40);
  std::vector<double> scans;
  for (int j = 0; j < 3; ++j) scans.insert(scans.end(), a.begin(), a.end());
  const double P[] = {-2, 0, 2, 0, 0, 0, 0, 0, 0};  // x column, y column, z column
  const double delay = 0;
  auto image = [&](double x, double y, double aperture) {
    return focus(x, y, 5, P, 3, scans.data(), 40, &delay, 0, dt, cp, aperture);
  };
  const double beneath = a[10];
  const double one_side = one_scan(std::sqrt(29.0), a, 0, 10);  // r = sqrt(2^2 + 5^2)
  EXPECT_EQ(image(0, 0, 4), beneath + 2 * one_side);
  EXPECT_EQ(image(0, 0, std::nextafter(4.0, 0.0)), beneath);
  EXPECT_EQ(image(0, 0, 0), beneath);  // aperture 0: only the one beneath
  EXPECT_EQ(image(0.5, 0, 0), 0);
  EXPECT_EQ(image(0, 0, nan), 0);
  EXPECT_EQ(image(0, 0, -4), 0);
  EXPECT_EQ(image(nan, 0, 4), 0);  // a NaN distance never counts
  // Lateral distance in x and y: (1.2, 1.6) is 2 mm off the axis.
  const double Q[] = {1.2, 1.6, 0};
  EXPECT_EQ(focus(0, 0, 5, Q, 1, a.data(), 40, &delay, 0, dt, cp, 4), one_side);
  EXPECT_EQ(focus(0, 0, 5, Q, 1, a.data(), 40, &delay, 0, dt, cp, 3.99), 0);
}

TEST(SynthfocusPoint, OneDelayForAllOrOnePerAScan) {
  const std::vector<double> a = ramp(20);
  const std::vector<double> scans = [&] {
    std::vector<double> s(a);
    s.insert(s.end(), a.begin(), a.end());
    return s;
  }();
  const double P[] = {0, 0, 0, 0, 0, 0};
  const double one[] = {1}, each[] = {1, 2.5};
  // z = 5: s = 10 - 2 delay.
  EXPECT_EQ(focus(0, 0, 5, P, 2, scans.data(), 20, one, 0, dt, cp, 1), 2 * a[8]);
  EXPECT_EQ(focus(0, 0, 5, P, 2, scans.data(), 20, each, 1, dt, cp, 1), a[8] + a[5]);
  EXPECT_EQ(focus(0, 0, 5, P, 2, scans.data(), 20, each, 0, dt, cp, 1), 2 * a[8]);
}

// Echoes of a point scatterer, recorded by a scan along x: a Gaussian pulse
// (2 samples wide) at the two-way travel time of each position.
struct Scan {
  int M = 1600, N = 41;
  double dt = 0.025, cp = 1500, delay = 5;
  std::vector<double> positions, ascans;
};

Scan scatterer_scan(double sx, double sz) {
  Scan s;
  s.positions.assign(3 * static_cast<size_t>(s.N), 0.0);
  s.ascans.assign(static_cast<size_t>(s.M) * s.N, 0.0);
  for (int j = 0; j < s.N; ++j) {
    const double x = -10 + 0.5 * j;
    s.positions[static_cast<size_t>(j)] = x;
    const double r = std::sqrt((x - sx) * (x - sx) + sz * sz);
    const double at = (2 * r / s.cp * 1000 - 2 * s.delay) / s.dt;
    for (int k = 0; k < s.M; ++k) s.ascans[static_cast<size_t>(j) * s.M + k] = std::exp(-(k - at) * (k - at) / 4.0);
  }
  return s;
}

// An image grid, z fastest (the points of one column in z share x and y).
std::vector<double> grid(const std::vector<double>& xs, const std::vector<double>& zs, double y = 0) {
  const size_t H = xs.size() * zs.size();
  std::vector<double> p(3 * H);
  size_t i = 0;
  for (double x : xs)
    for (double z : zs) {
      p[i] = x;
      p[i + H] = y;
      p[i + 2 * H] = z;
      ++i;
    }
  return p;
}

std::vector<double> steps(double from, double to, double step) {
  std::vector<double> v;
  for (int k = 0; from + k * step <= to + 1e-9; ++k) v.push_back(from + k * step);
  return v;
}

FocusWorkerArgs call_of(const Scan& s, const std::vector<double>& points, std::vector<double>* out, double aperture,
                        const std::vector<double>* delays = nullptr) {
  const int H = static_cast<int>(points.size() / 3);
  out->assign(static_cast<size_t>(H), -1.0);
  FocusWorkerArgs c{};
  c.H = H;
  c.first = 0;
  c.end = H;
  c.points = points.data();
  c.dt = s.dt;
  c.delay_is_vector = delays ? 1 : 0;
  c.delays = delays ? delays->data() : &s.delay;
  c.cp = s.cp;
  c.aperture = aperture;
  c.M = s.M;
  c.N = s.N;
  c.positions = s.positions.data();
  c.ascans = s.ascans.data();
  c.output = out->data();
  return c;
}

std::vector<double> literal(const FocusWorkerArgs& c) {
  std::vector<double> v(static_cast<size_t>(c.H));
  const size_t H = static_cast<size_t>(c.H);
  for (size_t i = 0; i < H; ++i)
    v[i] = synthfocus_point(c.points[i], c.points[i + H], c.points[i + 2 * H], c.positions, c.N, c.ascans, c.M,
                            c.delays, c.delay_is_vector, c.dt, c.cp, c.aperture);
  return v;
}

TEST(Synthfocus, PointScattererFocusesToItsImagePoint) {
  const Scan s = scatterer_scan(1, 20);
  const std::vector<double> xs = steps(-3, 3, 0.25), zs = steps(17, 23, 0.25);
  const std::vector<double> points = grid(xs, zs);
  std::vector<double> image;
  const FocusWorkerArgs c = call_of(s, points, &image, 10);
  synthfocus_share(&c, 0, c.H, nullptr, nullptr);
  size_t best = 0;
  for (size_t i = 0; i < image.size(); ++i)
    if (image[i] > image[best]) best = i;
  EXPECT_EQ(points[best], 1.0);
  EXPECT_EQ(points[best + 2 * image.size()], 20.0);
  // At the focus the A-scans within half the aperture (x = -4 .. 6: 21 of
  // them) add up in phase, each near its pulse's peak of 1.
  EXPECT_GT(image[best], 0.9 * 21);
  EXPECT_LT(image[best], 21.0 + 1e-9);
}

// The run form against the literal sum, bit for bit: image columns longer
// than a run, columns of one point, points with no neighbours in x and y,
// per-A-scan delays, and positions at the ends of the usable indices.
TEST(Synthfocus, RunsGiveTheLiteralSumBitForBit) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Scan s = scatterer_scan(0.5, 18);
  for (double& v : s.ascans) v += 0.1 * u(rng);
  for (int j = 0; j < s.N; ++j) {
    s.positions[static_cast<size_t>(j + s.N)] = 0.3 * u(rng);      // y
    s.positions[static_cast<size_t>(j + 2 * s.N)] = 0.2 * u(rng);  // z
  }
  std::vector<double> delays(static_cast<size_t>(s.N));
  for (double& d : delays) d = 5 + 0.3 * u(rng);

  std::vector<std::vector<double>> cases;
  cases.push_back(grid(steps(-2, 2, 0.5), steps(10, 25, 0.05)));  // 301 per column: several runs
  cases.push_back(grid(steps(-6, 6, 0.1), {18.0}));               // runs of one point
  {
    // The same image with x fastest: grouped before it is computed.
    const std::vector<double> xs = steps(-2, 2, 0.25), zs = steps(15, 22, 0.1);
    const size_t H = xs.size() * zs.size();
    std::vector<double> p(3 * H);
    size_t i = 0;
    for (double z : zs)
      for (double x : xs) {
        p[i] = x;
        p[i + 2 * H] = z;
        ++i;
      }
    cases.push_back(p);
  }
  {
    std::vector<double> p;  // scattered points, some sharing x only, NaN among them
    const int H = 300;
    p.resize(3 * H);
    for (int i = 0; i < H; ++i) {
      p[static_cast<size_t>(i)] = i % 3 == 0 ? 1.0 : 4 * u(rng);
      p[static_cast<size_t>(i + H)] = i % 7 == 0 ? nan : u(rng);
      p[static_cast<size_t>(i + 2 * H)] = i % 11 == 0 ? 0.2 : 20 + 10 * u(rng);  // 0.2: before the window
    }
    cases.push_back(p);
  }
  for (size_t k = 0; k < cases.size(); ++k) {
    for (int per_scan = 0; per_scan < 2; ++per_scan) {
      SCOPED_TRACE("case " + std::to_string(k) + (per_scan ? ", delays per A-scan" : ""));
      std::vector<double> image;
      const FocusWorkerArgs c = call_of(s, cases[k], &image, 6, per_scan ? &delays : nullptr);
      synthfocus_share(&c, 0, c.H, nullptr, nullptr);
      const std::vector<double> want = literal(c);
      for (size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(std::memcmp(&image[i], &want[i], sizeof(double)), 0)
            << "point " << i << ": " << image[i] << " against " << want[i];
    }
  }
}

TEST(Synthfocus, ManyAScansShortenTheRuns) {
  // 20000 A-scans: runs of 2^20 / 20000 = 52 points, so that a worker sees
  // the run flag often; the image is still the literal sum.
  Scan s;
  s.N = 20000;
  s.M = 64;
  s.positions.assign(3 * static_cast<size_t>(s.N), 0.0);
  s.ascans.resize(static_cast<size_t>(s.M) * s.N);
  for (size_t k = 0; k < s.ascans.size(); ++k) s.ascans[k] = std::sin(0.1 * static_cast<double>(k));
  for (int j = 0; j < s.N; ++j) s.positions[static_cast<size_t>(j)] = -5 + 10.0 * j / s.N;
  s.delay = 0;
  const std::vector<double> points = grid({0.0, 1.0}, steps(0.1, 0.6, 0.005));  // 101 per column
  std::vector<double> image;
  const FocusWorkerArgs c = call_of(s, points, &image, 4);
  std::vector<int> all(static_cast<size_t>(c.H));
  for (int i = 0; i < c.H; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(focus_run_end(&c, all.data(), c.H), 52);
  EXPECT_EQ(focus_run_end(&c, all.data() + 52, c.H - 52), 101 - 52);  // the column ends first
  EXPECT_EQ(focus_run_end(&c, all.data() + 101, c.H - 101), 52);
  synthfocus_share(&c, 0, c.H, nullptr, nullptr);
  EXPECT_EQ(image, literal(c));
  double energy = 0;
  for (double v : image) energy += v * v;
  EXPECT_GT(energy, 0);
}

TEST(FocusShares, EveryThreadCountGivesTheSerialImage) {
  const Scan s = scatterer_scan(1, 20);
  const std::vector<double> points = grid(steps(-3, 3, 0.5), steps(17, 23, 0.5));  // 13 x 13
  std::vector<double> serial, threaded;
  const FocusWorkerArgs c = call_of(s, points, &serial, 10);
  synthfocus_share(&c, 0, c.H, nullptr, nullptr);
  run_flag.store(1);
  for (int threads : {1, 2, 3, 7, 168, 169, 170, 1000}) {
    SCOPED_TRACE(threads);
    const FocusWorkerArgs t = call_of(s, points, &threaded, 10);
    EXPECT_EQ(run_focus_shares(&t, threads), ThreadsOk);
    EXPECT_EQ(threaded, serial);
  }
  run_flag.store(0);
  EXPECT_EQ(take_console(), "");
}

int spawned = 0;
int count_spawns(pthread_t* thread, void* (*body)(void*), void* arg) {
  ++spawned;
  return spawn_pthread(thread, body, arg);
}
int fail_third(pthread_t* thread, void* (*body)(void*), void* arg) {
  return ++spawned == 3 ? 11 : spawn_pthread(thread, body, arg);
}

TEST(FocusShares, NoMoreThreadsThanPointsAndFailuresJoinTheRest) {
  const Scan s = scatterer_scan(1, 20);
  std::vector<double> out;
  run_flag.store(1);
  for (int H : {0, 1, 5}) {
    SCOPED_TRACE(H);
    // The record points into this vector, which must outlive the call.
    const std::vector<double> points = H == 0 ? std::vector<double>{} : grid({0.0}, steps(20, 20 + H - 1, 1));
    const FocusWorkerArgs c = call_of(s, points, &out, 10);
    spawned = 0;
    EXPECT_EQ(run_focus_shares(&c, 8, count_spawns), ThreadsOk);
    EXPECT_EQ(spawned, H);
  }
  const std::vector<double> points = grid(steps(-3, 3, 0.5), steps(17, 23, 0.5));
  const FocusWorkerArgs c = call_of(s, points, &out, 10);
  spawned = 0;
  EXPECT_EQ(run_focus_shares(&c, 4, fail_third), ThreadCreateFailed);
  EXPECT_EQ(take_console(), "");  // the two started stop without a bail-out line
  run_flag.store(0);
}

TEST(FocusShares, ACleanedRunFlagBailsEveryWorkerOutWithItsRange) {
  const Scan s = scatterer_scan(1, 20);
  // 10 image points, no two sharing x: one point per run.
  const std::vector<double> points = grid(steps(-4.5, 0, 0.5), {20.0});
  std::vector<double> out;
  const FocusWorkerArgs c = call_of(s, points, &out, 10);
  run_flag.store(0);
  take_console();
  EXPECT_EQ(run_focus_shares(&c, 2), ThreadsOk);
  const std::string console = take_console();
  EXPECT_NE(console.find("Thread for observation points 1 -> 5 bailing out!\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Thread for observation points 6 -> 10 bailing out!\n"), std::string::npos) << console;
  // Each worker finished the point it was on, and no more.
  EXPECT_NE(out[0], -1.0);
  EXPECT_EQ(out[1], -1.0);
  EXPECT_NE(out[5], -1.0);
  EXPECT_EQ(out[6], -1.0);
}

}  // namespace
