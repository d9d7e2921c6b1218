// colfilt_mt: direct convolution of the columns of a matrix, on threads.
//   Y = colfilt_mt(X, H, cpus)             a new (M+K-1) x N matrix
//   colfilt_mt(X, H, cpus, T)              into T, with the mode last set
//   colfilt_mt(X, H, cpus, T, mode)        mode "=", "+=" or "-=", kept
#include "mex.h"
#include "gateway/args.h"
#include "gateway/column_args.h"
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

// A 3-D array is no matrix of columns: read as one, its pages would pass
// for more columns.
void require_two_dimensional(const mxArray* a, const char* message) {
  const mwSize* d = mxGetDimensions(a);
  for (mwSize i = 2; i < mxGetNumberOfDimensions(a); ++i) require(d[i] == 1, message);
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
    mode = in_place_mode_from_text(whole_text(prhs[4]).c_str(), true);
    require(mode >= 0, "Non-valid string in arg 5!");
  }
  require_two_dimensional(prhs[0], "Argument 1 must be a 2-D matrix!");
  require_two_dimensional(prhs[1], "Argument 2 must be a 2-D matrix!");
  if (in_place) require_two_dimensional(prhs[3], "Argument 4 must be a 2-D matrix!");
  FilterInputs in;
  filter_inputs(prhs, in_place, &in);
  ColfiltCall k;
  k.X = in.X;
  k.H = in.H;
  k.Y = in.Y;
  k.L = in.L;
  k.in_place = in_place;
  k.mode = mode;
  if (names_mode) kept_mode = mode;  // every check has passed

  SavedHandlers saved;
  // The run flag goes up before the handlers go in: an interrupt from then
  // on clears it and is seen at the end, never written over.
  run_flag.store(1);
  install_interrupt_handlers(&handler_messages_generic, &saved);
  const ColumnJob job{"colfilt_mt", &k, nullptr, nullptr, colfilt_one};
  const int failure = run_columns(&job, k.X.N, in.threads, true);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  in.X_copy.reset();  // before any error: a host may leave this frame without unwinding
  in.H_copy.reset();
  if (failure != ColumnsOk) raise_error(column_failure_message(failure));
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (!in_place) plhs[0] = in.out;
}
