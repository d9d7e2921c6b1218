// specfilt_mt: the columns of a matrix convolved through FFTW, on threads,
// with FFTW wisdom carried between calls as text.
//   [Y, wisdom] = specfilt_mt(X, H, cpus)
//   Y = specfilt_mt(X, H, cpus, wisdom)
//   specfilt_mt(X, H, cpus, T)                   in place, the mode last set
//   specfilt_mt(X, H, cpus, T, mode_or_wisdom)
//   specfilt_mt(X, H, cpus, T, wisdom, mode)
#include <string>

#include "mex.h"
#include "gateway/args.h"
#include "gateway/column_args.h"
#include "runtime/column_driver.h"
#include "signal/in_place_mode.h"
#include "signal/specfilt_column.h"
#include "spectral_call.h"

namespace {

// Plug-in-wide, kept while the plug-in stays loaded: the InPlaceMode ("="
// at load) and the planning rigour (FFTW_ESTIMATE at load, FFTW_MEASURE
// from the first call that asks for the wisdom on). Both change only in a
// call that has passed every check.
int kept_mode = Assign;
unsigned planning_rigour = FFTW_ESTIMATE;

struct SpecfiltCall {
  Columns X;
  Filters H;
  double* Y;                     // the L x N target or output
  int L;                         // M + K - 1
  int in_place;
  int mode;
  const SpectralPlans* plans;
  const fftw_complex* shared_B;  // the one filter's spectrum, or null
};

void specfilt_one(void* data, int c, void* scratch) {
  const SpecfiltCall* k = static_cast<const SpecfiltCall*>(data);
  const size_t j = static_cast<size_t>(c);
  const double* h = k->H.h + (k->H.count == 1 ? 0 : j * static_cast<size_t>(k->H.K));
  specfilt_column(k->X.data + j * static_cast<size_t>(k->X.M), k->X.M, h, k->H.K, k->Y + j * static_cast<size_t>(k->L),
                  static_cast<SpectralArrays*>(scratch), k->plans, k->in_place, k->mode, k->shared_B);
}

bool specfilt_thread_begin(void* data, void** scratch) {
  return thread_arrays_begin(static_cast<const SpecfiltCall*>(data)->L, scratch);
}

int mode_of(const std::string& text) { return in_place_mode_from_text(text.c_str(), false); }

// A 3-D array is no matrix of columns: read as one, its pages would pass
// for more columns.
void require_two_dimensional(const mxArray* a, const char* message) {
  const mwSize* d = mxGetDimensions(a);
  for (mwSize i = 2; i < mxGetNumberOfDimensions(a); ++i) require(d[i] == 1, message);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs >= 3 && nrhs <= 6, "specfilt_mt requires 3 to 6 input arguments!");
  const bool in_place = nrhs >= 5 || (nrhs == 4 && !mxIsChar(prhs[3]));
  std::string wisdom;
  bool have_wisdom = false;
  bool export_requested = false;
  int mode = -1;  // set by a mode text of this call
  const char* no_outputs = "No output arguments required for specfilt_mt in in-place operating mode!";
  if (nrhs == 3) {
    require(nlhs <= 2, "Too many output arguments for specfilt_mt!");
    export_requested = nlhs == 2;
  } else if (nrhs == 4 && !in_place) {
    // The wisdom goes in, none comes out: one output.
    require(nlhs <= 1, "Too many output arguments for specfilt_mt!");
    wisdom = whole_text(prhs[3]);
    require(looks_like_wisdom(wisdom), "The string in arg 4 do not seem to be in fftw wisdom format!");
    have_wisdom = true;
  } else if (nrhs == 4) {
    require(nlhs == 0,
            "4th arg is not a fftw wisdom string and in-place mode is assumed. But then there should be no output args!");
  } else {
    // The target is written, so no output may be asked for: Octave would
    // raise its own error after the write, and a retry would add twice.
    require(nlhs == 0, no_outputs);
    require(!mxIsChar(prhs[3]), "Arg 4 must be a matrix (not a string)");
    if (nrhs == 5) {
      require(mxIsChar(prhs[4]), "Argument 5 is not a valid string format!");
      const std::string text = whole_text(prhs[4]);
      mode = mode_of(text);
      if (mode < 0) {
        require(looks_like_wisdom(text), "Non-valid string in arg 5!");
        wisdom = text;
        have_wisdom = true;
      }
    } else {
      require(mxIsChar(prhs[5]), "Argument 6 is not a valid string format!");
      mode = mode_of(whole_text(prhs[5]));
      require(mode >= 0, "Non-valid string in arg 6!");
      require(mxIsChar(prhs[4]), "Argument 5 must be a string!");
      wisdom = whole_text(prhs[4]);
      require(looks_like_wisdom(wisdom), "The string in 5th arg do not seem to be in a fftw wisdom format!");
      have_wisdom = true;
    }
  }

  require_two_dimensional(prhs[0], "Argument 1 must be a 2-D matrix!");
  require_two_dimensional(prhs[1], "Argument 2 must be a 2-D matrix!");
  if (in_place) require_two_dimensional(prhs[3], "Argument 4 must be a 2-D matrix!");
  FilterInputs in;
  filter_inputs(prhs, in_place, &in);
  SpecfiltCall k;
  k.X = in.X;
  k.H = in.H;
  k.Y = in.Y;
  k.L = in.L;
  // The settings of this call; the plug-in keeps them only once the call
  // has passed every check, the setup's too (a wisdom text FFTW refuses).
  const unsigned rigour = nlhs == 2 ? FFTW_MEASURE : planning_rigour;
  k.in_place = in_place;
  k.mode = mode >= 0 ? mode : kept_mode;

  SpectralCall call;
  const bool transform = k.L > 0 && k.X.N > 0;
  const SpectralSetup setup{k.L, transform, have_wisdom ? &wisdom : nullptr, nrhs == 4 && in_place,
                            rigour, k.H.count == 1 ? 1 : 0};
  mxArray* wisdom_out = nullptr;
  spectral_begin(&call, setup, export_requested ? &wisdom_out : nullptr);
  k.plans = &call.plans;
  k.shared_B = nullptr;
  if (call.spectra) {
    filter_spectrum(k.H.h, k.H.K, &call.plans, &call.arrays, call.spectra);
    k.shared_B = call.spectra;
  }
  if (spectral_interrupted(&call)) {
    in.X_copy.reset();
    in.H_copy.reset();
    raise_error("CTRL-C pressed!\n");
  }
  kept_mode = k.mode;
  planning_rigour = rigour;
  const ColumnJob job{"specfilt_mt", &k, specfilt_thread_begin, thread_arrays_end, specfilt_one};
  const int failure = transform ? run_columns(&job, k.X.N, in.threads, true, &call.arrays) : ColumnsOk;
  spectral_end(&call);
  in.X_copy.reset();  // before any error: a host may leave this frame without unwinding
  in.H_copy.reset();
  if (failure != ColumnsOk) raise_error(column_failure_message(failure));
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  if (!in_place) {
    plhs[0] = in.out;
    if (export_requested) plhs[1] = wisdom_out;
  }
}
