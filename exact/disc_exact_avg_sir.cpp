// Circular piston of radius R (mm) in the plane z = 0, centred on the
// origin, as in disc_exact_sir; each sample is the mean over its interval
// [tn - dt/2, tn + dt/2]:
//   F = v cp |plateau interval [Z/cp, r1/cp) within it|        (rho < Rm)
//     + (v cp / pi) * integral of A over [r1/cp, r2/cp) within it
//   sample = F / dt.
// The plateau is integrated exactly, so a pulse shorter than a sample keeps
// its area; the edge by the trapezoid rule.
#include "disc_exact_avg_sir.h"

#include <algorithm>
#include <cmath>

#include "arrival_radius.h"
#include "disc_edge_angle.h"
#include "interrupt_watch.h"

namespace {
// The trapezoid rule over the times origin + lo .. origin + hi (s). The
// step and the carried node offsets are kept apart from the origin, so that
// a short interval late in time keeps the digits of its length.
double edge_integral(double origin, double lo, double hi, double Z, double Rm, double rho, double cp, int N) {
  const double b = (hi - lo) / N;
  double t = lo, S = 0.0;
  // The end of one step is the start of the next (t is carried), so each
  // value of the angle is formed once.
  double f_t = disc_edge_angle(radius2_at(origin + t, Z, cp), Rm, rho);
  for (int k = 0; k < N; ++k) {
    if (interrupted_at(k)) break;
    const double f_next = disc_edge_angle(radius2_at(origin + (t + b), Z, cp), Rm, rho);
    S = S + b * (f_t + f_next) * 0.5;
    t = t + b;
    f_t = f_next;
  }
  return S;
}
}  // namespace

double disc_edge_integral(double lo, double hi, double Z, double Rm, double rho, double cp, int N) {
  return edge_integral(0.0, lo, hi, Z, Rm, rho, cp, N);
}

void disc_exact_avg_sir(double x, double y, double z, double R, double dt, int nt, double delay, double v,
                        double cp, int N, double* column) {
  const double Z = std::fabs(z) / 1000, Rm = R / 1000;
  const double rho = std::hypot(x / 1000, y / 1000);
  const double r1 = std::sqrt(Z * Z + (Rm - rho) * (Rm - rho));
  const double r2 = std::sqrt((Rm + rho) * (Rm + rho) + Z * Z);
  const double dts = dt / 1e6, half = dts / 2;
  // The two parts of the pulse, as time intervals (s).
  const bool has_plateau = rho < Rm, has_edge = r1 < r2;
  const double plateau_start = Z / cp, edge_start = r1 / cp, edge_end = r2 / cp;
  const double vcp = v * cp, edge = vcp / 3.141592653589793;

  if (!zero_column(column, nt)) return;
  for (int n = 0; n < nt; ++n) {
    if (interrupted_at(n)) return;
    // The sample's interval as offsets from its centre tn, its start raised
    // to t = 0. Offsets rather than times: a fully covered interval then
    // has the length dts exactly, and a cut one the digits of its length.
    // std::max and std::min hand back their first argument when a NaN is
    // involved; the bounds go first, so that a time or height that is not a
    // number leaves an empty overlap (and the sample 0) rather than a
    // whole one.
    const double tn = (delay + dt * n) / 1e6;
    const double from = std::max(-tn, -half), to = half;
    double F = 0.0;
    if (has_plateau) {
      const double lo = std::max(plateau_start - tn, from), hi = std::min(edge_start - tn, to);
      if (lo < hi) F += vcp * (hi - lo);
    }
    if (has_edge) {
      const double lo = std::max(edge_start - tn, from), hi = std::min(edge_end - tn, to);
      if (lo < hi) F += edge * edge_integral(tn, lo, hi, Z, Rm, rho, cp, N);
    }
    column[n] = F / dts;
  }
}
