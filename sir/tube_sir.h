// Spatial impulse responses of cylindrically curved transducers (strips of
// a circular cylinder), by discrete representation.
#pragma once

// One observation point (x, y, z in mm) of a concave (line-focusing) strip
// of a cylinder of radius R (mm) whose axis, the focal line, is the line
// y = 0, z = R: length a along x, width b across it (the chord in y), its
// centre line on the x axis; elements dx long in x and asin(dy / R) wide in
// angle. Needs R > 0 and b <= 2R (otherwise, and for dy > R, no element is
// computed). Other arguments and the result as for plate_sir.
int tube_in_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level);

// The convex (defocusing) strip: the mirror image in the plane z = 0, its
// axis the line y = 0, z = -R.
int tube_out_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level);

// The strip's depth h (mm), half-angle theta and row step dphi (rad): h and
// theta are not a number when b > 2R, dphi when dy > R.
void tube_angles(double b, double R, double dy, double* h, double* theta, double* dphi);
