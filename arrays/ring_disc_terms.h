// The terms of the rings' disc elements, shared by the per-point disc
// (set_rings_sir.cpp) and the disc on its surface (array_surface.cpp), so
// that both sum r = sqrt(((px - x)^2 + z^2) + (py - y)^2) alike: the sum
// z^2 + (px - x)^2 + (py - y)^2 with its first two terms swapped (the same
// double). One numerator for the disc, no extra delay.
#pragma once

#include "sir/element_core.h"

inline ElementTerms ring_disc_terms(double z, double amplitude) {
  return ElementTerms{
      ElementDistance::ElementThird, ElementAmplitude::Shared, ElementExtraDelay::None, z * z, 0.0, amplitude, 0.0};
}
