// Spatial impulse responses of spherically curved transducers (bowls), by
// discrete representation.
#pragma once

// One observation point (x, y, z in mm) of a concave (focused) bowl, a
// spherical shell: vertex at the origin, axis along z, radius of curvature
// Rc (mm), centre of curvature (0, 0, Rc) in front of it; its projection
// onto z = 0 is the disc of radius R (mm), cut into elements of dx by dy
// (mm). Needs
// 0 < R <= Rc. Other arguments and the result as for plate_sir.
int bowl_in_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level);

// The convex (defocusing) bowl: the mirror image of the concave one in the
// plane z = 0, centre of curvature (0, 0, -Rc) behind it.
int bowl_out_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level);
