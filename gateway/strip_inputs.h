// Inputs 1 to 5 of vesk_strip and vesk_strip_mt, with their messages, and
// the per-point kernel call that both run.
#pragma once

#include "gateway/args.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "sir/strip_sir.h"

struct StripInputs {
  Points points;
  double a;  // length along x (mm)
  SirShared in;
};

inline StripInputs strip_inputs(const mxArray* prhs[]) {
  StripInputs s;
  s.points = points_arg(prhs[0]);
  s.a = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(s.a, 2, "a");
  s.in = sir_shared_inputs(prhs, s.points.No, single_transducer_texts);
  require_walkable(s.a, s.in.s.dx, "Argument 3: dx is too small for the length a!");
  return s;
}

inline int strip_point(const StripInputs& s, double x, double y, double z, double delay, double* column, int level) {
  return strip_sir(x, y, z, s.a, s.in.s.dx, s.in.s.dy, s.in.s.dt, s.in.s.nt, delay, s.in.m.v, s.in.m.cp, s.in.m.alpha,
                   column, level);
}
