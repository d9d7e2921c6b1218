// Inputs 1 to 5 of vesk_disc and vesk_disc_mt, with their messages, and the
// per-point kernel call that both run.
#pragma once

#include "mex.h"
#include "runtime/args.h"
#include "runtime/sir_plugin_inputs.h"
#include "sir/disc_sir.h"

// Gathers the host's arguments into one struct, checked as disc_inputs fills it, which disc_point
// then receives as an untyped pointer and unpacks for the kernel, one observation point per call,
// with no checks of its own.
struct DiscInputs {
  Points points;
  double R;  // radius (mm)
  DiscreteSampling s;
  Delays delays;
  Material m;
};

inline DiscInputs disc_inputs(const mxArray* prhs[]) {
  DiscInputs in;
  in.points = points_arg(prhs[0]);
  in.R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(in.R, 2, "R");
  in.s = discrete_sampling_arg(prhs[2], 3, "Argument 3 must be a vector of length 4!");
  // The extent tested is the diameter, so R = 5 is checked as 10 against dx and dy.
  require_walkable(2 * in.R, in.s.dx, "Argument 3: dx is too small for the radius R!");
  require_walkable(2 * in.R, in.s.dy, "Argument 3: dy is too small for the radius R!");
  in.delays = delays_arg(prhs[3], in.points.No, 4,
      "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!");
  in.m = material_arg(prhs[4], 5, "Argument 5 must be a vector of length 3!");
  require_element_weight(in.s, in.m, 3, 5);
  require_finite_loss(in.s, in.m, in.delays, in.points.No, 5);
  return in;
}

inline int disc_point(const void* geometry, double x, double y, double z, double delay, double* column,
                      int level) {
  // The cast is unchecked: geometry must point to a DiscInputs. The delay comes from the caller,
  // not from d->delays.
  const DiscInputs* d = static_cast<const DiscInputs*>(geometry);
  return disc_sir(x, y, z, d->R, d->s.dx, d->s.dy, d->s.dt, d->s.nt, delay, d->m.v, d->m.cp, d->m.alpha, column,
                  level);
}
