// The element core's two halves: the point's sink and the vectorised pass
// with its scatter. See element_core.h.
#include "element_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"
#include "sir/element_pass_hwy.h"

#include <hwy/targets.h>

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
  sink->rows.valid = false;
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
const double two_pi = 6.283185307179586;

// ---- The literal formulas, one element at a time ---------------------------
// Each expression keeps the grouping of its formula, so that ties and
// offsets do not move (the build has -ffp-contract=off: no fused
// multiply-add either). The fast pass below must land on exactly these
// values; where it cannot prove that it does, these decide.

template <int Distance>
inline double literal_distance(const double* t1, const ElementChunk* c, int e, const ElementTerms& t) {
  if constexpr (Distance == DistanceRowThenPoint) return std::sqrt((t1[e] + t.row2) + t.point2);
  else if constexpr (Distance == DistanceRowLast) return std::sqrt(t.row2 + (t1[e] + t.point2));
  else if constexpr (Distance == DistancePointThenRow) return std::sqrt((t1[e] + t.point2) + t.row2);
  else if constexpr (Distance == DistanceElementThird) return std::sqrt((t1[e] + t.row2) + c->t3[e]);
  else return t1[e];  // DistanceGiven
}

template <int Amplitude>
inline double literal_weight(double d, const ElementChunk* c, int e, const ElementTerms& t, double dt) {
  const double amplitude = Amplitude == AmplitudeShared ? t.amplitude : c->amplitude[e];
  return amplitude / (two_pi * d) / dt * 1000.0;
}

template <int Extra>
inline double literal_position(double d, const ElementChunk* c, int e, const ElementTerms& t, double dt,
                               double delay, double cp) {
  if constexpr (Extra == ExtraNone) return (d * 1000.0 / cp - delay) / dt;
  else if constexpr (Extra == ExtraShared) return ((d * 1000.0 / cp - delay) + t.extra) / dt;
  else return ((d * 1000.0 / cp - delay) + c->extra[e]) / dt;  // ExtraPerElement
}

// The baseline: the literal formulas for every element, branch free, so
// that it vectorises. Every index comes from the literal position.
template <int Distance, int Amplitude, int Extra>
void pass_baseline(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, double delay,
                   double cp, int nt, PassOut* out) {
  for (int e = 0; e < n; ++e) {
    const double d = literal_distance<Distance>(t1, c, e, t);
    c->r[e] = d;
    c->weight[e] = literal_weight<Amplitude>(d, c, e, t, dt);
    c->position[e] = literal_position<Extra>(d, c, e, t, dt, delay, cp);
  }
  bool any = false;
  for (int e = 0; e < n; ++e) {
    int index, offset;
    if (sample_in_window(c->position[e], nt, &index, &offset)) {
      out->index[e] = index;
    } else {
      out->index[e] = -1;
      any = true;
    }
  }
  out->any_literal = any;
}

// The fast road, on whichever vectors the processor has, is
// element_pass_hwy.cpp's.

typedef void (*BaselineFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, double, double,
                                 int, PassOut*);

// The baseline of each form, for the calls whose constants the fast road
// cannot take.
struct PassFunctions {
  BaselineFunction baseline;
};

template <int Distance, int Amplitude, int Extra>
PassFunctions pick() {
  return PassFunctions{pass_baseline<Distance, Amplitude, Extra>};
}

template <int Distance, int Amplitude>
PassFunctions pick_extra(int extra) {
  switch (extra) {
    case ExtraShared: return pick<Distance, Amplitude, ExtraShared>();
    case ExtraPerElement: return pick<Distance, Amplitude, ExtraPerElement>();
    default: return pick<Distance, Amplitude, ExtraNone>();
  }
}

template <int Distance>
PassFunctions pick_amplitude(int amplitude, int extra) {
  return amplitude == AmplitudePerElement ? pick_extra<Distance, AmplitudePerElement>(extra)
                                          : pick_extra<Distance, AmplitudeShared>(extra);
}

PassFunctions pass_functions(const ElementTerms& t) {
  switch (t.distance) {
    case DistanceRowLast: return pick_amplitude<DistanceRowLast>(t.amplitude_of, t.extra_of);
    case DistancePointThenRow: return pick_amplitude<DistancePointThenRow>(t.amplitude_of, t.extra_of);
    case DistanceElementThird: return pick_amplitude<DistanceElementThird>(t.amplitude_of, t.extra_of);
    case DistanceGiven: return pick_amplitude<DistanceGiven>(t.amplitude_of, t.extra_of);
    default: return pick_amplitude<DistanceRowThenPoint>(t.amplitude_of, t.extra_of);
  }
}

// The literal road of element e: literal weight and position, then the
// window: add, or report. Returns the report's status, 0 when added.
template <int Amplitude, int Extra>
int literal_element(ElementSink* sink, ElementChunk* c, int e, const ElementTerms& t) {
  const double d = c->r[e];
  const double w = literal_weight<Amplitude>(d, c, e, t, sink->dt);
  c->weight[e] = w;
  c->position[e] = literal_position<Extra>(d, c, e, t, sink->dt, sink->delay, sink->cp);
  int index, offset;
  if (sample_in_window(c->position[e], sink->nt, &index, &offset)) {
    if (sink->lossy)
      lossy_column_add(&sink->pulses, d, index, w);
    else
      sink->column[index] += w;
    return 0;
  }
  return report_sir_out_of_bounds(offset, sink->level);
}

typedef int (*LiteralFunction)(ElementSink*, ElementChunk*, int, const ElementTerms&);

LiteralFunction literal_function(const ElementTerms& t) {
  const bool shared = t.amplitude_of != AmplitudePerElement;
  switch (t.extra_of) {
    case ExtraShared: return shared ? literal_element<AmplitudeShared, ExtraShared> : literal_element<AmplitudePerElement, ExtraShared>;
    case ExtraPerElement:
      return shared ? literal_element<AmplitudeShared, ExtraPerElement> : literal_element<AmplitudePerElement, ExtraPerElement>;
    default: return shared ? literal_element<AmplitudeShared, ExtraNone> : literal_element<AmplitudePerElement, ExtraNone>;
  }
}

// Adds the chunk's elements in element order. Lossless, consecutive
// elements on one sample (a run: along a half-row the distance is
// monotone, so runs are common) are summed in a register and stored once,
// adding in exactly the order of one add per element: the same sums, bit
// for bit, without a store-to-load round trip per element.
int scatter(ElementSink* sink, ElementChunk* c, int n, const ElementTerms& t, const PassOut* out) {
  const int* index = out->index;
  const double* weight = c->weight;
  if (sink->lossy) {
    LiteralFunction literal = literal_function(t);
    int status = 0;
    for (int e = 0; e < n; ++e) {
      if (index[e] >= 0) {
        lossy_column_add(&sink->pulses, c->r[e], index[e], weight[e]);
      } else {
        const int result = literal(sink, c, e, t);
        if (result != 0) status = result;
        if (result == Stop || result == ParallelStop) return result;
      }
    }
    return status;
  }
  double* column = sink->column;
  if (!out->any_literal) {
    int current = index[0];
    double sum = column[current] + weight[0];
    for (int e = 1; e < n; ++e) {
      const int k = index[e];
      if (k == current) {
        sum += weight[e];
      } else {
        column[current] = sum;
        current = k;
        sum = column[k] + weight[e];
      }
    }
    column[current] = sum;
    return 0;
  }
  LiteralFunction literal = literal_function(t);
  const int no_run = -2;  // neither a sample nor the literal mark
  int status = 0, current = no_run;
  double sum = 0.0;
  for (int e = 0; e < n; ++e) {
    const int k = index[e];
    if (k == current) {
      sum += weight[e];
      continue;
    }
    if (current >= 0) column[current] = sum;
    if (k >= 0) {
      current = k;
      sum = column[k] + weight[e];
      continue;
    }
    current = no_run;
    const int result = literal(sink, c, e, t);
    if (result != 0) status = result;
    if (result == Stop || result == ParallelStop) return result;
  }
  if (current >= 0) column[current] = sum;
  return status;
}

// Walks the first chunk of a flat row into t1 (the squares only: the pass
// reads nothing else of a flat row).
int take_squares(CarriedWalk* w, double x, double* t1) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < element_chunk && p <= last; ++n, p += step) t1[n] = (x - p) * (x - p);
  w->next = p;
  return n;
}

// The scatter half of pass_and_scatter.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out) {
  const int result = scatter(sink, chunk, n, terms, out);
  if (result != 0) sink->status = result;
  if (result == Stop || result == ParallelStop) sink->stopped = true;
  return result;
}

// The pass and the scatter of n elements whose first terms are t1[]
// (chunk->t1, or the row cache: an array of element_chunk doubles).
int pass_and_scatter(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms) {
  if (n <= 0) return 0;
  PassOut out;
  const FastConstants fast = fast_constants(terms, sink->dt, sink->delay, sink->cp, sink->nt);
  if (fast.usable)
    element_pass_fast(t1, chunk, n, terms, sink->dt, fast, &out);
  else
    pass_functions(terms).baseline(t1, chunk, n, terms, sink->dt, sink->delay, sink->cp, sink->nt, &out);
  return scatter_and_record(sink, chunk, n, terms, &out);
}

// The first chunk of a flat row that the cache does not hold: walked inside
// the pass where that can be, the squares kept in the cache. Returns the
// chunk's result; *taken is the number of elements.
int walk_pass_and_scatter(ElementSink* sink, ElementChunk* chunk, CarriedWalk* walk, double x, double* squares,
                          const ElementTerms& terms, int* taken) {
  const FastConstants fast = fast_constants(terms, sink->dt, sink->delay, sink->cp, sink->nt);
  const bool flat = terms.distance == DistanceRowThenPoint && terms.amplitude_of == AmplitudeShared &&
                    terms.extra_of == ExtraNone;
  if (!(fast.usable && flat)) {
    *taken = take_squares(walk, x, squares);
    return pass_and_scatter(sink, chunk, squares, *taken, terms);
  }
  PassOut out;
  const PassWalk pw{walk, x, squares};
  *taken = element_pass_fast_walking(chunk, terms, sink->dt, fast, &out, &pw);
  if (*taken == 0) return 0;
  return scatter_and_record(sink, chunk, *taken, terms, &out);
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
  int n = 0;
  if (w->i >= 0 && w->i <= 0x1p52) {  // a vector at a time (element_pass_hwy.cpp)
    n = numbered_take_fast(w, pos, capacity);
    if (w->done || n == capacity) return n;
  }
  const double start = w->start, step = w->step, offset = w->offset, last = w->last;
  double i = w->i;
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

// The target the pass runs on has AVX2 (AVX-512 includes it): tests that
// restrict the targets restrict the fills with them.
bool element_pass_avx2() { return (element_pass_target() & (HWY_AVX2 | HWY_AVX3 | HWY_AVX3_DL)) != 0; }

int element_pass(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms) {
  return pass_and_scatter(sink, chunk, chunk->t1, n, terms);
}

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

int add_element_row(ElementSink* sink, ElementChunk* chunk, CarriedWalk* walk, const ElementTerms& terms,
                    const SquaredOffsets& fill) {
  ElementRowCache* rows = &sink->rows;
  const bool hit = rows->valid && same_bits(rows->next, walk->next) && same_bits(rows->step, walk->step) &&
                   same_bits(rows->last, walk->last) && same_bits(rows->x, fill.x);
  if (hit) {
    walk->next = rows->after;
  } else {
    rows->valid = true;
    rows->next = walk->next;
    rows->step = walk->step;
    rows->last = walk->last;
    rows->x = fill.x;
  }
  int status;
  if (hit) {
    if (rows->n == 0) return 0;
    status = pass_and_scatter(sink, chunk, rows->t1, rows->n, terms);
  } else {
    status = walk_pass_and_scatter(sink, chunk, walk, fill.x, rows->t1, terms, &rows->n);
    rows->after = walk->next;
    if (rows->n == 0) return 0;
  }
  if (sink->stopped || !element_sink_watch(sink)) return status;
  if (rows->n < element_chunk) return status;  // the walk ended inside the first chunk
  for (;;) {
    int n;
    const int result = walk_pass_and_scatter(sink, chunk, walk, fill.x, chunk->t1, terms, &n);
    if (n == 0) return status;
    if (result != 0) status = result;
    if (sink->stopped || !element_sink_watch(sink)) return status;
  }
}
