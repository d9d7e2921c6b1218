// blockput_mt: a block written into a region of a matrix, in the matrix's
// own storage, with the block's columns divided among threads.
//   blockput_mt(A, [r1 r2], [c1 c2], B, cpus)     A(r1:r2, c1:c2) = B(1:r2-r1+1, :)
#include <cmath>

#include "mex.h"
#include "gateway/args.h"
#include "gateway/column_args.h"
#include "runtime/column_driver.h"
#include "runtime/interrupt.h"
#include "signal/block_copy.h"

namespace {

struct BlockWorkerArgs {
  double* A;   // the M x N target
  int M;       // rows of A
  int N;       // columns of A
  const double* B;
  int B_rows;  // B's column stride
  int B_cols;  // block columns
  int row0;    // r1 - 1
  int col0;    // c1 - 1
  int count;   // rows copied, r2 - r1 + 1
};

void block_one(void* data, int j, void*) {
  const BlockWorkerArgs* k = static_cast<const BlockWorkerArgs*>(data);
  block_copy_columns(k->A, k->M, k->B, k->B_rows, k->row0, k->col0, k->count, j, j + 1);
}

// A range [first last] of 1-based indices, truncated toward zero, within
// 1 .. limit and not backwards. The values are tested as doubles, so that
// NaN and huge values never reach an int.
struct Range {
  int first, last;
};
Range range_arg(const mxArray* a, int position, int limit, const char* not_two, const char* below_one, const char* exceeds,
                const char* backwards) {
  require(mxGetM(a) * mxGetN(a) == 2, not_two);
  const double* v = full_double_arg(a, position);
  const double first = std::trunc(v[0]), last = std::trunc(v[1]);
  require(first >= 1.0, below_one);  // NaN fails here
  require(first <= limit && last <= limit, exceeds);
  require(last >= first, backwards);  // NaN fails here too
  return Range{static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)plhs;
  require(nrhs == 5, "blockput_mt requires 5 input arguments!");
  require(nlhs == 0, "Too many output arguments for blockput_mt, none required!");
  BlockWorkerArgs k;
  k.A = full_double_arg(prhs[0], 1);
  require(mxGetM(prhs[0]) <= 0x7fffffff && mxGetN(prhs[0]) <= 0x7fffffff, "Argument 1 has too many rows or columns!");
  k.M = static_cast<int>(mxGetM(prhs[0]));
  k.N = static_cast<int>(mxGetN(prhs[0]));
  const Range rows = range_arg(prhs[1], 2, k.M, "Argument 2 must be a 2 element vector!", "1st element of argument 2 must be > 1!",
                               "One element of argument 2 exceeds row dimension of arg 1!",
                               "The 2nd element of argument 2 must not be smaller than the 1st!");
  const Range cols = range_arg(prhs[2], 3, k.N, "Argument 3 must be a 2 element vector!", "1st element of argument 3 must be > 1!",
                               "One element of argument 3 exceeds colomn dimension of arg 1!",
                               "The 2nd element of argument 3 must not be smaller than the 1st!");
  k.count = rows.last - rows.first + 1;
  k.B_cols = cols.last - cols.first + 1;
  require(mxGetM(prhs[3]) >= static_cast<size_t>(k.count), "Argument 4 has not the number of rows as given by arg 2!");
  require(mxGetN(prhs[3]) == static_cast<size_t>(k.B_cols), "Argument 4 has not the number of columns as given by arg 3!");
  k.B = full_double_arg(prhs[3], 4);
  require(mxGetM(prhs[3]) <= 0x7fffffff, "Argument 4 has too many rows!");
  k.B_rows = static_cast<int>(mxGetM(prhs[3]));
  const int threads = thread_count_arg(prhs[4], k.B_cols, "Argument 5 must be a scalar!",
                                       "Argument 5 must be larger or equal to 1 (min number of CPUs)!");
  k.row0 = rows.first - 1;
  k.col0 = cols.first - 1;
  own_target_arg(prhs, nrhs, 0);
  // A block that is the target itself (or shares its storage) is copied
  // first, so that A gets the block as it was before the call.
  const size_t a_size = static_cast<size_t>(k.M) * static_cast<size_t>(k.N);
  const size_t b_size = static_cast<size_t>(k.B_rows) * static_cast<size_t>(k.B_cols);
  InputCopy B_copy = no_copy();
  unshare(&k.B, b_size, k.A, a_size, &B_copy, "Not enough memory for a copy of argument 4!");

  SavedHandlers saved;
  // The run flag goes up before the handlers go in: an interrupt from then
  // on clears it and is seen at the end, never written over.
  run_flag.store(1);
  install_interrupt_handlers(&handler_messages_generic, &saved);
  // No serial path: with one thread, one worker copies every column.
  const ColumnJob job{"blockput_mt", &k, nullptr, nullptr, block_one};
  const int failure = run_columns(&job, k.B_cols, threads, false);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  B_copy.reset();
  if (failure != ColumnsOk) raise_error(column_failure_message(failure));
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
}
