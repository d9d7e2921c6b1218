// Inputs 1 to 5 of the spherical shells (vesk_bowl_in, vesk_bowl_out and
// their _mt twins), with their messages, and the per-point kernel calls.
#pragma once

#include <cmath>
#include <cstdlib>

#include "gateway/args.h"
#include "gateway/sir_inputs.h"
#include "gateway/surface_memory.h"
#include "mex.h"
#include "sir/bowl_sir.h"

struct BowlInputs {
  Points points;
  double R;   // radius of the projected disc (mm)
  double Rc;  // radius of curvature (mm)
  SirShared in;
  const BowlSurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

// The shell of a call's points (surface_memory_for).
inline void build_bowl_surface(BowlInputs* b, SurfaceMemory* m) {
  const double dx = b->in.s.dx, dy = b->in.s.dy;
  void* at =
      surface_memory_for(b->points.No, m, [&](size_t cap) { return bowl_surface_bytes(b->R, b->Rc, dx, dy, cap); });
  if (at != nullptr) b->surface = bowl_surface_build(at, b->R, b->Rc, dx, dy);
}

inline BowlInputs bowl_inputs(const mxArray* prhs[]) {
  BowlInputs b;
  b.points = points_arg(prhs[0]);
  const double* g = vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2!");
  b.R = g[0];
  b.Rc = g[1];
  // A shell wider than its sphere does not exist: its height is not a number.
  require(b.R > 0 && std::isfinite(b.R) && b.Rc > 0 && std::isfinite(b.Rc),
          "Argument 2: R and Rc must be positive and finite!");
  require(b.R <= b.Rc, "Argument 2: R must not be larger than Rc!");
  b.in = sir_shared_inputs(prhs, b.points.No, single_transducer_texts);
  require_walkable(2 * b.R, b.in.s.dx, "Argument 3: dx is too small for the radius R!");
  require_walkable(2 * b.R, b.in.s.dy, "Argument 3: dy is too small for the radius R!");
  return b;
}

inline int bowl_in_point(const BowlInputs& b, double x, double y, double z, double delay, double* column, int level) {
  if (b.surface != nullptr)
    return bowl_in_sir_on(b.surface, x, y, z, b.in.s.dt, b.in.s.nt, delay, b.in.m.v, b.in.m.cp, b.in.m.alpha, column,
                          level);
  return bowl_in_sir(x, y, z, b.R, b.Rc, b.in.s.dx, b.in.s.dy, b.in.s.dt, b.in.s.nt, delay, b.in.m.v, b.in.m.cp,
                     b.in.m.alpha, column, level);
}

inline int bowl_out_point(const BowlInputs& b, double x, double y, double z, double delay, double* column, int level) {
  if (b.surface != nullptr)
    return bowl_out_sir_on(b.surface, x, y, z, b.in.s.dt, b.in.s.nt, delay, b.in.m.v, b.in.m.cp, b.in.m.alpha, column,
                           level);
  return bowl_out_sir(x, y, z, b.R, b.Rc, b.in.s.dx, b.in.s.dy, b.in.s.dt, b.in.s.nt, delay, b.in.m.v, b.in.m.cp,
                      b.in.m.alpha, column, level);
}
