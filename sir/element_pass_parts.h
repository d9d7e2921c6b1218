// What the files of the element pass share (not for kernels): what a pass
// leaves for the scatter, the constants of the fast pass, the pass of each
// term form and how it is picked, and the pass with its scatter.
//   element_pass.cpp       the baseline pass, the choice between the two, element_pass
//   element_fast_pass.cpp  the AVX2 pass and its proof
//   element_scatter.cpp    the scatter and the literal road
//   element_row_cache.cpp  the flat rows: walked inside the pass, their squares reused
//   element_walks.cpp      the walkers
#pragma once

#include "element_core.h"

namespace element_parts {

// What the pass leaves for the scatter: the chunk's r[] and weight[], and
// for each element its sample in the window, or -1 when the element must
// take the literal road (a position too near a half-integer to be sure of
// its rounding, a weight not proven equal to the literal one, or a sample
// outside the window: the report needs the literal offset).
struct PassOut {
  int index[element_chunk];
  bool any_literal;  // some index is -1
};

// The constants of the fast pass for one call's window (see
// element_fast_pass.cpp).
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
FastConstants fast_constants(const ElementTerms& t, double dt, double delay, double cp, int nt);

// A flat row's walk, taken inside the pass: the carried chain of adds then
// runs beside the roots and divisions instead of before them.
struct PassWalk {
  CarriedWalk* walk;  // the row's walk; left where the scalar walk would stop
  double x;           // the point's x (mm)
  double* squares;    // where the squares (x - xc)^2 go (element_chunk doubles)
};

// The pass of one term form over elements 0 .. n-1 whose first terms are t1.
typedef void (*FastFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, const FastConstants&,
                             PassOut*);
typedef void (*BaselineFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, double, double,
                                 int, PassOut*);
FastFunction fast_pass_for(const ElementTerms& t);
BaselineFunction baseline_pass_for(const ElementTerms& t);

// The flat pistons' fast form with its walk inside: up to element_chunk
// elements walked; returns the number taken.
int pass_fast_walking(ElementChunk* c, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                      const PassWalk* pw);

// True where the fast pass may run (AVX2 and FMA); read at load.
extern const bool have_fast;

// Form::of<Distance, Amplitude, Extra>() for the kinds of the terms: each
// form (fast, baseline) is one template instance per combination of kinds.
template <class Form, ElementDistance Distance, ElementAmplitude Amplitude>
typename Form::Function pick_extra(ElementExtraDelay extra) {
  switch (extra) {
    case ElementExtraDelay::Shared: return Form::template of<Distance, Amplitude, ElementExtraDelay::Shared>();
    case ElementExtraDelay::PerElement: return Form::template of<Distance, Amplitude, ElementExtraDelay::PerElement>();
    default: return Form::template of<Distance, Amplitude, ElementExtraDelay::None>();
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
    case ElementDistance::RowLast: return pick_amplitude<Form, ElementDistance::RowLast>(t.amplitude_of, t.extra_of);
    case ElementDistance::PointThenRow:
      return pick_amplitude<Form, ElementDistance::PointThenRow>(t.amplitude_of, t.extra_of);
    case ElementDistance::ElementThird:
      return pick_amplitude<Form, ElementDistance::ElementThird>(t.amplitude_of, t.extra_of);
    case ElementDistance::Given: return pick_amplitude<Form, ElementDistance::Given>(t.amplitude_of, t.extra_of);
    default: return pick_amplitude<Form, ElementDistance::RowThenPoint>(t.amplitude_of, t.extra_of);
  }
}

// The CW pass: adds the phasors of elements 0 .. n-1 whose first terms
// are t1[] into sink->phasor (element_phasor.cpp).
void phasor_pass(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms);

// Adds or reports the chunk's elements after a pass; updates sink->status
// and sink->stopped. Returns the chunk's result.
int scatter_and_record(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms, const PassOut* out);

// The pass and the scatter of n elements whose first terms are t1[]
// (chunk->t1, or the row cache: an array of element_chunk doubles).
int pass_and_scatter(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms);

}  // namespace element_parts
