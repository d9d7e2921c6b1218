// What the files of the element pass share (not for kernels): what a pass
// leaves for the scatter, the constants of the fast pass, the pass of each
// term form and how it is picked, and the pass with its scatter.
//   element_pass.cpp       the baseline pass, the choice between the two, element_pass
//   element_pass_hwy.cpp   the fast pass on every processor's vectors, and its proof
//   element_scatter.cpp    the scatter and the literal road
//   element_row_cache.cpp  the flat rows: walked inside the pass, their squares reused
//   element_walks.cpp      the walkers
//   element_stored_row.cpp the surfaces stored once per call: their terms formed inside the pass
#pragma once

#include "element_core.h"
#include "element_pass_hwy.h"

namespace element_parts {

// What the pass leaves for the scatter, the fast pass's constants and a
// flat row's walk inside the pass: element_pass_hwy.h's.
using ::FastConstants;
using ::PassOut;
using ::PassWalk;

// The fast pass's constants of the sink's window and the form's shared
// extra delay: formed once and kept in the sink while that delay stays.
const FastConstants& sink_fast_constants(ElementSink* sink, const ElementTerms& t);

// The pass of one term form over elements 0 .. n-1 whose first terms are t1.
typedef void (*BaselineFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, double, double, int,
                                 PassOut*);
BaselineFunction baseline_pass_for(const ElementTerms& t);

// Form::of<Distance, Amplitude, Extra>() for the kinds of the terms: each
// form is one template instance per combination of kinds.
template <class Form, ElementDistance Distance, ElementAmplitude Amplitude>
typename Form::Function pick_extra(ElementExtraDelay extra) {
  switch (extra) {
    case ElementExtraDelay::Shared:
      return Form::template of<Distance, Amplitude, ElementExtraDelay::Shared>();
    case ElementExtraDelay::PerElement:
      return Form::template of<Distance, Amplitude, ElementExtraDelay::PerElement>();
    default:
      return Form::template of<Distance, Amplitude, ElementExtraDelay::None>();
  }
}

template <class Form, ElementDistance Distance>
typename Form::Function pick_amplitude(ElementAmplitude amplitude, ElementExtraDelay extra) {
  return amplitude == ElementAmplitude::PerElement ? pick_extra<Form, Distance, ElementAmplitude::PerElement>(extra)
                                                   : pick_extra<Form, Distance, ElementAmplitude::Shared>(extra);
}

template <class Form>
typename Form::Function pick_form(const ElementTerms& t) {
  switch (t.distance) {
    case ElementDistance::RowLast:
      return pick_amplitude<Form, ElementDistance::RowLast>(t.amplitude_of, t.extra_of);
    case ElementDistance::PointThenRow:
      return pick_amplitude<Form, ElementDistance::PointThenRow>(t.amplitude_of, t.extra_of);
    case ElementDistance::ElementThird:
      return pick_amplitude<Form, ElementDistance::ElementThird>(t.amplitude_of, t.extra_of);
    case ElementDistance::Given:
      return pick_amplitude<Form, ElementDistance::Given>(t.amplitude_of, t.extra_of);
    default:
      return pick_amplitude<Form, ElementDistance::RowThenPoint>(t.amplitude_of, t.extra_of);
  }
}

// The CW pass: adds the phasors of elements 0 .. n-1 whose first terms
// are t1[] into sink->phasor (element_phasor.cpp).
void phasor_pass(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms);
// The same for a flat row's next chunk with its walk inside
// (phasor_walking_chunk): returns the number of elements taken.
int phasor_pass_walking(ElementSink* sink, CarriedWalk* walk, double x, double* squares, const ElementTerms& terms);

// Adds or reports the chunk's elements after a pass; updates sink->status
// and sink->stopped. Returns the chunk's result.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out);

// The pass and the scatter of n elements whose first terms are t1[]
// (chunk->t1, or the row cache: an array of element_chunk doubles).
int pass_and_scatter(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms);

}  // namespace element_parts
