// Spatial impulse response of a flat rectangular piston in a rigid baffle,
// in closed form.
#pragma once

// One observation point (x, y, z in mm) of a piston of sides a (along x) and
// b (along y), a, b >= 0 (mm), centred on the origin in the plane z = 0.
// column receives nt samples, the response at the times delay + n dt (us),
// in m/s; it is not scaled by the normal velocity v, which is taken for the
// shape of the call only. cp is the sound speed (m/s), positive. A point
// with z < 0 gets the response of its mirror image at -z.
void plate_exact_sir(double x, double y, double z, double a, double b, double dt, int nt, double delay, double v,
                     double cp, double* column);
