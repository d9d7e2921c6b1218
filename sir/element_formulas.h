// The literal formulas of the element pass, one element at a time: the
// distance of each ElementDistance form, the weight and the sample
// position. The baseline pass and the literal road of the scatter form
// their values with these; the fast pass must land on exactly them.
#pragma once

#include <cmath>

#include "element_core.h"

namespace element_parts {
const double two_pi = 6.283185307179586;

// Each expression keeps the grouping of its formula, so that ties and
// offsets do not move (the build has -ffp-contract=off: no fused
// multiply-add either). The fast pass below must land on exactly these
// values; where it cannot prove that it does, these decide.

template <ElementDistance Distance>
inline double literal_distance(const double* t1, const ElementChunk* c, int e, const ElementTerms& t) {
  if constexpr (Distance == ElementDistance::RowThenPoint) return std::sqrt((t1[e] + t.row2) + t.point2);
  else if constexpr (Distance == ElementDistance::RowLast) return std::sqrt(t.row2 + (t1[e] + t.point2));
  else if constexpr (Distance == ElementDistance::PointThenRow) return std::sqrt((t1[e] + t.point2) + t.row2);
  else if constexpr (Distance == ElementDistance::ElementThird) return std::sqrt((t1[e] + t.row2) + c->t3[e]);
  else return t1[e];  // ElementDistance::Given
}

template <ElementAmplitude Amplitude>
inline double literal_weight(double d, const ElementChunk* c, int e, const ElementTerms& t, double dt) {
  const double amplitude = Amplitude == ElementAmplitude::Shared ? t.amplitude : c->amplitude[e];
  return amplitude / (two_pi * d) / dt * 1000.0;
}

template <ElementExtraDelay Extra>
inline double literal_position(double d, const ElementChunk* c, int e, const ElementTerms& t, double dt,
                               double delay, double cp) {
  if constexpr (Extra == ElementExtraDelay::None) return (d * 1000.0 / cp - delay) / dt;
  else if constexpr (Extra == ElementExtraDelay::Shared) return ((d * 1000.0 / cp - delay) + t.extra) / dt;
  else return ((d * 1000.0 / cp - delay) + c->extra[e]) / dt;  // ElementExtraDelay::PerElement
}
}  // namespace element_parts
