// The host services of runtime/host.h for a MEX host: the embedded host,
// GNU Octave or MATLAB, whichever mex.h this file is compiled against.
#include "mex.h"

#include <cstdio>

#include "gateway/error_reason.h"
#include "runtime/host.h"

#ifdef VESK_HOST_OCTAVE
#include <octave/quit.h>

#include "gateway/octave_error.h"
#endif

void host_print(const char* text) { mexPrintf("%s", text); }

void host_raise(const char* message) { host_raise_because(error_reason(message), message); }

void host_raise_because(const char* reason, const char* message) {
  // A plain buffer: MATLAB may leave the frame without unwinding it.
  char identifier[192];
  std::snprintf(identifier, sizeof identifier, "vesk:%s:%s", mexFunctionName(), reason);
#ifdef VESK_HOST_OCTAVE
  // Octave drops the identifier of an empty mexErrMsgIdAndTxt message; the
  // 'stop' level's empty error keeps it this way and still shows " ", as
  // mexErrMsgTxt("") does.
  if (*message == '\0') octave_raise_blank(identifier);
#endif
  // The text goes as an argument, so that a "%" in it stays a "%".
  mexErrMsgIdAndTxt(identifier, "%s", message);
  __builtin_unreachable();
}

bool host_interrupt_pending() {
#ifdef VESK_HOST_OCTAVE
  // Octave's signal thread records Ctrl-C here and acts on it only when the
  // interpreter next polls; these flags are what we can see meanwhile.
  return octave_signal_caught != 0 || octave_interrupt_state > 0;
#else
  return false;
#endif
}
