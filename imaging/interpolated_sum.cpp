#include "interpolated_sum.h"

#include <immintrin.h>

// Term j goes to running sum j % 4 and the tail to sum 0, then
// (s0 + s1) + (s2 + s3): four independent chains of additions, and the
// same numbers in the vector and the scalar pass (no fused multiply-add in
// either), so the image does not depend on the processor.
//
// A position outside the record reads sample 0 of its column, which is
// always there, and is weighted 0: no branch in the loop.

namespace {
inline double term(const double* page, int nt, const int* col, const double* b, const double* w, int j, double a) {
  const double last = static_cast<double>(nt - 1);
  const double s = a + b[j];
  const bool inside = (s >= 0.0) & (s <= last);  // NaN is outside too
  const double sc = inside ? s : 0.0;
  const int k = static_cast<int>(sc);
  const double f = sc - static_cast<double>(k);
  const int k1 = k + 1 < nt ? k + 1 : k;
  const double* c = page + col[j];
  const double v = (1.0 - f) * c[k] + f * c[k1];
  return inside ? w[j] * v : 0.0;
}

double sum_baseline(const double* page, int nt, const int* col, const double* b, const double* w, int n, double a) {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  int j = 0;
  for (; j + 4 <= n; j += 4)
    for (int q = 0; q < 4; ++q) s[q] += term(page, nt, col, b, w, j + q, a);
  for (; j < n; ++j) s[0] += term(page, nt, col, b, w, j, a);
  return (s[0] + s[1]) + (s[2] + s[3]);
}

// Four terms at a time with AVX2 gathers: the samples of four receive
// elements are far apart in memory, so a gather is the only vector load.
__attribute__((target("avx2"))) double sum_avx2(const double* page, int nt, const int* col, const double* b,
                                                const double* w, int n, double a) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d last = _mm256_set1_pd(static_cast<double>(nt - 1));
  const __m256d av = _mm256_set1_pd(a);
  const __m128i one_i = _mm_set1_epi32(1);
  const __m128i last_i = _mm_set1_epi32(nt - 1);
  const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));  // gather all four lanes
  __m256d acc = zero;
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m256d s = _mm256_add_pd(av, _mm256_loadu_pd(b + j));
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(s, zero, _CMP_GE_OQ), _mm256_cmp_pd(s, last, _CMP_LE_OQ));
    const __m256d sc = _mm256_and_pd(s, inside);
    const __m128i k = _mm256_cvttpd_epi32(sc);
    const __m256d f = _mm256_sub_pd(sc, _mm256_cvtepi32_pd(k));
    const __m128i k1 = _mm_min_epi32(_mm_add_epi32(k, one_i), last_i);
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + j));
    const __m256d v0 = _mm256_mask_i32gather_pd(zero, page, _mm_add_epi32(c, k), every, 8);
    const __m256d v1 = _mm256_mask_i32gather_pd(zero, page, _mm_add_epi32(c, k1), every, 8);
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(one, f), v0), _mm256_mul_pd(f, v1));
    acc = _mm256_add_pd(acc, _mm256_and_pd(_mm256_mul_pd(_mm256_loadu_pd(w + j), v), inside));
  }
  double s[4];
  _mm256_storeu_pd(s, acc);
  for (; j < n; ++j) s[0] += term(page, nt, col, b, w, j, a);
  return (s[0] + s[1]) + (s[2] + s[3]);
}

const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
}  // namespace

double interpolated_sum(const double* page, int nt, const int* col, const double* b, const double* w, int n,
                        double a) {
  return have_avx2 ? sum_avx2(page, nt, col, b, w, n, a) : sum_baseline(page, nt, col, b, w, n, a);
}
