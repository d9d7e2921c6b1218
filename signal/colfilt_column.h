// Direct convolution of one column: the full linear convolution of x (M
// samples) with h (K samples) into y (M + K - 1 samples),
//   y[n] = sum over i + j = n of h[j] x[i],
// written, added or subtracted as in_place and mode say: out of place
// (in_place 0) or Assign, y becomes the convolution; Add adds it to y,
// Subtract subtracts it. y must not overlap x or h.
//
// Each y[n] is summed in registers over the taps, blocked over n and j so
// that the loop vectorises; the result equals the plain double loop
// (i outer, j inner, y[i+j] += h[j] x[i]) up to rounding.
#pragma once

void colfilt_column(const double* x, int M, const double* h, int K, double* y, int in_place, int mode);

// colfilt_column without AVX2/FMA: what runs where the unit lacks them
// (colfilt_column chooses once, at load); callable anywhere.
void colfilt_column_portable(const double* x, int M, const double* h, int K, double* y, int in_place, int mode);

// The plain double loop, in that order: the reference of the tests and the
// yardstick of the benchmarks.
void colfilt_column_literal(const double* x, int M, const double* h, int K, double* y, int in_place, int mode);
