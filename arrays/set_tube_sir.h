// Arrays of equal cylindrical strips (axis parallel to x, length a along
// it, chord width b across it, radius R), concave or convex, each moved to
// its element: it covers xc - a/2 <= x <= xc + a/2, is raised by zc
// (concave) or lies at the mirrored position (convex), and is centred on
// y = 0 whatever yc (yc still enters the laws). Surface elements:
//   h = R - sqrt(R^2 - (b/2)^2), theta = atan((b/2) / (R - h)), dphi = asin(dy/R)
//   phi = -theta + dphi/2, phi += dphi while phi <= theta; ys = R sin(phi)   (rows)
//   xs = (xc - a/2) + dx/2, xs += dx while xs <= xc + a/2                   (elements)
//   area R dx dphi; visibility and distance by tube_array_element.h
// Units: mm, us, m/s; alpha in dB/(cm MHz). b must not exceed 2R (the
// gateways refuse it before anything is computed).
#pragma once

#include "array_sir.h"

enum TubeCurvature { TubeConcave = 0, TubeConvex = 1 };

// One observation point of the whole array into column; returns the
// point's error status. As set_plate_sir, with [a b R] and the curvature.
int set_tube_sir(int curvature, double x, double y, double z, double a, double b, double R, double dx, double dy,
                 double dt, int nt, double delay, double v, double cp, double alpha, const ArrayDrive* drive,
                 double* column, int level);

// One element, plainly written (the reference forms; see plate_element_sir).
// yc is not read.
int tube_in_element_sir(double x, double y, double z, double xc, double yc, double zc, double R, double a, double b,
                        double dx, double dy, double dt, int nt, double delay, double focus_delay,
                        double steer_delay, double v, double cp, double alpha, double w, double* scratch, int level);
int tube_out_element_sir(double x, double y, double z, double xc, double yc, double zc, double R, double a, double b,
                         double dx, double dy, double dt, int nt, double delay, double focus_delay,
                         double steer_delay, double v, double cp, double alpha, double w, double* scratch, int level);
