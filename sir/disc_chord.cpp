/*
 * Bounds each row's walk by the disc's half-chord.
 */
#include "disc_chord.h"

#include <cmath>

void disc_chord_limits(double y, double R, double x0, double y0, double* x_low, double* x_high) {
  // A NaN limit fails the walk's p <= last, leaving the row empty.
  const double h = std::sqrt(R * R - (y0 - y) * (y0 - y));  // NaN off the disc
  *x_low = x0 - h;
  *x_high = x0 + h;
}
