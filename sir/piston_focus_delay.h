// The focusing law of the focused single pistons: the delay (us) that
// makes the impulses of a flat piston's elements meet at depth F (mm) on
// the axis, given the element centre (xc, yc) and three reference lengths
// Lx, Ly, Lxy (mm) at which the delay falls to 0; cp in m/s.
//   X       (sqrt(F^2 + Lx^2)  - sqrt(F^2 + xc^2)) * 1000 / cp
//   Y       (sqrt(F^2 + Ly^2)  - sqrt(F^2 + yc^2)) * 1000 / cp
//   XY      (sqrt(F^2 + Lxy^2) - sqrt(F^2 + xc^2 + yc^2)) * 1000 / cp
//   XPlusY  (sqrt(F^2 + Lxy^2) - (sqrt(F^2 + yc^2) + sqrt(F^2 + xc^2))) * 1000 / cp
// The rectangle passes its full sides and diagonal (a, b, sqrt(a^2 + b^2)),
// the disc its radius three times.
#pragma once

#include <cmath>

#include "focus_method.h"

// Sets *delay for X, Y, XY and XPlusY; leaves it unchanged for Off and for
// any code outside 2 .. 5.
void piston_focus_delay(int method, double F, double xc, double yc, double Lx, double Ly, double Lxy, double cp,
                        double* delay);

// The law's reference term for the method: sqrt(F^2 + L^2) with L = Lx,
// Ly or Lxy (0 for Off and unknown codes). The same for every element of
// a call, so a kernel may form it once.
inline double piston_focus_reference(int method, double F, double Lx, double Ly, double Lxy) {
  switch (static_cast<FocusMethod>(method)) {
    case FocusMethod::X: return std::sqrt(F * F + Lx * Lx);
    case FocusMethod::Y: return std::sqrt(F * F + Ly * Ly);
    case FocusMethod::XY:
    case FocusMethod::XPlusY: return std::sqrt(F * F + Lxy * Lxy);
    default: return 0.0;
  }
}

// The delays of n elements at (xc[e], yc) or (xc[e], yc[e]) ... for a
// kernel's chunk: out[e] as piston_focus_delay gives it, with reference =
// piston_focus_reference(...). method must be one of X, Y, XY, XPlusY.
// A plain loop, so that it vectorises.
inline void piston_focus_delays(int method, double F, const double* xc, double yc, double reference, double cp,
                                int n, double* out) {
  const double F2 = F * F;
  switch (static_cast<FocusMethod>(method)) {
    case FocusMethod::X:
      for (int e = 0; e < n; ++e) out[e] = (reference - std::sqrt(F2 + xc[e] * xc[e])) * 1000 / cp;
      break;
    case FocusMethod::Y: {
      const double d = (reference - std::sqrt(F2 + yc * yc)) * 1000 / cp;
      for (int e = 0; e < n; ++e) out[e] = d;
      break;
    }
    case FocusMethod::XY:
      for (int e = 0; e < n; ++e) out[e] = (reference - std::sqrt((F2 + xc[e] * xc[e]) + yc * yc)) * 1000 / cp;
      break;
    case FocusMethod::XPlusY: {
      const double sy = std::sqrt(F2 + yc * yc);
      for (int e = 0; e < n; ++e) out[e] = (reference - (sy + std::sqrt(F2 + xc[e] * xc[e]))) * 1000 / cp;
      break;
    }
    default: break;
  }
}
