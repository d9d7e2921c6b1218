/*
 * Checks host arguments and hands them on as plain C++ values, ending the call with a message when
 * one does not fit. The matrix readers test the shape first and leave type and size to matrix_arg.
 * Numeric results point into the host's array without copying, while text is copied.
 */
#include "matrix_args.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "args.h"

namespace {
// form must hold exactly one %d, which takes the argument position.
[[noreturn]] void refuse(const char* form, int position) {
  char message[96];
  std::snprintf(message, sizeof message, form, position);
  raise_error(message);
}
}  // namespace

DoubleMatrix matrix_arg(const mxArray* a, int position) {
  const size_t rows = mxGetM(a), cols = mxGetN(a);
  // The data pointer is tested only when there are elements, so an empty matrix with a null
  // pointer passes.
  if (!mxIsDouble(a) || mxIsSparse(a) || mxIsComplex(a) || (rows * cols != 0 && mxGetPr(a) == nullptr))
    refuse("Argument %d must be a double matrix!", position);
  // Tested before the casts below: 2147483648 rows would not fit an int.
  if (rows > 0x7fffffff || cols > 0x7fffffff) refuse("Argument %d is too large!", position);
  return DoubleMatrix{mxGetPr(a), static_cast<int>(rows), static_cast<int>(cols)};
}

DoubleMatrix columns_arg(const mxArray* a, int cols, int position, const char* wrong_shape) {
  require(mxGetN(a) == static_cast<size_t>(cols), wrong_shape);
  return matrix_arg(a, position);
}

const double* elements_arg(const mxArray* a, int count, int position, const char* wrong_count) {
  // Only the product counts: for count 6, a 2 x 3 matrix passes as well as a 6 x 1.
  require(mxGetM(a) * mxGetN(a) == static_cast<size_t>(count), wrong_count);
  return matrix_arg(a, position).values;
}

std::string text_arg(const mxArray* a, const char* not_text) {
  require(mxIsChar(a), not_text);
  // Room for the whole text, however long, read without overrunning.
  std::vector<char> buffer(2 * mxGetM(a) * mxGetN(a) + 1, '\0');
  mxGetString(a, buffer.data(), buffer.size());
  return std::string(buffer.data());
}

// NaN fails the comparison, and infinity fails isfinite.
void require_positive(double value, const char* message) { require(value > 0.0 && std::isfinite(value), message); }
