// Inputs 1 to 5 of vesk_disc and vesk_disc_mt, with their messages, and the
// per-point kernel call that both run.
#pragma once

#include "gateway/args.h"
#include "gateway/flat_surface_memory.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "sir/disc_sir.h"
#include "sir/focus_method.h"

// Reads the arguments once into a DiscInputs that the per-point calls then only read. disc_inputs
// must come first, because build_disc_surface takes the radius, steps, sound speed and point count
// from its result. disc_point then serves one point: it uses the shared surface when there is one
// and otherwise calls the disc kernel directly, so a surface that was not built needs no handling
// by the caller.
struct DiscInputs {
  Points points;
  double R;  // radius (mm)
  SirShared in;
  const FlatSurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

inline DiscInputs disc_inputs(const mxArray* prhs[]) {
  DiscInputs d;
  d.points = points_arg(prhs[0]);
  d.R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_non_negative(d.R, 2, "R");
  d.in.s = sir_sampling_input(prhs, single_transducer_texts);
  // The steps are checked against the diameter, the disc's full width: R = 10 is tested as 20 mm.
  // A bad step is reported before any fault in the later arguments.
  require_walkable(2 * d.R, d.in.s.dx, "Argument 3: dx is too small for the radius R!");
  require_walkable(2 * d.R, d.in.s.dy, "Argument 3: dy is too small for the radius R!");
  sir_delays_and_material(prhs, d.points.No, single_transducer_texts, &d.in);
  return d;
}

inline void build_disc_surface(DiscInputs* d, SurfaceMemory* m) {
  const FlatGrid g{FlatGridKind::Disc,           d->R, 0.0,       d->in.s.dx, d->in.s.dy,
                   focus_code(FocusMethod::Off), 0.0,  d->in.m.cp};
  d->surface = build_flat_surface(g, d->points.No, m);
}

inline int disc_point(const DiscInputs& d, double x, double y, double z, double delay, double* column, int level) {
  if (d.surface != nullptr)
    return flat_surface_sir(d.surface, x, y, z, d.in.s.dt, d.in.s.nt, delay, d.in.m.v, d.in.m.cp, d.in.m.alpha, column,
                            level);
  return disc_sir(x, y, z, d.R, d.in.s.dx, d.in.s.dy, d.in.s.dt, d.in.s.nt, delay, d.in.m.v, d.in.m.cp, d.in.m.alpha,
                  column, level);
}
