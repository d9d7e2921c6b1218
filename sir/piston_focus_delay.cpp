/*
 * Evaluates the focusing law for one element, forming the reference root itself where
 * piston_focus_delays takes it ready-made.
 */
#include "piston_focus_delay.h"

#include <cmath>

void piston_focus_delay(int method, double F, double xc, double yc, double Lx, double Ly, double Lxy, double cp,
                        double* delay) {
  switch (static_cast<FocusMethod>(method)) {
    case FocusMethod::X: *delay = (std::sqrt(F * F + Lx * Lx) - std::sqrt(F * F + xc * xc)) * 1000 / cp; break;
    case FocusMethod::Y: *delay = (std::sqrt(F * F + Ly * Ly) - std::sqrt(F * F + yc * yc)) * 1000 / cp; break;
    case FocusMethod::XY:
      *delay = (std::sqrt(F * F + Lxy * Lxy) - std::sqrt(F * F + xc * xc + yc * yc)) * 1000 / cp;
      break;
    // Two roots are subtracted from one, so delays can be negative: F = 3, Lxy = 4, cp = 1000 at
    // the centre gives 5 - (3 + 3) = -1 us.
    case FocusMethod::XPlusY:
      *delay = (std::sqrt(F * F + Lxy * Lxy) - (std::sqrt(F * F + yc * yc) + std::sqrt(F * F + xc * xc))) * 1000 / cp;
      break;
    default: break;  // Off, and any other code: unchanged
  }
}
