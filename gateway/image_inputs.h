// Gateway readers shared by the array imaging plug-ins (vesk_tfm,
// vesk_das_pw): the data array, element and image point matrices, and the
// sampling and medium scalars, each with the message that names its
// argument.
#pragma once

#include <cstddef>

#include "args.h"
#include "mex.h"

// Input 1, the data: nt x columns x pages doubles (a 2-D matrix is one page).
struct DataCube {
  const double* values;  // column-major
  int nt;                // samples per A-scan
  int cols;              // A-scans per page (receive elements)
  int pages;             // pages (transmit events)
  size_t count;          // nt * cols * pages
};
// Refuses anything but a real double array of at most 3 dimensions, and a
// page of more than 2^31 - 1 samples.
DataCube data_cube_arg(const mxArray* a);

// A matrix of points or element centres: 3 columns, or no rows at all;
// every value finite. wrong_shape and not_finite name the argument.
DoubleMatrix finite_rows_arg(const mxArray* a, int position, const char* wrong_shape, const char* not_finite);

// Inputs dt, t0 and cp at positions 4, 5 and 6: dt and cp positive and
// finite, t0 finite.
struct Sampling {
  double dt;  // us
  double t0;  // us
  double cp;  // m/s
};
Sampling sampling_args(const mxArray* prhs[]);
