// colfilt_mt: direct convolution of the columns of a matrix, on threads.
//   Y = colfilt_mt(X, H, cpus)             a new (M+K-1) x N matrix
//   colfilt_mt(X, H, cpus, T)              into T, with the mode last set
//   colfilt_mt(X, H, cpus, T, mode)        mode "=", "+=" or "-=", kept
#include <cstdlib>
#include <memory>

#include "mex.h"
#include "runtime/args.h"
#include "runtime/column_args.h"
#include "runtime/column_driver.h"
#include "runtime/interrupt.h"
#include "signal/colfilt_column.h"
#include "signal/in_place_mode.h"

namespace {

// The InPlaceMode of the loaded plug-in: "=" at load, set by a call that
// names one and passes every check.
int kept_mode = Assign;

struct ColfiltCall {
  Columns X;
  Filters H;
  double* Y;      // the (M+K-1) x N target or output
  int L;          // M + K - 1
  int in_place;   // 1 for the four- and five-input forms
  int mode;       // InPlaceMode of the call
};

void colfilt_one(void* data, int c, void*) {
  const ColfiltCall* k = static_cast<const ColfiltCall*>(data);
  const size_t j = static_cast<size_t>(c);
  const double* h = k->H.h + (k->H.count == 1 ? 0 : j * static_cast<size_t>(k->H.K));
  colfilt_column(k->X.data + j * static_cast<size_t>(k->X.M), k->X.M, h, k->H.K, k->Y + j * static_cast<size_t>(k->L),
                 k->in_place, k->mode);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 3 && nrhs <= 5, "colfilt_mt requires 3 to 5 input arguments!");
  const int in_place = nrhs >= 4;
  if (!in_place) {
    require(nlhs <= 1, "Too many output arguments for colfilt_mt!");
  } else {
    require(nlhs == 0, "No output arguments required for colfilt_mt in in-place operating mode!");
    require(!mxIsChar(prhs[3]), "Arg 4 must be a matrix (not a string)");
  }
  int mode = kept_mode;
  const bool names_mode = nrhs == 5 && mxIsChar(prhs[4]);  // input 5 not text: ignored
  if (names_mode) {
    mode = in_place_mode_from_text(text_arg(prhs[4]).c_str(), true);
    require(mode >= 0, "Non-valid string in arg 5!");
  }
  ColfiltCall k;
  k.X = columns_arg(prhs[0], 1);
  k.H = filters_arg(prhs[1], k.X.N, "Argument 2 must be a vector or a matrix with as many columns as argument 1!");
  const long long L = static_cast<long long>(k.X.M) + k.H.K - 1;
  require(L <= longest_column, "Arguments 1 and 2 give columns longer than 1073741824 samples!");
  k.L = static_cast<int>(L);
  const int threads = thread_count_arg(prhs[2], k.X.N, "Argument 3 must be a scalar!",
                                       "Argument 3 must be larger or equal to 1 (min number of CPUs)!");
  const size_t target_size = static_cast<size_t>(k.L) * static_cast<size_t>(k.X.N);
  mxArray* out = nullptr;
  // Copies of inputs that share the target's storage; released on every path.
  std::unique_ptr<double, void (*)(void*)> X_copy(nullptr, std::free), H_copy(nullptr, std::free);
  if (!in_place) {
    out = full_output(k.L, k.X.N);  // every column is written
    k.Y = mxGetPr(out);
  } else {
    k.Y = target_arg(prhs[3], 4, static_cast<size_t>(k.L), static_cast<size_t>(k.X.N),
                     "Wrong number of rows in argument 4!", "Wrong number of columns in argument 4!");
    // An input that is the target itself (or shares its storage) is read
    // from a copy, so that the result is the one of the inputs as given.
    const size_t x_size = static_cast<size_t>(k.X.M) * static_cast<size_t>(k.X.N);
    const size_t h_size = static_cast<size_t>(k.H.K) * static_cast<size_t>(k.H.count);
    if (shares_storage(k.X.data, x_size, k.Y, target_size)) {
      X_copy.reset(copy_of(k.X.data, x_size));
      require(X_copy != nullptr, "Not enough memory for a copy of argument 1!");
      k.X.data = X_copy.get();
    }
    if (shares_storage(k.H.h, h_size, k.Y, target_size)) {
      H_copy.reset(copy_of(k.H.h, h_size));
      require(H_copy != nullptr, "Not enough memory for a copy of argument 2!");
      k.H.h = H_copy.get();
    }
  }
  k.in_place = in_place;
  k.mode = mode;
  if (names_mode) kept_mode = mode;  // every check has passed

  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  const ColumnJob job{"colfilt_mt", &k, nullptr, nullptr, colfilt_one};
  const int failure = run_columns(&job, k.X.N, threads, true);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  X_copy.reset();
  H_copy.reset();
  if (failure != ColumnsOk) raise_error(column_failure_message(failure));
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (!in_place) plhs[0] = out;
}
