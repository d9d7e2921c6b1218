// Gateway argument checks: the one place where inputs are tested and read.
// Each check takes the exact message of its call site, since the texts
// differ from plug-in to plug-in by a blank or a "!".
#pragma once

#include "mex.h"

// Ends the call with the message through the host; does not return.
[[noreturn]] void raise_error(const char* message);

// Raises the message unless ok holds.
void require(bool ok, const char* message);

// The observation points of input 1: No rows of x, y, z.
struct Points {
  const double* xyz;  // x of point i at xyz[i], y at xyz[i + No], z at xyz[i + 2 No]
  int No;             // number of points
};
// Refuses a matrix with points but fewer than three columns (reading its
// y or z would run past it).
Points points_arg(const mxArray* a);

// A 1x1 matrix: its value.
double scalar_arg(const mxArray* a, int position, const char* message);

// An n x 1 or 1 x n matrix: its values.
const double* vector_arg(const mxArray* a, int length, int position, const char* message);

// Start times: 1 value, or one per point in any shape.
struct Delays {
  const double* values;
  int per_point;  // 1 when there is one value per point
};
Delays delays_arg(const mxArray* a, int No, int position, const char* message);
inline double delay_of(const Delays& d, int i) { return d.per_point ? d.values[i] : d.values[0]; }

// The optional error level at position (1-based): Stop when the call has
// fewer inputs than that. Not text: not_text; an unknown text: unknown.
int error_level_arg(int nrhs, const mxArray* prhs[], int position, const char* not_text,
                    const char* unknown);

// Refuses anything but a full, real double matrix, with "Argument N must be
// a double matrix!"; every reader below calls it before reading data.
void require_double(const mxArray* a, int position);

// The CPU count at position (1-based): a scalar double, truncated towards
// zero, at least 1, and at most max_cpu_count (larger counts, Inf among
// them, give max_cpu_count). The form without a position takes it from
// not_scalar ("Argument N ...").
const int max_cpu_count = 256;
int cpu_count_arg(const mxArray* a, int position, const char* not_scalar, const char* below_one);
int cpu_count_arg(const mxArray* a, const char* not_scalar, const char* below_one);

// A sample count: value truncated towards zero; values that give no whole
// number from 0 to INT_MAX are refused, naming the argument.
int sample_count_arg(double value, int position);

// A step that must be positive and finite (dx, dy, dt).
void require_positive_step(double value, int position, const char* name);

// A value that must be finite (v), and a product of inputs that must not
// overflow ("Argument N: NAMES is too large!", names as "dx*dy").
void require_finite(double value, int position, const char* name);
void require_finite_product(double product, int position, const char* names);

// A size that may be 0 but must be finite and not negative (a radius, a side).
void require_non_negative(double value, int position, const char* name);

// A plug-in's output matrix, every element 0.
mxArray* zero_matrix(int rows, int cols);
