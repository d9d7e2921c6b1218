// The inner loop of vesk_tfm and vesk_das_pw: one A-scan (the column of a
// receive element in the page of a transmit event) added into the sums of
// a block of image points,
//
//   acc[p] += wa[p] * wb[p] * A(a[p] + b[p]),   p = 0 .. n-1,
//
// A(s) the A-scan at fractional sample s by linear interpolation between
// the two nearest samples, (1 - f) A[k] + f A[k+1] with k = floor(s) and
// f = s - k; A(nt - 1) is the last sample itself, and s outside 0 .. nt - 1
// (or NaN) adds nothing. a is the transmit part of the sample position
// (transmit travel time less t0, over dt), b the receive travel time over
// dt. The A-scan (nt samples, a few kB) stays in the cache while every
// point of the block reads it.
#pragma once

// wa and wb may be null (weights of 1); nt >= 1. The same numbers on every
// processor: no fused multiply-add, one term per point and call.
void add_interpolated(const double* column, int nt, const double* a, const double* b, const double* wa,
                      const double* wb, int n, double* acc);
