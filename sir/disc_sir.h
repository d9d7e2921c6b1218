// Spatial impulse response of a flat circular piston in a rigid baffle, by
// discrete representation.
#pragma once

// One observation point (x, y, z in mm) of a disc of radius R (mm) centred on
// the origin in the plane z = 0, cut into elements of dx by dy (mm) clipped
// to the disc. Other arguments and the result as for plate_sir.
int disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
             double v, double cp, double alpha, double* column, int level);
