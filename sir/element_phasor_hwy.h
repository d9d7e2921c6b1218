// The CW pass's vector sum (element_phasor_hwy.cpp): for e = 0 .. n-1
//   *re += w[e] cos(phase[e]), *im -= w[e] sin(phase[e]),
// w[e] = weight[e] exp(-loss r[e]). n is a multiple of phasor_lanes();
// the caller pads with weight 0.
#pragma once

void phasor_sum(const double* weight, const double* phase, const double* r, double loss, int n, double* re,
                double* im);

// The doubles per vector of the target the sum runs on (a divisor of
// element_chunk: at most 32).
int phasor_lanes();
