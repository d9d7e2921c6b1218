// A long inverse real transform as a sequence of short batched steps, so
// that a long call can look at the run flag between them: one FFTW
// execution of 2^26 samples takes seconds and cannot be interrupted.
//
// With n = 2 M, the n reals x are the M complex values z[m] = x[2m] + j x[2m+1],
// the inverse complex transform of length M of
//   Z[k] = (X[k] + conj X[M-k]) + j exp(2 pi j k / n) (X[k] - conj X[M-k]),
// and that transform is taken in four steps (M = N1 N2, k = k1 + N1 k2,
// m = N2 m1 + m2): N1 transforms of length N2 over k2, the twiddles
// exp(2 pi j k1 m2 / M), N2 transforms of length N1 over k1. Each step
// runs in batches of a few hundred thousand values, gathered into a small
// cache-sized buffer; every plan goes through the FFTW gate.
#pragma once

#include <fftw3.h>

enum class SplitOutcome { done, not_split, stopped, no_memory };

// bins[0 .. n/2]: the Hermitian half spectrum X (as FFTW's inverse real
// transform takes it); work: n/2 complex values of scratch.
//   done: bins[0 .. n/2 - 1], read as n doubles, hold the unscaled reals x,
//         equal to FFTW's single transform to rounding;
//   not_split: n is odd, or n/2 has no two factors of at most 2^22 each
//         (a transform that long would itself be a long step); nothing touched;
//   stopped: stop() turned true between two batches (bins and work spoilt);
//   no_memory: the scratch could not be had; nothing touched.
SplitOutcome split_inverse_real(fftw_complex* bins, fftw_complex* work, int n, bool (*stop)());
