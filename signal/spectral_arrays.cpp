/*
 * Manages the buffers and FFTW plans that the convolutions run on, and prepares filter spectra for
 * them. Arrays are allocated first, since planning needs them; planning then clears them, so data
 * may be loaded only afterwards. A failure in either step releases what that step had obtained.
 */
#include "spectral_arrays.h"

#include <cstring>

#include "runtime/fftw_gate.h"

namespace {
size_t bins(int L) { return static_cast<size_t>(L / 2) + 1; }

void zero_all(SpectralArrays* a) {
  const size_t L = static_cast<size_t>(a->L);
  std::memset(a->x, 0, L * sizeof(double));
  std::memset(a->h, 0, L * sizeof(double));
  std::memset(a->r, 0, L * sizeof(double));
  std::memset(a->A, 0, bins(a->L) * sizeof(fftw_complex));
  std::memset(a->B, 0, bins(a->L) * sizeof(fftw_complex));
  std::memset(a->P, 0, bins(a->L) * sizeof(fftw_complex));
}
}  // namespace

bool spectral_arrays_alloc(SpectralArrays* a, int L) {
  a->L = L;
  const size_t n = static_cast<size_t>(L);
  a->x = fftw_alloc_real(n);
  a->h = fftw_alloc_real(n);
  a->r = fftw_alloc_real(n);
  a->A = fftw_alloc_complex(bins(L));
  a->B = fftw_alloc_complex(bins(L));
  a->P = fftw_alloc_complex(bins(L));
  // Checked only after all six requests, so that every pointer is set when the cleanup reads it.
  if (!a->x || !a->h || !a->r || !a->A || !a->B || !a->P) {
    spectral_arrays_free(a);
    return false;
  }
  zero_all(a);
  return true;
}

void spectral_arrays_free(SpectralArrays* a) {
  fftw_free(a->x);
  fftw_free(a->h);
  fftw_free(a->r);
  fftw_free(a->A);
  fftw_free(a->B);
  fftw_free(a->P);
  // Cleared so that a second call does not release the same memory twice.
  a->x = a->h = a->r = nullptr;
  a->A = a->B = a->P = nullptr;
}

bool spectral_plans_make(SpectralPlans* p, SpectralArrays* a, unsigned flags) {
  p->L = a->L;
  p->forward = plan_forward_real(a->L, a->x, a->A, flags);
  p->backward = plan_backward_real(a->L, a->P, a->r, flags);
  zero_all(a);  // FFTW_MEASURE plans by running transforms on the arrays
  if (p->forward && p->backward) return true;
  spectral_plans_destroy(p);
  return false;
}

void spectral_plans_destroy(SpectralPlans* p) {
  destroy_plan(p->forward);
  destroy_plan(p->backward);
  p->forward = p->backward = nullptr;
}

// A bin takes 16 bytes, so four fill a line: L = 10 has 6 bins and a stride of 8.
size_t spectrum_stride(int L) { return (bins(L) + 3) / 4 * 4; }

void filter_spectrum(const double* h, int K, const SpectralPlans* plans, SpectralArrays* a, fftw_complex* out) {
  // L = M + K - 1 holds every tap but when the columns are empty (M = 0);
  // their spectrum is then 0, and so is every product with the filter's.
  const int taps = K < a->L ? K : a->L;
  // Only the taps are written, and the zeros after them must still be there: a shorter filter
  // following a longer one on the same arrays would keep old taps.
  std::memcpy(a->h, h, static_cast<size_t>(taps) * sizeof(double));
  fftw_execute_dft_r2c(plans->forward, a->h, out);
  // Scaling the filter once spares scaling every column's result.
  const double scale = 1.0 / a->L;
  const size_t nb = bins(a->L);
  for (size_t k = 0; k < nb; ++k) {
    out[k][0] *= scale;
    out[k][1] *= scale;
  }
}
