// Array of equal flat circular elements of radius R, all in the plane
// z = 0 (the centres' z is not used), centred on (xc, yc), cut into dx by
// dy surface elements in carried sums:
//   y = (yc - R) + dy/2, y += dy while y <= yc + R                       (rows)
//   S = sqrt(R^2 - (y - yc)^2); x = (xc - S) + dx/2, x += dx while x <= xc + S
//   r = sqrt((py - y)^2 + ((px - x)^2 + pz^2))                            (point_distance)
// Units: mm, us, m/s; alpha in dB/(cm MHz).
#pragma once

#include "array_sir.h"

// One observation point of the whole array into column; returns the
// point's error status. As set_plate_sir, with the radius R.
int set_disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                 double v, double cp, double alpha, const ArrayDrive* drive, double* column, int level);

// One element, plainly written (the reference form; see plate_element_sir).
int disc_element_sir(double x, double y, double z, double xc, double yc, double R, double dx, double dy, double dt,
                     int nt, double delay, double focus_delay, double steer_delay, double v, double cp, double alpha,
                     double w, double* scratch, int level);
