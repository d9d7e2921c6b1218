// Inputs 1 to 5 of vesk_plate and vesk_plate_mt, with their messages, and
// the per-point kernel call that both run.
#pragma once

#include "gateway/args.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "sir/plate_sir.h"

struct PlateInputs {
  Points points;
  double a, b;  // sides along x and y (mm)
  SirShared in;
};

inline PlateInputs plate_inputs(const mxArray* prhs[]) {
  PlateInputs p;
  p.points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2!");
  p.a = ab[0];
  p.b = ab[1];
  require_non_negative(p.a, 2, "a");
  require_non_negative(p.b, 2, "b");
  p.in.s = sir_sampling_input(prhs, single_transducer_texts);
  require_walkable(p.a, p.in.s.dx, "Argument 3: dx is too small for the side a!");
  require_walkable(p.b, p.in.s.dy, "Argument 3: dy is too small for the side b!");
  sir_delays_and_material(prhs, p.points.No, single_transducer_texts, &p.in);
  return p;
}

inline int plate_point(const PlateInputs& p, double x, double y, double z, double delay, double* column, int level) {
  return plate_sir(x, y, z, p.a, p.b, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp,
                   p.in.m.alpha, column, level);
}
