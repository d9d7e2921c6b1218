// The element core's two halves: the point's sink and the vectorised pass
// with its scatter. See element_core.h.
#include "element_core.h"

#include <algorithm>
#include <cmath>

#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"

namespace {
// Rows or chunks between two looks at the run flag: a few microseconds of
// work at most, and a look costs a host call.
const int watch_interval = 64;
}  // namespace

void element_sink_begin(ElementSink* sink, double dt, double delay, double cp, double alpha, int nt, int level,
                        double* column) {
  std::fill(column, column + nt, 0.0);
  sink->dt = dt;
  sink->delay = delay;
  sink->cp = cp;
  sink->nt = nt;
  sink->level = level;
  sink->column = column;
  sink->lossy = !(alpha == 0.0);
  sink->watch = computing.load() != 0;
  sink->interrupted = false;
  sink->stopped = false;
  sink->status = 0;
  sink->countdown = 1;  // the first row looks at once: a point begun after the signal ends at once
  if (sink->lossy) lossy_column_begin(&sink->pulses, alpha, dt, cp, delay, nt);
}

void element_sink_decouple(ElementSink* sink) {
  if (sink->lossy) lossy_column_decouple(&sink->pulses);
}

bool element_sink_check(ElementSink* sink) {
  sink->countdown = watch_interval;
  if (sink->watch && !sink->interrupted && !keep_running()) sink->interrupted = true;
  return !sink->interrupted;
}

int element_sink_end_into(ElementSink* sink, double* column) {
  if (sink->lossy && !element_point_ends(sink)) lossy_column_end(&sink->pulses, column);
  return sink->status;
}

int element_sink_end(ElementSink* sink) { return element_sink_end_into(sink, sink->column); }

namespace {
// Distances, weights and sample positions of n elements. No branches, so it
// vectorises; each expression keeps the grouping of its formula, so that
// ties and offsets do not move (the build has -ffp-contract=off: no fused
// multiply-add either).
template <int Distance, int Amplitude, int Extra>
__attribute__((always_inline)) inline void pass_body(ElementChunk* c, int n, const ElementTerms& t, double dt,
                                                     double delay, double cp) {
  const double row2 = t.row2, point2 = t.point2, shared_amplitude = t.amplitude, shared_extra = t.extra;
  const double two_pi = 6.283185307179586;
  for (int e = 0; e < n; ++e) {
    double d;
    if constexpr (Distance == DistanceRowThenPoint) d = std::sqrt((c->t1[e] + row2) + point2);
    else if constexpr (Distance == DistanceRowLast) d = std::sqrt(row2 + (c->t1[e] + point2));
    else if constexpr (Distance == DistancePointThenRow) d = std::sqrt((c->t1[e] + point2) + row2);
    else if constexpr (Distance == DistanceElementThird) d = std::sqrt((c->t1[e] + row2) + c->t3[e]);
    else d = c->t1[e];  // DistanceGiven
    c->r[e] = d;
    double amplitude;
    if constexpr (Amplitude == AmplitudeShared) amplitude = shared_amplitude;
    else amplitude = c->amplitude[e];
    c->weight[e] = amplitude / (two_pi * d) / dt * 1000.0;
    if constexpr (Extra == ExtraNone) c->position[e] = (d * 1000.0 / cp - delay) / dt;
    else if constexpr (Extra == ExtraShared) c->position[e] = ((d * 1000.0 / cp - delay) + shared_extra) / dt;
    else c->position[e] = ((d * 1000.0 / cp - delay) + c->extra[e]) / dt;  // ExtraPerElement
  }
}

typedef void (*PassFunction)(ElementChunk*, int, const ElementTerms&, double, double, double);

// Each form built twice: for AVX2, taken where the processor has it (the
// wider vectors give more throughput; sqrt and division round the same in
// both), and for the baseline. A plain branch rather than an ifunc
// resolver, which runs before the sanitizers' runtimes are up.
template <int Distance, int Amplitude, int Extra>
__attribute__((target("avx2"))) void pass_avx2(ElementChunk* c, int n, const ElementTerms& t, double dt,
                                               double delay, double cp) {
  pass_body<Distance, Amplitude, Extra>(c, n, t, dt, delay, cp);
}
template <int Distance, int Amplitude, int Extra>
void pass_baseline(ElementChunk* c, int n, const ElementTerms& t, double dt, double delay, double cp) {
  pass_body<Distance, Amplitude, Extra>(c, n, t, dt, delay, cp);
}

// Asked at load time; the processor model must be read first.
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

template <int Distance, int Amplitude, int Extra>
PassFunction pick() {
  return have_avx2 ? pass_avx2<Distance, Amplitude, Extra> : pass_baseline<Distance, Amplitude, Extra>;
}

template <int Distance, int Amplitude>
PassFunction pick_extra(int extra) {
  switch (extra) {
    case ExtraShared: return pick<Distance, Amplitude, ExtraShared>();
    case ExtraPerElement: return pick<Distance, Amplitude, ExtraPerElement>();
    default: return pick<Distance, Amplitude, ExtraNone>();
  }
}

template <int Distance>
PassFunction pick_amplitude(int amplitude, int extra) {
  return amplitude == AmplitudePerElement ? pick_extra<Distance, AmplitudePerElement>(extra)
                                          : pick_extra<Distance, AmplitudeShared>(extra);
}

PassFunction pass_function(const ElementTerms& t) {
  switch (t.distance) {
    case DistanceRowLast: return pick_amplitude<DistanceRowLast>(t.amplitude_of, t.extra_of);
    case DistancePointThenRow: return pick_amplitude<DistancePointThenRow>(t.amplitude_of, t.extra_of);
    case DistanceElementThird: return pick_amplitude<DistanceElementThird>(t.amplitude_of, t.extra_of);
    case DistanceGiven: return pick_amplitude<DistanceGiven>(t.amplitude_of, t.extra_of);
    default: return pick_amplitude<DistanceRowThenPoint>(t.amplitude_of, t.extra_of);
  }
}

int scatter(ElementSink* sink, const ElementChunk* c, int n) {
  int status = 0;
  double* column = sink->column;
  const int nt = sink->nt;
  for (int e = 0; e < n; ++e) {
    int index, offset;
    if (sample_in_window(c->position[e], nt, &index, &offset)) {
      if (sink->lossy)
        lossy_column_add(&sink->pulses, c->r[e], index, c->weight[e]);
      else
        column[index] += c->weight[e];
    } else {
      status = report_sir_out_of_bounds(offset, sink->level);
      if (status == Stop || status == ParallelStop) return status;
    }
  }
  return status;
}
}  // namespace

int walk_take(CarriedWalk* w, double* pos, int capacity) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < capacity && p <= last; ++n, p += step) pos[n] = p;
  w->next = p;
  return n;
}

int take_squared_offsets(CarriedWalk* w, double x, ElementChunk* chunk) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < element_chunk && p <= last; ++n, p += step) {
    chunk->pos[n] = p;
    chunk->t1[n] = (x - p) * (x - p);
  }
  w->next = p;
  return n;
}

int walk_take(NumberedWalk* w, double* pos, int capacity) {
  if (w->done) return 0;
  const double start = w->start, step = w->step, offset = w->offset, last = w->last;
  double i = w->i;
  int n = 0;
  for (; n < capacity; ++n, i += 1.0) {
    const double p = (start + i * step) + offset;
    if (!(p <= last)) {
      w->done = true;
      break;
    }
    pos[n] = p;
  }
  w->i = i;
  return n;
}

bool element_pass_avx2() { return have_avx2; }

int element_pass(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms) {
  pass_function(terms)(chunk, n, terms, sink->dt, sink->delay, sink->cp);
  const int result = scatter(sink, chunk, n);
  if (result != 0) sink->status = result;
  if (result == Stop || result == ParallelStop) sink->stopped = true;
  return result;
}
