// Inputs 1 to 10 of vesk_set_rings and vesk_set_rings_mt, with their
// messages, and the per-point kernel call that both run.
#pragma once

#include <cmath>

#include "array_inputs.h"
#include "array_surface_memory.h"
#include "arrays/set_rings_sir.h"

struct SetRingsInputs {
  Points points;
  SirShared in;
  RingDrive drive;
  const ArraySurface* surface = nullptr;  // discs built once for the call, or null: formed point by point
};

// Inputs are read in argument order, so with several bad inputs the earliest failed check decides
// the message.
inline SetRingsInputs set_rings_inputs(const mxArray* prhs[]) {
  SetRingsInputs p;
  p.points = points_arg(prhs[0]);
  const mxArray* radii = prhs[1];
  // A row, a column or an empty array passes; with no radii, count is 0 and the weight loop below
  // is skipped.
  require(!(mxGetM(radii) > 1 && mxGetN(radii) > 1), "Argument 2 must a vector (number of array elements)");
  const size_t count = mxGetM(radii) * mxGetN(radii);
  require(count <= 0x7fffffff, "Argument 2 has too many radii!");
  RingDrive& d = p.drive;
  d = RingDrive{};
  d.Nr = static_cast<int>(count);
  d.radii = elements_arg(radii, count, 2, "Argument 2 must a vector (number of array elements)");
  // The sign of a radius is not refused, so the extent checks below use magnitudes.
  double largest = 0;
  for (int j = 0; j < d.Nr; ++j) {
    require(std::isfinite(d.radii[j]), "Argument 2: the radii must be finite!");
    largest = std::fmax(largest, std::fabs(d.radii[j]));
  }
  p.in = sir_shared_inputs(prhs, p.points.No, single_transducer_texts);
  // require_walkable halves the extent, so the step is tested against the largest radius itself:
  // at 10 mm a dx of 1e-16 is lost in rounding and refused.
  require_walkable(2 * largest, p.in.s.dx, "Argument 3: dx is too small for the largest radius!");
  require_walkable(2 * largest, p.in.s.dy, "Argument 3: dy is too small for the largest radius!");

  // An unknown name is held as this code and refused only after argument 7 has passed its scalar
  // check, which keeps that message first.
  const int none = -0x7fffffff;
  const int focus = name_code_arg(prhs[5], ring_focus_names, 3, "Argument 6 must be a string", none);
  if (focus == static_cast<int>(RingFocus::UserDefined)) {
    d.focus_delays =
        user_delays_arg(prhs[6], count, 7, "The time delay vector (argument 7) for user defined ('ud') focusing\n",
                        "delays must have the same length as the number of array elements.!");
    d.focus = RingFocus::UserDefined;
  } else {
    d.F = scalar_arg(prhs[6], 7, "Argument 7 must be a scalar!");
    require(focus != none, "Unknown focusing method!");
    d.focus = static_cast<RingFocus>(focus);
    // F must be finite only when focusing is on; otherwise a NaN passes.
    require_finite_if_read(d.focus == RingFocus::On, d.F, 7, "F");
  }
  const int apod =
      known_name_arg(prhs[7], apodization_names, "Argument 8 must be a string", "Unknown apodization method!");
  // With the switch off the method is stored as 0, so the special code never reaches the enum.
  d.apod_switch = apod == apod_switch_stays_off ? ApodOff : ApodOn;
  d.apod = static_cast<ApodMethod>(apod == apod_switch_stays_off ? 0 : apod);
  if (d.apod_switch == ApodOn && d.apod == ApodMethod::UserDefined)
    d.apod_weights =
        elements_arg(prhs[8], count, 9,
                     "The length of argument 9 (apodization vector) must be the same as the number of array elements!");
  d.p = scalar_arg(prhs[9], 10, "Argument 10 must be a scalar");
  require_finite_if_read(apodization_reads_p(d.apod_switch, d.apod), d.p, 10, "p");
  // The weights as the rings take them: at the mean radius rho of each
  // element, against that of the last.
  const int Ne = (d.Nr + 1) / 2;
  // The first radius bounds a central disc and each later pair one ring: radii 1, 2, 3, 5, 6 give
  // Ne = 3, mean radii 0.5, 2.5 and 5.5, and rho_max = 5.5. With an even count the last radius is
  // not read here.
  const double* r = d.radii;
  if (Ne > 0) {
    const double rho_max = Ne == 1 ? r[0] / 2 : (r[2 * Ne - 3] + r[2 * Ne - 2]) / 2;
    for (int i = 0; i < Ne; ++i) {
      const double rho = i == 0 ? r[0] / 2 : (r[2 * i - 1] + r[2 * i]) / 2;
      require_finite_weight(apodization_weight(d.apod_switch, d.apod, i, d.apod_weights, rho, 0.0, rho_max, d.p), p.in,
                            d.apod_weights ? 9 : 10);
    }
  }
  return p;
}

// What the call's discs are built from.
inline ArrayGeometry set_rings_geometry(const SetRingsInputs& p) {
  // The drive slot is null because focusing and weights are not built into the discs;
  // set_rings_point hands them over with every point.
  return ArrayGeometry{ArrayShape::Rings, 0.0,       0.0,     0.0,        p.in.s.dx,    p.in.s.dy,
                       p.in.m.v,          p.in.m.cp, nullptr, p.drive.Nr, p.drive.radii};
}

inline int set_rings_point(const SetRingsInputs& p, double x, double y, double z, double delay, double* column,
                           int level) {
  // The surface must come from this same record: dx, dy and v are not passed on this path, having
  // gone in through set_rings_geometry.
  if (p.surface != nullptr)
    return set_rings_sir_on(p.surface, x, y, z, p.in.s.dt, p.in.s.nt, delay, p.in.m.cp, p.in.m.alpha, &p.drive, column,
                            level);
  return set_rings_sir(x, y, z, p.in.s.dx, p.in.s.dy, p.in.s.dt, p.in.s.nt, delay, p.in.m.v, p.in.m.cp, p.in.m.alpha,
                       &p.drive, column, level);
}
