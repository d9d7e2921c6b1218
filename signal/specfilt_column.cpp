/*
 * Convolves columns through their spectra: a column is copied into a padded work array,
 * transformed, multiplied bin by bin with a filter's spectrum and brought back by an inverse
 * transform. Both entry points end in one helper that merges the result into the target. Arrays
 * and plans must be made beforehand for the same L, and threads running at once need separate
 * arrays, because each column overwrites them.
 */
#include "specfilt_column.h"

#include <cstring>

#include "in_place_mode.h"

namespace {

// The spectrum of real data is conjugate-symmetric, so these bins hold all of it: L = 8 gives 5, L
// = 7 gives 4.
size_t bins(int L) { return static_cast<size_t>(L / 2) + 1; }

// The inverse transform of P into a->r, then into the target column.
void finish_column(SpectralArrays* a, const SpectralPlans* plans, double* y, int how) {
  // FFTW leaves this transform unscaled; the factor 1/L is already in the filter's spectrum.
  fftw_execute_dft_c2r(plans->backward, a->P, a->r);  // may overwrite P
  const int L = a->L;
  const double* r = a->r;
  if (how == Add)
    for (int i = 0; i < L; ++i) y[i] += r[i];
  else if (how == Subtract)
    for (int i = 0; i < L; ++i) y[i] -= r[i];
  else
    std::memcpy(y, r, static_cast<size_t>(L) * sizeof(double));
}

}  // namespace

void specfilt_column(const double* x, int M, const double* h, int K, double* y, SpectralArrays* a,
                     const SpectralPlans* plans, int in_place, int mode, const fftw_complex* shared_B) {
  // The padding of a->x beyond M stays zero: it was zeroed with the arrays,
  // and the forward plan keeps its input (out of place, real to complex).
  std::memcpy(a->x, x, static_cast<size_t>(M) * sizeof(double));
  fftw_execute_dft_r2c(plans->forward, a->x, a->A);
  const fftw_complex* B = shared_B;
  if (!B) {
    filter_spectrum(h, K, plans, a, a->B);
    B = a->B;
  }
  const size_t nb = bins(a->L);
  const fftw_complex* A = a->A;
  fftw_complex* P = a->P;
  for (size_t k = 0; k < nb; ++k) {
    P[k][0] = A[k][0] * B[k][0] - A[k][1] * B[k][1];
    P[k][1] = A[k][1] * B[k][0] + A[k][0] * B[k][1];
  }
  finish_column(a, plans, y, in_place ? mode : Assign);
}

void specfilt_sum_column(const double* const* pages, int column, int M, const fftw_complex* filter_spectra, double* y,
                         int P, SpectralArrays* arrays, const SpectralPlans* plans, int in_place) {
  const size_t nb = bins(arrays->L);
  fftw_complex* S = arrays->P;
  // The products accumulate here, so stale values would enter the sum; with no pages the result is
  // all zeros.
  std::memset(S, 0, nb * sizeof(fftw_complex));
  const size_t offset = static_cast<size_t>(column) * static_cast<size_t>(M);
  for (int p = 0; p < P; ++p) {
    std::memcpy(arrays->x, pages[p] + offset, static_cast<size_t>(M) * sizeof(double));
    fftw_execute_dft_r2c(plans->forward, arrays->x, arrays->A);
    const fftw_complex* A = arrays->A;
    const fftw_complex* B = filter_spectra + static_cast<size_t>(p) * spectrum_stride(arrays->L);
    // The transform is linear, so summing spectra lets one inverse transform serve all pages.
    for (size_t k = 0; k < nb; ++k) {
      S[k][0] += A[k][0] * B[k][0] - A[k][1] * B[k][1];
      S[k][1] += A[k][1] * B[k][0] + A[k][0] * B[k][1];
    }
  }
  finish_column(arrays, plans, y, in_place ? Add : Assign);
}
