// The element pass in AVX2 and FMA, and the proof that it lands on the
// literal values. See element_pass_parts.h.
#include <immintrin.h>

#include <cmath>

#include "element_formulas.h"
#include "element_pass_parts.h"
#include "walk_lanes.h"

namespace element_parts {

// ---- The fast pass (AVX2 and FMA) -----------------------------------------
//
// Per element one square root and one division, with nothing rounded
// differently from the literal formulas:
//
// * r is the literal square root.
// * Weight: the literal w = ((amp / (2 pi r)) / dt) * 1000 costs two
//   divisions. The first, q1 = amp / (2 pi r), stays a division. The
//   second, q2 = q1 / dt, is formed from 1/dt and one Newton step, and
//   then proven: with rho = q1 - q2 dt exact (fused multiply-add), q2 is
//   the correctly rounded quotient when |rho| < ulp(q2)/2 |dt| strictly and
//   q2 is not a power of two (then both neighbours lie ulp(q2) away). The
//   bound is a power of two times |dt|, exact, and the rounded residual can
//   only fall below it when the true one does, so an accepted q2 is the
//   literal one; the rest (ties, powers of two, tiny or huge values, NaN)
//   go the literal road. The multiplication by 1000 is the literal one.
// * Position: p = r K - D (+ extra / dt), K = 1000 / cp / dt and D =
//   delay / dt per call. It differs from the literal position by less than
//   13 roundings of the size of its terms (see the bound below, taken at
//   32). Its nearest integer is accepted only when p
//   lies farther than that bound from a half-integer: then the literal
//   position rounds to the same integer, ties to even included. Nearer
//   ones go the literal road.
// * Window: the accepted integer is tested against 0 .. nt-1 in the same
//   vector; an element outside takes the literal road for its report.
//
// Results are the literal ones, bit for bit; the literal road is taken by
// about one element in 10^10 on ordinary grids, besides those outside the
// window.

// The error bound of the fast position. Measured in units of 2^-53 times
// the size |p1| + |D| + |extra| of its terms (p1 = r K), the literal
// position lies within 5 roundings of the exact value and the fast one
// within 8 (K, D and extra / dt are rounded too), so the two lie within
// 13 of each other; the bound takes 32 (2^-48). An accepted element lies
// in the window, so |p1| <= nt + 1/2 + |D| + |extra|: one bound serves the
// call. A per-element extra delay is bounded element by element.
const double position_ulps = 0x1p-48, position_margin = 0x1p-20;

// Elements whose roots and quotients are formed ahead of their proofs.
const int pass_lead = 16;

FastConstants fast_constants(const ElementTerms& t, double dt, double delay, double cp, int nt) {
  FastConstants f;
  f.K = 1000.0 / cp / dt;
  f.D = delay / dt;
  f.idt = 1.0 / dt;
  f.dt_bound = std::fabs(dt) * 0x1p-53;
  f.nt = nt;
  f.extra = t.extra_of == ElementExtraDelay::Shared ? t.extra * f.idt : 0.0;
  const double size = (f.nt + 1.0) + 2.0 * std::fabs(f.D) + 2.0 * std::fabs(f.extra);
  f.apart = (0.5 - position_margin) - size * position_ulps;
  const double adt = std::fabs(dt);
  f.usable = adt >= 0x1p-100 && adt <= 0x1p100 && std::isfinite(f.K) && std::isfinite(f.D) &&
             std::isfinite(f.idt) && std::isfinite(f.extra) && f.apart > 0.25;
  return f;
}

namespace {
// Without a walk: elements 0 .. n-1 of t1. With one: up to n elements
// walked (t1 unused); returns the number taken.
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra, bool Walking>
__attribute__((target("avx2,fma"), always_inline)) inline int pass_fast_body(const double* t1, ElementChunk* c, int n,
                                                                          const ElementTerms& t, double dt,
                                                                          const FastConstants& f, PassOut* out,
                                                                          const PassWalk* pw) {
  const __m256d row2 = _mm256_set1_pd(t.row2), point2 = _mm256_set1_pd(t.point2);
  const __m256d shared_amplitude = _mm256_set1_pd(t.amplitude), two_pi_v = _mm256_set1_pd(two_pi);
  const __m256d dt_v = _mm256_set1_pd(dt), idt = _mm256_set1_pd(f.idt), thousand = _mm256_set1_pd(1000.0);
  const __m256d K = _mm256_set1_pd(f.K), D = _mm256_set1_pd(f.D), shared_extra = _mm256_set1_pd(f.extra);
  const __m256d dt_bound = _mm256_set1_pd(f.dt_bound), tiny = _mm256_set1_pd(0x1p-800);
  const __m256d sign = _mm256_set1_pd(-0.0), binade = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000));
  const __m256i one_bit = _mm256_set1_epi64x(1);
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);  // 1.5 * 2^52: nearest integer, halves to even
  const __m256d apart_limit = _mm256_set1_pd(f.apart), ulps = _mm256_set1_pd(position_ulps);
  const __m256d zero = _mm256_setzero_pd(), nt_v = _mm256_set1_pd(f.nt), minus_one = _mm256_set1_pd(-1.0);
  int literal = 0;
  double position = 0, step = 0;
  __m256d last = zero, point_x = zero;
  if constexpr (Walking) {
    position = pw->walk->next;
    step = pw->walk->step;
    last = _mm256_set1_pd(pw->walk->last);
    point_x = _mm256_set1_pd(pw->x);
  }
  // Whole vectors: a chunk holds element_chunk (a multiple of 4) elements,
  // so the lanes past n read and write inside its arrays; they are masked
  // out of the result. The square roots and divisions run `lead` elements
  // ahead of the rest (software pipelining): in one plain loop, each
  // element's long chain (root, quotient, proof) filled the scheduler and
  // the divider waited; in two loops over a block, the divider idled while
  // the proofs ran. This way it is kept busy while the proofs of the
  // elements it finished before are done.
  alignas(32) double quotient[element_chunk];
  for (int ahead = 0; ahead < n + pass_lead; ahead += 4) {
    if (ahead < n) {
      const int e = ahead;
      __m256d d;
      if constexpr (Distance == ElementDistance::Given) {
        d = _mm256_loadu_pd(t1 + e);
      } else {
        __m256d a;
        if constexpr (Walking) {
          // The carried sums, one after the other, exactly as the walk
          // forms them; the row ends at the first position past the last.
          int taken;
          const __m256d p = carried_lanes(&position, step, last, &taken);
          if (taken < 4) n = e + taken;  // the row ends in these lanes
          const __m256d offset = _mm256_sub_pd(point_x, p);
          a = _mm256_mul_pd(offset, offset);
          _mm256_storeu_pd(pw->squares + e, a);
        } else {
          a = _mm256_loadu_pd(t1 + e);
        }
        __m256d s;
        if constexpr (Distance == ElementDistance::RowThenPoint) s = _mm256_add_pd(_mm256_add_pd(a, row2), point2);
        else if constexpr (Distance == ElementDistance::RowLast) s = _mm256_add_pd(row2, _mm256_add_pd(a, point2));
        else if constexpr (Distance == ElementDistance::PointThenRow) s = _mm256_add_pd(_mm256_add_pd(a, point2), row2);
        else s = _mm256_add_pd(_mm256_add_pd(a, row2), _mm256_loadu_pd(c->t3 + e));  // ElementDistance::ElementThird
        d = _mm256_sqrt_pd(s);
      }
      _mm256_storeu_pd(c->r + e, d);
      const __m256d amplitude =
          Amplitude == ElementAmplitude::Shared ? shared_amplitude : _mm256_loadu_pd(c->amplitude + e);
      _mm256_store_pd(quotient + e, _mm256_div_pd(amplitude, _mm256_mul_pd(two_pi_v, d)));
    }
    const int e = ahead - pass_lead;
    if (e < 0) continue;
    if (e >= n) break;
    const __m256d d = _mm256_loadu_pd(c->r + e);
    const __m256d q1 = _mm256_load_pd(quotient + e);
    // Weight. The binade of |q2| is taken from the bits of |q2| less one,
    // so that a power of two gets the half-sized binade below it: the
    // nearer neighbour's spacing, which makes the test sound there too.
    __m256d q2 = _mm256_mul_pd(q1, idt);
    q2 = _mm256_fmadd_pd(_mm256_fnmadd_pd(q2, dt_v, q1), idt, q2);
    const __m256d rho = _mm256_fnmadd_pd(q2, dt_v, q1);
    const __m256d abs_q2 = _mm256_andnot_pd(sign, q2);
    const __m256d power =
        _mm256_and_pd(_mm256_castsi256_pd(_mm256_sub_epi64(_mm256_castpd_si256(abs_q2), one_bit)), binade);
    const __m256d weight_ok =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, rho), _mm256_mul_pd(power, dt_bound), _CMP_LT_OQ),
                      _mm256_cmp_pd(abs_q2, tiny, _CMP_GE_OQ));
    _mm256_storeu_pd(c->weight + e, _mm256_mul_pd(q2, thousand));

    // Position, its rounding and the window.
    const __m256d p1 = _mm256_mul_pd(d, K);
    __m256d p = _mm256_sub_pd(p1, D), limit = apart_limit;
    if constexpr (Extra == ElementExtraDelay::Shared) {
      p = _mm256_add_pd(p, shared_extra);
    } else if constexpr (Extra == ElementExtraDelay::PerElement) {
      const __m256d x = _mm256_mul_pd(_mm256_loadu_pd(c->extra + e), idt);
      p = _mm256_add_pd(p, x);
      limit = _mm256_sub_pd(limit, _mm256_mul_pd(_mm256_mul_pd(_mm256_andnot_pd(sign, x), ulps), _mm256_set1_pd(2.0)));
    }
    const __m256d k = _mm256_sub_pd(_mm256_add_pd(p, shift), shift);
    const __m256d position_ok =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(p, k)), limit, _CMP_LE_OQ),
                      _mm256_and_pd(_mm256_cmp_pd(k, zero, _CMP_GE_OQ), _mm256_cmp_pd(k, nt_v, _CMP_LT_OQ)));
    const __m256d ok = _mm256_and_pd(weight_ok, position_ok);
    const __m128i index = _mm256_cvttpd_epi32(_mm256_blendv_pd(minus_one, k, ok));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out->index + e), index);
    const int lanes = n - e >= 4 ? 0xf : (1 << (n - e)) - 1;
    literal |= ~_mm256_movemask_pd(ok) & lanes;
  }
  if constexpr (Walking) pw->walk->next = position;
  out->any_literal = literal != 0;
  return n;
}

template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
__attribute__((target("avx2,fma"))) void pass_fast(const double* t1, ElementChunk* c, int n, const ElementTerms& t,
                                                   double dt, const FastConstants& f, PassOut* out) {
  pass_fast_body<Distance, Amplitude, Extra, false>(t1, c, n, t, dt, f, out, nullptr);
}

// The fast form of each combination of term kinds.
struct FastForm {
  typedef FastFunction Function;
  template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
  static Function of() {
    return pass_fast<Distance, Amplitude, Extra>;
  }
};
}  // namespace

FastFunction fast_pass_for(const ElementTerms& t) { return pick_form<FastForm>(t); }

__attribute__((target("avx2,fma"))) int pass_fast_walking(ElementChunk* c, const ElementTerms& t, double dt,
                                                          const FastConstants& f, PassOut* out, const PassWalk* pw) {
  return pass_fast_body<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, true>(
      nullptr, c, element_chunk, t, dt, f, out, pw);
}

}  // namespace element_parts
