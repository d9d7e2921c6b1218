// Inputs 1 to 5 of vesk_plate and vesk_plate_mt, with their messages, and
// the per-point kernel call that both run.
#pragma once

#include "mex.h"
#include "runtime/args.h"
#include "runtime/sir_plugin_inputs.h"
#include "sir/plate_sir.h"

// Reads and checks the rectangle, sampling, delays and material once in plate_inputs, so that
// plate_point can take the filled struct through an untyped pointer and run the kernel for one
// observation point without validating again.
struct PlateInputs {
  Points points;
  double a, b;  // sides along x and y (mm)
  DiscreteSampling s;
  Delays delays;
  Material m;
};

inline PlateInputs plate_inputs(const mxArray* prhs[]) {
  PlateInputs in;
  in.points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2!");
  in.a = ab[0];
  in.b = ab[1];
  require_non_negative(in.a, 2, "a");
  require_non_negative(in.b, 2, "b");
  in.s = discrete_sampling_arg(prhs[2], 3, "Argument 3 must be a vector of length 4!");
  // The full side is tested, not half of it: a = 10 goes in as 10 against dx, and b likewise
  // against dy.
  require_walkable(in.a, in.s.dx, "Argument 3: dx is too small for the side a!");
  require_walkable(in.b, in.s.dy, "Argument 3: dy is too small for the side b!");
  in.delays = delays_arg(prhs[3], in.points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  in.m = material_arg(prhs[4], 5, "Argument 5 must be a vector of length 3!");
  // Both checks combine several inputs, so they must follow the reads of sampling, delays and
  // material.
  require_element_weight(in.s, in.m, 3, 5);
  require_finite_loss(in.s, in.m, in.delays, in.points.No, 5);
  return in;
}

inline int plate_point(const void* geometry, double x, double y, double z, double delay, double* column,
                       int level) {
  // The delay is the caller's for this one point; p->delays is not consulted here.
  const PlateInputs* p = static_cast<const PlateInputs*>(geometry);
  return plate_sir(x, y, z, p->a, p->b, p->s.dx, p->s.dy, p->s.dt, p->s.nt, delay, p->m.v, p->m.cp, p->m.alpha,
                   column, level);
}
