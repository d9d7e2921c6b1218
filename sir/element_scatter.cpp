// The element pass's scatter: each element added into the column or the
// lossy pulses in element order, or taken the literal road and reported.
#include "element_formulas.h"
#include "element_pass_parts.h"
#include "runtime/out_of_bounds.h"

namespace element_parts {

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

// Adds a chunk whose elements all landed in the window, in an order of our
// own: its four quarters side by side, element q of each quarter after
// element q - 1 of all four, then what is left past the last whole
// quarter. Along a half-row the distance is monotone, so neighbours often
// share a sample, and one add per element in element order waits for the
// store of the add before it (a store-to-load round trip per element);
// four quarters make four independent chains, which run together. The
// order is fixed by n alone: the same on every run and every thread count,
// and its sums within rounding of the literal order's (far inside 1e-13 of
// the column's largest value).
void add_in_quarters(double* column, const int* index, const double* weight, int n) {
  const int q = n / 4;
  const int *i0 = index, *i1 = index + q, *i2 = index + 2 * q, *i3 = index + 3 * q;
  const double *w0 = weight, *w1 = weight + q, *w2 = weight + 2 * q, *w3 = weight + 3 * q;
  for (int e = 0; e < q; ++e) {
    column[i0[e]] += w0[e];
    column[i1[e]] += w1[e];
    column[i2[e]] += w2[e];
    column[i3[e]] += w3[e];
  }
  for (int e = 4 * q; e < n; ++e) column[index[e]] += weight[e];
}

// Adds the chunk's elements into the column or the lossy pulses. A chunk
// with elements for the literal road goes in element order; lossless,
// consecutive elements on one sample (a run) are then summed in a
// register and stored once.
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
    add_in_quarters(column, index, weight, n);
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
}  // namespace

// The scatter half of pass_and_scatter.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out) {
  const int result = scatter(sink, chunk, n, terms, out);
  if (result != 0) sink->status = result;
  if (result == Stop || result == ParallelStop) sink->stopped = true;
  return result;
}

}  // namespace element_parts
