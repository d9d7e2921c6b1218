// The element pass's fast road against the literal formulas (the same
// samples, weights and sums within brute_force::order_tolerance):
// sample positions a few units of the last place from a half-integer (the
// fast position alone would round some of them the other way), weights
// over many binades and time steps, runs of one sample summed in element
// order with literal elements in the middle of a run, and flat rows that
// reuse the squares of the row before (rows shorter and longer than a
// chunk, points that move along x), on every vector target the processor
// has.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pass_targets.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "sir/disc_sir.h"
#include "sir/element_core.h"
#include "sir/plate_sir.h"
#include "sir/strip_sir.h"
#include "test_host.h"

namespace {

// Every test of the fast road runs on every target.
class ElementFastPass : public OnEveryPassTarget {};
VESK_ON_EVERY_PASS_TARGET(ElementFastPass);

const double two_pi = 6.283185307179586;

struct Window {
  double dt, delay, cp;
  int nt;
};

double literal_position(double r, const Window& w) { return (r * 1000.0 / w.cp - w.delay) / w.dt; }
double literal_weight(double amplitude, double r, double dt) { return amplitude / (two_pi * r) / dt * 1000.0; }

// Memory whose end touches a page that cannot be read: a read past end
// faults. end is nullptr when the pages could not be had.
struct GuardedEnd {
  long page = sysconf(_SC_PAGESIZE);
  char* base = static_cast<char*>(mmap(nullptr, 8 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  double* end = base != MAP_FAILED && mprotect(base + 7 * page, page, PROT_NONE) == 0
                    ? reinterpret_cast<double*>(base + 7 * page)
                    : nullptr;
  GuardedEnd() = default;
  GuardedEnd(const GuardedEnd&) = delete;
  GuardedEnd& operator=(const GuardedEnd&) = delete;
  ~GuardedEnd() {
    if (base != MAP_FAILED) munmap(base, 8 * page);
  }
};

void expect_near(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  EXPECT_LE(brute_force::relative_error(got.data(), want.data(), want.size()), brute_force::order_tolerance) << what;
}

// Adds n given distances through element_pass and through one literal add
// per element; the columns must agree.
void expect_literal_sums(const std::vector<double>& r, const std::vector<double>& amplitude, const Window& w) {
  std::vector<double> column(static_cast<size_t>(w.nt), 5.0), want(static_cast<size_t>(w.nt), 0.0);
  ElementSink sink;
  element_sink_begin(&sink, w.dt, w.delay, w.cp, 0.0, w.nt, Warn, column.data());
  ElementChunk chunk;
  const ElementTerms terms{ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::None, 0, 0, 0, 0};
  for (size_t first = 0; first < r.size(); first += element_chunk) {
    const int n = static_cast<int>(std::min<size_t>(element_chunk, r.size() - first));
    for (int e = 0; e < n; ++e) {
      chunk.t1[e] = r[first + e];
      chunk.amplitude[e] = amplitude[first + e];
    }
    ASSERT_EQ(element_pass(&sink, &chunk, n, terms), 0);
    for (int e = 0; e < n; ++e) {
      const double weight = literal_weight(amplitude[first + e], r[first + e], w.dt);
      ASSERT_PRED2(brute_force::near_literal, chunk.weight[e], weight) << "element " << first + e;
      const double k = std::nearbyint(literal_position(r[first + e], w));
      ASSERT_TRUE(k >= 0 && k < w.nt);
      want[static_cast<size_t>(k)] += weight;
    }
  }
  EXPECT_EQ(element_sink_end(&sink), 0);
  expect_near(column, want, "");
}

// Distances whose literal positions lie within a few units of the last
// place of k + 1/2, in runs on one sample. The position formed from
// per-call factors (r 1000/(cp dt) - delay/dt) rounds a good share of them
// to the other neighbour: the test makes sure of that, so that it
// exercises the literal fallback and not just the fast road.
TEST_P(ElementFastPass, NearHalfIntegerPositionsLandOnTheLiteralSample) {
  const Window windows[] = {{0.01, 18.0, 1500.0, 4000}, {0.02, 3.7, 1480.0, 3000}, {1.0 / 3.0, 0.0, 1000.0, 200}};
  for (const Window& w : windows) {
    std::vector<double> r, amplitude;
    int fast_differs = 0;
    for (int k = 10; k < w.nt - 10; k += 7) {
      const double tie = ((k + 0.5) * w.dt + w.delay) * w.cp / 1000.0;  // r of position k + 1/2, nearly
      double below = tie, above = tie;
      for (int step = 0; step < 6; ++step) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, 1e9);
      }
      for (double d = below; d <= above; d = std::nextafter(d, 1e9)) {
        r.push_back(d);
        amplitude.push_back(1.0);
        const double fast = d * (1000.0 / w.cp / w.dt) - w.delay / w.dt;
        if (std::nearbyint(fast) != std::nearbyint(literal_position(d, w))) ++fast_differs;
      }
    }
    EXPECT_GT(fast_differs, 0) << "no case where the fast position alone would round otherwise, dt " << w.dt;
    expect_literal_sums(r, amplitude, w);
  }
}

// Exact ties: positions k + 1/2 reached exactly (dt a power of two, r a
// whole multiple of half a sample) go to the even neighbour, inside runs.
TEST_P(ElementFastPass, ExactTiesGoToTheEvenSampleInsideRuns) {
  const Window w{0.5, 0.0, 1000.0, 64};
  std::vector<double> r, amplitude;
  for (int k = 2; k < 60; ++k)
    for (double offset : {-0.25, 0.0, 0.25, 0.5, 0.75}) {  // 0.5 and 0.0 ... k + 1/2 exactly among them
      r.push_back((k + offset) * w.dt);
      amplitude.push_back(0.5 + offset);
    }
  expect_literal_sums(r, amplitude, w);
}

// Weights near the literal quotient chain over many binades of amplitude
// and distance, powers of two among them, and several steps.
TEST_P(ElementFastPass, WeightsAreNearTheLiteralOnesOverManyBinades) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int nt = 70000;  // every distance below lands inside
  std::vector<double> column(nt);
  for (double dt : {0.01, 1.0 / 3.0, 0x1p-7, 0.001, 0.3}) {
    std::vector<double> r, amplitude;
    for (int i = 0; i < 4000; ++i) {
      const double scale = std::ldexp(1.0, static_cast<int>(unit(random) * 80) - 40);
      r.push_back(i % 17 == 0 ? std::ldexp(1.0, i % 7) : 1.0 + 99.0 * unit(random));
      amplitude.push_back(i % 13 == 0 ? scale : (unit(random) - 0.5) * scale);
    }
    const ElementTerms terms{ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::None, 0, 0, 0, 0};
    ElementSink sink;
    element_sink_begin(&sink, dt, 0.0, 1500.0, 0.0, nt, Warn, column.data());
    ElementChunk chunk;
    for (size_t first = 0; first < r.size(); first += element_chunk) {
      const int n = static_cast<int>(std::min<size_t>(element_chunk, r.size() - first));
      for (int e = 0; e < n; ++e) {
        chunk.t1[e] = r[first + e];
        chunk.amplitude[e] = amplitude[first + e];
      }
      ASSERT_EQ(element_pass(&sink, &chunk, n, terms), 0);
      for (int e = 0; e < n; ++e)
        ASSERT_PRED2(brute_force::near_literal, chunk.weight[e], literal_weight(amplitude[first + e], r[first + e], dt))
            << "dt " << dt << " element " << first + e;
    }
  }
}

// A report inside a run: the run before it is stored first, the one after
// it starts anew, and the order of the sums is that of one add per element.
TEST_P(ElementFastPass, ReportsInsideARunKeepTheOrderOfTheSums) {
  take_console();
  const Window w{1.0, 0.0, 1000.0, 10};
  ElementChunk chunk;
  const double r[] = {3.1, 3.2, 3.3, 50.0, 3.4, 3.2, 12.0, 3.1};  // samples 3 3 3 (out) 3 3 (out) 3
  std::vector<double> column(10), want(10, 0.0);
  for (int e = 0; e < 8; ++e) {
    chunk.t1[e] = r[e];
    chunk.amplitude[e] = 1.0 + e;
    if (r[e] < 10) want[3] += literal_weight(1.0 + e, r[e], w.dt);
  }
  ElementSink sink;
  element_sink_begin(&sink, w.dt, w.delay, w.cp, 0.0, w.nt, Warn, column.data());
  const ElementTerms terms{ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::None, 0, 0, 0, 0};
  EXPECT_EQ(element_pass(&sink, &chunk, 8, terms), Warn);
  EXPECT_EQ(take_console(), brute_force::report_lines({41, 3}));
  expect_near(column, want, "");
}

// Flat rows, whose squares the rows after the first reuse: every kernel
// lands on one literal add per element in element order.
TEST_P(ElementFastPass, FlatRowsMatchTheLiteralLoop) {
  struct Case {
    double a, b, dx, dy;  // rectangle (mm)
    double x, y, z;       // point (mm)
  };
  const Case cases[] = {
      {10, 10, 0.05, 0.05, 2, 1, 30},   // 200 elements a row: one chunk
      {10, 10, 0.05, 0.05, -7, 3, 12},  // point beside the piston
      {12, 2, 0.004, 0.1, 0.3, 0, 20},  // 3000 elements a row: the reused chunk and then the walk
      {2, 2, 2.0 / 256, 0.5, 0, 0, 5},  // a row of exactly one chunk (256), or one more by rounding
      {1, 1, 0.5, 0.5, 0.25, 0.25, 2},  // four elements, a point right above one
  };
  const double dt = 0.01, cp = 1500, v = 1.3;
  const int nt = 3000;
  for (const Case& c : cases) {
    const double delay = c.z * 1000 / cp - 1.0;
    std::vector<double> column(nt, 9.0);
    ASSERT_EQ(plate_sir(c.x, c.y, c.z, c.a, c.b, c.dx, c.dy, dt, nt, delay, v, cp, 0, column.data(), Warn), 0);
    const brute_force::Response want = brute_force::sir(brute_force::rectangle_elements(c.a, c.b, c.dx, c.dy), c.x, c.y,
                                                        c.z, dt, nt, delay, v, cp, 0.0);
    ASSERT_TRUE(want.offsets.empty());
    expect_near(column, want.column,
                "plate " + std::to_string(c.a) + " x " + std::to_string(c.b) + " at " + std::to_string(c.x) + ", " +
                    std::to_string(c.y));

    // The line source: one row at the point's y.
    ASSERT_EQ(strip_sir(c.x, c.y, c.z, c.a, c.dx, c.dy, dt, nt, delay, v, cp, 0, column.data(), Warn), 0);
    std::vector<brute_force::Element> strip;
    for (double xc = -c.a / 2 + c.dx / 2; xc <= c.a / 2; xc += c.dx) strip.push_back({xc, 0.0, 0.0, c.dx * c.dy});
    expect_near(column, brute_force::sir(strip, c.x, c.y, c.z, dt, nt, delay, v, cp, 0.0).column, "strip");
  }
  // Rows of 1 to 270 elements end in every lane of a vector, inside the
  // first chunk and past it.
  for (int count = 1; count <= 270; count += count < 20 ? 1 : 25) {
    const double dx = 0.25, a = count * dx;
    std::vector<double> column(nt);
    ASSERT_EQ(plate_sir(0.7, 0.2, 9, a, 1.0, dx, 0.5, dt, nt, 5, v, cp, 0, column.data(), Warn), 0);
    expect_near(
        column,
        brute_force::sir(brute_force::rectangle_elements(a, 1.0, dx, 0.5), 0.7, 0.2, 9, dt, nt, 5, v, cp, 0.0).column,
        std::to_string(count) + " elements a row");
  }
  // The disc: every row walks its own chord.
  std::vector<brute_force::Element> disc;
  const double R = 4, d = 0.03;
  for (double yc = -R + d / 2; yc <= R; yc += d) {
    const double h = std::sqrt(R * R - yc * yc);
    for (double xc = -h + d / 2; xc <= h; xc += d) disc.push_back({xc, yc, 0.0, d * d});
  }
  std::vector<double> column(nt);
  ASSERT_EQ(disc_sir(1, -2, 25, R, d, d, dt, nt, 15, v, cp, 0, column.data(), Warn), 0);
  expect_near(column, brute_force::sir(disc, 1, -2, 25, dt, nt, 15, v, cp, 0.0).column, "disc");
}

// Stored rows (centres and delays built once per call) end at a page that
// cannot be read: the pass must not read past them. Each lands bit for bit
// on the chunk filled with its squares and delays, and near the literal loop.
TEST_P(ElementFastPass, StoredRowsAreTheirFilledChunks) {
  const GuardedEnd guarded;
  ASSERT_NE(guarded.end, nullptr);
  double* end = guarded.end;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> across(-6.0, 6.0), delays(-2.0, 2.0);
  const double dt = 0.01, delay = 10.0, cp = 1500.0, v = 0.7, x = 1.3, z = 20.0;
  const int nt = 2000;
  for (bool focused : {false, true})
    for (long n : {1L, 2L, 3L, 5L, 7L, 8L, 9L, 15L, 16L, 17L, 63L, 200L, 255L, 256L, 257L, 300L, 511L, 600L}) {
      double* centres = end - 2 * n;  // the delays right after the centres, the guard right after the delays
      double* stored_delays = end - n;
      for (long e = 0; e < n; ++e) {
        centres[e] = across(random);
        stored_delays[e] = delays(random);
      }
      // One element far past the window: its report takes the literal
      // road, which reads its delay (copied into the chunk for it).
      const bool report = focused && n > 9;
      if (report) stored_delays[n - 9] = 500.0;
      ElementTerms terms = flat_terms(v * 0.01, z * z);
      terms.row2 = 2.25;
      if (focused) terms.extra_of = ElementExtraDelay::PerElement;
      std::vector<double> stored(nt), filled(nt), want(nt, 0.0);
      ElementChunk chunk;
      ElementSink sink;
      element_sink_begin(&sink, dt, delay, cp, 0.0, nt, Warn, stored.data());
      take_console();
      ASSERT_EQ(add_stored_row(&sink, &chunk, centres, focused ? stored_delays : nullptr, n, x, terms),
                report ? Warn : 0);
      EXPECT_EQ(element_sink_end(&sink), report ? Warn : 0);
      const std::string stored_reports = take_console();
      element_sink_begin(&sink, dt, delay, cp, 0.0, nt, Warn, filled.data());
      for (long first = 0; first < n; first += element_chunk) {
        const int m = static_cast<int>(std::min<long>(element_chunk, n - first));
        for (int e = 0; e < m; ++e) {
          chunk.t1[e] = (x - centres[first + e]) * (x - centres[first + e]);
          chunk.extra[e] = stored_delays[first + e];
        }
        element_pass(&sink, &chunk, m, terms);
      }
      EXPECT_EQ(element_sink_end(&sink), report ? Warn : 0);
      const std::string what = std::to_string(n) + (focused ? " focused" : "");
      EXPECT_EQ(take_console(), stored_reports) << what;
      EXPECT_EQ(stored_reports.empty(), !report) << what;
      EXPECT_EQ(stored, filled) << what;
      for (long e = 0; e < n; ++e) {
        const double r = std::sqrt(((x - centres[e]) * (x - centres[e]) + terms.row2) + terms.point2);
        const double extra = focused ? stored_delays[e] : 0.0;
        const double k = std::nearbyint(((r * 1000.0 / cp - delay) + extra) / dt);
        if (report && e == n - 9) continue;
        ASSERT_TRUE(k >= 0 && k < nt) << what;
        want[static_cast<size_t>(k)] += literal_weight(terms.amplitude, r, dt);
      }
      expect_near(stored, want, what);
    }
}

// Elements stored with both coordinates (an array element's), and with
// their areas too (a bowl's), up against an unreadable page: each lands bit
// for bit on its chunks filled with both squares (and v dA). A short window
// sends elements down the literal road, which reads the numerators.
TEST_P(ElementFastPass, StoredElementsAreTheirFilledChunks) {
  const GuardedEnd guarded;
  ASSERT_NE(guarded.end, nullptr);
  double* end = guarded.end;
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> across(-4.0, 4.0), area(0.001, 0.004);
  const double dt = 0.02, delay = 8.0, cp = 1480.0, x = -0.7, y = 0.4, z = 15.0, v = 1.7;
  enum Kind { SharedNumerator, SharedDelay, Areas };
  for (Kind kind : {SharedNumerator, SharedDelay, Areas})
    for (int nt : {2000, 120})
      for (long n : {1L, 7L, 8L, 9L, 100L, 256L, 263L, 600L}) {
        // The array read last lies right before the guard.
        double* xs = end - 3 * n;
        double* ys = end - (kind == Areas ? 2 : 1) * n;
        double* areas = kind == Areas ? end - n : nullptr;
        for (long e = 0; e < n; ++e) {
          xs[e] = across(random);
          ys[e] = across(random);
          if (areas) areas[e] = area(random);
        }
        const ElementTerms terms{ElementDistance::ElementThird,
                                 kind == Areas ? ElementAmplitude::PerElement : ElementAmplitude::Shared,
                                 kind == SharedDelay ? ElementExtraDelay::Shared : ElementExtraDelay::None,
                                 z * z,
                                 0.0,
                                 0.003,
                                 kind == SharedDelay ? 0.37 : 0.0};
        StoredElements from{xs, ys, n};
        from.areas = areas;
        from.v = v;
        const int level = nt == 2000 ? Warn : Ignore;
        std::vector<double> stored(static_cast<size_t>(nt)), filled(static_cast<size_t>(nt));
        ElementChunk chunk;
        ElementSink sink;
        element_sink_begin(&sink, dt, delay, cp, 0.0, nt, level, stored.data());
        const int stored_status = add_stored_elements(&sink, &chunk, from, x, y, terms);
        EXPECT_EQ(element_sink_end(&sink), stored_status);
        element_sink_begin(&sink, dt, delay, cp, 0.0, nt, level, filled.data());
        int filled_status = 0;
        for (long first = 0; first < n; first += element_chunk) {
          const int m = static_cast<int>(std::min<long>(element_chunk, n - first));
          for (int e = 0; e < m; ++e) {
            chunk.t1[e] = (x - xs[first + e]) * (x - xs[first + e]);
            chunk.t3[e] = (y - ys[first + e]) * (y - ys[first + e]);
            if (areas) chunk.amplitude[e] = v * areas[first + e];
          }
          const int result = element_pass(&sink, &chunk, m, terms);
          if (result != 0) filled_status = result;
        }
        EXPECT_EQ(element_sink_end(&sink), filled_status);
        EXPECT_EQ(stored_status, filled_status);
        if (nt == 2000) EXPECT_EQ(stored_status, 0);
        EXPECT_EQ(stored, filled) << n << " kind " << kind << " nt " << nt;
        if (nt == 2000) {
          EXPECT_NE(stored, std::vector<double>(static_cast<size_t>(nt), 0.0));
        }
      }
}

}  // namespace
