/*
 * Adds one interpolated, optionally weighted sample per image point into running sums, four points
 * at a time where the processor has AVX2 and singly elsewhere. The public entry picks the path
 * from a flag set at load time. The vector path hands its last few points to the scalar one, so
 * both must do the same operations in the same order to keep results identical. Neither holds
 * state between calls; the sums in acc carry over from one call to the next.
 */
#include "add_interpolated.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// A position outside the record reads sample 0, which is always there, and
// adds 0: no branch in the loop.

namespace {
inline double term(const double* column, int nt, double s) {
  const double last = static_cast<double>(nt - 1);
  const bool inside = (s >= 0.0) & (s <= last);  // NaN is outside too
  // The replacement must come before the cast: converting NaN or a value too large for int is
  // undefined.
  const double sc = inside ? s : 0.0;
  const int k = static_cast<int>(sc);
  const double f = sc - static_cast<double>(k);
  // At s = nt - 1, k is the last sample and f is 0, so k1 stays on k instead of reading past the
  // end. For s = 2.25 the result is 0.75 column[2] + 0.25 column[3].
  const int k1 = k + 1 < nt ? k + 1 : k;
  const double v = (1.0 - f) * column[k] + f * column[k1];
  return inside ? v : 0.0;
}

inline double weight(const double* wa, const double* wb, int p) {
  return wa ? (wb ? wa[p] * wb[p] : wa[p]) : (wb ? wb[p] : 1.0);
}

void add_baseline(const double* column, int nt, const double* a, const double* b, const double* wa, const double* wb,
                  int n, double* acc) {
  for (int p = 0; p < n; ++p) {
    const double v = term(column, nt, a[p] + b[p]);
    acc[p] += (wa || wb) ? weight(wa, wb, p) * v : v;
  }
}

// The gathers are x86's; elsewhere the baseline is the whole of it, chosen
// when the toolbox is built.
#if defined(__x86_64__) || defined(__i386__)
// Four points at a time with AVX2 gathers: their samples lie at scattered
// places of the A-scan.
__attribute__((target("avx2"))) void add_avx2(const double* column, int nt, const double* a, const double* b,
                                              const double* wa, const double* wb, int n, double* acc) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d last = _mm256_set1_pd(static_cast<double>(nt - 1));
  const __m128i one_i = _mm_set1_epi32(1);
  const __m128i last_i = _mm_set1_epi32(nt - 1);
  const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));  // gather all four lanes
  int p = 0;
  for (; p + 4 <= n; p += 4) {
    const __m256d s = _mm256_add_pd(_mm256_loadu_pd(a + p), _mm256_loadu_pd(b + p));
    // Ordered comparisons are false for NaN, so such a lane gets an all-zero mask, and the AND
    // below turns its position into 0.0.
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(s, zero, _CMP_GE_OQ), _mm256_cmp_pd(s, last, _CMP_LE_OQ));
    const __m256d sc = _mm256_and_pd(s, inside);
    const __m128i k = _mm256_cvttpd_epi32(sc);
    const __m256d f = _mm256_sub_pd(sc, _mm256_cvtepi32_pd(k));
    const __m128i k1 = _mm_min_epi32(_mm_add_epi32(k, one_i), last_i);
    const __m256d v0 = _mm256_mask_i32gather_pd(zero, column, k, every, 8);
    const __m256d v1 = _mm256_mask_i32gather_pd(zero, column, k1, every, 8);
    __m256d v = _mm256_and_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(one, f), v0), _mm256_mul_pd(f, v1)), inside);
    if (wa && wb)
      v = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(wa + p), _mm256_loadu_pd(wb + p)), v);
    else if (wa)
      v = _mm256_mul_pd(_mm256_loadu_pd(wa + p), v);
    else if (wb)
      v = _mm256_mul_pd(_mm256_loadu_pd(wb + p), v);
    _mm256_storeu_pd(acc + p, _mm256_add_pd(_mm256_loadu_pd(acc + p), v));
  }
  // The 0 to 3 points left over: with n = 10, points 8 and 9. A null weight pointer must stay
  // null, since an offset one would pass for an array.
  add_baseline(column, nt, a + p, b + p, wa ? wa + p : nullptr, wb ? wb + p : nullptr, n - p, acc + p);
}

// Evaluated once during static initialisation, where the processor data must be set up before it
// is queried.
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif
}  // namespace

void add_interpolated(const double* column, int nt, const double* a, const double* b, const double* wa,
                      const double* wb, int n, double* acc) {
#if defined(__x86_64__) || defined(__i386__)
  if (have_avx2)
    add_avx2(column, nt, a, b, wa, wb, n, acc);
  else
#endif
    add_baseline(column, nt, a, b, wa, wb, n, acc);
}
