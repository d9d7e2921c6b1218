/*
 * Holds the one table that pairs each focusing method's name with its code.
 */
#include "focus_method.h"

// Keep "ud" last: the focused pistons accept only the first five entries.
const NamedCode focus_method_names[6] = {{"off", focus_code(FocusMethod::Off)},
                                         {"x", focus_code(FocusMethod::X)},
                                         {"y", focus_code(FocusMethod::Y)},
                                         {"xy", focus_code(FocusMethod::XY)},
                                         {"x+y", focus_code(FocusMethod::XPlusY)},
                                         {"ud", focus_code(FocusMethod::UserDefined)}};
