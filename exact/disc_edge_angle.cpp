#include "disc_edge_angle.h"

#include <cmath>

#include "clamped_acos.h"

double disc_edge_angle(double s2, double Rm, double rho) {
  // rho^2 - Rm^2 as a product: near the rim the squares share their digits.
  const double q = (rho - Rm) * (rho + Rm);
  if (q == 0.0) return clamped_acos(std::sqrt(s2) / (2 * rho));
  return clamped_acos((s2 + q) / (2 * rho * std::sqrt(s2)));
}
