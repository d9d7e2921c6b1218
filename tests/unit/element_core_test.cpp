// The element core on its own: every formula form of the pass against the
// literal expression it stands for (same sample, same sum), the walkers
// against plain loops, Stop and resume, and interrupts seen in rows that
// hold no element.
#include "sir/element_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pass_targets.h"
#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/sir_job.h"
#include "shared/brute_force.h"
#include "sir/disc_sir.h"
#include "sir/plate_sir.h"
#include "test_host.h"

namespace {

// The pass's forms and the walks run on every vector target.
class ElementPass : public OnEveryPassTarget {};
VESK_ON_EVERY_PASS_TARGET(ElementPass);
class Walkers : public OnEveryPassTarget {};
VESK_ON_EVERY_PASS_TARGET(Walkers);

// Without a restriction the dispatch takes the best target built that the
// processor has.
TEST(ElementPassDispatch, TakesTheBestTargetThisProcessorHas) {
  const std::vector<int64_t> here = pass_targets_here();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(element_pass_target(), here.front()) << element_pass_target_name();
}

const double two_pi = 6.283185307179586;

struct Form {
  ElementDistance distance;
  ElementAmplitude amplitude_of;
  ElementExtraDelay extra_of;
};

// The literal expression of each form, one element at a time.
double literal_r(const Form& f, const ElementTerms& t, const ElementChunk& c, int e) {
  switch (f.distance) {
    case ElementDistance::RowThenPoint:
      return std::sqrt((c.t1[e] + t.row2) + t.point2);
    case ElementDistance::RowLast:
      return std::sqrt(t.row2 + (c.t1[e] + t.point2));
    case ElementDistance::PointThenRow:
      return std::sqrt((c.t1[e] + t.point2) + t.row2);
    case ElementDistance::ElementThird:
      return std::sqrt((c.t1[e] + t.row2) + c.t3[e]);
    default:
      return c.t1[e];
  }
}

TEST_P(ElementPass, EveryFormLandsOnTheLiteralSampleWithTheLiteralWeight) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> square(0.0, 400.0), extra(-3.0, 3.0), amplitude(0.0, 2.0);
  const ElementDistance distances[] = {ElementDistance::RowThenPoint, ElementDistance::RowLast,
                                       ElementDistance::PointThenRow, ElementDistance::ElementThird,
                                       ElementDistance::Given};
  const double dt = 0.01, delay = -5.0, cp = 1480.0;  // every sample inside the window
  const int nt = 40000;
  for (ElementDistance distance : distances)
    for (ElementAmplitude amplitude_of : {ElementAmplitude::Shared, ElementAmplitude::PerElement})
      for (ElementExtraDelay extra_of :
           {ElementExtraDelay::None, ElementExtraDelay::Shared, ElementExtraDelay::PerElement}) {
        const Form f{distance, amplitude_of, extra_of};
        const ElementTerms terms{distance, amplitude_of, extra_of, square(random), square(random), 0.75, 2.5};
        ElementChunk chunk;
        const int n = 200;
        for (int e = 0; e < n; ++e) {
          chunk.t1[e] = square(random);
          chunk.t3[e] = square(random);
          chunk.amplitude[e] = amplitude(random);
          chunk.extra[e] = extra(random);
        }
        std::vector<double> column(nt, 3.0), want(nt, 0.0);
        ElementSink sink;
        element_sink_begin(&sink, dt, delay, cp, 0.0, nt, Warn, column.data());
        ASSERT_EQ(element_pass(&sink, &chunk, n, terms), 0);
        for (int e = 0; e < n; ++e) {
          const double r = literal_r(f, terms, chunk, e);
          const double a = amplitude_of == ElementAmplitude::Shared ? terms.amplitude : chunk.amplitude[e];
          const double w = a / (two_pi * r) / dt * 1000.0;
          double p = r * 1000.0 / cp - delay;
          if (extra_of == ElementExtraDelay::Shared) p = p + terms.extra;
          if (extra_of == ElementExtraDelay::PerElement) p = p + chunk.extra[e];
          const int k = static_cast<int>(std::nearbyint(p / dt));
          ASSERT_TRUE(k >= 0 && k < nt);
          EXPECT_EQ(chunk.r[e], r);
          EXPECT_PRED2(brute_force::near_literal, chunk.weight[e], w);
          want[k] += w;
        }
        EXPECT_EQ(element_sink_end(&sink), 0);
        EXPECT_LE(brute_force::relative_error(column.data(), want.data(), want.size()), brute_force::order_tolerance)
            << "form " << static_cast<int>(distance) << " " << static_cast<int>(amplitude_of) << " "
            << static_cast<int>(extra_of);
      }
}

// A tie: position exactly 2.5 goes to 2, 3.5 to 4, whatever the form.
TEST_P(ElementPass, HalfwayPositionsGoToTheEvenSample) {
  ElementChunk chunk;
  chunk.t1[0] = 2.5;  // r = 2.5 mm, cp = 1000: 2.5 us, dt = 1
  chunk.t1[1] = 3.5;
  std::vector<double> column(8);
  ElementSink sink;
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 8, Warn, column.data());
  const ElementTerms terms{ElementDistance::Given, ElementAmplitude::Shared, ElementExtraDelay::None, 0, 0, 1.0, 0};
  element_pass(&sink, &chunk, 2, terms);
  EXPECT_EQ(column[2], 1.0 / (two_pi * 2.5) * 1000.0);
  EXPECT_EQ(column[4], 1.0 / (two_pi * 3.5) * 1000.0);
  EXPECT_EQ(column[3], 0.0);
}

TEST_P(Walkers, CarriedAndNumberedWalksGiveThePlainLoopsPositionsAcrossChunks) {
  struct Case {
    double first_or_start, step, offset, last;
  };
  const Case cases[] = {{-5.0, 0.01, 0.005, 5.0}, {-0.5, 0.1, 0.05, 0.5}, {0.5, 3.0, 0.0, 0.5}, {1.0, 1.0, 0.0, 0.5}};
  for (const Case& c : cases) {
    std::vector<double> carried, carried_want, numbered, numbered_want;
    for (double p = c.first_or_start; p <= c.last; p += c.step) carried_want.push_back(p);
    for (int i = 0;; ++i) {
      const double p = (c.first_or_start + i * c.step) + c.offset;
      if (!(p <= c.last)) break;
      numbered_want.push_back(p);
    }
    double pos[element_chunk];
    CarriedWalk cw = carried_walk(c.first_or_start, c.step, c.last);
    for (int n; (n = walk_take(&cw, pos, element_chunk)) > 0;) carried.insert(carried.end(), pos, pos + n);
    NumberedWalk nw = numbered_walk(c.first_or_start, c.step, c.offset, c.last);
    for (int n; (n = walk_take(&nw, pos, element_chunk)) > 0;) numbered.insert(numbered.end(), pos, pos + n);
    EXPECT_EQ(carried, carried_want) << c.first_or_start << " " << c.step;
    EXPECT_EQ(numbered, numbered_want) << c.first_or_start << " " << c.step;
  }
}

// Under Stop the pass ends at the first report and the point ends; an
// array kernel resumes with its next element, which stops at its own.
TEST(ElementSink, StopEndsThePointAndResumeLetsTheNextElementGoOn) {
  take_console();
  ElementChunk chunk;
  chunk.t1[0] = 1.0;
  chunk.t1[1] = 50.0;  // past the window of 10 samples
  chunk.t1[2] = 60.0;
  chunk.t1[3] = 2.0;
  std::vector<double> column(10);
  ElementSink sink;
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 10, ParallelStop, column.data());
  const ElementTerms terms{ElementDistance::Given, ElementAmplitude::Shared, ElementExtraDelay::None, 0, 0, 1.0, 0};
  EXPECT_EQ(element_pass(&sink, &chunk, 4, terms), ParallelStop);
  EXPECT_TRUE(element_point_ends(&sink));
  EXPECT_EQ(take_console(), "SIR out of bounds (offset = 41 samples)\n");
  EXPECT_NE(column[1], 0.0);
  EXPECT_EQ(column[2], 0.0);  // after the report: not added
  element_sink_resume(&sink);
  EXPECT_FALSE(element_point_ends(&sink));
  chunk.t1[0] = 70.0;
  EXPECT_EQ(element_pass(&sink, &chunk, 1, terms), ParallelStop);
  EXPECT_EQ(take_console(), "SIR out of bounds (offset = 61 samples)\n");
  EXPECT_EQ(element_sink_end(&sink), ParallelStop);
}

// The column a job hands its running point comes zero-filled from the host:
// the point's first sink leaves it as it is, a second sink on it clears it,
// and so does any sink on another column or outside a job. (The job's H is
// filled with 7 here, against the host's contract, to see what is cleared.)
int two_sinks_point(const void* seen, double, double, double, double, double* column, int) {
  double* out = static_cast<double*>(const_cast<void*>(seen));
  ElementSink sink;
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 3, Warn, column);
  out[0] = column[0];
  std::vector<double> other(3, 7.0);
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 3, Warn, other.data());
  out[1] = other[0];
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 3, Warn, column);
  out[2] = column[0];
  return 0;
}

TEST(ElementSink, ClearsAColumnUnlessItIsTheRunningPointsFreshOne) {
  std::vector<double> H(6, 7.0), points(6, 1.0);
  double seen[3];
  const double delay = 0;
  const SirJob job{2, points.data(), 3, 0, &delay, H.data(), Warn, two_sinks_point, seen};
  ASSERT_EQ(run_point(&job, 1, Warn), 0);
  EXPECT_EQ(seen[0], 7.0);  // the fresh column: not cleared again
  EXPECT_EQ(seen[1], 0.0);
  EXPECT_EQ(seen[2], 0.0);
  EXPECT_EQ(H[0], 7.0);  // another point's column is not touched
  std::vector<double> column(3, 7.0);
  ElementSink sink;
  element_sink_begin(&sink, 1.0, 0.0, 1000.0, 0.0, 3, Warn, column.data());  // no job: cleared
  EXPECT_EQ(column, std::vector<double>(3, 0.0));
}

// An output the host left unfilled: the running point's column is cleared
// before its kernel runs (once: its first sink takes it as fresh), and no
// other column is touched.
TEST(ElementSink, AnUnfilledOutputIsClearedColumnByColumnAsItsPointsRun) {
  std::vector<double> H(6, 7.0), points(6, 1.0);
  double seen[3];
  const double delay = 0;
  SirJob job{2, points.data(), 3, 0, &delay, H.data(), Warn, two_sinks_point, seen};
  job.H_unfilled = true;
  ASSERT_EQ(run_point(&job, 1, Warn), 0);
  EXPECT_EQ(seen[0], 0.0);
  EXPECT_EQ(std::vector<double>(H.begin(), H.begin() + 3), std::vector<double>(3, 7.0));
  EXPECT_EQ(std::vector<double>(H.begin() + 3, H.end()), std::vector<double>(3, 0.0));
}

// While a call computes, a cleared run flag ends a point within a few rows,
// also when the rows hold no element (dy = 1e-12 on a disc of radius 10
// with dx = 100 gives 2e13 empty rows: hours, were they not watched; the
// test's time limit catches that).
TEST(ElementSink, InterruptEndsAPointOfEmptyRowsAtOnce) {
  std::vector<double> column(2000, 1.0);
  run_flag.store(0);
  computing.store(1);
  const int disc = disc_sir(0, 0, 50, 10, 100, 1e-12, 0.05, 2000, 0, 1, 1500, 0, column.data(), Stop);
  const int plate = plate_sir(0, 0, 50, 1, 20, 0.5, 1e-12, 0.05, 2000, 0, 1, 1500, 0, column.data(), Stop);
  computing.store(0);
  EXPECT_EQ(disc, 0);
  EXPECT_EQ(plate, 0);
}

}  // namespace
