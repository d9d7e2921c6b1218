// The array kernels' tests' six elements and the drive of their laws,
// shared by the kernels' tests and the surface's.
#pragma once

#include <vector>

#include "arrays/array_sir.h"

namespace array_cases {

// Six elements on a 3 x 2 grid, at different heights (the tubes and the
// rectangles use zc).
inline const std::vector<double> centres = {-1.5, 0,    1.5,  -1.5, 0,   1.5,   // x
                                            -0.8, -0.8, -0.8, 0.8,  0.8, 0.8,   // y
                                            0,    0.3,  0,    0.6,  0,   0.2};  // z
const int Ne = 6;
inline const std::vector<double> ud_delays = {0.3, -0.2, 0, 1.1, 0.05, 0.7};
inline const std::vector<double> ud_weights = {1, 0.5, -0.25, 0, 2, 0.75};

// The six elements driven by the law of focus f at F, steering s (12 and
// -7 degrees), apodization a (p = 0.4), or by the user's delays.
inline ArrayDrive drive(FocusMethod f, double F, SteerMethod s, int apod_switch, ApodMethod a, bool ud_focus = false) {
  ArrayDrive d{};
  d.Ne = Ne;
  d.centres = centres.data();
  d.focus = f;
  d.F = F;
  d.focus_delays = ud_focus ? ud_delays.data() : nullptr;
  d.steer = s;
  d.theta = 12;
  d.phi = -7;
  d.apod_switch = apod_switch;
  d.apod = a;
  d.apod_weights = ud_weights.data();
  d.p = 0.4;
  return d;
}

}  // namespace array_cases
