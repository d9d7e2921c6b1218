// Gateway argument checks: the one place where inputs are tested and read.
// Each check takes the exact message of its call site, since the texts
// differ from plug-in to plug-in by a blank or a "!".
#pragma once

#include <cstddef>
#include <string>

#include "mex.h"
#include "runtime/error_level.h"

// Ends the call with the message through the host; does not return.
[[noreturn]] void raise_error(const char* message);
// The same with the identifier's reason given (see gateway/error_reason.h),
// for a raise site whose message is one of a kind.
[[noreturn]] void raise_error_because(const char* reason, const char* message);

// While one lives, every message raised on this thread is prefixed with
// text (the field plug-ins hand an aperture to an SIR plug-in's own reader
// and prefix its refusals "aperture (vesk_KIND): "). Not nested.
struct MessagePrefix {
  explicit MessagePrefix(const char* text);
  ~MessagePrefix();
  MessagePrefix(const MessagePrefix&) = delete;
  MessagePrefix& operator=(const MessagePrefix&) = delete;
};

// Raises the message unless ok holds.
void require(bool ok, const char* message);

// The observation points of input 1: No rows of x, y, z.
struct Points {
  const double* xyz;  // x of point i at xyz[i], y at xyz[i + No], z at xyz[i + 2 No]
  int No;             // number of points
};
// Refuses a matrix with points but fewer than three columns (reading its
// y or z would run past it) or more than two dimensions, and points that
// are not finite ("Argument 1: the observation points must be finite!").
Points points_arg(const mxArray* a);

// A 1x1 matrix: its value.
double scalar_arg(const mxArray* a, int position, const char* message);

// An n x 1 or 1 x n matrix: its values.
const double* vector_arg(const mxArray* a, int length, int position, const char* message);

// Start times: 1 value, or one per point in any shape; each must be finite
// ("Argument N: the start times must be finite!").
struct Delays {
  const double* values;
  int per_point;  // 1 when there is one value per point
};
Delays delays_arg(const mxArray* a, int No, int position, const char* message);
inline double delay_of(const Delays& d, int i) { return d.per_point ? d.values[i] : d.values[0]; }

// The optional error level at position (1-based): Stop when the call has
// fewer inputs than that. Not text: not_text; an unknown text: unknown.
ErrorLevel error_level_arg(int nrhs, const mxArray* prhs[], int position, const char* not_text, const char* unknown);

// Whether a holds rows x cols real doubles that may be read in place: a
// full, real double matrix.
bool is_double_matrix(const mxArray* a);

// Refuses anything but a full, real double matrix, with "Argument N must be
// a double matrix!"; every reader of doubles calls it before reading data.
void require_double(const mxArray* a, int position);

// A full real double matrix; rows and cols fit an int.
struct DoubleMatrix {
  const double* values;  // column-major, rows * cols doubles
  int rows;
  int cols;
};

// Refuses anything but a double matrix ("Argument N must be a double
// matrix!", arrays of more than two dimensions too) and sizes past the int
// range ("Argument N is too large!").
DoubleMatrix matrix_arg(const mxArray* a, int position);

// A matrix of exactly cols columns (any row count, 0 too); wrong_shape when
// the column count differs.
DoubleMatrix columns_arg(const mxArray* a, int cols, int position, const char* wrong_shape);

// Exactly count elements in any shape (storage order); wrong_count otherwise.
const double* elements_arg(const mxArray* a, size_t count, int position, const char* wrong_count);

// The whole text of a char matrix, however long, read without overrunning.
std::string whole_text(const mxArray* a);

// The whole text of a char matrix; not_text when it is none.
std::string text_arg(const mxArray* a, const char* not_text);

// The CPU count at position (1-based): a scalar double, truncated towards
// zero, at least 1, and at most max_cpu_count (larger counts, Inf among
// them, give max_cpu_count). The form without a position takes it from
// not_scalar ("Argument N ...").
const int max_cpu_count = 256;
int cpu_count_arg(const mxArray* a, int position, const char* not_scalar, const char* below_one);
int cpu_count_arg(const mxArray* a, const char* not_scalar, const char* below_one);

// A count of workers from value: truncated towards zero, at least 1
// (below_one; NaN and -Inf fail here too), and at most cap (Inf and huge
// values give cap).
int worker_count(double value, int cap, const char* below_one);

// A sample count: value truncated towards zero; values that give no whole
// number from 0 to INT_MAX are refused, naming the argument.
int sample_count_arg(double value, int position);

// A step that must be positive and finite (dx, dy, dt).
void require_positive_step(double value, int position, const char* name);

// A value that must be positive and finite; message otherwise.
void require_positive(double value, const char* message);

// A value that must be finite (v), and a product of inputs that must not
// overflow ("Argument N: NAMES is too large!", names as "dx*dy").
void require_finite(double value, int position, const char* name);
void require_finite_product(double product, int position, const char* names);

// Each of the n values must be finite: "Argument N: NAME must be finite!",
// NAME as "the observation points".
void require_finite_values(const double* values, size_t n, int position, const char* name);

// A size that may be 0 but must be finite and not negative (a radius, a side).
void require_non_negative(double value, int position, const char* name);

// A plug-in's output matrix, every element 0. A large one is made the way
// the host returns at least cost (see host_owned_zeros) and asks for huge
// pages. An output that no memory can hold ends the call with "Not enough
// memory for the output matrix!", whatever the host.
mxArray* zero_matrix(int rows, int cols);

// The output of a loop whose every column is written by the worker that
// owns it (the SIR point loops): zero-filled where the host would otherwise
// copy it (GNU Octave: *zeroed true), left unfilled elsewhere (*zeroed
// false), and then each column must be cleared by its worker before it is
// written. Ends the call with "Not enough memory for the output matrix!"
// when the memory cannot be had.
mxArray* column_output(int rows, int cols, bool* zeroed);

// Asks the system for huge pages under the whole 2 MB pages of n doubles
// at data: fewer page faults when a large new output is first written.
void advise_huge_pages(double* data, size_t n);

// In GNU Octave, a large rows x cols output of Octave's own, all zeros, that
// the call can return without a copy; nullptr elsewhere, for small sizes,
// or when Octave could not make it (the caller then makes a plain one).
// In every host, an output whose memory cannot be had ends the call with
// "Not enough memory for the output matrix!" before the host is asked.
mxArray* host_owned_zeros(int rows, int cols);
