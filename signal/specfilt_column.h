// FFT convolution of columns, with FFTW's real transforms of length
// L = M + K - 1 (the full linear-convolution length, whatever its factors).
#pragma once

#include "spectral_arrays.h"

// One column: x (M samples) convolved with h (K samples) into y (L
// samples), written, added or subtracted as in_place and mode say (as
// colfilt_column). The column goes through a's arrays:
//   A = FFT(x padded), B = FFT(h padded) / L, P = A B, r = IFFT(P).
// shared_B, when given, is B already made for h (one filter for every
// column: transformed once per call and read by every thread); else h is
// transformed here. y must not overlap x or h.
void specfilt_column(const double* x, int M, const double* h, int K, double* y, SpectralArrays* a,
                     const SpectralPlans* plans, int in_place, int mode, const fftw_complex* shared_B);

// Column `a` summed over the P pages (page p: its M x N doubles from
// pages[p]; filter p: the p-th of the filter spectra, spectrum_stride(L)
// bins apart, each made by filter_spectrum): S = sum over p of FFT(page column) B_p, one
// inverse transform, then y = r (out of place) or y += r (in place).
void specfilt_sum_column(const double* const* pages, int column, int M, const fftw_complex* filter_spectra, double* y,
                         int P, SpectralArrays* arrays, const SpectralPlans* plans, int in_place);
