// The walkers: a row's element positions, carried or numbered.
#include "element_core.h"
#include "element_pass_parts.h"

// Leaves next at the first position not taken, so a later call carries on the same running sum
// with the same rounding. A count below capacity means the walk has passed last.
int walk_take(CarriedWalk* w, double* pos, int capacity) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < capacity && p <= last; ++n, p += step) pos[n] = p;
  w->next = p;
  return n;
}

int walk_take(NumberedWalk* w, double* pos, int capacity) {
  if (w->done) return 0;
  int n = 0;
  if (w->i >= 0 && w->i <= 0x1p52) {  // a vector at a time (element_pass_hwy.cpp)
    n = numbered_take_fast(w, pos, capacity);
    if (w->done || n == capacity) return n;
  }
  const double start = w->start, step = w->step, offset = w->offset, last = w->last;
  double i = w->i;
  for (; n < capacity; ++n, i += 1.0) {
    const double p = (start + i * step) + offset;
    // Written as a negation so that a NaN position also ends the walk.
    if (!(p <= last)) {
      w->done = true;
      break;
    }
    pos[n] = p;
  }
  w->i = i;
  return n;
}
