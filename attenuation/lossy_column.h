// The lossy contributions of one output column, gathered and brought to the
// time domain together: the filter is linear, so the pulses of all surface
// elements of a column may be summed as spectra and transformed once.
// Gives the same column as one add_lossy_impulse per element.
#pragma once

#include <vector>

struct LossyColumn {
  double alpha, dt, cp, delay;  // of the call (delay: the column's window start, us)
  int nt;                       // samples per column
  std::vector<double> r, w;     // gathered contributions
  std::vector<int> k;
};

// delay is the window start of the column: the element sample positions are
// (r*1000/cp - delay)/dt, so the gathering can centre its groups on them.
void lossy_column_begin(LossyColumn* c, double alpha, double dt, double cp, double delay, int nt);

// One element: distance r (mm), sample index k (0 <= k < nt), weight.
void lossy_column_add(LossyColumn* c, double r, int k, double weight);

// Adds the sum of the lossy pulses into column[0 .. nt-1]. Scratch memory is
// released when the LossyColumn goes out of scope, whether or not this ran.
void lossy_column_end(LossyColumn* c, double* column);
