// Inputs 3 and 7 to 13 of the array plug-ins: the element centres and the
// three laws (focusing, steering, apodization), with the texts in which
// the plug-ins differ by a blank or a word.
#pragma once

#include <cmath>
#include <cstddef>

#include "arrays/array_sir.h"
#include "gateway/args.h"
#include "gateway/name_arg.h"
#include "gateway/sir_inputs.h"
#include "mex.h"
#include "runtime/console.h"

struct ArrayTexts {
  const char* centres;           // input 3 without 3 columns
  const char* focus_not_scalar;  // input 8 not a scalar (a method other than "ud")
  const char* steer_unknown;     // input 9 names no steering method
  const char* angles;            // input 10 not a vector of length 2
  const char* apod_unknown;      // input 11 names no apodization
};

struct CentresIn {
  const double* xyz;  // Ne x 3, column-major (mm)
  int Ne;
  double xmax, ymax;  // largest |x| and |y| of the centres (mm), for the step checks
};

// The delays of user defined ("ud") focusing: exactly count values in any
// shape, each finite ("Argument N: the focusing delays must be finite!").
// Another count prints the console line, then ends the call with
// wrong_count.
inline const double* user_delays_arg(const mxArray* a, size_t count, int position, const char* console_line,
                                     const char* wrong_count) {
  if (mxGetM(a) * mxGetN(a) != count) {
    console_print("%s", console_line);
    raise_error(wrong_count);
  }
  const double* delays = elements_arg(a, count, position, "");
  require_finite_values(delays, count, position, "the focusing delays");
  return delays;
}

// A depth, an angle or a window parameter that the chosen law reads must be
// finite: a focus at infinity or an angle that is no number gives delays
// that are no number, and every contribution falls outside the window. A
// law that does not read the value leaves it free, as callers pass any
// number there.
inline void require_finite_if_read(bool read, double value, int position, const char* name) {
  if (read) require_finite(value, position, name);
}
inline bool focus_reads_depth(FocusMethod m) {
  return m == FocusMethod::X || m == FocusMethod::Y || m == FocusMethod::XY || m == FocusMethod::XPlusY;
}
inline bool steering_reads_theta(SteerMethod m) { return m == SteerMethod::X || m == SteerMethod::XY; }
inline bool steering_reads_phi(SteerMethod m) { return m == SteerMethod::Y || m == SteerMethod::XY; }
inline bool apodization_reads_p(int apod_switch, ApodMethod m) {
  return apod_switch == ApodOn && (m == ApodMethod::Gauss || m == ApodMethod::Raised);
}

// Ne x 3 centres read as doubles, refused unless finite (position: their
// input).
inline void require_finite_centres(const double* xyz, int Ne, int position) {
  require_finite_values(xyz, 3 * static_cast<size_t>(Ne), position, "the element centres");
}

// Input 3: Ne x 3 centres. Centres that are not finite are refused: the
// element walks around an infinite centre would never end.
inline CentresIn centres_arg(const mxArray* a, const char* message) {
  require(mxGetN(a) == 3 && mxGetNumberOfDimensions(a) <= 2, message);  // Ne x 1 x 3 is no Ne x 3
  require(mxGetM(a) <= 0x7fffffff, "Argument 3 has too many array elements!");
  CentresIn c{nullptr, static_cast<int>(mxGetM(a)), 0.0, 0.0};
  c.xyz = elements_arg(a, 3 * mxGetM(a), 3, message);
  require_finite_centres(c.xyz, c.Ne, 3);
  for (int i = 0; i < c.Ne; ++i) {
    c.xmax = std::fmax(c.xmax, std::fabs(c.xyz[i]));
    c.ymax = std::fmax(c.ymax, std::fabs(c.xyz[c.Ne + i]));
  }
  return c;
}

// An element's weight w scales its surface elements' v dx dy / dt: w must
// be finite, and so must the product (position: the input that sets w).
inline void require_finite_weight(double w, const SirShared& in, int position) {
  require_finite(w, position, "w");
  require_finite_product(w * (in.m.v * (in.s.dx * in.s.dy) / in.s.dt * 1000.0), position, "w*v*dx*dy/dt");
}

// Inputs 7 to 13, in argument order; in: inputs 4 to 6.
inline ArrayDrive array_drive_inputs(const mxArray* prhs[], const CentresIn& c, const SirShared& in,
                                     const ArrayTexts& t) {
  ArrayDrive d{};
  d.Ne = c.Ne;
  d.centres = c.xyz;
  const int none = -0x7fffffff;
  const int focus = name_code_arg(prhs[6], focus_method_names, 6, "Argument 7 must be a string", none);
  if (focus == focus_code(FocusMethod::UserDefined)) {
    d.focus_delays = user_delays_arg(prhs[7], static_cast<size_t>(c.Ne), 8,
                                     "The time delay vector (argument 8) for user defined ('ud') focusing\n",
                                     "delays must have the same length as the number of array elements.!");
    d.focus = FocusMethod::UserDefined;
  } else {
    d.F = scalar_arg(prhs[7], 8, t.focus_not_scalar);
    require(focus != none, "Unknown focusing method!");
    d.focus = static_cast<FocusMethod>(focus);
    require_finite_if_read(focus_reads_depth(d.focus), d.F, 8, "F");
  }
  d.steer = static_cast<SteerMethod>(
      known_name_arg(prhs[8], steer_method_names, "Argument 9 must be a string", t.steer_unknown));
  const double* angles = vector_arg(prhs[9], 2, 10, t.angles);
  d.theta = angles[0];
  d.phi = angles[1];
  require_finite_if_read(steering_reads_theta(d.steer), d.theta, 10, "theta");
  require_finite_if_read(steering_reads_phi(d.steer), d.phi, 10, "phi");
  const int apod = known_name_arg(prhs[10], apodization_names, "Argument 11 must be a string", t.apod_unknown);
  d.apod_switch = apod == apod_switch_stays_off ? ApodOff : ApodOn;
  d.apod = static_cast<ApodMethod>(apod == apod_switch_stays_off ? 0 : apod);
  if (d.apod_switch == ApodOn && d.apod == ApodMethod::UserDefined)
    d.apod_weights = elements_arg(
        prhs[11], static_cast<size_t>(c.Ne), 12,
        "The length of argument 12 (apodization vector) must be the same as the number of array elements!");
  d.p = scalar_arg(prhs[12], 13, "Argument 13 must be a scalar");
  require_finite_if_read(apodization_reads_p(d.apod_switch, d.apod), d.p, 13, "p");
  const ArrayExtent extent = array_extent(c.xyz, c.xyz + c.Ne, c.Ne);
  for (int j = 0; j < c.Ne; ++j)
    require_finite_weight(
        apodization_weight(d.apod_switch, d.apod, j, d.apod_weights, c.xyz[j], c.xyz[c.Ne + j], extent.rmax, d.p), in,
        d.apod_weights ? 12 : 13);
  return d;
}

// The serial plug-ins' level (input 14) and the twins' thread count
// (input 14) and level (input 15).
const SirRunTexts array_serial_run = {0, nullptr, nullptr, 14, "Argument 14 must be a string", "Unknown error level!"};
const SirRunTexts array_parallel_run = {
    14, "Argument 14 must be a scalar!", "Argument 14 must be larger or equal to 1 (min number of CPUs)!",
    15, "Argument 15 must be a string",  "Unknown error level!"};

// The sampling, delays and material of the arrays: inputs 4, 5 and 6.
const SirSharedTexts array_shared_texts = {
    4, "Argument 4 must be a vector of length 4!",
    "Argument 5 must be a scalar or a vector with a length equal to the number of observation points!",
    "Argument 6 must be a vector of length 3!"};
