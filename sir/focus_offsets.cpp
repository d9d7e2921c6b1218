#include "focus_offsets.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <cmath>

#include "walk_lanes.h"

namespace {
__attribute__((always_inline)) inline void fill_offsets(const FocusOffsets& f, ElementChunk* c, int n) {
  const double px = f.x;
  for (int e = 0; e < n; ++e) c->t1[e] = (px - c->pos[e]) * (px - c->pos[e]);
  piston_focus_delays(f.method, f.F, c->pos, f.yc, f.reference, f.cp, n, c->extra);
}

void fill_baseline(const FocusOffsets& f, ElementChunk* c, int n) { fill_offsets(f, c, n); }

#if defined(__x86_64__) || defined(__i386__)
// The fast fill (AVX2 and FMA). Each delay is the law's
// (reference - root) * 1000 / cp with the literal root and the literal
// product m; only its division by cp is formed another way: q = m (1/cp)
// and one Newton step, then proven as the element pass proves its weight.
// With rho = m - q cp (one rounding, fused), q is the correctly rounded
// quotient when |rho| < ulp(q)/2 |cp| strictly; the bound is a power of
// two times |cp| 2^-53 (exact), and a rounded residual falls below it only
// when the true one does. The binade is taken from the bits of |q| less
// one, so a power of two gets the nearer neighbour's half spacing. A
// vector with a lane not proven (ties, zeros, tiny or huge values, NaN)
// takes the literal division for all four: the divider then does one
// operation per element fewer, and every delay is the literal one.
struct Quotient {
  __m256d cp, icp, bound, tiny, sign, binade;
  __m256i one_bit;
};

__attribute__((target("avx2,fma"), always_inline)) inline __m256d divide_by_cp(__m256d m, const Quotient& k,
                                                                               int lanes) {
  __m256d q = _mm256_mul_pd(m, k.icp);
  q = _mm256_fmadd_pd(_mm256_fnmadd_pd(q, k.cp, m), k.icp, q);
  const __m256d rho = _mm256_fnmadd_pd(q, k.cp, m);
  const __m256d abs_q = _mm256_andnot_pd(k.sign, q);
  const __m256d power =
      _mm256_and_pd(_mm256_castsi256_pd(_mm256_sub_epi64(_mm256_castpd_si256(abs_q), k.one_bit)), k.binade);
  const __m256d ok =
      _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(k.sign, rho), _mm256_mul_pd(power, k.bound), _CMP_LT_OQ),
                    _mm256_cmp_pd(abs_q, k.tiny, _CMP_GE_OQ));
  if ((_mm256_movemask_pd(ok) & lanes) != lanes) return _mm256_div_pd(m, k.cp);  // lanes: those below n
  return q;
}

// Where the proven quotient may be used: cp and 1/cp finite and of a size
// at which the bound neither under- nor overflows.
bool quotient_usable(double cp) {
  const double a = std::fabs(cp);
  return a >= 0x1p-100 && a <= 0x1p100;
}

// With Walking, the carried walk runs inside the loop, one sum after the
// other exactly as walk_take forms them, beside the roots; n is then the
// capacity and the number taken is returned.
template <bool Walking>
__attribute__((target("avx2,fma"))) int fill_fast(const FocusOffsets& f, ElementChunk* c, int n, CarriedWalk* walk) {
  const double F2 = f.F * f.F, yc2 = f.yc * f.yc;
  const Quotient k{_mm256_set1_pd(f.cp),
                   _mm256_set1_pd(1.0 / f.cp),
                   _mm256_set1_pd(std::fabs(f.cp) * 0x1p-53),
                   _mm256_set1_pd(0x1p-800),
                   _mm256_set1_pd(-0.0),
                   _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000)),
                   _mm256_set1_epi64x(1)};
  const __m256d px = _mm256_set1_pd(f.x), F2_v = _mm256_set1_pd(F2), yc2_v = _mm256_set1_pd(yc2);
  const __m256d reference = _mm256_set1_pd(f.reference), thousand = _mm256_set1_pd(1000.0);
  const FocusMethod method = static_cast<FocusMethod>(f.method);
  // The row's own root of XPlusY; Y is one delay for the whole row.
  const __m256d row_root = _mm256_set1_pd(std::sqrt(F2 + yc2));
  double row_delay = 0.0;
  if (method == FocusMethod::Y) piston_focus_delays(f.method, f.F, c->pos, f.yc, f.reference, f.cp, 1, &row_delay);
  const __m256d row_delay_v = _mm256_set1_pd(row_delay);
  double position = 0, step = 0;
  __m256d last = px;
  if constexpr (Walking) {
    position = walk->next;
    step = walk->step;
    last = _mm256_set1_pd(walk->last);
  }
  // Whole vectors: the chunk's arrays hold element_chunk (a multiple of 4)
  // doubles; the lanes past n are computed and not used.
  for (int e = 0; e < n; e += 4) {
    __m256d xc;
    int lanes = n - e >= 4 ? 0xf : (1 << (n - e)) - 1;
    if constexpr (Walking) {
      int taken;
      xc = carried_lanes(&position, step, last, &taken);
      _mm256_storeu_pd(c->pos + e, xc);
      if (taken < 4) {  // the row ends in these lanes
        n = e + taken;
        lanes = (1 << taken) - 1;
      }
    } else {
      xc = _mm256_loadu_pd(c->pos + e);
    }
    const __m256d offset = _mm256_sub_pd(px, xc);
    _mm256_storeu_pd(c->t1 + e, _mm256_mul_pd(offset, offset));
    const __m256d xc2 = _mm256_mul_pd(xc, xc);
    __m256d m;
    switch (method) {
      case FocusMethod::X:
        m = _mm256_mul_pd(_mm256_sub_pd(reference, _mm256_sqrt_pd(_mm256_add_pd(F2_v, xc2))), thousand);
        break;
      case FocusMethod::XY:
        m = _mm256_mul_pd(
            _mm256_sub_pd(reference, _mm256_sqrt_pd(_mm256_add_pd(_mm256_add_pd(F2_v, xc2), yc2_v))), thousand);
        break;
      case FocusMethod::XPlusY:
        m = _mm256_mul_pd(
            _mm256_sub_pd(reference, _mm256_add_pd(row_root, _mm256_sqrt_pd(_mm256_add_pd(F2_v, xc2)))), thousand);
        break;
      default:  // Y
        m = row_delay_v;
    }
    _mm256_storeu_pd(c->extra + e, method == FocusMethod::Y ? row_delay_v : divide_by_cp(m, k, lanes));
  }
  if constexpr (Walking) walk->next = position;
  return n;
}

const bool have_fast = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));

bool fast_fill(const FocusOffsets& f) { return have_fast && quotient_usable(f.cp) && focus_applies(f.method); }
#endif
}  // namespace

int FocusCarriedRow::operator()(ElementChunk* chunk) const {
#if defined(__x86_64__) || defined(__i386__)
  if (fast_fill(fill)) return fill_fast<true>(fill, chunk, element_chunk, walk);
#endif
  const int n = walk_take(walk, chunk->pos, element_chunk);
  if (n > 0) fill_baseline(fill, chunk, n);
  return n;
}

void FocusOffsets::operator()(ElementChunk* c, int n) const {
#if defined(__x86_64__) || defined(__i386__)
  if (fast_fill(*this))
    fill_fast<false>(*this, c, n, nullptr);
  else
#endif
    fill_baseline(*this, c, n);
}
