#include "colfilt_column.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <cstddef>

#include "in_place_mode.h"

namespace {

constexpr int tile = 32;  // outputs per block: 8 AVX registers of sums

// Adds h[j] x[n0 + t - j] into acc[t] for the taps j of [j0, j1] whose x
// index may leave 0 .. M-1 for some t: each t checked.
inline void edge_taps(const double* x, int M, const double* h, int j0, int j1, int n0, int count, double* acc) {
  for (int j = j0; j <= j1; ++j) {
    const int lo = j - n0 > 0 ? j - n0 : 0;              // t with n0 + t - j >= 0
    const int hi = M - 1 + j - n0 < count - 1 ? M - 1 + j - n0 : count - 1;  // and <= M - 1
    const double hj = h[j];
    const double* xs = x + (n0 - j);
    for (int t = lo; t <= hi; ++t) acc[t] += hj * xs[t];
  }
}

// The AVX2+FMA inner taps exist on x86 only; elsewhere the plain loop of
// block_sums is the whole of it, chosen when the toolbox is built.
#if defined(__x86_64__) || defined(__i386__)
// acc[t] += h[j] x[n0 + t - j] for t = 0 .. tile-1, j = ja .. jb: eight
// registers of sums, one broadcast tap and eight loads per step.
__attribute__((target("avx2,fma"))) void inner_taps_avx2(const double* x, const double* h, int ja, int jb, int n0,
                                                         double* acc) {
  __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
  for (int j = ja; j <= jb; ++j) {
    const __m256d hj = _mm256_broadcast_sd(h + j);
    const double* xs = x + (n0 - j);
    s0 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 0), s0);
    s1 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 4), s1);
    s2 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 8), s2);
    s3 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 12), s3);
    s4 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 16), s4);
    s5 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 20), s5);
    s6 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 24), s6);
    s7 = _mm256_fmadd_pd(hj, _mm256_loadu_pd(xs + 28), s7);
  }
  _mm256_storeu_pd(acc + 0, _mm256_add_pd(_mm256_loadu_pd(acc + 0), s0));
  _mm256_storeu_pd(acc + 4, _mm256_add_pd(_mm256_loadu_pd(acc + 4), s1));
  _mm256_storeu_pd(acc + 8, _mm256_add_pd(_mm256_loadu_pd(acc + 8), s2));
  _mm256_storeu_pd(acc + 12, _mm256_add_pd(_mm256_loadu_pd(acc + 12), s3));
  _mm256_storeu_pd(acc + 16, _mm256_add_pd(_mm256_loadu_pd(acc + 16), s4));
  _mm256_storeu_pd(acc + 20, _mm256_add_pd(_mm256_loadu_pd(acc + 20), s5));
  _mm256_storeu_pd(acc + 24, _mm256_add_pd(_mm256_loadu_pd(acc + 24), s6));
  _mm256_storeu_pd(acc + 28, _mm256_add_pd(_mm256_loadu_pd(acc + 28), s7));
}
#endif

// The sums of outputs n0 .. n0+count-1 into acc (count <= tile). The taps
// for which every output of the block has its x sample are the inner
// range [ja, jb]; the few at either side are edge taps.
template <bool Avx>
inline void block_sums(const double* x, int M, const double* h, int K, int n0, int count, double* acc) {
  for (int t = 0; t < count; ++t) acc[t] = 0.0;
  const int jlo = n0 - (M - 1) > 0 ? n0 - (M - 1) : 0;        // taps that reach any x
  const int jhi = n0 + count - 1 < K - 1 ? n0 + count - 1 : K - 1;
  if (jlo > jhi) return;
  int ja = n0 + count - M > jlo ? n0 + count - M : jlo;        // every t has x[n0 + t - j]
  int jb = n0 < jhi ? n0 : jhi;
  if (count != tile || ja > jb) {
    edge_taps(x, M, h, jlo, jhi, n0, count, acc);
    return;
  }
  edge_taps(x, M, h, jlo, ja - 1, n0, count, acc);
  edge_taps(x, M, h, jb + 1, jhi, n0, count, acc);
  if constexpr (Avx) {
#if defined(__x86_64__) || defined(__i386__)  // Avx is never true elsewhere
    inner_taps_avx2(x, h, ja, jb, n0, acc);
#endif
  } else {
    for (int j = ja; j <= jb; ++j) {
      const double hj = h[j];
      const double* xs = x + (n0 - j);
      for (int t = 0; t < tile; ++t) acc[t] += hj * xs[t];
    }
  }
}

template <bool Avx>
inline void convolve(const double* x, int M, const double* h, int K, double* y, int in_place, int mode) {
  const int L = M + K - 1;
  const int how = in_place ? mode : Assign;
  alignas(32) double acc[tile];
  for (int n0 = 0; n0 < L; n0 += tile) {
    const int count = L - n0 < tile ? L - n0 : tile;
    block_sums<Avx>(x, M, h, K, n0, count, acc);
    double* yo = y + n0;
    if (how == Add)
      for (int t = 0; t < count; ++t) yo[t] += acc[t];
    else if (how == Subtract)
      for (int t = 0; t < count; ++t) yo[t] -= acc[t];
    else
      for (int t = 0; t < count; ++t) yo[t] = acc[t];
  }
}

#if defined(__x86_64__) || defined(__i386__)
void convolve_avx2(const double* x, int M, const double* h, int K, double* y, int in_place, int mode) {
  convolve<true>(x, M, h, K, y, in_place, mode);
}

const bool have_avx2_fma =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
#endif

// No products: the convolution is all zeros (M + K - 1 samples, when any).
bool empty_convolution(int M, int K, double* y, int in_place, int mode) {
  if (M > 0 && K > 0) return false;
  const int L = M + K - 1;
  if (!in_place || mode == Assign)
    for (int n = 0; n < L; ++n) y[n] = 0.0;
  return true;
}
}  // namespace

void colfilt_column_portable(const double* x, int M, const double* h, int K, double* y, int in_place, int mode) {
  if (!empty_convolution(M, K, y, in_place, mode)) convolve<false>(x, M, h, K, y, in_place, mode);
}

void colfilt_column(const double* x, int M, const double* h, int K, double* y, int in_place, int mode) {
  if (empty_convolution(M, K, y, in_place, mode)) return;
#if defined(__x86_64__) || defined(__i386__)
  if (have_avx2_fma)
    convolve_avx2(x, M, h, K, y, in_place, mode);
  else
#endif
    colfilt_column_portable(x, M, h, K, y, in_place, mode);
}

void colfilt_column_literal(const double* x, int M, const double* h, int K, double* y, int in_place, int mode) {
  const size_t L = static_cast<size_t>(M + K - 1 > 0 ? M + K - 1 : 0);
  if (!in_place || mode == Assign)
    for (size_t n = 0; n < L; ++n) y[n] = 0.0;
  const bool subtract = in_place && mode == Subtract;
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < K; ++j) {
      if (subtract)
        y[i + j] = y[i + j] - h[j] * x[i];
      else
        y[i + j] = h[j] * x[i] + y[i + j];
    }
}
