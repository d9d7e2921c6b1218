#include "pressure_column.h"

#include <algorithm>

#include "runtime/interrupt.h"

namespace {
// Multiply-adds between two looks at the run flag: well under a millisecond.
const long watch_work = 1L << 18;
}  // namespace

void velocity_steps(const double* v, int L, double* dv) {
  double before = 0.0;
  for (int k = 0; k < L; ++k) {
    dv[k] = v[k] - before;
    before = v[k];
  }
}

void pressure_column(const double* dv, int L, const double* h, int nh, int offset, double rho0, double* p, int np) {
  std::fill(p, p + np, 0.0);
  // Only h's support [first, last] adds anything: the response of a point is
  // a short stretch of a window that must hold every element's arrival, and
  // a term of a zero sample is +-0, which leaves every sum as it is.
  int first = 0, last = nh - 1;
  while (first < nh && h[first] == 0.0) ++first;
  if (first == nh) return;
  while (h[last] == 0.0) --last;
  // One velocity step at a time over the whole column: each p[n] still takes
  // its terms in the order of k, from 0, and the inner loop has no carried
  // sum, so it vectorises.
  const bool watch = computing.load() != 0;
  long work = 0;
  for (int k = 0; k < L; ++k) {
    const long shift = static_cast<long>(offset) - k;  // h index of p[n] is n + shift
    const long n_first = std::max(0L, first - shift), n_end = std::min(static_cast<long>(np), last - shift + 1);
    const double d = dv[k];
    for (long n = n_first; n < n_end; ++n) p[n] += d * h[n + shift];
    work += std::max(0L, n_end - n_first);
    if (watch && work >= watch_work) {
      work = 0;
      if (!keep_running()) return;
    }
  }
  for (int n = 0; n < np; ++n) p[n] *= rho0;
}
