// Gateway readers shared by the field plug-ins (vesk_pressure, vesk_echo,
// vesk_cw): the velocity, the medium and the fixed window, each naming its
// argument by position (the plug-ins' texts agree but for that number).
#pragma once

#include "mex.h"

// The velocity v (m/s): a vector, at most 2^31 - 1 long, every value finite.
struct Velocity {
  const double* v;
  int L;  // samples of v, 0 too
};
Velocity velocity_arg(const mxArray* a, int position);

// The medium [rho0 cp alpha]: rho0 (kg/m^3) and cp (m/s) positive and
// finite, alpha (dB/(cm MHz)) finite and not negative.
struct Medium {
  double rho0;
  double cp;
  double alpha;
};
Medium medium_arg(const mxArray* a, int position);

// The optional last input [t_start nt]: absent (fixed false) when the call
// has fewer inputs than position; t_start finite, nt a sample count.
struct FixedWindow {
  bool fixed;
  double t_start;  // us
  int nt;          // samples
};
FixedWindow window_arg(int nrhs, const mxArray* prhs[], int position);
