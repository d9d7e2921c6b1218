// FFTW for the toolbox: plans are made and destroyed within the call that
// uses them (another plug-in's fftw_cleanup would leave a kept plan
// dangling), and planning is made thread-safe once for the whole process.
#pragma once

#include <fftw3.h>

// Inverse real transform of length n: n/2+1 complex bins in, n reals out,
// unscaled. Safe to call from any thread.
fftw_plan plan_inverse_real(int n, fftw_complex* in, double* out);
void destroy_plan(fftw_plan plan);
