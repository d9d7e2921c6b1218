// The work arrays of one computing thread of the FFT convolutions, and the
// two plans of a call.
#pragma once

#include <fftw3.h>

#include <cstddef>

// Six arrays from fftw_malloc, for transforms of length L.
struct SpectralArrays {
  int L;             // transform length
  double* x;         // L reals: the padded column
  double* h;         // L reals: the padded filter
  double* r;         // L reals: the result
  fftw_complex* A;   // L/2 + 1 bins: spectrum of the column
  fftw_complex* B;   // L/2 + 1 bins: spectrum of the filter
  fftw_complex* P;   // L/2 + 1 bins: the product (or the sum of products)
};

// Obtains the six arrays with the padding zeroed; false (nothing kept)
// when memory cannot be had.
bool spectral_arrays_alloc(SpectralArrays* a, int L);
void spectral_arrays_free(SpectralArrays* a);  // safe on a failed or freed set

// The plans of a call, made on the gateway's arrays: real to complex and
// complex to real, both of length L, unnormalised. Executed on any thread's
// arrays, which share the alignment of fftw_malloc.
struct SpectralPlans {
  int L;
  fftw_plan forward;
  fftw_plan backward;
};

// Plans with the planner flags given (FFTW_ESTIMATE or FFTW_MEASURE);
// false when FFTW gives no plan. Planning may overwrite the arrays, so
// they are zeroed again afterwards.
bool spectral_plans_make(SpectralPlans* p, SpectralArrays* a, unsigned flags);
void spectral_plans_destroy(SpectralPlans* p);

// The distance, in bins, from one filter spectrum to the next in an array
// of them: L/2 + 1 rounded up to a whole number of 64-byte lines, so that
// every spectrum keeps the alignment of fftw_malloc that the plans expect.
size_t spectrum_stride(int L);

// The spectrum of a filter of K samples (padded to L) into `out`, with the
// factor 1/L of the inverse transform folded in, using a's arrays.
void filter_spectrum(const double* h, int K, const SpectralPlans* plans, SpectralArrays* a, fftw_complex* out);
