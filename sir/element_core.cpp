// The element core's two halves: the point's sink and the vectorised pass
// with its scatter. See element_core.h.
#include "element_core.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"
#include "walk_lanes.h"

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

// What the pass leaves for the scatter: the chunk's r[] and weight[], and
// for each element its sample in the window, or -1 when the element must
// take the literal road (a position too near a half-integer to be sure of
// its rounding, a weight not proven equal to the literal one, or a sample
// outside the window: the report needs the literal offset).
struct PassOut {
  int index[element_chunk];
  bool any_literal;  // some index is -1
};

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

// ---- The fast pass (AVX2 and FMA) -----------------------------------------
//
// Per element one square root and one division, with nothing rounded
// differently from the literal formulas:
//
// * r is the literal square root.
// * Weight: the literal w = ((amp / (2 pi r)) / dt) * 1000 costs two
//   divisions. The first, q1 = amp / (2 pi r), stays a division. The
//   second, q2 = q1 / dt, is formed from 1/dt and one Newton step, and
//   then proven: with rho = q1 - q2 dt exact (fused multiply-add), q2 is
//   the correctly rounded quotient when |rho| < ulp(q2)/2 |dt| strictly and
//   q2 is not a power of two (then both neighbours lie ulp(q2) away). The
//   bound is a power of two times |dt|, exact, and the rounded residual can
//   only fall below it when the true one does, so an accepted q2 is the
//   literal one; the rest (ties, powers of two, tiny or huge values, NaN)
//   go the literal road. The multiplication by 1000 is the literal one.
// * Position: p = r K - D (+ extra / dt), K = 1000 / cp / dt and D =
//   delay / dt per call. It differs from the literal position by less than
//   13 roundings of the size of its terms (see the bound below, taken at
//   32). Its nearest integer is accepted only when p
//   lies farther than that bound from a half-integer: then the literal
//   position rounds to the same integer, ties to even included. Nearer
//   ones go the literal road.
// * Window: the accepted integer is tested against 0 .. nt-1 in the same
//   vector; an element outside takes the literal road for its report.
//
// Results are the literal ones, bit for bit; the literal road is taken by
// about one element in 10^10 on ordinary grids, besides those outside the
// window.
struct FastConstants {
  double K;         // 1000 / cp / dt (samples per mm)
  double D;         // delay / dt (samples)
  double idt;       // 1 / dt
  double dt_bound;  // |dt| 2^-53: the weight's residual bound per unit of the quotient's binade
  double nt;        // samples in the window
  double extra;     // shared extra delay / dt (samples): terms.extra * idt
  double apart;     // how near a half-integer an accepted position may lie: 0.5 less the error bound and a margin
  bool usable;      // the constants are finite and dt lies where the bounds hold
};

// The error bound of the fast position. Measured in units of 2^-53 times
// the size |p1| + |D| + |extra| of its terms (p1 = r K), the literal
// position lies within 5 roundings of the exact value and the fast one
// within 8 (K, D and extra / dt are rounded too), so the two lie within
// 13 of each other; the bound takes 32 (2^-48). An accepted element lies
// in the window, so |p1| <= nt + 1/2 + |D| + |extra|: one bound serves the
// call. A per-element extra delay is bounded element by element.
const double position_ulps = 0x1p-48, position_margin = 0x1p-20;

// Elements whose roots and quotients are formed ahead of their proofs.
const int pass_lead = 16;

FastConstants fast_constants(const ElementTerms& t, double dt, double delay, double cp, int nt) {
  FastConstants f;
  f.K = 1000.0 / cp / dt;
  f.D = delay / dt;
  f.idt = 1.0 / dt;
  f.dt_bound = std::fabs(dt) * 0x1p-53;
  f.nt = nt;
  f.extra = t.extra_of == ExtraShared ? t.extra * f.idt : 0.0;
  const double size = (f.nt + 1.0) + 2.0 * std::fabs(f.D) + 2.0 * std::fabs(f.extra);
  f.apart = (0.5 - position_margin) - size * position_ulps;
  const double adt = std::fabs(dt);
  f.usable = adt >= 0x1p-100 && adt <= 0x1p100 && std::isfinite(f.K) && std::isfinite(f.D) &&
             std::isfinite(f.idt) && std::isfinite(f.extra) && f.apart > 0.25;
  return f;
}

// A flat row's walk, taken inside the pass: the carried chain of adds then
// runs beside the roots and divisions instead of before them.
struct PassWalk {
  CarriedWalk* walk;  // the row's walk; left where the scalar walk would stop
  double x;           // the point's x (mm)
  double* squares;    // where the squares (x - xc)^2 go (element_chunk doubles)
};

// Without a walk: elements 0 .. n-1 of t1. With one: up to n elements
// walked (t1 unused); returns the number taken.
template <int Distance, int Amplitude, int Extra, bool Walking>
__attribute__((target("avx2,fma"), always_inline)) inline int pass_fast_body(const double* t1, ElementChunk* c, int n,
                                                                          const ElementTerms& t, double dt,
                                                                          const FastConstants& f, PassOut* out,
                                                                          const PassWalk* pw) {
  const __m256d row2 = _mm256_set1_pd(t.row2), point2 = _mm256_set1_pd(t.point2);
  const __m256d shared_amplitude = _mm256_set1_pd(t.amplitude), two_pi_v = _mm256_set1_pd(two_pi);
  const __m256d dt_v = _mm256_set1_pd(dt), idt = _mm256_set1_pd(f.idt), thousand = _mm256_set1_pd(1000.0);
  const __m256d K = _mm256_set1_pd(f.K), D = _mm256_set1_pd(f.D), shared_extra = _mm256_set1_pd(f.extra);
  const __m256d dt_bound = _mm256_set1_pd(f.dt_bound), tiny = _mm256_set1_pd(0x1p-800);
  const __m256d sign = _mm256_set1_pd(-0.0), binade = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000));
  const __m256i one_bit = _mm256_set1_epi64x(1);
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);  // 1.5 * 2^52: nearest integer, halves to even
  const __m256d apart_limit = _mm256_set1_pd(f.apart), ulps = _mm256_set1_pd(position_ulps);
  const __m256d zero = _mm256_setzero_pd(), nt_v = _mm256_set1_pd(f.nt), minus_one = _mm256_set1_pd(-1.0);
  int literal = 0;
  double position = 0, step = 0;
  __m256d last = zero, point_x = zero;
  if constexpr (Walking) {
    position = pw->walk->next;
    step = pw->walk->step;
    last = _mm256_set1_pd(pw->walk->last);
    point_x = _mm256_set1_pd(pw->x);
  }
  // Whole vectors: a chunk holds element_chunk (a multiple of 4) elements,
  // so the lanes past n read and write inside its arrays; they are masked
  // out of the result. The square roots and divisions run `lead` elements
  // ahead of the rest (software pipelining): in one plain loop, each
  // element's long chain (root, quotient, proof) filled the scheduler and
  // the divider waited; in two loops over a block, the divider idled while
  // the proofs ran. This way it is kept busy while the proofs of the
  // elements it finished before are done.
  alignas(32) double quotient[element_chunk];
  for (int ahead = 0; ahead < n + pass_lead; ahead += 4) {
    if (ahead < n) {
      const int e = ahead;
      __m256d d;
      if constexpr (Distance == DistanceGiven) {
        d = _mm256_loadu_pd(t1 + e);
      } else {
        __m256d a;
        if constexpr (Walking) {
          // The carried sums, one after the other, exactly as the walk
          // forms them; the row ends at the first position past the last.
          int taken;
          const __m256d p = carried_lanes(&position, step, last, &taken);
          if (taken < 4) n = e + taken;  // the row ends in these lanes
          const __m256d offset = _mm256_sub_pd(point_x, p);
          a = _mm256_mul_pd(offset, offset);
          _mm256_storeu_pd(pw->squares + e, a);
        } else {
          a = _mm256_loadu_pd(t1 + e);
        }
        __m256d s;
        if constexpr (Distance == DistanceRowThenPoint) s = _mm256_add_pd(_mm256_add_pd(a, row2), point2);
        else if constexpr (Distance == DistanceRowLast) s = _mm256_add_pd(row2, _mm256_add_pd(a, point2));
        else if constexpr (Distance == DistancePointThenRow) s = _mm256_add_pd(_mm256_add_pd(a, point2), row2);
        else s = _mm256_add_pd(_mm256_add_pd(a, row2), _mm256_loadu_pd(c->t3 + e));  // DistanceElementThird
        d = _mm256_sqrt_pd(s);
      }
      _mm256_storeu_pd(c->r + e, d);
      const __m256d amplitude = Amplitude == AmplitudeShared ? shared_amplitude : _mm256_loadu_pd(c->amplitude + e);
      _mm256_store_pd(quotient + e, _mm256_div_pd(amplitude, _mm256_mul_pd(two_pi_v, d)));
    }
    const int e = ahead - pass_lead;
    if (e < 0) continue;
    if (e >= n) break;
    const __m256d d = _mm256_loadu_pd(c->r + e);
    const __m256d q1 = _mm256_load_pd(quotient + e);
    // Weight. The binade of |q2| is taken from the bits of |q2| less one,
    // so that a power of two gets the half-sized binade below it: the
    // nearer neighbour's spacing, which makes the test sound there too.
    __m256d q2 = _mm256_mul_pd(q1, idt);
    q2 = _mm256_fmadd_pd(_mm256_fnmadd_pd(q2, dt_v, q1), idt, q2);
    const __m256d rho = _mm256_fnmadd_pd(q2, dt_v, q1);
    const __m256d abs_q2 = _mm256_andnot_pd(sign, q2);
    const __m256d power =
        _mm256_and_pd(_mm256_castsi256_pd(_mm256_sub_epi64(_mm256_castpd_si256(abs_q2), one_bit)), binade);
    const __m256d weight_ok =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, rho), _mm256_mul_pd(power, dt_bound), _CMP_LT_OQ),
                      _mm256_cmp_pd(abs_q2, tiny, _CMP_GE_OQ));
    _mm256_storeu_pd(c->weight + e, _mm256_mul_pd(q2, thousand));

    // Position, its rounding and the window.
    const __m256d p1 = _mm256_mul_pd(d, K);
    __m256d p = _mm256_sub_pd(p1, D), limit = apart_limit;
    if constexpr (Extra == ExtraShared) {
      p = _mm256_add_pd(p, shared_extra);
    } else if constexpr (Extra == ExtraPerElement) {
      const __m256d x = _mm256_mul_pd(_mm256_loadu_pd(c->extra + e), idt);
      p = _mm256_add_pd(p, x);
      limit = _mm256_sub_pd(limit, _mm256_mul_pd(_mm256_mul_pd(_mm256_andnot_pd(sign, x), ulps), _mm256_set1_pd(2.0)));
    }
    const __m256d k = _mm256_sub_pd(_mm256_add_pd(p, shift), shift);
    const __m256d position_ok =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(p, k)), limit, _CMP_LE_OQ),
                      _mm256_and_pd(_mm256_cmp_pd(k, zero, _CMP_GE_OQ), _mm256_cmp_pd(k, nt_v, _CMP_LT_OQ)));
    const __m256d ok = _mm256_and_pd(weight_ok, position_ok);
    const __m128i index = _mm256_cvttpd_epi32(_mm256_blendv_pd(minus_one, k, ok));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out->index + e), index);
    const int lanes = n - e >= 4 ? 0xf : (1 << (n - e)) - 1;
    literal |= ~_mm256_movemask_pd(ok) & lanes;
  }
  if constexpr (Walking) pw->walk->next = position;
  out->any_literal = literal != 0;
  return n;
}

template <int Distance, int Amplitude, int Extra>
__attribute__((target("avx2,fma"))) void pass_fast(const double* t1, ElementChunk* c, int n, const ElementTerms& t,
                                                   double dt, const FastConstants& f, PassOut* out) {
  pass_fast_body<Distance, Amplitude, Extra, false>(t1, c, n, t, dt, f, out, nullptr);
}

// The flat pistons' form with its walk inside.
__attribute__((target("avx2,fma"))) int pass_fast_walking(ElementChunk* c, const ElementTerms& t, double dt,
                                                          const FastConstants& f, PassOut* out, const PassWalk* pw) {
  return pass_fast_body<DistanceRowThenPoint, AmplitudeShared, ExtraNone, true>(nullptr, c, element_chunk, t, dt, f,
                                                                                out, pw);
}

typedef void (*FastFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, const FastConstants&,
                             PassOut*);
typedef void (*BaselineFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, double, double,
                                 int, PassOut*);

// Asked at load time; the processor model must be read first. A plain
// branch rather than an ifunc resolver, which runs before the sanitizers'
// runtimes are up.
const bool have_fast = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));

// The pass of each form: fast where the processor has it, else baseline.
struct PassFunctions {
  FastFunction fast;
  BaselineFunction baseline;
};

template <int Distance, int Amplitude, int Extra>
PassFunctions pick() {
  return PassFunctions{pass_fast<Distance, Amplitude, Extra>, pass_baseline<Distance, Amplitude, Extra>};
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
  const PassFunctions functions = pass_functions(terms);
  const FastConstants fast = fast_constants(terms, sink->dt, sink->delay, sink->cp, sink->nt);
  if (have_fast && fast.usable)
    functions.fast(t1, chunk, n, terms, sink->dt, fast, &out);
  else
    functions.baseline(t1, chunk, n, terms, sink->dt, sink->delay, sink->cp, sink->nt, &out);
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
  if (!(have_fast && fast.usable && flat)) {
    *taken = take_squares(walk, x, squares);
    return pass_and_scatter(sink, chunk, squares, *taken, terms);
  }
  PassOut out;
  const PassWalk pw{walk, x, squares};
  *taken = pass_fast_walking(chunk, terms, sink->dt, fast, &out, &pw);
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

namespace {
// The numbered walk four positions at a time: element numbers below 2^52
// are exact in i + 0 .. 3 as in i += 1, and each position is the scalar
// walk's expression. Returns the number taken; the rest of the capacity
// (less than 4) is left to the scalar walk.
__attribute__((target("avx2"))) int numbered_take_avx2(NumberedWalk* w, double* pos, int capacity) {
  const __m256d start = _mm256_set1_pd(w->start), step = _mm256_set1_pd(w->step);
  const __m256d offset = _mm256_set1_pd(w->offset), last = _mm256_set1_pd(w->last);
  const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
  double i = w->i;
  int n = 0;
  for (; n + 4 <= capacity; n += 4, i += 4.0) {
    const __m256d p = _mm256_add_pd(_mm256_add_pd(start, _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(i), lanes), step)), offset);
    _mm256_storeu_pd(pos + n, p);
    const int taken = lanes_within(p, last);
    if (taken < 4) {  // the first position past the last ends the walk
      w->i = i + taken;
      w->done = true;
      return n + taken;
    }
  }
  w->i = i;
  return n;
}
}  // namespace

int walk_take(NumberedWalk* w, double* pos, int capacity) {
  if (w->done) return 0;
  int n = 0;
  if (have_fast && w->i >= 0 && w->i <= 0x1p52) {
    n = numbered_take_avx2(w, pos, capacity);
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

bool element_pass_avx2() { return __builtin_cpu_supports("avx2"); }  // the model was read at load (have_fast)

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
