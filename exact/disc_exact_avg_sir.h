// Spatial impulse response of a flat circular piston in a rigid baffle, in
// closed form, averaged over each sampling interval.
#pragma once

// One observation point (x, y, z in mm) of a disc of radius R >= 0 (mm)
// centred on the origin in the plane z = 0. column receives nt samples:
// sample n is v times the mean of the response over the interval of length
// dt (us) centred on delay + n dt (us), in (m/s)(m/s); an interval that
// starts before t = 0 is integrated from 0 and still divided by dt. v is the
// normal velocity and cp the sound speed (m/s), cp positive. The edge part
// is integrated by the trapezoid rule with N >= 1 trapezoids. A point with
// z < 0 gets the response of its mirror image at -z.
void disc_exact_avg_sir(double x, double y, double z, double R, double dt, int nt, double delay, double v,
                        double cp, int N, double* column);

// The trapezoid-rule integral (s) of the edge angle A (disc_edge_angle) over
// the times lo .. hi (s), lo <= hi inside the edge interval [r1/cp, r2/cp],
// with N >= 1 steps. Z >= 0 is the height, Rm the radius and rho > 0 the
// point's distance from the axis (m). A time that rounding puts before the
// first arrival Z/cp takes the value at the arrival.
double disc_edge_integral(double lo, double hi, double Z, double Rm, double rho, double cp, int N);
