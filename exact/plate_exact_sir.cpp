// Rectangular piston, sides a x b (mm) in the plane z = 0, centred on the
// origin; times in us, lengths in mm at the interface, SI inside.
//
// The response is the signed sum of four rectangles that share a corner at
// the point's projection (a near side outside the piston counts negatively).
// A corner rectangle of sides rx, ry seen from height Z responds with
//   q(t) = cp/4                          t0 <= t <= tmax
//        - cp/(2 pi) acos(rx / s(t))     tx <= t <= tmax
//        - cp/(2 pi) acos(ry / s(t))     ty <= t <= tmax
// where s(t) = cp sqrt(t^2 - t0^2) is the radius of the arriving circle,
// t0 = Z/cp, tx = sqrt(Z^2 + rx^2)/cp, ty = sqrt(ry^2 + Z^2)/cp and
// tmax = sqrt(ry^2 + Z^2 + rx^2)/cp.
#include "plate_exact_sir.h"

#include <algorithm>
#include <cmath>

#include "arrival_radius.h"
#include "clamped_acos.h"
#include "interrupt_watch.h"

namespace {
struct Corner {
  double rx, ry;  // sides along x and y (m)
  double sign;    // +1, or -1 for a rectangle that is taken away
};

void add_corner(const Corner& c, double Z, double t0, double dt, int nt, double delay, double cp, double z,
                double* column) {
  // A side of length 0 (the projection on an edge line) makes a rectangle
  // of no area: its response is 0 at every time, the limit of the formula,
  // whose acos terms turn 0/0 at t = t0 and near 1 at tmax.
  if (c.rx == 0.0 || c.ry == 0.0) return;
  const double tx = std::sqrt(Z * Z + c.rx * c.rx) / cp;
  const double ty = std::sqrt(c.ry * c.ry + Z * Z) / cp;
  const double tmax = std::sqrt(c.ry * c.ry + Z * Z + c.rx * c.rx) / cp;
  const double quarter = cp * 0.25;
  const double arc = cp / 6.283185307179586;
  for (int n = 0; n < nt; ++n) {
    if (interrupted_at(n)) return;
    const double t = (n * dt + delay) / 1e6;
    if (!(t0 <= t && t <= tmax)) continue;
    double q = quarter;
    if (tx <= t || ty <= t) {
      const double s = std::sqrt(sample_radius2(delay, n, dt, z, cp));
      if (tx <= t) q -= arc * clamped_acos(c.rx / s);
      if (ty <= t) q -= arc * clamped_acos(c.ry / s);
    }
    column[n] += c.sign * q;
  }
}
}  // namespace

void plate_exact_sir(double x, double y, double z, double a, double b, double dt, int nt, double delay, double v,
                     double cp, double* column) {
  (void)v;  // the response is per unit normal velocity
  if (!zero_column(column, nt)) return;
  const double X = std::fabs(x) / 1000, Y = std::fabs(y) / 1000, Z = std::fabs(z) / 1000;
  const double hx = (a / 1000) * 0.5, hy = (b / 1000) * 0.5;
  const double t0 = Z / cp;

  // Near sides are |h - X|; one that lies outside the piston takes its
  // rectangles away.
  const double near_x = std::fabs(hx - X), near_y = std::fabs(hy - Y);
  const double sx = X <= hx ? 1.0 : -1.0, sy = Y <= hy ? 1.0 : -1.0;
  const Corner corners[4] = {
      {near_x, near_y, sx * sy},
      {hx + X, near_y, sy},
      {hx + X, hy + Y, 1.0},
      {near_x, hy + Y, sx},
  };
  for (const Corner& c : corners) add_corner(c, Z, t0, dt, nt, delay, cp, z, column);
}
