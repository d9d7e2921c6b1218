// What the files of the element pass share (not for kernels): what a pass
// leaves for the scatter, the constants of the fast pass, the pass of each
// term form and how it is picked, and the pass with its scatter.
//   element_pass.cpp       the baseline pass, the choice between the two, element_pass
//   element_pass_hwy.cpp   the fast pass on every processor's vectors, and its proof
//   element_scatter.cpp    the scatter and the literal road
//   element_row_cache.cpp  the flat rows: walked inside the pass, their squares reused
//   element_walks.cpp      the walkers
#pragma once

#include "element_core.h"
#include "element_pass_hwy.h"

namespace element_parts {

// What the pass leaves for the scatter, the fast pass's constants and a
// flat row's walk inside the pass: element_pass_hwy.h's.
using ::FastConstants;
using ::PassOut;
using ::PassWalk;

// The pass of one term form over elements 0 .. n-1 whose first terms are t1.
typedef void (*BaselineFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, double, double,
                                 int, PassOut*);
BaselineFunction baseline_pass_for(const ElementTerms& t);

// Form::of<Distance, Amplitude, Extra>() for the kinds of the terms: each
// form is one template instance per combination of kinds.
template <class Form, int Distance, int Amplitude>
typename Form::Function pick_extra(int extra) {
  switch (extra) {
    case ExtraShared: return Form::template of<Distance, Amplitude, ExtraShared>();
    case ExtraPerElement: return Form::template of<Distance, Amplitude, ExtraPerElement>();
    default: return Form::template of<Distance, Amplitude, ExtraNone>();
  }
}

template <class Form, int Distance>
typename Form::Function pick_amplitude(int amplitude, int extra) {
  return amplitude == AmplitudePerElement ? pick_extra<Form, Distance, AmplitudePerElement>(extra)
                                          : pick_extra<Form, Distance, AmplitudeShared>(extra);
}

template <class Form>
typename Form::Function pick_form(const ElementTerms& t) {
  switch (t.distance) {
    case DistanceRowLast: return pick_amplitude<Form, DistanceRowLast>(t.amplitude_of, t.extra_of);
    case DistancePointThenRow: return pick_amplitude<Form, DistancePointThenRow>(t.amplitude_of, t.extra_of);
    case DistanceElementThird: return pick_amplitude<Form, DistanceElementThird>(t.amplitude_of, t.extra_of);
    case DistanceGiven: return pick_amplitude<Form, DistanceGiven>(t.amplitude_of, t.extra_of);
    default: return pick_amplitude<Form, DistanceRowThenPoint>(t.amplitude_of, t.extra_of);
  }
}

// Adds or reports the chunk's elements after a pass; updates sink->status
// and sink->stopped. Returns the chunk's result.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out);

// The pass and the scatter of n elements whose first terms are t1[]
// (chunk->t1, or the row cache: an array of element_chunk doubles).
int pass_and_scatter(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms);

}  // namespace element_parts
