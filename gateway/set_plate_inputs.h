// Inputs 1 to 13 of vesk_set_plate and vesk_set_plate_mt, with their
// messages, and the per-point kernel call that both run.
#pragma once

#include "array_inputs.h"
#include "array_surface_memory.h"
#include "arrays/set_plate_sir.h"
#include "gateway/sir_inputs.h"

struct SetPlateInputs {
  Points points;
  double a, b;  // element sides along x and y (mm)
  SirShared in;
  ArrayDrive drive;
  const ArraySurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

const ArrayTexts set_plate_texts = {"Argument 3  must a (number of array elements) x 3 matrix!",
                                    "Argument 8  must be a scalar!", "Unknown beamsteering method!",
                                    "Argument 10 must be a vector of length 2!", "Unknown apodization!"};

inline SetPlateInputs set_plate_inputs(const mxArray* prhs[]) {
  SetPlateInputs p;
  p.points = points_arg(prhs[0]);
  const double* ab = vector_arg(prhs[1], 2, 2, "Argument 2 must be a vector of length 2!");
  p.a = ab[0];
  p.b = ab[1];
  require_finite_side(p.a, "Argument 2: a must be finite!");
  require_finite_side(p.b, "Argument 2: b must be finite!");
  const CentresIn c = centres_arg(prhs[2], set_plate_texts.centres);
  p.in = sir_shared_inputs(prhs, p.points.No, array_shared_texts);
  require_walkable(2 * c.xmax + std::fabs(p.a), p.in.s.dx, "Argument 4: dx is too small for the array along x!");
  require_walkable(2 * c.ymax + std::fabs(p.b), p.in.s.dy, "Argument 4: dy is too small for the array along y!");
  p.drive = array_drive_inputs(prhs, c, p.in, set_plate_texts);
  return p;
}

// What the call's surface is built from.
inline ArrayGeometry set_plate_geometry(const SetPlateInputs& p) {
  return ArrayGeometry{ArrayShape::Plate, p.a, p.b, 0.0, p.in.s.dx, p.in.s.dy, p.in.m.v, p.in.m.cp, &p.drive};
}

inline int set_plate_point(const SetPlateInputs& p, double x, double y, double z, double delay, double* column,
                           int level) {
  if (p.surface != nullptr)
    return array_sir_on(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.cp, p.in.m.alpha, column, level);
  return set_plate_sir(x, y, z, p.a, p.b, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp,
                       p.in.m.alpha, &p.drive, column, level);
}
