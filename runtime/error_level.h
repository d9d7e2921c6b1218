// Error levels: what a contribution outside the sampled time window does.
#pragma once

#include "name_table.h"

enum ErrorLevel {
  Stop = -1,          // "stop" (the default): report, then end the call with an empty error
  Warn = -2,          // "warn": report and go on
  Ignore = -3,        // "ignore": go on silently
  ParallelStop = -4,  // used inside worker threads in place of Stop
};

// The texts a caller may give: "ignore", "warn", "stop".
extern const NamedCode error_level_names[3];

// The level named by a whole, case-sensitive text, or 0 when the text names
// none.
int error_level_from_text(const char* text);
