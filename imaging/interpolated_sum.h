// The receive sum of delay-and-sum imaging, the hot loop of vesk_tfm and
// vesk_das_pw: for one transmit event (a page of nt x Nrx samples, column
// r the A-scan of receive element r) and one image point,
//
//   S = sum_j w[j] * A_{col[j]}(a + b[j]),
//
// A_c(s) the A-scan at fractional sample s taken by linear interpolation
// between the two nearest samples, (1 - f) A[k] + f A[k+1] with k = floor(s)
// and f = s - k; A(nt - 1) is the last sample itself, and s outside
// 0 .. nt - 1 (or NaN) gives 0. a is the transmit part of the sample position
// (transmit travel time less t0, over dt), b[j] the receive travel time
// over dt, col[j] the offset of the receive element's column in the page
// (below 2^31 - nt).
#pragma once

// n terms, summed in a fixed order that is the same on every processor;
// nt >= 1.
double interpolated_sum(const double* page, int nt, const int* col, const double* b, const double* w, int n,
                        double a);
