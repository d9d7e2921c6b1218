// Where the sound of a baffled piston comes from at a given time.
//
// A point at height Z over the piston's plane hears, at time t, the surface
// points on the circle of radius s about its projection onto the plane:
//   s^2 = d^2 - Z^2,  d = cp t.
// Far from the piston d and Z agree in their leading digits, and the
// responses depend on their small difference; forming d from a rounded time
// and then squaring and subtracting would lose those digits. Both functions
// form d - Z first, without rounding the time on the way, and then
// s^2 = (d - Z)(d + Z).
#pragma once

// s^2 (m^2) at the sample time delay + n dt (us) for a point at height |z|
// (z in mm) in a medium of sound speed cp (m/s). delay + n dt is carried as
// an unrounded sum. A time before the first arrival, which the callers only
// meet through rounding, gives 0.
double sample_radius2(double delay, int n, double dt, double z, double cp);

// s^2 (m^2) at the time t (s) for height Z >= 0 (m); 0 before the first
// arrival Z/cp, as above.
double radius2_at(double t, double Z, double cp);
