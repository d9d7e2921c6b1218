// What the closed-form plug-ins share: inputs 3 to 5 ([dt nt], the delays,
// [v cp]) with their messages, and the loop over the points.
#pragma once

#include "args.h"
#include "mex.h"

struct ExactCall {
  Points points;  // input 1
  double dt;      // time step (us), positive and finite
  int nt;         // samples per column
  Delays delays;  // input 4
  double v, cp;   // normal velocity, sound speed (m/s); cp positive and finite
};

// Reads inputs 3, 4 and 5 into call (its points already read): dt positive
// and finite, and not lost when taken to seconds; v finite; cp positive
// and finite.
void exact_call_inputs(const mxArray* prhs[], ExactCall* call);

// One point's closed-form response into its column of nt samples.
typedef void (*ExactKernel)(const void* geometry, const ExactCall* call, double x, double y, double z, double delay,
                            double* column);

// The nt x No output, each column computed by the kernel, with the
// interrupt handlers in place; an interrupt ends the call with
// "CTRL-C pressed!\n" (kernels look at the run flag in their loops).
mxArray* run_exact_points(const ExactCall* call, ExactKernel kernel, const void* geometry);
