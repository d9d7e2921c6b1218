// Delay-and-sum response of a point transducer at the origin: one unit
// sample at the one-way travel time to the observation point.
#pragma once

// One observation point (x, y, z in mm). column receives nt samples from
// time delay (us) on, dt (us) apart; cp is the sound speed (m/s). The unit
// sample goes to n = round((sqrt((x^2 + y^2) + z^2) * 1000 / cp - delay) / dt),
// halves to even. Outside 0 .. nt-1 it is reported as "Delay out of bounds"
// under level (an ErrorLevel) and the column stays zero. Returns 0 or the
// report's level.
int beamsum_point_response(double x, double y, double z, double dt, int nt, double delay, double cp, double* column,
                           int level);
