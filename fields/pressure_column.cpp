#include "pressure_column.h"

#include <algorithm>

void velocity_steps(const double* v, int L, double* dv) {
  double before = 0.0;
  for (int k = 0; k < L; ++k) {
    dv[k] = v[k] - before;
    before = v[k];
  }
}

void pressure_column(const double* dv, int L, const double* h, int nh, int offset, double rho0, double* p, int np) {
  for (int n = 0; n < np; ++n) {
    const int j = n + offset;  // h index of k = 0
    // 0 <= j - k < nh and 0 <= k < L
    const int k_first = std::max(0, j - nh + 1);
    const int k_end = std::min(L, j + 1);
    double sum = 0.0;
    for (int k = k_first; k < k_end; ++k) sum += dv[k] * h[j - k];
    p[n] = rho0 * sum;
  }
}
