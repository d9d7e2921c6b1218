// The disc array's surface built once per call: every element's rows (y)
// and their carried centres (x), walked as set_disc_sir walks them for
// each point, so that a point computed on it has the same samples and
// sums, bit for bit. Shared read-only by the threads of a call.
#pragma once

#include <cstddef>

#include "array_sir.h"

struct SetDiscSurface {
  double R, dx, dy;  // the element radius and the grid it was built for (mm)
  int Ne;            // array elements
  long rows, centres;
  long* element_rows;  // Ne + 1: element j holds rows element_rows[j] .. element_rows[j + 1] - 1
  double* ys;          // rows: the row's y (mm)
  long* at;            // rows + 1: row k holds centres at[k] .. at[k + 1] - 1
  double* xs;          // centres: x (mm)
};

// Bytes of the surface of the elements at drive.centres; 0 past cap (the
// kernel then walks the rows point by point).
size_t set_disc_surface_bytes(double R, double dx, double dy, const ArrayDrive& drive, size_t cap);

// Builds it in memory of set_disc_surface_bytes (aligned for doubles).
const SetDiscSurface* set_disc_surface_build(void* memory, double R, double dx, double dy, const ArrayDrive& drive);
