#include "focused_offsets.h"

namespace {
__attribute__((always_inline)) inline void fill(const FocusedOffsets& f, ElementChunk* c, int n) {
  const double px = f.x;
  for (int e = 0; e < n; ++e) c->t1[e] = (px - c->pos[e]) * (px - c->pos[e]);
  piston_focus_delays(f.method, f.F, c->pos, f.yc, f.reference, f.cp, n, c->extra);
}

// Built for AVX2 as well, like the element pass: the delays cost a square
// root or two per element, which the wider vectors halve.
__attribute__((target("avx2"))) void fill_avx2(const FocusedOffsets& f, ElementChunk* c, int n) { fill(f, c, n); }
void fill_baseline(const FocusedOffsets& f, ElementChunk* c, int n) { fill(f, c, n); }
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
}  // namespace

void FocusedOffsets::operator()(ElementChunk* c, int n) const {
  if (have_avx2)
    fill_avx2(*this, c, n);
  else
    fill_baseline(*this, c, n);
}
