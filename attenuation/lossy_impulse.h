// The attenuation filter: one surface element's impulse turned into the
// lossy, dispersed pulse of the medium over the element's distance.
//
// Spectrum of one impulse of k samples' delay, bins i = 1 .. nt/2:
//   f_i = i / (nt * dt_s) Hz, omega_i = 2 pi f_i,  a = alpha / 86860 Np/(m Hz)
//   A_i   = exp(-a r_m f_i)                                  (loss)
//   phi_i = -(a r_m omega_i / pi^2) ln(nt / (1.9 i))         (dispersion)
//           - 2 pi i k / nt                                  (delay)
// with bin 0 equal to 1, mirrored to a Hermitian spectrum; the pulse is the
// real part of its inverse transform (1/nt), scaled by the weight and added
// over the whole column (so it wraps circularly). Its samples sum to weight.
// Units: alpha dB/(cm MHz), r mm, dt us, cp m/s (cp cancels).
#pragma once

// Adds the lossy impulse into column[0 .. nt-1].
void add_lossy_impulse(double alpha, double r, int k, double dt, double cp, double* column, int nt,
                       double weight);

// Adds the same impulse into column j of a column-major matrix with nt rows.
void add_lossy_impulse_at_column(double alpha, double r, int k, double dt, double cp, double* matrix,
                                 int nt, double weight, int j);

// out[0 .. n-1] = real part of the inverse DFT of re + j im (n values),
// with exp(+2 pi j b m / n) and 1/n. Served by FFTW; safe from any thread.
// From split_from samples on (when n is even and n/2 splits into two
// factors), the transform goes in short batched steps with a look at the
// run flag between them (an interrupted call leaves out as it was); below,
// one FFTW execution as it always was. Tests lower split_from.
const int split_transform_from = 1 << 20;
void host_ifft_real_part(const double* re, const double* im, double* out, int n,
                         int split_from = split_transform_from);
