/*
 * Pairs each focusing name the single pistons accept with its code.
 */
#include "focus_method.h"

const NamedCode piston_focus_names[5] = {
    {"off", FocusOff}, {"x", FocusX}, {"y", FocusY}, {"xy", FocusXY}, {"x+y", FocusXPlusY}};
