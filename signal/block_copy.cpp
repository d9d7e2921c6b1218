/*
 * Copies each column with one memcpy; offsets are multiplied as size_t, and nothing is copied when
 * first reaches end.
 */
#include "block_copy.h"

#include <cstddef>
#include <cstring>

void block_copy_columns(double* A, int M, const double* B, int B_rows, int row0, int col0, int count, int first,
                        int end) {
  for (int j = first; j < end; ++j)
    std::memcpy(A + static_cast<size_t>(col0 + j) * static_cast<size_t>(M) + row0,
                B + static_cast<size_t>(j) * static_cast<size_t>(B_rows), static_cast<size_t>(count) * sizeof(double));
}
