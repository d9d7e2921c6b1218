// Inputs 1 to 7 of vesk_plate_foc and vesk_plate_foc_mt, with their
// messages, and the per-point kernel call that both run.
#pragma once

#include "focus_piston_inputs.h"
#include "gateway/args.h"
#include "gateway/flat_surface_memory.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "sir/plate_focus_sir.h"

struct PlateFocInputs {
  Points points;
  double a, b;  // sides along x and y (mm)
  SirShared in;
  Focusing focus;
  const FlatSurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

inline PlateFocInputs plate_foc_inputs(const mxArray* prhs[]) {
  PlateFocInputs p;
  p.points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a 2 element vector!");
  p.a = ab[0];
  p.b = ab[1];
  require_non_negative(p.a, 2, "a");
  require_non_negative(p.b, 2, "b");
  p.in = sir_shared_inputs(prhs, p.points.No, single_transducer_texts);
  require_walkable(p.a, p.in.s.dx, "Argument 3: dx is too small for the side a!");
  require_walkable(p.b, p.in.s.dy, "Argument 3: dy is too small for the side b!");
  p.focus = focusing_inputs(prhs);
  return p;
}

inline void build_plate_foc_surface(PlateFocInputs* p, SurfaceMemory* m) {
  const FlatGrid g{FlatGridKind::Plate, p->a, p->b, p->in.s.dx, p->in.s.dy, p->focus.method, p->focus.F, p->in.m.cp};
  p->surface = build_flat_surface(g, p->points.No, m);
}

inline int plate_foc_point(const PlateFocInputs& p, double x, double y, double z, double delay, double* column,
                           int level) {
  if (p.surface != nullptr)
    return flat_surface_sir(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp, p.in.m.alpha, column,
                            level);
  return plate_focus_sir(x, y, z, p.a, p.b, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp,
                         p.in.m.alpha, p.focus.method, p.focus.F, column, level);
}
