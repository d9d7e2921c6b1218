// The element core's CW pass: each surface element's phasor
//   amp / (2 pi r) exp(-loss r) exp(-j omega (r * 1000 / cp + extra))
// added into the point's sum, r formed by the same ElementDistance forms
// as the SIR pass (element_formulas.h), on the vectors of
// element_phasor_hwy.cpp. See ElementPhasor in element_core.h.
#include "element_pass_parts.h"
#include "element_phasor_hwy.h"

namespace element_parts {

void phasor_pass(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms) {
  ElementPhasor* p = sink->phasor;
  // The phase as k r + omega extra, k = omega 1000 / cp (rad/mm): finite
  // whenever k is, where r 1000 / cp alone may overflow.
  const double k = p->omega * 1000.0 / sink->cp;
  phasor_chunk(t1, chunk, n, terms, k, p->omega, p->loss, &p->re, &p->im);
}

int phasor_pass_walking(ElementSink* sink, CarriedWalk* walk, double x, double* squares, const ElementTerms& terms) {
  ElementPhasor* p = sink->phasor;
  const double k = p->omega * 1000.0 / sink->cp;
  return phasor_walking_chunk(walk, x, squares, terms, k, p->omega, p->loss, &p->re, &p->im);
}

}  // namespace element_parts
