/*
 * Turns the host's matrices into checked plain views (pointer plus int sizes) for column-wise
 * work, and ends the call with a message at the first input that does not fit. filter_inputs runs
 * the sequence: columns, filters, result length, thread count, then the target. The target is
 * either a new output or an input written in place. In place, ownership of the target is checked
 * before inputs that overlap it are swapped for copies, so later writes cannot alter what is still
 * to be read.
 */
#include "column_args.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "args.h"
#include "target_storage.h"

double* full_double_arg(const mxArray* a, int position) {
  if (!is_double_matrix(a)) {
    char message[96];
    std::snprintf(message, sizeof message, "Argument %d must be a full real double matrix!", position);
    raise_error(message);
  }
  return mxGetPr(a);
}

int thread_count_arg(const mxArray* a, int count, const char* not_scalar, const char* below_one) {
  // The shape is tested first, so an empty or larger matrix gets not_scalar, whatever its type.
  require(mxGetM(a) * mxGetN(a) == 1, not_scalar);
  // A cell, struct or handle has no number to read; the position is the
  // one that the message names.
  int position = 0;
  std::sscanf(not_scalar, "Argument %d", &position);
  require_double(a, position);
  return worker_count(mxGetScalar(a), count, below_one);
}

Columns columns_arg(const mxArray* a, int position) {
  const double* data = full_double_arg(a, position);
  const size_t M = mxGetM(a), N = mxGetN(a);
  // Compared as size_t before the casts below, which would otherwise cut a huge dimension down to
  // a wrong int.
  if (M > static_cast<size_t>(longest_column) || N > static_cast<size_t>(INT_MAX)) {
    char message[96];
    std::snprintf(message, sizeof message, "Argument %d has too many rows or columns!", position);
    raise_error(message);
  }
  return Columns{data, static_cast<int>(M), static_cast<int>(N)};
}

Filters filters_arg(const mxArray* a, int N, const char* mismatch) {
  const size_t rows = mxGetM(a), cols = mxGetN(a);
  // A single row or column counts as one filter even when its width equals N: a 1 x 4 input with N
  // = 4 is one filter of 4 samples, not four of 1 sample.
  const bool vector = rows == 1 || cols == 1;
  require(vector || cols == static_cast<size_t>(N), mismatch);
  const double* h = full_double_arg(a, 2);
  const size_t K = vector ? rows * cols : rows;
  // Reached by a 0 x N matrix as well as by an empty vector; K >= 1 keeps L = M + K - 1 from
  // falling below M.
  require(K >= 1, "Argument 2 must not be empty!");
  require(K <= static_cast<size_t>(longest_column), "Argument 2 has too many rows or columns!");
  return Filters{h, static_cast<int>(K), vector ? 1 : N};
}

double* target_arg(const mxArray* a, int position, size_t rows, size_t cols, const char* wrong_rows,
                   const char* wrong_cols) {
  require(mxGetM(a) == rows, wrong_rows);
  require(mxGetN(a) == cols, wrong_cols);
  return full_double_arg(a, position);
}

void own_target_arg(const mxArray* const inputs[], int count, int index) {
  // index is 0-based, while the message counts from 1: filter_inputs passes 3 and the text says
  // "Argument 4".
  const TargetStorage storage = target_storage(reinterpret_cast<const void* const*>(inputs), count, index);
  if (storage == TargetOwn) return;
  const char* what = storage == TargetShared   ? "shares its storage with other values (a copy, a slice or reshape, a "
                                                 "literal, a caller's argument)"
                     : storage == TargetCached ? "has a cached index or matrix type that an in-place write would leave stale"
                     : storage == TargetHeld   ? "is held by what is not a variable (a literal, a cell element, a struct "
                                                 "field)"
                                               : "has no storage of doubles of its own (a range or a diagonal matrix)";
  char message[320];
  std::snprintf(message, sizeof message,
                "Argument %d %s: make an in-place target with T = zeros(...) or T = T + 0 first!", index + 1, what);
  raise_error(message);
}

mxArray* full_output(int rows, int cols) {
  if (mxArray* m = host_owned_zeros(rows, cols)) return m;
#ifdef VESK_EMBEDDED_MEX_H
  mxArray* m = zero_matrix(rows, cols);
#else
  // These elements hold arbitrary values, so a caller that skips one returns garbage on this path
  // only; the other paths give zeros.
  mxArray* m = mxCreateUninitNumericMatrix(static_cast<size_t>(rows), static_cast<size_t>(cols), mxDOUBLE_CLASS, mxREAL);
  require(m != nullptr, "Not enough memory for the output matrix!");
#endif
  // Asked before the first write, since pages are assigned when they are first touched.
  advise_huge_pages(mxGetPr(m), static_cast<size_t>(rows) * static_cast<size_t>(cols));
  return m;
}

bool shares_storage(const double* a, size_t na, const double* b, size_t nb) {
  // An empty range inside the other would pass the comparison below, though it has no element to
  // share.
  if (na == 0 || nb == 0) return false;
  // Compared as addresses: the two need not belong to one array.
  std::less<const double*> before;
  // Half-open ranges: blocks that merely touch, such as [0, 4) and [4, 8), do not overlap.
  return before(a, b + nb) && before(b, a + na);
}

double* copy_of(const double* data, size_t n) {
  if (n == 0) return nullptr;
  double* copy = static_cast<double*>(std::malloc(n * sizeof(double)));
  if (copy) std::memcpy(copy, data, n * sizeof(double));
  return copy;
}

void unshare(const double** data, size_t n, const double* target, size_t target_n, InputCopy* copy,
             const char* no_memory) {
  // Without overlap no copy is made and *data stays as it was. With one, *data points into *copy,
  // which must live as long as the data is read.
  if (!shares_storage(*data, n, target, target_n)) return;
  copy->reset(copy_of(*data, n));
  require(*copy != nullptr, no_memory);
  *data = copy->get();
}

void filter_inputs(const mxArray* prhs[], bool in_place, FilterInputs* in) {
  in->X = columns_arg(prhs[0], 1);
  in->H = filters_arg(prhs[1], in->X.N, "Argument 2 must be a vector or a matrix with as many columns as argument 1!");
  // Widened before adding: M and K may both be 2^30, whose sum 2^31 overflows an int. For example,
  // M = 1000 and K = 65 give L = 1064.
  const long long L = static_cast<long long>(in->X.M) + in->H.K - 1;
  require(L <= longest_column, "Arguments 1 and 2 give columns longer than 1073741824 samples!");
  in->L = static_cast<int>(L);
  in->threads = thread_count_arg(prhs[2], in->X.N, "Argument 3 must be a scalar!",
                                 "Argument 3 must be larger or equal to 1 (min number of CPUs)!");
  const size_t rows = static_cast<size_t>(in->L), cols = static_cast<size_t>(in->X.N);
  if (!in_place) {
    in->out = full_output(in->L, in->X.N);  // every column is written
    in->Y = mxGetPr(in->out);
    return;
  }
  in->out = nullptr;
  in->Y = target_arg(prhs[3], 4, rows, cols, "Wrong number of rows in argument 4!",
                     "Wrong number of columns in argument 4!");
  // All four inputs are passed, so that a target also given as another argument can be seen.
  own_target_arg(prhs, 4, 3);
  unshare(&in->X.data, static_cast<size_t>(in->X.M) * cols, in->Y, rows * cols, &in->X_copy,
          "Not enough memory for a copy of argument 1!");
  unshare(&in->H.h, static_cast<size_t>(in->H.K) * static_cast<size_t>(in->H.count), in->Y, rows * cols, &in->H_copy,
          "Not enough memory for a copy of argument 2!");
}
