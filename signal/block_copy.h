// Copy of a block of columns into a matrix, column by column.
#pragma once

// Block columns j = first .. end-1: count doubles of column j of B (its
// column stride B_rows) into column col0 + j of A (M rows) from row row0.
void block_copy_columns(double* A, int M, const double* B, int B_rows, int row0, int col0, int count, int first,
                        int end);
