// Array of equal flat rectangular elements: sides a (along x) by b (along
// y), each in its own plane z = zc, centred on its element centre, cut into
// dx by dy surface elements whose centres run in carried sums:
//   y = (yc - b/2) + dy/2, y += dy while y <= yc + b/2      (rows)
//   x = (xc - a/2) + dx/2, x += dx while x <= xc + a/2      (elements)
//   r = sqrt((py - y)^2 + ((px - x)^2 + (pz - zc)^2))       (point_distance)
// Units: mm, us, m/s; alpha in dB/(cm MHz).
#pragma once

#include "array_sir.h"

// One observation point (x, y, z) of the whole array into column; returns
// the point's error status. drive holds the elements and the laws (the
// per-element focusing form when drive->focus_delays is set).
int set_plate_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
                  double delay, double v, double cp, double alpha, const ArrayDrive* drive, double* column,
                  int level);

// One element, plainly written: the element's own scratch column (nt
// doubles, cleared first) gets each surface element's impulse, lossy ones
// through one add_lossy_impulse each. The reference the fast loop is
// checked against; returns the element's error status.
int plate_element_sir(double x, double y, double z, double xc, double yc, double zc, double a, double b, double dx,
                      double dy, double dt, int nt, double delay, double focus_delay, double steer_delay, double v,
                      double cp, double alpha, double w, double* scratch, int level);
