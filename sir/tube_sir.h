// Spatial impulse responses of cylindrically curved transducers (strips of
// a circular cylinder), by discrete representation.
#pragma once

#include <cstddef>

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

// The strip's rows built once per call, shared read-only by the threads:
// each row's ys = R sin(phi) and the concave strip's height there
// R - sqrt(R^2 - ys^2) (the convex strip's is its negative), by the same
// formulas and carried angle as the per-point kernels, so that a point
// computed on them has the same samples and sums, bit for bit. The memory
// is the caller's.
struct TubeSurface {
  double a, b, R, dx, dy;  // the strip and the grid it was built for (mm)
  long rows;
  double* ys;              // rows: the row's y (mm)
  double* zs;              // rows: the concave strip's height (mm)
};

// Bytes of the rows; 0 when they would take more than cap bytes (the
// per-point kernels then form them point by point).
size_t tube_surface_bytes(double a, double b, double R, double dx, double dy, size_t cap);

// Builds the rows in memory of tube_surface_bytes (aligned for doubles).
const TubeSurface* tube_surface_build(void* memory, double a, double b, double R, double dx, double dy);

// tube_in_sir and tube_out_sir of the strip the rows were built for.
int tube_in_sir_on(const TubeSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                   double cp, double alpha, double* column, int level);
int tube_out_sir_on(const TubeSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                    double cp, double alpha, double* column, int level);
