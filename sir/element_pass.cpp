// The element pass: the baseline form, the choice between it and the fast
// form (element_pass_hwy.cpp), and element_pass. See element_core.h and element_pass_parts.h.
#include <hwy/targets.h>

#include <cstring>

#include "element_core.h"
#include "element_formulas.h"
#include "element_pass_parts.h"
#include "runtime/out_of_bounds.h"

namespace element_parts {

namespace {
// The baseline: the literal formulas for every element, branch free, so
// that it vectorises. Every index comes from the literal position.
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
void pass_baseline(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, double delay, double cp,
                   int nt, PassOut* out) {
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

// The baseline form of each combination of term kinds.
struct BaselineForm {
  typedef BaselineFunction Function;
  template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
  static Function of() {
    return pass_baseline<Distance, Amplitude, Extra>;
  }
};
}  // namespace

BaselineFunction baseline_pass_for(const ElementTerms& t) { return pick_form<BaselineForm>(t); }

const FastConstants& sink_fast_constants(ElementSink* sink, const ElementTerms& t) {
  const double extra = t.extra_of == ElementExtraDelay::Shared ? t.extra : 0.0;
  if (!sink->fast_known || std::memcmp(&extra, &sink->fast_extra, sizeof extra) != 0) {
    sink->fast = fast_constants(t, sink->dt, sink->delay, sink->cp, sink->nt);
    sink->fast_extra = extra;
    sink->fast_known = true;
  }
  return sink->fast;
}

// The pass and the scatter of n elements whose first terms are t1[]
// (chunk->t1, or the row cache: an array of element_chunk doubles).
int pass_and_scatter(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms) {
  if (n <= 0) return 0;
  if (sink->phasor) {
    phasor_pass(sink, chunk, t1, n, terms);
    return 0;
  }
  PassOut out;
  const FastConstants& fast = sink_fast_constants(sink, terms);
  if (fast.usable)
    element_pass_fast(t1, chunk, n, terms, sink->dt, fast, &out);
  else
    baseline_pass_for(terms)(t1, chunk, n, terms, sink->dt, sink->delay, sink->cp, sink->nt, &out);
  return scatter_and_record(sink, chunk, n, terms, &out);
}

}  // namespace element_parts

// The target the pass runs on has AVX2 (AVX-512 includes it): tests that
// restrict the targets restrict the fills with them.
bool element_pass_avx2() { return (element_pass_target() & (HWY_AVX2 | HWY_AVX3 | HWY_AVX3_DL)) != 0; }

int element_pass(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms) {
  return element_parts::pass_and_scatter(sink, chunk, chunk->t1, n, terms);
}
