// Circular piston of radius R (mm) in the plane z = 0, centred on the
// origin; times in us, lengths in mm at the interface, SI inside.
//
// With rho the point's distance from the axis, r1 = sqrt(Z^2 + (Rm - rho)^2)
// and r2 = sqrt((Rm + rho)^2 + Z^2) the nearest and farthest rim distances,
// and d = cp t the travelled distance:
//   v cp                  Z <= d < r1, only for rho < Rm (the whole circle
//                         of arrival lies over the disc)
//   (v cp / pi) A(d)      r1 <= d < r2 (see disc_edge_angle)
//   0                     otherwise.
#include "disc_exact_sir.h"

#include <algorithm>
#include <cmath>

#include "arrival_radius.h"
#include "disc_edge_angle.h"
#include "interrupt_watch.h"

void disc_exact_sir(double x, double y, double z, double R, double dt, int nt, double delay, double v, double cp,
                    double* column) {
  const double Z = std::fabs(z) / 1000, Rm = R / 1000;
  const double rho = std::hypot(x / 1000, y / 1000);
  const double r1 = std::sqrt(Z * Z + (Rm - rho) * (Rm - rho));
  const double r2 = std::sqrt((Rm + rho) * (Rm + rho) + Z * Z);
  const double plateau = rho < Rm ? v * cp : 0.0;
  const double edge = v * cp / 3.141592653589793;

  if (!zero_column(column, nt)) return;
  for (int n = 0; n < nt; ++n) {
    if (interrupted_at(n)) return;
    const double d = cp * ((delay + dt * n) / 1e6);
    if (d < Z || d >= r2) continue;
    if (d < r1)
      column[n] = plateau;
    else
      column[n] = edge * disc_edge_angle(sample_radius2(delay, n, dt, z, cp), Rm, rho);
  }
}
