// Inputs 6 and 7 of the focused pistons: the focusing method and the focal
// depth, read whatever the method ("off" included).
#pragma once

#include "sir/focus_method.h"
#include "mex.h"
#include "gateway/args.h"
#include "gateway/name_arg.h"

struct Focusing {
  int method;  // FocusMethod code, 1 .. 5
  double F;    // focal depth (mm)
};

inline Focusing focusing_inputs(const mxArray* prhs[]) {
  Focusing f;
  f.method = known_name_arg(prhs[5], focus_method_names, piston_focus_name_count, "Argument 6 must be a string",
                            "Unknown focusing method!");
  f.F = scalar_arg(prhs[6], 7, "Argument 7 must be a scalar!");
  return f;
}
