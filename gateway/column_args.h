// Gateway readers of the column utilities (colfilt_mt, specfilt_mt,
// specfilt_sum_mt, blockput_mt): matrices that are read or written as
// doubles, texts read whole, the thread count, and storage shared between
// a target and an input. Messages that differ between plug-ins are given
// at the call site.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "mex.h"

// The longest column these plug-ins make: a transform or a block of that
// many samples is already 8 GB, and indices stay well inside an int.
const long long longest_column = 1LL << 30;

// A full, real double matrix: its data. Anything else (single, integer,
// logical, char, sparse, complex) would be read, or written, as doubles
// that it does not hold: "Argument N must be a full real double matrix!".
double* full_double_arg(const mxArray* a, int position);

// A thread count: scalar (not_scalar), truncated toward zero, at least 1
// (below_one; NaN and -Inf fail here too), lowered to count; Inf and huge
// values give count. 0 when count is 0.
int thread_count_arg(const mxArray* a, int count, const char* not_scalar, const char* below_one);

// The columns of a matrix with M rows and N columns.
struct Columns {
  const double* data;  // column j at data + j M
  int M;               // rows
  int N;               // columns
};
// A matrix read as columns; more than longest_column rows, or more than
// INT_MAX columns, are refused naming the argument.
Columns columns_arg(const mxArray* a, int position);

// Input 2 of colfilt_mt and specfilt_mt: one filter for every column (a
// vector, K = its element count) or one per column (a K x N matrix).
struct Filters {
  const double* h;  // filter j at h + j K when count is N, else h
  int K;            // samples per filter
  int count;        // 1 or N
};
// mismatch: the message for a matrix whose column count is not N.
Filters filters_arg(const mxArray* a, int N, const char* mismatch);

// The target of an in-place form: a full real double matrix of rows x cols
// (messages for the row and the column count given).
double* target_arg(const mxArray* a, int position, size_t rows, size_t cols, const char* wrong_rows,
                   const char* wrong_cols);

// An in-place target (input index of the call, 0-based) that the host
// shows to share its storage, or to be cached, converted or held by what
// is not a variable, is refused: the write would change other values, or
// be lost. inputs: the first count inputs, every one that may hold the
// target. Called after the target's data has been taken.
void own_target_arg(const mxArray* const inputs[], int count, int index);

// A rows x cols double output that the caller writes in full before it is
// returned (an interrupted or failed call returns nothing). In GNU Octave a
// large one is Octave's own (host_owned_zeros), returned without a copy.
// Otherwise, where the host can, its elements are left unset, which saves a
// pass over the memory of a large result; elsewhere they are 0.
mxArray* full_output(int rows, int cols);

// Whether [a, a + na) and [b, b + nb) (doubles) overlap.
bool shares_storage(const double* a, size_t na, const double* b, size_t nb);

// A copy of n doubles from malloc, for an input that shares the target's
// storage (null when n is 0 or memory cannot be had; released with free).
double* copy_of(const double* data, size_t n);

// A copy made by unshare, released when it goes (on the error paths too).
typedef std::unique_ptr<double, void (*)(void*)> InputCopy;
inline InputCopy no_copy() { return InputCopy(nullptr, std::free); }

// An input that shares storage with the target ([*data, *data + n) and
// [target, target + target_n) overlap) is read from a copy instead, kept
// in *copy, so that the result is that of the input as it was before the
// call. no_memory: the message when the copy cannot be had.
void unshare(const double** data, size_t n, const double* target, size_t target_n, InputCopy* copy,
             const char* no_memory);

// Inputs 1 to 3 of colfilt_mt and specfilt_mt (the same checks and
// messages in both), and where the result goes: a new L x N output for the
// three-input forms, else input 4, with X and H read apart from it.
struct FilterInputs {
  Columns X;
  Filters H;
  int L;         // M + K - 1
  int threads;   // from input 3, at most N
  double* Y;     // the L x N target
  mxArray* out;  // the new output, or null in place
  InputCopy X_copy = no_copy();
  InputCopy H_copy = no_copy();
};
void filter_inputs(const mxArray* prhs[], bool in_place, FilterInputs* in);
