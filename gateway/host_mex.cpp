// The host services of runtime/host.h for a MEX host: the embedded host,
// GNU Octave or MATLAB, whichever mex.h this file is compiled against.
#include "mex.h"

#include "runtime/host.h"

#ifdef VESK_HOST_OCTAVE
#include <octave/quit.h>
#endif

void host_print(const char* text) { mexPrintf("%s", text); }

void host_raise(const char* message) {
  mexErrMsgTxt(message);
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
