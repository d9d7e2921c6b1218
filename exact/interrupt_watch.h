// The closed forms' loops over samples and trapezoid steps are as long as
// the caller makes them, so while a plug-in call computes they look at the
// run flag now and then and give up when it is cleared (the gateway then
// ends the call with the interrupt message). Outside a call, as when a
// kernel is used on its own, they never stop early.
#pragma once

#include "runtime/interrupt.h"

// Steps between two looks: a look costs a few nanoseconds, a step tens.
const int interrupt_stride = 1024;

// True when step i is one at which to look and the computation should end.
inline bool interrupted_at(long long i) {
  return (i % interrupt_stride) == 0 && computing.load(std::memory_order_relaxed) != 0 && !keep_running();
}

// Sets column[0 .. nt-1] to 0 in pieces, looking at the run flag between
// them: a column of 10^8 samples takes a second to clear. False when the
// computation should end.
inline bool zero_column(double* column, int nt) {
  const int piece = 65536;
  for (int first = 0; first < nt; first += piece) {
    if (computing.load(std::memory_order_relaxed) != 0 && !keep_running()) return false;
    const int end = nt - first < piece ? nt : first + piece;
    for (int n = first; n < end; ++n) column[n] = 0.0;
  }
  return true;
}
