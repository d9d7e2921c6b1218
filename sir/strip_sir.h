// Spatial impulse response of a line (strip) source by discrete
// representation.
#pragma once

// One observation point (x, y, z in mm) of a strip of length a (mm) on the
// x axis, centred on the origin, cut into elements dx long (mm), each of
// area dx * dy (the strip has no width of its own: dy only scales the
// weight). Other arguments and the result as for plate_sir.
int strip_sir(double x, double y, double z, double a, double dx, double dy, double dt, int nt, double delay,
              double v, double cp, double alpha, double* column, int level);
