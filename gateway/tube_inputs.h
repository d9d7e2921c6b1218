// Inputs 1 to 5 of the cylindrical strips (vesk_tube_in, vesk_tube_out and
// their _mt twins), with their messages, the width check and the per-point
// kernel calls.
#pragma once

#include <cmath>
#include <cstdlib>

#include "gateway/args.h"
#include "gateway/sir_inputs.h"
#include "gateway/surface_memory.h"
#include "mex.h"
#include "sir/tube_sir.h"

struct TubeInputs {
  Points points;
  double a;  // length along the axis, x (mm)
  double b;  // width, the chord across the axis (mm)
  double R;  // radius of the cylinder (mm)
  SirShared in;
  const TubeSurface* surface = nullptr;  // rows built once for the call, or null: formed point by point
};

inline TubeInputs tube_inputs(const mxArray* prhs[]) {
  TubeInputs t;
  t.points = points_arg(prhs[0]);
  const double* g = vector_arg(prhs[1], 3, 2, "Argument 2 must be a vector of length 3!");
  t.a = g[0];
  t.b = g[1];
  t.R = g[2];
  require_non_negative(t.a, 2, "a");
  require_non_negative(t.b, 2, "b");
  require_positive(t.R, "Argument 2: R must be positive and finite!");
  t.in = sir_shared_inputs(prhs, t.points.No, single_transducer_texts);
  require_walkable(t.a, t.in.s.dx, "Argument 3: dx is too small for the length a!");
  // Rows step in angle. dy > R (no row: an all-zero response) and b > 2R
  // (the width message, after the last input) leave no angle to walk.
  double h, theta, dphi;
  tube_angles(t.b, t.R, t.in.s.dy, &h, &theta, &dphi);
  if (std::isfinite(theta) && std::isfinite(dphi))
    require_walkable(2 * theta, dphi, "Argument 3: dy is too small for the width b!");
  return t;
}

// The geometry check that comes after every input, before any point.
inline void tube_width_check(const TubeInputs& t, const char* too_wide) { require(!(t.b > 2 * t.R), too_wide); }

// The rows of a call's points (surface_memory_for), after the width check.
inline void build_tube_surface(TubeInputs* t, SurfaceMemory* m) {
  const double dx = t->in.s.dx, dy = t->in.s.dy;
  void* at = surface_memory_for(t->points.No, m,
                                [&](size_t cap) { return tube_surface_bytes(t->a, t->b, t->R, dx, dy, cap); });
  if (at != nullptr) t->surface = tube_surface_build(at, t->a, t->b, t->R, dx, dy);
}

inline int tube_in_point(const TubeInputs& t, double x, double y, double z, double delay, double* column, int level) {
  if (t.surface != nullptr)
    return tube_in_sir_on(t.surface, x, y, z, t.in.s.dt, t.in.s.nt, delay, t.in.m.v, t.in.m.cp, t.in.m.alpha, column,
                          level);
  return tube_in_sir(x, y, z, t.a, t.b, t.R, t.in.s.dx, t.in.s.dy, t.in.s.dt, t.in.s.nt, delay, t.in.m.v, t.in.m.cp,
                     t.in.m.alpha, column, level);
}

inline int tube_out_point(const TubeInputs& t, double x, double y, double z, double delay, double* column, int level) {
  if (t.surface != nullptr)
    return tube_out_sir_on(t.surface, x, y, z, t.in.s.dt, t.in.s.nt, delay, t.in.m.v, t.in.m.cp, t.in.m.alpha, column,
                           level);
  return tube_out_sir(x, y, z, t.a, t.b, t.R, t.in.s.dx, t.in.s.dy, t.in.s.dt, t.in.s.nt, delay, t.in.m.v, t.in.m.cp,
                      t.in.m.alpha, column, level);
}
