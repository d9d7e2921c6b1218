// The element pass's scatter: each element added into the point's
// sub-columns (lossless; or straight into the column) or its lossy pulses,
// or taken the literal road and reported in element order.
#include "element_formulas.h"
#include "element_pass_parts.h"
#include "runtime/out_of_bounds.h"

namespace element_parts {

void element_sink_flush_sub_columns(ElementSubColumns* s);

namespace {
// The literal road of element e: literal weight and position, then the
// window: add, or report. Returns the report's status, 0 when added.
template <ElementAmplitude Amplitude, ElementExtraDelay Extra>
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
  const bool shared = t.amplitude_of != ElementAmplitude::PerElement;
  switch (t.extra_of) {
    case ElementExtraDelay::Shared:
      return shared ? literal_element<ElementAmplitude::Shared, ElementExtraDelay::Shared>
                    : literal_element<ElementAmplitude::PerElement, ElementExtraDelay::Shared>;
    case ElementExtraDelay::PerElement:
      return shared ? literal_element<ElementAmplitude::Shared, ElementExtraDelay::PerElement>
                    : literal_element<ElementAmplitude::PerElement, ElementExtraDelay::PerElement>;
    default:
      return shared ? literal_element<ElementAmplitude::Shared, ElementExtraDelay::None>
                    : literal_element<ElementAmplitude::PerElement, ElementExtraDelay::None>;
  }
}

// Chunks of fewer elements than this are added straight into the column:
// clearing and summing the sub-columns' samples would cost more than the
// chains they break.
const int sub_columns_from = 32;

// The sub-columns' entries of samples lo .. hi set to zero.
void clear_samples(ElementSubColumns* s, int lo, int hi) {
  if (lo > hi) return;
  const int from = lo - s->base, count = hi - lo + 1;
  for (int j = 0; j < element_sub_columns; ++j)
    for (int i = 0; i < count; ++i) s->sum[j][from + i] = 0.0;
}

// Makes the sub-columns hold samples lo .. hi of column (the samples they
// did not hold cleared), moving the window when it must (what it held is
// summed first). False when no window holds them all.
bool hold_samples(ElementSubColumns* s, double* column, int lo, int hi) {
  if (hi - lo >= element_sub_width) return false;
  if (s->lo <= s->hi) {
    if (s->column == column && lo >= s->base && hi < s->base + element_sub_width) {
      if (lo < s->lo) {
        clear_samples(s, lo, s->lo - 1);
        s->lo = lo;
      }
      if (hi > s->hi) {
        clear_samples(s, s->hi + 1, hi);
        s->hi = hi;
      }
      return true;
    }
    element_sink_flush_sub_columns(s);
  }
  // A window centred on them: room on both sides for the chunks to come
  // (a row's distances fall and then rise again).
  const int room = (element_sub_width - 1 - (hi - lo)) / 2;
  s->base = lo - room < 0 ? 0 : lo - room;
  s->column = column;
  s->lo = lo;
  s->hi = hi;
  clear_samples(s, lo, hi);
  return true;
}

// Element e into sub-column e mod element_sub_columns. Skipping: elements
// whose index is negative (taken the literal road) are left out.
template <bool Skipping>
void add_into_sub_columns(ElementSubColumns* s, const int* index, const double* weight, int n) {
  const int base = s->base;
  int e = 0;
  for (; e + element_sub_columns <= n; e += element_sub_columns)
    for (int j = 0; j < element_sub_columns; ++j) {
      const int k = index[e + j];
      if (Skipping && k < 0) continue;
      s->sum[j][k - base] += weight[e + j];
    }
  for (int j = 0; e < n; ++e, ++j) {
    const int k = index[e];
    if (Skipping && k < 0) continue;
    s->sum[j][k - base] += weight[e];
  }
}

// Straight into the column in element order: consecutive elements on one
// sample (a run) summed in a register and stored once.
template <bool Skipping>
void add_into_column(double* column, const int* index, const double* weight, int n) {
  const int no_run = -2;  // neither a sample nor the literal mark
  int current = no_run;
  double sum = 0.0;
  for (int e = 0; e < n; ++e) {
    const int k = index[e];
    if (k == current) {
      sum += weight[e];
      continue;
    }
    if (current >= 0) column[current] = sum;
    if (Skipping && k < 0) {
      current = no_run;
      continue;
    }
    current = k;
    sum = column[k] + weight[e];
  }
  if (current >= 0) column[current] = sum;
}

// The accepted elements 0 .. n-1 (index >= 0; Skipping: some are not),
// whose samples lie in lo .. hi.
template <bool Skipping>
void add_lossless(ElementSink* sink, const int* index, const double* weight, int n, int lo, int hi) {
  if (lo > hi) return;
  if (n >= sub_columns_from && hold_samples(&sink->subs, sink->column, lo, hi))
    add_into_sub_columns<Skipping>(&sink->subs, index, weight, n);
  else
    add_into_column<Skipping>(sink->column, index, weight, n);
}

// Adds the chunk's elements, or reports them in element order. The
// elements that take the literal road go first (their reports in element
// order; a Stop or ParallelStop report leaves the elements after it
// untouched), then the others are added: lossless in the sub-columns'
// order of adds, lossy in element order.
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
  if (!out->any_literal) {
    add_lossless<false>(sink, index, weight, n, out->lo, out->hi);
    return 0;
  }
  LiteralFunction literal = literal_function(t);
  int status = 0, limit = n;
  for (int e = 0; e < n; ++e) {
    if (index[e] >= 0) continue;
    const int result = literal(sink, c, e, t);
    if (result != 0) status = result;
    if (result == Stop || result == ParallelStop) {
      limit = e;
      status = result;
      break;
    }
  }
  add_lossless<true>(sink, index, weight, limit, out->lo, out->hi);
  return status;
}
}  // namespace

// Sums the sub-columns into their column, samples lo .. hi, in one fixed
// order, and leaves them empty.
void element_sink_flush_sub_columns(ElementSubColumns* s) {
  if (s->lo > s->hi) return;
  static_assert(element_sub_columns == 8, "the sum below names eight sub-columns");
  double* column = s->column;
  const int from = s->lo - s->base, count = s->hi - s->lo + 1;
  double* out = column + s->lo;
  const double *s0 = s->sum[0] + from, *s1 = s->sum[1] + from, *s2 = s->sum[2] + from, *s3 = s->sum[3] + from;
  const double *s4 = s->sum[4] + from, *s5 = s->sum[5] + from, *s6 = s->sum[6] + from, *s7 = s->sum[7] + from;
  for (int i = 0; i < count; ++i)
    out[i] += ((s0[i] + s1[i]) + (s2[i] + s3[i])) + ((s4[i] + s5[i]) + (s6[i] + s7[i]));
  s->lo = 1;
  s->hi = 0;
}

// The scatter half of pass_and_scatter.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out) {
  const int result = scatter(sink, chunk, n, terms, out);
  if (result != 0) sink->status = result;
  if (result == Stop || result == ParallelStop) sink->stopped = true;
  return result;
}

}  // namespace element_parts

void element_sink_flush(ElementSink* sink) { element_parts::element_sink_flush_sub_columns(&sink->subs); }
