// The fill of the focused pistons' rows: the flat distance term
// (x - xc)^2 and each element's focusing delay (us), which the element
// core adds to the travel time before dividing by dt.
#pragma once

#include "piston_focus_delay.h"
#include "element_core.h"

struct FocusOffsets {
  double x;          // the point's x (mm)
  double yc;         // the row's centre (mm)
  int method;        // a FocusMethod code: X, Y, XY or XPlusY
  double F;          // focal depth (mm)
  double reference;  // piston_focus_reference of the call
  double cp;         // sound speed (m/s)
  void operator()(ElementChunk* c, int n) const;
};

// A carried row's walking fill (the focused disc; see add_walking_row):
// the walk and the fill in one loop, the chain of carried additions beside
// the delays' roots. The same positions and terms as walk_take followed by
// the fill.
struct FocusCarriedRow {
  CarriedWalk* walk;     // the row's walk
  FocusOffsets fill;   // the row's fill
  int operator()(ElementChunk* chunk) const;
};

// Off (and any code outside X .. XPlusY) leaves every delay at 0: the
// flat piston's pass then gives the same samples, faster.
inline bool focus_applies(int method) {
  return method >= focus_code(FocusMethod::X) && method <= focus_code(FocusMethod::XPlusY);
}

// The terms of a focused piston's elements (amplitude v dA, the point's
// z^2): a delay per element when the method focuses, and the sink's lossy
// column told that its sample positions no longer follow the distance.
inline ElementTerms focus_piston_terms(ElementSink* sink, double amplitude, double z2, int method) {
  ElementTerms terms = flat_terms(amplitude, z2);
  if (focus_applies(method)) {
    terms.extra_of = ElementExtraDelay::PerElement;
    element_sink_decouple(sink);
  }
  return terms;
}
