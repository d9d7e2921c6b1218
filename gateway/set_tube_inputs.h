// Inputs 1 to 13 of the cylindrical-element arrays (vesk_set_tube_in,
// vesk_set_tube_out and their twins), with the texts in which they differ,
// the width check, and the per-point kernel calls.
#pragma once

#include <cmath>

#include "array_inputs.h"
#include "array_surface_memory.h"
#include "arrays/set_tube_sir.h"

struct SetTubeInputs {
  Points points;
  double a, b, R;  // strip length along x, chord width, radius (mm)
  SirShared in;
  ArrayDrive drive;
  const ArraySurface* surface = nullptr;  // built once for the call, or null: formed point by point
};

inline SetTubeInputs set_tube_inputs(const mxArray* prhs[], const ArrayTexts& texts) {
  SetTubeInputs p;
  p.points = points_arg(prhs[0]);
  const double* g = vector_arg(prhs[1], 3, 2, "Argument 2 must be a vector of length 3!");
  p.a = g[0];
  p.b = g[1];
  p.R = g[2];
  require_finite_side(p.a, "Argument 2: a must be finite!");
  require_finite_side(p.b, "Argument 2: b must be finite!");
  require_positive(p.R, "Argument 2: R must be positive and finite!");
  const CentresIn c = centres_arg(prhs[2], texts.centres);
  p.in = sir_shared_inputs(prhs, p.points.No, array_shared_texts);
  require_walkable(2 * c.xmax + std::fabs(p.a), p.in.s.dx, "Argument 4: dx is too small for the array along x!");
  // The rows step through the strip's angle; dy > R gives no row at all.
  const double theta = std::atan((p.b / 2) / std::sqrt(p.R * p.R - (p.b / 2) * (p.b / 2)));
  const double dphi = std::asin(p.in.s.dy / p.R);
  require(!(dphi >= 0) || !(std::fabs(theta) + dphi == std::fabs(theta)),
          "Argument 4: dy is too small for the radius R!");
  p.drive = array_drive_inputs(prhs, c, p.in, texts);
  return p;
}

// b > 2R has no strip; b = 2R is the half cylinder. Made once every input
// has been read, before anything is computed.
inline void require_tube_width(const SetTubeInputs& p, const char* message) { require(!(p.b > 2 * p.R), message); }

// What the call's surface is built from (after require_tube_width).
inline ArrayGeometry set_tube_geometry(const SetTubeInputs& p, int curvature) {
  return ArrayGeometry{curvature == TubeConcave ? ArrayShape::TubeIn : ArrayShape::TubeOut,
                       p.a,
                       p.b,
                       p.R,
                       p.in.s.dx,
                       p.in.s.dy,
                       p.in.m.v,
                       p.in.m.cp,
                       &p.drive};
}

inline int set_tube_in_point(const SetTubeInputs& p, double x, double y, double z, double delay, double* column,
                             int level) {
  if (p.surface != nullptr)
    return array_sir_on(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.cp, p.in.m.alpha, column, level);
  return set_tube_sir(TubeConcave, x, y, z, p.a, p.b, p.R, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v,
                      p.in.m.cp, p.in.m.alpha, &p.drive, column, level);
}
inline int set_tube_out_point(const SetTubeInputs& p, double x, double y, double z, double delay, double* column,
                              int level) {
  if (p.surface != nullptr)
    return array_sir_on(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.cp, p.in.m.alpha, column, level);
  return set_tube_sir(TubeConvex, x, y, z, p.a, p.b, p.R, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v,
                      p.in.m.cp, p.in.m.alpha, &p.drive, column, level);
}

// The steering and input 10 texts differ from plug-in to plug-in by a blank.
const ArrayTexts set_tube_in_texts = {"Argument 3  must a (number of array elements) x 3 matrix!",
                                      "Argument 8 must be a scalar!", "Unknown beamsteering method!",
                                      "Argument 10  must be a vector of length 2!", "Unknown apodization method!"};
const ArrayTexts set_tube_out_texts = {"Argument 3  must a (number of array elements) x 3 matrix!",
                                       "Argument 8 must be a scalar!", "Unknown beamsteering  method!",
                                       "Argument 10 must be a vector of length 2!", "Unknown apodization method!"};
const ArrayTexts set_tube_twin_texts = set_tube_in_texts;  // both twins
