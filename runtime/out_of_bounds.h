// The report of a contribution that falls outside the sampled time window.
#pragma once

#include <climits>
#include <cmath>

// Prints message and " (offset = %d samples)\n" for Stop, Warn and
// ParallelStop; prints nothing for any other level. Returns the level.
// A Stop is not raised here: the kernel returns it, and the gateway raises
// the (empty) error once the host's interrupt handlers are back in place.
int report_out_of_bounds(const char* message, int offset, int level);

// Where a kernel's sample position lands. position is
// (travel time - delay) / dt in samples; it is rounded to the nearest
// integer, a value exactly halfway going to the even one. Returns true and
// sets *index when the sample lies in 0 .. nt-1; otherwise returns false and
// sets *offset to the report's offset (index when below the window,
// index - nt + 1 when past it). Positions too large for an int, or not a
// number, are outside the window: the offset is clamped to the int range
// (INT_MIN for a position that is not a number).
inline bool sample_in_window(double position, int nt, int* index, int* offset);

// The report every SIR kernel makes for an element outside the window:
// "SIR out of bounds" with the offset, under the level.
int report_sir_out_of_bounds(int offset, int level);

// Nearest integer, halves to even, as the default rounding mode gives it.
// The shifted sum keeps the hot loops free of a library call; it is exact
// for |x| < 2^51, and anything larger is an integer already.
inline double round_half_even(double x) {
  const double shift = 6755399441055744.0;  // 1.5 * 2^52
  if (std::fabs(x) < 2251799813685248.0) return (x + shift) - shift;
  return std::nearbyint(x);
}

inline bool sample_in_window(double position, int nt, int* index, int* offset) {
  const double n = round_half_even(position);
  if (n >= 0.0 && n < static_cast<double>(nt)) {
    *index = static_cast<int>(n);
    return true;
  }
  if (n < 0.0) {
    *offset = n > static_cast<double>(INT_MIN) ? static_cast<int>(n) : INT_MIN;
  } else if (n >= static_cast<double>(nt)) {
    const double past = n - static_cast<double>(nt) + 1.0;
    *offset = past < static_cast<double>(INT_MAX) ? static_cast<int>(past) : INT_MAX;
  } else {
    *offset = INT_MIN;  // not a number
  }
  return false;
}
