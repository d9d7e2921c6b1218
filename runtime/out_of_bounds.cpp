#include "out_of_bounds.h"

#include "console.h"
#include "error_level.h"

int report_out_of_bounds(const char* message, int offset, int level) {
  if (level == Stop || level == Warn || level == ParallelStop) {
    // One print, so that lines from several workers never interleave.
    console_print("%s (offset = %d samples)\n", message, offset);
  }
  return level;
}

int report_sir_out_of_bounds(int offset, int level) {
  return report_out_of_bounds("SIR out of bounds", offset, level);
}
