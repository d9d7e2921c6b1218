// Focusing methods: the codes the gateways pass to the kernels, and the
// names of the focused single pistons.
#pragma once

#include "runtime/name_table.h"

enum FocusMethod {
  FocusOff = 1,          // "off": no focusing delay
  FocusX = 2,            // "x": focused along x (a cylindrical law)
  FocusY = 3,            // "y": focused along y
  FocusXY = 4,           // "xy": focused on a point of the axis (a spherical law)
  FocusXPlusY = 5,       // "x+y": the x and y laws together
  FocusUserDefined = 6,  // "ud": one delay per array element (arrays only)
};

// "off", "x", "y", "xy", "x+y": the names the focused pistons accept.
extern const NamedCode piston_focus_names[5];
