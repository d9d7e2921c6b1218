// Spatial impulse response of a rectangular piston whose elements fire
// with focusing delays, by discrete representation.
#pragma once

// One observation point of a piston of sides a (along x) and b (along y)
// centred on the origin in z = 0, cut into dx by dy elements. Each
// element's impulse is delayed by piston_focus_delay(method, F, xc, yc, a,
// b, sqrt(a^2 + b^2), cp) (us): method a FocusMethod code (Off and unknown
// codes: no delay), F the focal depth (mm). Other arguments and the result
// as for plate_sir.
int plate_focus_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
                    double delay, double v, double cp, double alpha, int method, double F, double* column,
                    int level);
