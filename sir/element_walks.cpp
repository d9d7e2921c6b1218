// The walkers: a row's element positions, carried or numbered.
#include <immintrin.h>

#include "element_core.h"
#include "element_pass_parts.h"
#include "walk_lanes.h"

using element_parts::have_fast;

int walk_take(CarriedWalk* w, double* pos, int capacity) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < capacity && p <= last; ++n, p += step) pos[n] = p;
  w->next = p;
  return n;
}

namespace {
// The numbered walk four positions at a time: element numbers below 2^52
// are exact in i + 0 .. 3 as in i += 1, and each position is the scalar
// walk's expression. Returns the number taken; the rest of the capacity
// (less than 4) is left to the scalar walk.
__attribute__((target("avx2"))) int numbered_take_avx2(NumberedWalk* w, double* pos, int capacity) {
  const __m256d start = _mm256_set1_pd(w->start), step = _mm256_set1_pd(w->step);
  const __m256d offset = _mm256_set1_pd(w->offset), last = _mm256_set1_pd(w->last);
  const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
  double i = w->i;
  int n = 0;
  for (; n + 4 <= capacity; n += 4, i += 4.0) {
    const __m256d p =
        _mm256_add_pd(_mm256_add_pd(start, _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(i), lanes), step)), offset);
    _mm256_storeu_pd(pos + n, p);
    const int taken = lanes_within(p, last);
    if (taken < 4) {  // the first position past the last ends the walk
      w->i = i + taken;
      w->done = true;
      return n + taken;
    }
  }
  w->i = i;
  return n;
}
}  // namespace

int walk_take(NumberedWalk* w, double* pos, int capacity) {
  if (w->done) return 0;
  int n = 0;
  if (have_fast && w->i >= 0 && w->i <= 0x1p52) {
    n = numbered_take_avx2(w, pos, capacity);
    if (w->done || n == capacity) return n;
  }
  const double start = w->start, step = w->step, offset = w->offset, last = w->last;
  double i = w->i;
  for (; n < capacity; ++n, i += 1.0) {
    const double p = (start + i * step) + offset;
    if (!(p <= last)) {
      w->done = true;
      break;
    }
    pos[n] = p;
  }
  w->i = i;
  return n;
}
