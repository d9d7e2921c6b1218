// specfilt_sum_mt: column a of every page of a 3-D array convolved with that
// page's filter and summed over the pages, through FFTW, on threads.
//   [Y, wisdom] = specfilt_sum_mt(X, H, cpus)      X: M x N x P, H: Kf x P
//   Y = specfilt_sum_mt(X, H, cpus, wisdom)
//   specfilt_sum_mt(X, H, cpus, T)                 T += the sums
//   specfilt_sum_mt(X, H, cpus, T, wisdom)
#include <cstdlib>
#include <memory>
#include <string>

#include "mex.h"
#include "gateway/args.h"
#include "gateway/column_args.h"
#include "runtime/column_driver.h"
#include "signal/specfilt_column.h"
#include "spectral_call.h"

namespace {

// FFTW_ESTIMATE at load, FFTW_MEASURE from the first call that asks for the
// wisdom on; changed only by a call that has passed every check.
unsigned planning_rigour = FFTW_ESTIMATE;

struct PageSumCall {
  const double* const* pages;  // P page starts, page p M*N doubles after page p-1
  int M, N, P;
  int L;                       // M + Kf - 1
  double* Y;                   // the L x N target or output
  int in_place;
  const SpectralPlans* plans;
  const fftw_complex* spectra; // P filter spectra, read by every thread
};

void page_sum_one(void* data, int c, void* scratch) {
  const PageSumCall* k = static_cast<const PageSumCall*>(data);
  specfilt_sum_column(k->pages, c, k->M, k->spectra, k->Y + static_cast<size_t>(c) * static_cast<size_t>(k->L), k->P,
                      static_cast<SpectralArrays*>(scratch), k->plans, k->in_place);
}

bool page_sum_thread_begin(void* data, void** scratch) {
  return thread_arrays_begin(static_cast<const PageSumCall*>(data)->L, scratch);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 3 && nrhs <= 5, "specfilt_sum_mt requires 3 to 5 input arguments!");
  const bool in_place = nrhs == 5 || (nrhs == 4 && !mxIsChar(prhs[3]));
  const char* no_outputs = "No output arguments required for specfilt_sum_mt in in-place operating mode!";
  std::string wisdom;
  bool have_wisdom = false;
  if (nrhs == 3) {
    require(nlhs <= 2, "Too many output arguments for specfilt_sum_mt!");
  } else if (nrhs == 4 && !in_place) {
    require(nlhs <= 1, "Too many output arguments for specfilt_sum_mt!");
    wisdom = whole_text(prhs[3]);
    require(looks_like_wisdom(wisdom), "The string in arg 4 do not seem to be in fftw wisdom format!");
    have_wisdom = true;
  } else {
    // The target is written, so no output may be asked for.
    require(nlhs == 0, no_outputs);
    if (nrhs == 5) {
      require(!mxIsChar(prhs[3]), "Arg 4 must be a matrix (not a string)");
      require(mxIsChar(prhs[4]), "Argument 5 do not seem to be in fftw wisdom string format!");
      wisdom = whole_text(prhs[4]);
      require(looks_like_wisdom(wisdom), "The string in arg 5 do not seem to be in fftw wisdom format!");
      have_wisdom = true;
    }
  }

  require(mxGetNumberOfDimensions(prhs[0]) == 3, "Argument 1 should be a 3D Matrix\n");
  const double* X = full_double_arg(prhs[0], 1);
  const mwSize* dims = mxGetDimensions(prhs[0]);
  const unsigned long long M = static_cast<unsigned long long>(dims[0]), N = static_cast<unsigned long long>(dims[1]),
                           P = static_cast<unsigned long long>(dims[2]);
  require(M <= static_cast<unsigned long long>(longest_column) && N <= 0x7fffffffULL && P <= 0x7fffffffULL,
          "Argument 1 has too many rows, columns or pages!");
  PageSumCall k;
  k.M = static_cast<int>(M);
  k.N = static_cast<int>(N);
  k.P = static_cast<int>(P);
  require(mxGetN(prhs[1]) == static_cast<size_t>(k.P), "3rd dimension of arg 1 must match the number of columns in arg 2\n");
  const double* H = full_double_arg(prhs[1], 2);
  require(mxGetM(prhs[1]) >= 1, "Argument 2 must not be empty!");
  require(mxGetM(prhs[1]) <= static_cast<size_t>(longest_column), "Argument 2 has too many rows or columns!");
  const int Kf = static_cast<int>(mxGetM(prhs[1]));
  const long long L = static_cast<long long>(k.M) + Kf - 1;
  require(L <= longest_column, "Arguments 1 and 2 give columns longer than 1073741824 samples!");
  k.L = static_cast<int>(L);
  const int threads = thread_count_arg(prhs[2], k.N, "Argument 3 must be a scalar!",
                                       "Argument 3 must be larger or equal to 1 (min number of CPUs)!");
  const size_t target_size = static_cast<size_t>(k.L) * static_cast<size_t>(k.N);
  const size_t x_size = static_cast<size_t>(k.M) * static_cast<size_t>(k.N) * static_cast<size_t>(k.P);
  mxArray* out = nullptr;
  InputCopy X_copy = no_copy(), H_copy = no_copy();
  if (!in_place) {
    out = full_output(k.L, k.N);  // every column is written
    k.Y = mxGetPr(out);
  } else {
    k.Y = target_arg(prhs[3], 4, static_cast<size_t>(k.L), static_cast<size_t>(k.N),
                     "Wrong number of rows in argument 4!", "Wrong number of columns in argument 4!");
    own_target_arg(prhs, 4, 3);
    // Inputs that share the target's storage are read from copies.
    unshare(&X, x_size, k.Y, target_size, &X_copy, "Not enough memory for a copy of argument 1!");
    unshare(&H, static_cast<size_t>(Kf) * static_cast<size_t>(k.P), k.Y, target_size, &H_copy,
            "Not enough memory for a copy of argument 2!");
  }
  std::unique_ptr<const double*, void (*)(void*)> pages(
      static_cast<const double**>(std::malloc((k.P > 0 ? k.P : 1) * sizeof(const double*))), std::free);
  require(pages != nullptr, "Not enough memory for the page starts!");
  for (int p = 0; p < k.P; ++p) pages.get()[p] = X + static_cast<size_t>(p) * static_cast<size_t>(k.M) * k.N;
  k.pages = pages.get();
  // The rigour of this call; the plug-in keeps it only once the call has
  // passed every check, the setup's too.
  const unsigned rigour = nlhs == 2 ? FFTW_MEASURE : planning_rigour;
  k.in_place = in_place;

  SpectralCall call;
  const bool transform = k.L > 0 && k.N > 0;
  const SpectralSetup setup{k.L, transform, have_wisdom ? &wisdom : nullptr, nrhs == 4 && in_place, rigour, k.P};
  mxArray* wisdom_out = nullptr;
  spectral_begin(&call, setup, nlhs == 2 ? &wisdom_out : nullptr);
  k.plans = &call.plans;
  k.spectra = call.spectra;
  // The filters are the same for every column: each is transformed once
  // per call, not once per column.
  const size_t stride = spectrum_stride(k.L);
  if (call.spectra)
    for (int p = 0; p < k.P; ++p)
      filter_spectrum(H + static_cast<size_t>(p) * Kf, Kf, &call.plans, &call.arrays, call.spectra + p * stride);
  if (spectral_interrupted(&call)) {
    X_copy.reset();
    H_copy.reset();
    pages.reset();
    raise_error("CTRL-C pressed!\n");
  }
  planning_rigour = rigour;
  const ColumnJob job{"specfilt_sum_mt", &k, page_sum_thread_begin, thread_arrays_end, page_sum_one};
  int failure = ColumnsOk;
  if (transform && k.P > 0) {
    failure = run_columns(&job, k.N, threads, true, &call.arrays);
  } else if (transform && !in_place) {
    // No pages: every sum is 0.
    for (size_t i = 0; i < target_size; ++i) k.Y[i] = 0.0;
  }
  spectral_end(&call);
  X_copy.reset();  // before any error: a host may leave this frame without unwinding
  H_copy.reset();
  pages.reset();
  if (failure != ColumnsOk) raise_error(column_failure_message(failure));
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (!in_place) {
    plhs[0] = out;
    if (nlhs == 2) plhs[1] = wisdom_out;
  }
}
