// Inputs 1 to 7 of vesk_disc_foc and vesk_disc_foc_mt, with their messages,
// and the per-point kernel call that both run.
#pragma once

#include "focus_piston_inputs.h"
#include "gateway/args.h"
#include "gateway/flat_surface_memory.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "sir/disc_focus_sir.h"

// The checked inputs of one call. disc_foc_inputs fills all but surface, build_disc_foc_surface
// may then set it, and disc_foc_point only reads the result.
struct DiscFocInputs {
  Points points;
  double R;  // radius (mm)
  SirShared in;
  Focusing focus;
  const FlatSurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

inline DiscFocInputs disc_foc_inputs(const mxArray* prhs[]) {
  DiscFocInputs d;
  // Points come first because their count is needed to check the inputs read by sir_shared_inputs.
  d.points = points_arg(prhs[0]);
  d.R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(d.R, 2, "R");
  d.in = sir_shared_inputs(prhs, d.points.No, single_transducer_texts);
  // 2 R is the full width of the disc, the longest stretch that steps of dx have to cross.
  require_walkable(2 * d.R, d.in.s.dx, "Argument 3: dx is too small for the radius R!");
  require_walkable(2 * d.R, d.in.s.dy, "Argument 3: dy is too small for the radius R!");
  d.focus = focusing_inputs(prhs);
  return d;
}

// Call after disc_foc_inputs; m must outlive every disc_foc_point call that uses the surface.
inline void build_disc_foc_surface(DiscFocInputs* d, SurfaceMemory* m) {
  const FlatGrid g{FlatGridKind::Disc, d->R, 0.0, d->in.s.dx, d->in.s.dy, d->focus.method, d->focus.F, d->in.m.cp};
  d->surface = build_flat_surface(g, d->points.No, m);
}

inline int disc_foc_point(const DiscFocInputs& d, double x, double y, double z, double delay, double* column,
                          int level) {
  // The built surface already carries R, dx, dy and the focusing, so these are passed only to the
  // point-by-point form.
  if (d.surface != nullptr)
    return flat_surface_sir(d.surface, x, y, z, d.in.s.dt, d.in.s.nt, delay, d.in.m.v, d.in.m.cp, d.in.m.alpha, column,
                            level);
  return disc_focus_sir(x, y, z, d.R, d.in.s.dx, d.in.s.dy, d.in.s.dt, d.in.s.nt, delay, d.in.m.v, d.in.m.cp,
                        d.in.m.alpha, d.focus.method, d.focus.F, column, level);
}
