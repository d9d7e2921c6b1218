// Spatial impulse response of a flat rectangular piston in a rigid baffle,
// by discrete representation.
#pragma once

// One observation point (x, y, z in mm) of a piston of sides a (along x) and
// b (along y), centred on the origin in the plane z = 0, cut into elements
// of dx by dy (mm). column receives nt samples from time delay (us) on, dt
// (us) apart. v normal velocity, cp sound speed (m/s), alpha attenuation
// (dB/(cm MHz); 0 is lossless). level is the call's ErrorLevel. Returns the
// point's error status: 0, or the level of the last out-of-window report
// (at once for Stop and ParallelStop). dx and dy must be positive.
int plate_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
              double delay, double v, double cp, double alpha, double* column, int level);
