// The pulse-echo signal of one point scatterer from its two SIRs:
//   s = amp rho0 / (2 cp^2) (D^3 v * h_tx * h_rx),
// with (f * g)[n] = dt sum_k f[k] g[n - k] and D f[n] = (f[n] - f[n-1]) / dt,
// f[-1] = 0, dt in seconds. D keeps the L samples of v (as in the pressure:
// p = rho0 (D v * h)); the two convolutions and the three derivatives leave
// one 1 / dt, so with the third steps d3 = dt^3 D^3 v
//   s[n] = c sum_j sum_k d3[k] h_tx[j - k] h_rx[n - j],
//   c = amp rho0 / (2 cp^2) / dt.
// The two sums run as q = c (d3 * h_tx) once per scatterer, then q * h_rx
// per receive column, each sum over its window of nonzero samples, the
// samples of h_rx in increasing order: a fixed order for every sample.
// Units: rho0 kg/m^3, cp m/s, dt s, v and h m/s.
#pragma once

// d3[k] = third steps of v (v[-1] = v[-2] = v[-3] = 0), k = 0 .. L-1;
// scratch holds L doubles.
void third_steps(const double* v, int L, double* scratch, double* d3);

// The samples [*first, *first + count) of h[0 .. n-1] outside which every
// sample is 0 (count 0 when all are).
int nonzero_span(const double* h, int n, int* first);

// q[m] = c sum_k f[k] g[m - k], m = 0 .. nf + ng - 2 (written).
void scaled_convolution(const double* f, int nf, const double* g, int ng, double c, double* q);

// out[n] += sum_k h[k] q[n - start - k] for the n in [lo, hi), out holding
// samples lo .. hi-1 at out[0 ..]: the convolution q * h placed at start
// (in samples of out's axis), clipped to the window [lo, hi).
void add_convolution(const double* q, int nq, const double* h, int nh, long start, long lo, long hi, double* out);
