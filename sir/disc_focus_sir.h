// Spatial impulse response of a circular piston whose elements fire with
// focusing delays, by discrete representation.
#pragma once

// One observation point of a disc of radius R (mm) centred on the origin
// in z = 0, on the grid of disc_sir. Each element's impulse is delayed by
// piston_focus_delay(method, F, xc, yc, R, R, R, cp) (us). Other arguments
// and the result as for plate_focus_sir.
int disc_focus_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                   double v, double cp, double alpha, int method, double F, double* column, int level);
