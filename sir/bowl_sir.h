// Spatial impulse responses of spherically curved transducers (bowls), by
// discrete representation.
#pragma once

#include <cstddef>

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

// The bowl's surface built once per call, shared read-only by the threads:
// each row's ys and its elements' xs, height Z (the concave bowl's; the
// convex bowl's is -Z) and area dA, formed by the same formulas as the
// per-point kernels above, so that a point computed on it has the same
// samples and sums, bit for bit. The memory is the caller's.
struct BowlSurface {
  double R, Rc, dx, dy;  // the bowl and the grid it was built for (mm)
  long rows, elements;
  double* ys;            // rows: the row's y (mm)
  long* first;           // rows + 1: row j holds elements first[j] .. first[j + 1] - 1
  double* xs;            // elements: x of the element's centre (mm)
  double* zs;            // elements: the concave bowl's height Z (mm)
  double* dA;            // elements: area (mm^2)
};

// Bytes of the bowl's surface; 0 when it would take more than cap bytes
// (the per-point kernels then form it point by point).
size_t bowl_surface_bytes(double R, double Rc, double dx, double dy, size_t cap);

// Builds the surface in memory of bowl_surface_bytes (aligned for doubles).
const BowlSurface* bowl_surface_build(void* memory, double R, double Rc, double dx, double dy);

// bowl_in_sir and bowl_out_sir of the bowl the surface was built for.
int bowl_in_sir_on(const BowlSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                   double cp, double alpha, double* column, int level);
int bowl_out_sir_on(const BowlSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                    double cp, double alpha, double* column, int level);
