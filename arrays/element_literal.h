// One surface element's impulse as the literal per-element forms of the
// array elements add it: weight amp / (2 pi r) / dt * 1000 at the sample
// nearest ((1000 r) / cp - delay + td) / dt; in the window it goes into
// column (lossless) or through add_lossy_impulse (lossy, a NaN alpha
// included); outside it is reported. These forms are the references the
// fast array loop is tested against.
#pragma once

#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "runtime/out_of_bounds.h"

// False when the element must end here (a Stop or ParallelStop report);
// *status takes the level of a report.
inline bool literal_impulse(double r, double amp, double td, double dt, int nt, double delay, double cp,
                            double alpha, double* column, int level, int* status) {
  const double two_pi = 6.283185307179586;
  const double weight = amp / (two_pi * r) / dt * 1000;
  const double position = ((1000 * r) / cp - delay + td) / dt;
  int n = 0, offset = 0;
  if (sample_in_window(position, nt, &n, &offset)) {
    if (alpha == 0)
      column[n] += weight;
    else
      add_lossy_impulse(alpha, r, n, dt, cp, column, nt, weight);
    return true;
  }
  *status = report_sir_out_of_bounds(offset, level);
  return !(*status == Stop || *status == ParallelStop);
}
