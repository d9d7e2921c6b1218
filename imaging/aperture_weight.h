// The weight of an array element in the aperture of an image point.
//
// With an f-number F the aperture of a point at (x, z) holds the elements
// with |x - x_e| <= z / (2 F) (lateral distance in x only, mm); without one
// it is the whole array, from the smallest to the largest element x. Over
// that aperture, with u = (x_e - centre) / half width in [-1, 1]:
//   none   w = 1
//   hann   w = (1 + cos(pi u)) / 2
//   tukey  w = 1 for |u| <= 1 - ratio, else (1 + cos(pi (|u| - 1 + ratio) / ratio)) / 2
// and w = 0 outside. A zero width admits the elements at u = 0 only.
#pragma once

enum ApertureWindow {
  WindowNone = 0,
  WindowHann = 1,
  WindowTukey = 2,
};

// How the elements of one side (transmit or receive) are weighted.
struct ApertureRule {
  double fnumber;  // > 0; 0 when the aperture is the whole array
  int window;      // an ApertureWindow
  double ratio;    // Tukey taper ratio, 0 .. 1
};

// The whole-array aperture of n elements (x of element e at x[e]): its
// centre and half width, used when the rule has no f-number.
struct ArraySpan {
  double centre;
  double half;
};
ArraySpan array_span(const double* x, int n);

// The weight of the element at lateral position xe for the image point at
// (x, z); 0 when the element lies outside the point's aperture.
double aperture_weight(const ApertureRule* rule, const ArraySpan* span, double x, double z, double xe);
