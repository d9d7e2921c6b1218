// target_storage for the hosts other than GNU Octave.
#include "target_storage.h"

#include "mex.h"

TargetStorage target_storage(const void* const* inputs, int count, int index) {
  (void)count;
#ifdef VESK_EMBEDDED_MEX_H
  // The embedded host copies what it is given, unless the caller lends its
  // storage; then the caller says whether anything else holds it.
  if (vesk_host_storage_shared(static_cast<const mxArray*>(inputs[index]))) return TargetShared;
#else
  // MATLAB tells a plug-in nothing of the sharing of an input.
  (void)inputs;
  (void)index;
#endif
  return TargetOwn;
}
