// Inputs 6 and 7 of the focused pistons: the focusing method and the focal
// depth, read whatever the method ("off" included), and finite when the
// method uses it.
#pragma once

#include "gateway/args.h"
#include "gateway/name_arg.h"
#include "mex.h"
#include "sir/focus_method.h"

struct Focusing {
  int method;  // FocusMethod code, 1 .. 5
  double F;    // focal depth (mm)
};

inline Focusing focusing_inputs(const mxArray* prhs[]) {
  Focusing f;
  f.method = known_name_arg(prhs[5], focus_method_names, piston_focus_name_count, "Argument 6 must be a string",
                            "Unknown focusing method!");
  f.F = scalar_arg(prhs[6], 7, "Argument 7 must be a scalar!");
  // Every method but "off" reads the depth; one that is no number puts
  // every element outside the window.
  if (f.method != focus_code(FocusMethod::Off)) require_finite(f.F, 7, "F");
  return f;
}
