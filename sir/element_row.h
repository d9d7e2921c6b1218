// The discrete-representation core shared by the SIR kernels: one row of
// surface elements at one observation point. Each element at distance r
// (mm) adds an impulse of weight v dA / (2 pi r) / dt * 1000 at the sample
// nearest to (r * 1000 / cp - delay) / dt (halves to even); a sample outside
// 0 .. nt-1 is reported instead. With attenuation the impulse goes to the
// column's LossyColumn, which adds the lossy pulse.
#pragma once

#include "attenuation/lossy_column.h"
#include "runtime/error_level.h"

enum { element_chunk = 256 };

struct ElementRows {
  double x, z2;           // x and z^2 of the point (mm, mm^2)
  double v_dA;            // normal velocity times element area
  double dt, delay, cp;   // time step (us), window start (us), sound speed (m/s)
  int nt;                 // samples in the column
  int level;              // ErrorLevel of the call
  double* column;         // the point's output column
  bool lossy;             // alpha != 0 (a NaN alpha is lossy)
  bool watch;             // a plug-in call computes: an interrupt ends the point early
  bool interrupted;       // it did: what is left of the point is not computed
  LossyColumn pulses;     // the lossy contributions of the column
  double dxx[element_chunk];       // scratch: (x - xc)^2 of a run of elements
  double r[element_chunk];         // scratch: their distances
  double position[element_chunk];  // scratch: their sample positions
  double weight[element_chunk];    // scratch: their weights
};

// Sets up the rows of one point and clears its column. v_dA is the normal
// velocity times the element area; alpha the attenuation (0: lossless).
void begin_element_rows(ElementRows* rows, double x, double z, double v_dA, double dt, double delay, double cp,
                        double alpha, int nt, int level, double* column);

// Folds the result of one row into the point's status; true when the point
// ends here: a Stop or ParallelStop report, or an interrupt (whose call
// returns nothing, so the rest of the point need not be computed; a huge
// grid then still stops promptly on Ctrl-C).
inline bool row_ends_point(const ElementRows* rows, int result, int* status) {
  if (result != 0) *status = result;
  return result == Stop || result == ParallelStop || rows->interrupted;
}

// After the last row: the lossy pulses are added into the column. A point
// that stopped early (Stop, ParallelStop) skips this.
void end_element_rows(ElementRows* rows);

// Adds the elements of one row: centres xc = xc_first, then xc += dx
// (carried) while xc <= xc_last; ry2 = (y - yc)^2. Returns 0 when every
// element fell inside the window, else the level of the reports (at once
// after the first report for Stop and ParallelStop). dx must be positive.
int add_element_row(ElementRows* rows, double xc_first, double dx, double xc_last, double ry2);
