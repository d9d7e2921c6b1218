// An array's surface built once per call: everything about its elements
// that does not depend on the observation point. For each array element
// its laws (extra delay td, weight numerator (w v) dA, height zc) and the
// centres of its surface elements in the kernels' walk order (rows outer,
// elements along x inner, the same carried sums); for the cylindrical
// elements also each surface element's height zs and the term of its
// facing numerator that the point does not change. A point computed on it
// forms only distances, facings, weights and samples, so its chunks hold
// the same elements with the same values as the per-point kernels' packed
// rows: the same samples and sums, bit for bit.
//
// The surface is read-only once built: the threads of a twin share it.
// Its memory is the caller's (one block, aligned for doubles); past the
// caller's cap the per-point kernels form everything point by point, as
// before (the same values either way).
#pragma once

#include <cstddef>

#include "array_sir.h"

enum class ArrayShape { Plate, Disc, TubeIn, TubeOut, Rings };

// What the surface is built for: the shape, its sizes, the grid steps, the
// drive, and the material values that the laws and weights read. The
// annular array's discs (set_rings_sir.h) are its elements, one per
// radius, at weight 1 and no delay: its laws act on their responses.
struct ArrayGeometry {
  ArrayShape shape;
  double a, b;    // plate: sides; tube: length along x and chord width (mm)
  double R;       // disc: radius; tube: radius of the cylinder (mm)
  double dx, dy;  // surface steps (mm)
  double v, cp;   // velocity amplitude (m/s) and sound speed (m/s)
  const ArrayDrive* drive;        // the elements and laws (null for the rings)
  int Nr = 0;                     // rings: number of radii
  const double* radii = nullptr;  // rings: the radii (mm), one disc each
};

struct ArraySurface {
  ArrayShape shape;
  int Ne;             // array elements
  long elements;      // surface elements of all of them
  double R, h;        // tube: radius and strip depth (mm)
  double* zc;         // Ne: the element's height (plate, tube; 0 for the disc) (mm)
  double* amplitude;  // Ne: (w v) dA of the element's surface elements (mm^2 m/s)
  double* td;         // Ne: steering plus focusing delay (us)
  long* first;        // Ne + 1: element j holds surface elements first[j] .. first[j + 1] - 1
  double* xs;         // elements: x of the surface element's centre (mm)
  double* ys;         // elements: its y (mm)
  double* zs;         // elements, tubes only: its height (mm)
  double* nz;         // elements, tubes only: the facing numerator's factor of (z - zs)
};

// Bytes of the surface; 0 when it would take more than cap bytes, or when
// walking its rows would take about as long as filling that much (rows
// without a surface element), and the per-point kernels are left to it.
size_t array_surface_bytes(const ArrayGeometry& g, size_t cap);

// Builds the surface in memory of array_surface_bytes bytes.
const ArraySurface* array_surface_build(void* memory, const ArrayGeometry& g);

// set_plate_sir, set_disc_sir and set_tube_sir of the array the surface was
// built for (its shape chooses the kernel); not for the rings.
int array_sir_on(const ArraySurface* s, double x, double y, double z, double dt, int nt, double delay, double cp,
                 double alpha, double* column, int level);

// ring_disc_sir of disc j of the rings' surface (weight 1), into column j of
// matrix (nt rows, cleared first); returns its error status.
int ring_disc_sir_on(const ArraySurface* s, int j, double x, double y, double z, double dt, int nt, double delay,
                     double cp, double alpha, double* matrix, int level);
