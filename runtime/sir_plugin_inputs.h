// Inputs shared by the discrete-representation SIR plug-ins.
#pragma once

#include "args.h"
#include "mex.h"

// [dx dy dt nt]: element sides (mm), time step (us), samples (truncated).
struct DiscreteSampling {
  double dx, dy, dt;
  int nt;
};
// A vector of length 4 (else message); dx, dy and dt must be positive and
// finite (a step of 0 or less would never end the element loops), and nt a
// whole number of samples from 0 up.
DiscreteSampling discrete_sampling_arg(const mxArray* a, int position, const char* message);

// [dt nt]: time step (us), samples (truncated).
struct TimeSampling {
  double dt;
  int nt;
};
// A vector of length 2 (else message); dt positive and finite, nt a whole
// number of samples from 0 up.
TimeSampling time_sampling_arg(const mxArray* a, int position, const char* message);

// [v cp alpha]: normal velocity, sound speed (m/s), attenuation (dB/(cm MHz)).
struct Material {
  double v, cp, alpha;
};
// A vector of length 3 (else message); v finite, cp positive and finite,
// alpha finite and not negative (0 is the lossless medium).
Material material_arg(const mxArray* a, int position, const char* message);

// Refuses steps and a velocity whose element weight v dx dy / dt overflows
// ("Argument N: dx*dy is too large!" and the like, N the position of the
// sampling or of the material input).
void require_element_weight(const DiscreteSampling& s, const Material& m, int sampling_position,
                            int material_position);

// Refuses an alpha so large that the attenuation filter's exponents would
// overflow for an element inside a window of the call ("Argument N: alpha
// is too large!", N the material's position).
void require_finite_loss(const DiscreteSampling& s, const Material& m, const Delays& delays, int No,
                         int material_position);

// The element centres along a side of length extent run in carried sums
// from -extent/2 + step/2 in steps of step: the walk ends only when the side
// is finite and each step moves the sum. not_finite is raised for a side
// that is not finite; too_small for a step lost in the rounding of the sum.
void require_finite_side(double extent, const char* not_finite);
void require_walkable(double extent, double step, const char* too_small);
