#include "echo_column.h"

#include <algorithm>

#include "pressure_column.h"

void third_steps(const double* v, int L, double* scratch, double* d3) {
  velocity_steps(v, L, d3);
  velocity_steps(d3, L, scratch);
  velocity_steps(scratch, L, d3);
}

int nonzero_span(const double* h, int n, int* first) {
  int a = 0;
  while (a < n && h[a] == 0.0) ++a;
  int b = n;
  while (b > a && h[b - 1] == 0.0) --b;
  *first = a;
  return b - a;
}

void scaled_convolution(const double* f, int nf, const double* g, int ng, double c, double* q) {
  const int nq = nf + ng - 1;
  for (int m = 0; m < nq; ++m) {
    const int k_first = std::max(0, m - ng + 1);
    const int k_end = std::min(nf, m + 1);
    double sum = 0.0;
    for (int k = k_first; k < k_end; ++k) sum += f[k] * g[m - k];
    q[m] = c * sum;
  }
}

void add_convolution(const double* q, int nq, const double* h, int nh, long start, long lo, long hi, double* out) {
  // Sample n gets h[k] q[n - start - k] for k = 0, 1, ...: the samples of h
  // in increasing order, and each k's row vectorises along n.
  for (int k = 0; k < nh; ++k) {
    const double hk = h[k];
    if (hk == 0.0) continue;
    const long base = start + k;  // where q[0] lands for this k
    const long n0 = std::max(lo, base), n1 = std::min(hi, base + nq);
    double* o = out + (n0 - lo);
    const double* qq = q + (n0 - base);
    const long count = n1 - n0;
    for (long m = 0; m < count; ++m) o[m] += hk * qq[m];
  }
}
