// Four positions of a row's walk at a time, for the AVX2 loops that walk
// inside themselves (the flat pass, the focused fill, the bowls' corners,
// the numbered walk): the one place that tells where in four lanes a row
// ends. Positions increase along a row, so the first lane past the last
// position ends it; a lane that is not a number ends it too.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// How many of the four positions p lie at or before last: 4, or the lane
// of the first one past it.
__attribute__((target("avx2"), always_inline)) inline int lanes_within(__m256d p, __m256d last) {
  const int inside = _mm256_movemask_pd(_mm256_cmp_pd(p, last, _CMP_LE_OQ));
  return inside == 0xf ? 4 : __builtin_ctz(~inside);
}

// The carried walk's next four positions, one sum after the other exactly
// as walk_take forms them: p0 = *position, p1 = p0 + step, ... in lanes 0
// .. 3. *taken is lanes_within of them; *position moves on to the next
// position to walk (past all four, or to the first past the last when the
// row ends there, as the scalar walk leaves it). The lanes from *taken on
// are computed and not used.
__attribute__((target("avx2"), always_inline)) inline __m256d carried_lanes(double* position, double step,
                                                                            __m256d last, int* taken) {
  const double p0 = *position, p1 = p0 + step, p2 = p1 + step, p3 = p2 + step;
  const __m256d p = _mm256_set_pd(p3, p2, p1, p0);
  *taken = lanes_within(p, last);
  if (*taken == 4) {
    *position = p3 + step;
  } else {
    const double ps[4] = {p0, p1, p2, p3};
    *position = ps[*taken];
  }
  return p;
}
#endif
