// Gateway readers beyond those of args.h: a whole double matrix with its
// sizes in int range, a matrix of a fixed column count, a vector of a given
// element count in any shape, and a text read whole.
#pragma once

#include <string>

#include "mex.h"

// A full real double matrix; rows and cols fit an int.
struct DoubleMatrix {
  const double* values;  // column-major, rows * cols doubles
  int rows;
  int cols;
};

// Refuses anything but a double matrix ("Argument N must be a double
// matrix!") and sizes past the int range ("Argument N is too large!").
DoubleMatrix matrix_arg(const mxArray* a, int position);

// A matrix of exactly cols columns (any row count, 0 too); wrong_shape when
// the column count differs.
DoubleMatrix columns_arg(const mxArray* a, int cols, int position, const char* wrong_shape);

// Exactly count elements in any shape (storage order); wrong_count otherwise.
const double* elements_arg(const mxArray* a, int count, int position, const char* wrong_count);

// The whole text of a char matrix; not_text when it is none.
std::string text_arg(const mxArray* a, const char* not_text);

// A value that must be positive and finite; message otherwise.
void require_positive(double value, const char* message);
