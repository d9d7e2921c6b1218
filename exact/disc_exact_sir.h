// Spatial impulse response of a flat circular piston in a rigid baffle, in
// closed form, sampled at instants.
#pragma once

// One observation point (x, y, z in mm) of a disc of radius R >= 0 (mm)
// centred on the origin in the plane z = 0. column receives nt samples, v
// times the response at the times delay + n dt (us), in (m/s)(m/s). v is the
// normal velocity and cp the sound speed (m/s), cp positive. A point with
// z < 0 gets the response of its mirror image at -z.
void disc_exact_sir(double x, double y, double z, double R, double dt, int nt, double delay, double v, double cp,
                    double* column);
