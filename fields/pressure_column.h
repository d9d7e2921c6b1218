// The pressure of one observation point from its SIR: p = rho0 (D v * h),
// with (f * g)[n] = dt sum_k f[k] g[n - k] and D f[n] = (f[n] - f[n-1]) / dt,
// f[-1] = 0, dt in seconds. The two dt cancel, so the column is
//   p[n] = rho0 sum_k (v[k] - v[k-1]) h[n + offset - k],   0 <= n < np,
// over the k with 0 <= n + offset - k < nh (h is 0 outside its window).
// offset > 0 when h starts offset samples before p (a fixed window that must
// see the response's part before its start). Units: rho0 kg/m^3, v and h
// m/s, p Pa.
#pragma once

// dv[k] = v[k] - v[k-1] for k = 0 .. L-1 (v[-1] = 0).
void velocity_steps(const double* v, int L, double* dv);

// Within a plug-in call (computing set) a long column looks at the run flag
// now and then and ends early when the call is interrupted: the caller then
// sees keep_running() false and discards the column.
void pressure_column(const double* dv, int L, const double* h, int nh, int offset, double rho0, double* p, int np);
