#include "synthfocus_run.h"

#include <cmath>
#include <cstddef>

namespace {
// Sample positions s of the L points of a run for one A-scan, as K = round(s)
// and f = s - K. Free of branches, so that it vectorises: the shifted sum
// rounds halves to even exactly for |s| < 2^51, and larger positions (and
// infinities, NaN) come out far outside 2 .. M-2 all the same, so they are
// skipped just as the literal rounding would skip them.
__attribute__((always_inline)) inline void positions_body(const double* z, int L, double zj, double dh2,
                                                          double two_delay, double cp, double dt, double* K,
                                                          double* f) {
  const double shift = 6755399441055744.0;  // 1.5 * 2^52
  for (int t = 0; t < L; ++t) {
    const double dz = z[t] - zj;
    const double r = std::sqrt(dh2 + dz * dz);
    const double s = (2.0 * r / cp * 1000.0 - two_delay) / dt;
    K[t] = (s + shift) - shift;
    f[t] = s - K[t];
  }
}

// The same pass for AVX2 where the processor has it: sqrt and division round
// alike in both, so the image does not change with the processor.
__attribute__((target("avx2"))) void positions_avx2(const double* z, int L, double zj, double dh2, double two_delay,
                                                    double cp, double dt, double* K, double* f) {
  positions_body(z, L, zj, dh2, two_delay, cp, dt, K, f);
}
void positions_baseline(const double* z, int L, double zj, double dh2, double two_delay, double cp, double dt,
                        double* K, double* f) {
  positions_body(z, L, zj, dh2, two_delay, cp, dt, K, f);
}
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
}  // namespace

int focus_run_end(const FocusWorkerArgs* call, int first, int end) {
  const double* x = call->points;
  const double* y = call->points + call->H;
  const int by_work = call->N > 0 ? (1 << 20) / call->N : focus_run_length;
  const int longest = by_work < 1 ? 1 : by_work < focus_run_length ? by_work : focus_run_length;
  const int last = end - first > longest ? first + longest : end;
  int i = first + 1;
  while (i < last && x[i] == x[first] && y[i] == y[first]) ++i;
  return i;
}

void synthfocus_run(const FocusWorkerArgs* call, int first, int end) {
  const size_t H = static_cast<size_t>(call->H);
  const size_t N = static_cast<size_t>(call->N);
  const double* P = call->positions;
  const int L = end - first;
  const double x = call->points[first], y = call->points[first + H];
  const double Md = static_cast<double>(call->M);
  const double cp = call->cp, dt = call->dt, half = call->aperture * 0.5;

  double z[focus_run_length], sum[focus_run_length], K[focus_run_length], f[focus_run_length];
  for (int t = 0; t < L; ++t) {
    z[t] = call->points[first + t + 2 * H];
    sum[t] = 0.0;
  }
  for (size_t j = 0; j < N; ++j) {
    // The lateral distance and the aperture test hold for the whole run.
    const double xj = P[j], yj = P[j + N], zj = P[j + 2 * N];
    const double dh = std::sqrt((xj - x) * (xj - x) + (yj - y) * (yj - y));
    if (!(half >= dh)) continue;
    const double dh2 = dh * dh;
    const double two_delay = 2.0 * (call->delay_is_vector ? call->delays[j] : call->delays[0]);
    if (have_avx2)
      positions_avx2(z, L, zj, dh2, two_delay, cp, dt, K, f);
    else
      positions_baseline(z, L, zj, dh2, two_delay, cp, dt, K, f);
    const double* a = call->ascans + j * static_cast<size_t>(call->M);
    for (int t = 0; t < L; ++t) {
      if (!(K[t] + 1.0 < Md && K[t] - 1.0 > 0.0)) continue;
      // f >= 0: (1 - f) a[K] + f a[K+1]; f < 0: (1 + f) a[K] + (-f) a[K-1].
      // As 1 - |f| and |f| with the neighbour chosen by the sign, the same
      // numbers without a branch that the sign would make unpredictable.
      const size_t k = static_cast<size_t>(K[t]);
      const double ft = f[t];
      const double g = std::fabs(ft);
      const size_t neighbour = ft >= 0.0 ? k + 1 : k - 1;
      sum[t] += (1.0 - g) * a[k];
      sum[t] += g * a[neighbour];
    }
  }
  for (int t = 0; t < L; ++t) call->output[first + t] = sum[t];
}

void synthfocus_points(const FocusWorkerArgs* call, int first, int end) {
  for (int i = first; i < end;) {
    const int run_end = focus_run_end(call, i, end);
    synthfocus_run(call, i, run_end);
    i = run_end;
  }
}
