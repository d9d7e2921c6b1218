// The edge term of the closed-form disc response.
#pragma once

// For a point at distance rho (m) from the axis of a disc of radius Rm (m),
// the half-angle A of the arriving circle of radius s (s2 = s^2, m^2) that
// lies over the disc:
//   A = acos((s^2 + rho^2 - Rm^2) / (2 rho s)),
// clamped to [0, pi]. Over the rim (rho == Rm) the argument is s / (2 rho),
// so that s = 0 gives the limit pi/2 instead of 0/0. rho > 0, s2 >= 0.
double disc_edge_angle(double s2, double Rm, double rho);
