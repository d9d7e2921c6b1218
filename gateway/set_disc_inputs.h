// Inputs 1 to 13 of vesk_set_disc and vesk_set_disc_mt, with their
// messages, and the per-point kernel call that both run.
#pragma once

#include "array_inputs.h"
#include "array_surface_memory.h"
#include "arrays/set_disc_sir.h"

struct SetDiscInputs {
  Points points;
  double R;  // element radius (mm)
  SirShared in;
  ArrayDrive drive;
  const ArraySurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

const ArrayTexts set_disc_texts = {"Argument 3 must a (number of array elements) x 3 matrix!",
                                   "Argument 8 to must be a scalar!", "Unknown beamsteering method!",
                                   "Argument 10 must be a vector of length 2!", "Unknown apodization method!"};

inline SetDiscInputs set_disc_inputs(const mxArray* prhs[]) {
  SetDiscInputs p;
  p.points = points_arg(prhs[0]);
  p.R = scalar_arg(prhs[1], 2, "Argument 2 must be a scalar!");
  require_finite_side(p.R, "Argument 2: R must be finite!");
  const CentresIn c = centres_arg(prhs[2], set_disc_texts.centres);
  p.in = sir_shared_inputs(prhs, p.points.No, array_shared_texts);
  require_walkable(2 * (c.xmax + std::fabs(p.R)), p.in.s.dx, "Argument 4: dx is too small for the array along x!");
  require_walkable(2 * (c.ymax + std::fabs(p.R)), p.in.s.dy, "Argument 4: dy is too small for the array along y!");
  p.drive = array_drive_inputs(prhs, c, p.in, set_disc_texts);
  return p;
}

// What the call's surface is built from.
inline ArrayGeometry set_disc_geometry(const SetDiscInputs& p) {
  return ArrayGeometry{ArrayShape::Disc, 0.0, 0.0, p.R, p.in.s.dx, p.in.s.dy, p.in.m.v, p.in.m.cp, &p.drive};
}

inline int set_disc_point(const SetDiscInputs& p, double x, double y, double z, double delay, double* column,
                          int level) {
  if (p.surface != nullptr)
    return array_sir_on(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.cp, p.in.m.alpha, column, level);
  return set_disc_sir(x, y, z, p.R, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp,
                      p.in.m.alpha, &p.drive, column, level);
}
