// Focusing methods: the one type of the focusing codes, shared by the
// focused single pistons and the array laws, and its one name table.
#pragma once

#include <cstddef>

#include "runtime/name_table.h"

// The code is what gateways keep in their records and pass to the kernels
// (the pistons' kernels take it as an int). Any other code behaves as Off.
enum class FocusMethod : int {
  Off = 1,
  X = 2,            // "x": focus in the x-z plane (a cylindrical law)
  Y = 3,            // "y": focus in the y-z plane
  XY = 4,           // "xy": focus on a point of the z axis (a spherical law)
  XPlusY = 5,       // "x+y": x and y paths both taken from the one corner reference
  UserDefined = 6,  // "ud": the caller's own delay per array element (us)
};

inline constexpr int focus_code(FocusMethod m) { return static_cast<int>(m); }

// "off", "x", "y", "xy", "x+y", "ud", in this order. The focused pistons
// accept the first piston_focus_name_count of them (every name but "ud").
extern const NamedCode focus_method_names[6];
const size_t piston_focus_name_count = 5;
