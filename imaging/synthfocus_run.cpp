#include "synthfocus_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// The same pass for AVX2 where the processor has it (x86; elsewhere the
// baseline alone is built): sqrt and division round alike in both, so the
// image does not change with the processor.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void positions_avx2(const double* z, int L, double zj, double dh2, double two_delay,
                                                    double cp, double dt, double* K, double* f) {
  positions_body(z, L, zj, dh2, two_delay, cp, dt, K, f);
}
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif
void positions_baseline(const double* z, int L, double zj, double dh2, double two_delay, double cp, double dt,
                        double* K, double* f) {
  positions_body(z, L, zj, dh2, two_delay, cp, dt, K, f);
}
}  // namespace

int focus_run_end(const FocusWorkerArgs* call, const int* index, int n) {
  const double* x = call->points;
  const double* y = call->points + call->H;
  const int by_work = call->N > 0 ? (1 << 20) / call->N : focus_run_length;
  const int longest = by_work < 1 ? 1 : by_work < focus_run_length ? by_work : focus_run_length;
  const int last = n > longest ? longest : n;
  const double x0 = x[index[0]], y0 = y[index[0]];
  int t = 1;
  while (t < last && x[index[t]] == x0 && y[index[t]] == y0) ++t;
  return t;
}

void synthfocus_run(const FocusWorkerArgs* call, const int* index, int L) {
  const size_t H = static_cast<size_t>(call->H);
  const size_t N = static_cast<size_t>(call->N);
  const double* P = call->positions;
  const double x = call->points[index[0]], y = call->points[index[0] + H];
  const double Md = static_cast<double>(call->M);
  const double cp = call->cp, dt = call->dt, half = call->aperture * 0.5;

  double z[focus_run_length], sum[focus_run_length], K[focus_run_length], f[focus_run_length];
  for (int t = 0; t < L; ++t) {
    z[t] = call->points[index[t] + 2 * H];
    sum[t] = 0.0;
  }
  for (size_t j = 0; j < N; ++j) {
    // The lateral distance and the aperture test hold for the whole run.
    const double xj = P[j], yj = P[j + N], zj = P[j + 2 * N];
    const double dh = std::sqrt((xj - x) * (xj - x) + (yj - y) * (yj - y));
    if (!(half >= dh)) continue;
    const double dh2 = dh * dh;
    const double two_delay = 2.0 * (call->delay_is_vector ? call->delays[j] : call->delays[0]);
#if defined(__x86_64__) || defined(__i386__)
    if (have_avx2)
      positions_avx2(z, L, zj, dh2, two_delay, cp, dt, K, f);
    else
#endif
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
  for (int t = 0; t < L; ++t) call->output[index[t]] = sum[t];
}

namespace {
// A double's bits as a key whose unsigned order follows the value (NaNs
// sort by their bits too), so that points with the same x and y meet.
uint64_t order_key(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return (b >> 63) ? ~b : (b | 0x8000000000000000ull);
}

struct PointKey {
  uint64_t x, y;
  int index;
};

// The points first .. end-1 grouped by x and y, in increasing index within
// a group: a new array (free it), or null when they come grouped already
// (at least 8 points per run on average), or when memory is short.
int* grouped_order(const FocusWorkerArgs* call, int first, int end) {
  const double* x = call->points;
  const double* y = call->points + call->H;
  const size_t count = static_cast<size_t>(end - first);
  size_t runs = 1;
  for (int i = first + 1; i < end; ++i)
    if (!(x[i] == x[i - 1] && y[i] == y[i - 1])) ++runs;
  if (runs * 8 <= count) return nullptr;
  PointKey* keys = static_cast<PointKey*>(std::malloc(count * sizeof(PointKey)));
  int* order = static_cast<int*>(std::malloc(count * sizeof(int)));
  if (keys == nullptr || order == nullptr) {
    std::free(keys);
    std::free(order);
    return nullptr;
  }
  for (size_t k = 0; k < count; ++k) {
    const int i = first + static_cast<int>(k);
    keys[k] = PointKey{order_key(x[i]), order_key(y[i]), i};
  }
  std::sort(keys, keys + count, [](const PointKey& a, const PointKey& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.index < b.index;
  });
  for (size_t k = 0; k < count; ++k) order[k] = keys[k].index;
  std::free(keys);
  return order;
}
}  // namespace

int synthfocus_share(const FocusWorkerArgs* call, int first, int end, AfterRun after_run, void* data) {
  const int count = end - first;
  if (count <= 0) return 0;
  int* order = grouped_order(call, first, end);
  int natural[focus_run_length];
  int result = 0;
  for (int k = 0; k < count;) {
    const int left = count - k;
    const int* run = natural;
    int n = left;
    if (order != nullptr) {
      run = order + k;
    } else {
      // In the given order: the next indices, as many as a run may hold.
      n = left < focus_run_length ? left : focus_run_length;
      for (int t = 0; t < n; ++t) natural[t] = first + k + t;
    }
    const int L = focus_run_end(call, run, n);
    synthfocus_run(call, run, L);
    k += L;
    if (after_run != nullptr && (result = after_run(data)) != 0) break;
  }
  std::free(order);
  return result;
}
