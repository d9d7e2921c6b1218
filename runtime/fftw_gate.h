// The FFTW gate: the one way into FFTW's planner for the whole toolbox
// (the attenuation filter and the spectral column utilities alike). It sits
// on the ground floor so that every kernel may stand on it. Every use of
// the planner (planning, destroying plans, wisdom, clean-up) goes through
// here:
//   - it is serialised: FFTW's planner is not thread-safe;
//   - every plan is single-threaded, whatever thread count the host set for
//     the process (GNU Octave sets it for its own fft), and the host's count
//     is put back afterwards;
//   - plans are made and destroyed within the call that uses them;
//   - nothing here calls fftw_cleanup: the host process uses FFTW itself
//     (Octave's fft keeps its plans between calls), and after fftw_cleanup
//     every plan of the process is undefined.
// Executing a plan (fftw_execute_dft_*) needs no lock.
#pragma once

#include <fftw3.h>

// Inverse real transform of length n: n/2+1 complex bins in, n reals out,
// unscaled, planned with FFTW_ESTIMATE. Safe to call from any thread.
fftw_plan plan_inverse_real(int n, fftw_complex* in, double* out);

// Real transforms of length n with the given planner flags (FFTW_ESTIMATE,
// FFTW_MEASURE, ...): forward n reals to n/2+1 bins, inverse back.
fftw_plan plan_forward_real(int n, double* in, fftw_complex* out, unsigned flags);
fftw_plan plan_backward_real(int n, fftw_complex* in, double* out, unsigned flags);

void destroy_plan(fftw_plan plan);  // a null plan is ignored

// Wisdom as text. import_wisdom returns FFTW's answer (0: not usable);
// export_wisdom gives a text to release with fftw_free (null on failure).
int import_wisdom(const char* text);
char* export_wisdom();
void forget_wisdom();


// howmany complex transforms of length n, in place, one after another in
// data (distance n), sign FFTW_FORWARD or FFTW_BACKWARD, FFTW_ESTIMATE.
// The batched steps of a long transform execute it on arrays of their own.
fftw_plan plan_complex_batch(int n, int howmany, fftw_complex* data, int sign);
