// Error-free products (fma) and sums keep d - Z to a few rounding errors of
// itself rather than of d.
#include "arrival_radius.h"

#include <cmath>

double sample_radius2(double delay, int n, double dt, double z, double cp) {
  // T = delay + n dt (us) as hi + lo.
  const double p = n * dt;
  const double p_lo = std::fma(static_cast<double>(n), dt, -p);
  const double T = delay + p;
  const double T_lo = ((delay - (T - (T - delay))) + (p - (T - delay))) + p_lo;
  // cp T and 1000 |z| are both the distance in micrometres, each as hi + lo.
  const double D = cp * T;
  const double D_lo = std::fma(cp, T, -D) + cp * T_lo;
  const double H = 1000.0 * std::fabs(z);
  const double H_lo = std::fma(1000.0, std::fabs(z), -H);
  // D - H is exact wherever the two are close, which is where it matters.
  const double excess = (D - H) + (D_lo - H_lo);
  if (excess < 0.0) return 0.0;
  return (excess * 1e-6) * ((D + H) * 1e-6);
}

double radius2_at(double t, double Z, double cp) {
  const double excess = std::fma(cp, t, -Z);
  if (excess < 0.0) return 0.0;
  return excess * (cp * t + Z);
}
