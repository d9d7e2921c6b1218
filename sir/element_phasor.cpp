// The element core's CW pass: each surface element's phasor
//   amp / (2 pi r) exp(-loss r) exp(-j omega (r * 1000 / cp + extra))
// added into the point's sum, r formed by the same ElementDistance forms
// as the SIR pass (element_formulas.h). See ElementPhasor in element_core.h.
#include <cmath>

#include "element_formulas.h"
#include "element_pass_parts.h"
#include "element_phasor_hwy.h"

namespace element_parts {

namespace {
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
void pass_phasor(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double cp, ElementPhasor* p) {
  const double omega = p->omega, loss = p->loss;  // loss: in the vector sum
  // The phase as k r + omega extra, k = omega 1000 / cp (rad/mm): finite
  // whenever k is, where r 1000 / cp alone may overflow.
  const double k = omega * 1000.0 / cp;
  // The distances, magnitudes and phases first (a loop that vectorises),
  // then the sines and cosines in the vector sum.
  for (int e = 0; e < n; ++e) {
    const double d = literal_distance<Distance>(t1, c, e, t);
    const double amplitude = Amplitude == ElementAmplitude::Shared ? t.amplitude : c->amplitude[e];
    double phase = k * d;
    if constexpr (Extra == ElementExtraDelay::Shared) phase += omega * t.extra;
    if constexpr (Extra == ElementExtraDelay::PerElement) phase += omega * c->extra[e];
    c->r[e] = d;
    c->weight[e] = amplitude / (two_pi * d);
    c->position[e] = phase;
  }
  // Up to a whole vector: the chunk holds element_chunk elements, a
  // multiple of every target's lanes, and the pad weighs nothing.
  const int lanes = phasor_lanes();  // asked each time: tests switch the target
  int m = n;
  for (; m % lanes != 0; ++m) {
    c->r[m] = 0.0;
    c->weight[m] = 0.0;
    c->position[m] = 0.0;
  }
  phasor_sum(c->weight, c->position, c->r, loss, m, &p->re, &p->im);
}

typedef void (*PhasorFunction)(const double*, ElementChunk*, int, const ElementTerms&, double, ElementPhasor*);

struct PhasorForm {
  typedef PhasorFunction Function;
  template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
  static Function of() {
    return pass_phasor<Distance, Amplitude, Extra>;
  }
};
}  // namespace

void phasor_pass(ElementSink* sink, ElementChunk* chunk, const double* t1, int n, const ElementTerms& terms) {
  pick_form<PhasorForm>(terms)(t1, chunk, n, terms, sink->cp, sink->phasor);
}

}  // namespace element_parts
