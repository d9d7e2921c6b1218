// The CW pass on every processor's vectors (phasor_chunk: distances,
// weights, phases and the sum; phasor_walking_chunk: the same for a flat
// row with its walk inside) and its sum alone (phasor_sum): for elements
// 0 .. n-1
//   re += w cos(phase), im -= w sin(phase),  w = weight exp(-loss r).
// Highway builds this file once per target (foreach_target.h includes it
// again for each) and picks the best the processor has on the first call.
// The lanes are summed in a fixed order: the same sums on every run of a
// processor, whatever the thread count.
//
// Per element the pass needs r and 1 / r (the weight amp / (2 pi r)), and
// the sine and cosine of one phase. Nothing is rounded to a sample here, so
// none of it has to be the SIR pass's literal value; each is a few ulps:
//
// * r and 1 / r: on AVX-512, y = 1 / sqrt(s) from the processor's 14-bit
//   estimate and one step of third order (see RootAndInverse), r = s y:
//   no root and no division.
//   Elsewhere (no such estimate in double) r = sqrt(s) and y = 1 / r.
// * Sine and cosine share one reduction: q = the nearest integer to
//   phase 2 / pi (1.5 2^52 added and taken away, which leaves q in the
//   low bits too), x = phase - q pi / 2 with pi / 2 in two parts (the
//   first of 8 bits, so that q times it is exact for |q| < 2^45; the
//   vesk_cw reader keeps phases below 1e12), |x| <= pi / 4 (a hair more
//   where the product phase 2 / pi rounds across a half). On it the Taylor
//   series of sin to x^15 and of cos to x^16, whose next terms are below
//   half an ulp of the result; the low two bits of q pick the quadrant.
// * A flat row's carried walk runs a vector at a time where that is exact
//   (inside one binade, see binade_increment), one add after the other
//   elsewhere: the same positions as walk_take, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstring>

// The chunk's shared terms are vectors held in a struct, which the sizeless
// vectors of SVE cannot be: on those processors this pass takes NEON.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128)
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sir/element_phasor_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "sir/element_phasor_hwy.h"

HWY_BEFORE_NAMESPACE();
namespace vesk_phasor {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// sin(p) and cos(p) of every lane, one reduction for both (see the top).
template <class D, class V = hn::Vec<D>>
HWY_INLINE void SinCos(D d, V p, V* sin_p, V* cos_p) {
  const hn::RebindToSigned<D> di;
  const V shift = hn::Set(d, 6755399441055744.0);  // 1.5 * 2^52
  const V t = hn::Add(hn::Mul(p, hn::Set(d, 0.6366197723675814)), shift);
  const V q = hn::Sub(t, shift);
  V x = hn::NegMulAdd(q, hn::Set(d, 1.5703125), p);  // exact
  // The rest of pi / 2 past these two parts (2.5e-20) times q stays four
  // orders below the rounding of the phase itself (|phase| 2^-53).
  x = hn::NegMulAdd(q, hn::Set(d, 0.00048382679489661926), x);
  // sin x = x + x^3 S(x^2), cos x = 1 + x^2 C(x^2), S and C by Estrin's
  // scheme (pairs, then pairs of pairs): a shorter chain than Horner's.
  const V y = hn::Mul(x, x), y2 = hn::Mul(y, y), y4 = hn::Mul(y2, y2);
  const V s01 = hn::MulAdd(hn::Set(d, 1.0 / 120.0), y, hn::Set(d, -1.0 / 6.0));
  const V s23 = hn::MulAdd(hn::Set(d, 1.0 / 362880.0), y, hn::Set(d, -1.0 / 5040.0));
  const V s45 = hn::MulAdd(hn::Set(d, 1.0 / 6227020800.0), y, hn::Set(d, -1.0 / 39916800.0));
  const V s456 = hn::MulAdd(hn::Set(d, -1.0 / 1307674368000.0), y2, s45);
  const V S = hn::MulAdd(y4, s456, hn::MulAdd(y2, s23, s01));
  const V c01 = hn::MulAdd(hn::Set(d, 1.0 / 24.0), y, hn::Set(d, -0.5));
  const V c23 = hn::MulAdd(hn::Set(d, 1.0 / 40320.0), y, hn::Set(d, -1.0 / 720.0));
  const V c45 = hn::MulAdd(hn::Set(d, 1.0 / 479001600.0), y, hn::Set(d, -1.0 / 3628800.0));
  const V c67 = hn::MulAdd(hn::Set(d, 1.0 / 20922789888000.0), y, hn::Set(d, -1.0 / 87178291200.0));
  const V C = hn::MulAdd(y4, hn::MulAdd(y2, c67, c45), hn::MulAdd(y2, c23, c01));
  const V s = hn::MulAdd(hn::Mul(x, y), S, x);
  const V c = hn::MulAdd(y, C, hn::Set(d, 1.0));
  // Quadrant q mod 4 (the low bits of t, two's complement for q < 0):
  // 1 and 3 swap sine and cosine; the sine changes sign in 2 and 3, the
  // cosine in 1 and 2.
  const auto bits = hn::BitCast(di, t);
  const auto one = hn::Set(di, 1), two = hn::Set(di, 2);
  const auto swap = hn::RebindMask(d, hn::Eq(hn::And(bits, one), one));
  const V sin_sign = hn::BitCast(d, hn::ShiftLeft<62>(hn::And(bits, two)));
  const V cos_sign = hn::BitCast(d, hn::ShiftLeft<62>(hn::And(hn::Add(bits, one), two)));
  *sin_p = hn::Xor(hn::IfThenElse(swap, c, s), sin_sign);
  *cos_p = hn::Xor(hn::IfThenElse(swap, s, c), cos_sign);
}

// r = sqrt(s) and y = 1 / r (see the top).
template <class D, class V = hn::Vec<D>>
HWY_INLINE void RootAndInverse(D d, V s, V* r, V* y) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  const V one = hn::Set(d, 1.0), half = hn::Set(d, 0.5);
  const V y0 = V{_mm512_rsqrt14_pd(s.raw)};
  // y0 = (1 + d) / sqrt(s), |d| < 2^-14; e = 1 - s y0^2 = -(2 d + d^2), and
  // 1 / sqrt(s) = y0 (1 - e)^(-1/2) = y0 (1 + e/2 + 3 e^2/8 + 5 e^3/16 + ...):
  // the series to e^3 leaves 35 e^4 / 128 < 2^-53.
  const V e = hn::NegMulAdd(hn::Mul(s, y0), y0, one);
  const V series = hn::MulAdd(hn::MulAdd(e, hn::Set(d, 5.0 / 16.0), hn::Set(d, 3.0 / 8.0)), e, half);
  *y = hn::MulAdd(hn::Mul(y0, e), series, y0);
  *r = hn::Mul(s, *y);
#else
  *r = hn::Sqrt(s);
  *y = hn::Div(hn::Set(d, 1.0), *r);
#endif
}

// What stays the same through a chunk.
template <class D>
struct Shared {
  hn::Vec<D> k, omega, extra_phase, amplitude, inv_two_pi, minus_loss, row2, point2;
  bool lossy;
};

template <class D>
HWY_INLINE Shared<D> SharedOf(D d, const ElementTerms& t, double k, double omega, double loss) {
  Shared<D> c;
  c.k = hn::Set(d, k);
  c.omega = hn::Set(d, omega);
  c.extra_phase = hn::Set(d, omega * t.extra);
  c.inv_two_pi = hn::Set(d, 0.15915494309189535);
  c.amplitude = hn::Set(d, t.amplitude * 0.15915494309189535);  // amp / (2 pi)
  c.minus_loss = hn::Set(d, -loss);
  c.row2 = hn::Set(d, t.row2);
  c.point2 = hn::Set(d, t.point2);
  c.lossy = loss != 0.0;
  return c;
}

// The lanes of the sums in lane order, added to *re and *im.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void AddOut(D d, V sum_re, V sum_im, double* re, double* im) {
  double lanes_re[32], lanes_im[32];
  hn::StoreU(sum_re, d, lanes_re);
  hn::StoreU(sum_im, d, lanes_im);
  double total_re = 0.0, total_im = 0.0;
  for (size_t j = 0; j < hn::Lanes(d); ++j) {
    total_re += lanes_re[j];
    total_im += lanes_im[j];
  }
  *re += total_re;
  *im += total_im;
}

// Elements e .. e+N-1, their first terms a (the square (x - xc)^2, or r
// for ElementDistance::Given): their weights w (loss included) and phases
// stored at weight + e and phase + e. Tail clears the lanes from `valid`
// on (whatever the arrays held there: no NaN of theirs reaches the sums).
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra, bool Tail, class D,
          class V = hn::Vec<D>>
HWY_INLINE void WeighLanes(D d, const Shared<D>& c, V a, const ElementChunk* chunk, size_t e, size_t valid,
                           double* weight, double* phase) {
  V r, w;
  if constexpr (Distance == ElementDistance::Given) {
    r = a;
    w = Amplitude == ElementAmplitude::Shared ? c.amplitude
                                              : hn::Mul(hn::LoadU(d, chunk->amplitude + e), c.inv_two_pi);
    w = hn::Div(w, r);
  } else {
    V s;
    if constexpr (Distance == ElementDistance::RowThenPoint) s = hn::Add(hn::Add(a, c.row2), c.point2);
    else if constexpr (Distance == ElementDistance::RowLast) s = hn::Add(c.row2, hn::Add(a, c.point2));
    else if constexpr (Distance == ElementDistance::PointThenRow) s = hn::Add(hn::Add(a, c.point2), c.row2);
    else s = hn::Add(hn::Add(a, c.row2), hn::LoadU(d, chunk->t3 + e));  // ElementDistance::ElementThird
    V y;
    RootAndInverse(d, s, &r, &y);
    if constexpr (Amplitude == ElementAmplitude::Shared) w = hn::Mul(c.amplitude, y);
    else w = hn::Mul(hn::Mul(hn::LoadU(d, chunk->amplitude + e), c.inv_two_pi), y);
  }
  if (c.lossy) w = hn::Mul(w, hn::Exp(d, hn::Mul(c.minus_loss, r)));
  V p = hn::Mul(c.k, r);
  if constexpr (Extra == ElementExtraDelay::Shared) p = hn::Add(p, c.extra_phase);
  if constexpr (Extra == ElementExtraDelay::PerElement) p = hn::Add(p, hn::Mul(c.omega, hn::LoadU(d, chunk->extra + e)));
  if constexpr (Tail) {
    const auto keep = hn::FirstN(d, valid);
    w = hn::IfThenElseZero(keep, w);
    p = hn::IfThenElseZero(keep, p);
  }
  hn::Store(w, d, weight + e);
  hn::Store(p, d, phase + e);
}

// re += w cos(p), im -= w sin(p) over whole vectors 0 .. n-1.
template <class D>
HWY_INLINE void SumStored(D d, const double* weight, const double* phase, size_t n, double* re, double* im) {
  auto sum_re = hn::Zero(d), sum_im = hn::Zero(d);
  for (size_t e = 0; e < n; e += hn::Lanes(d)) {
    hn::Vec<D> sin_p, cos_p;
    SinCos(d, hn::Load(d, phase + e), &sin_p, &cos_p);
    const auto w = hn::Load(d, weight + e);
    sum_re = hn::MulAdd(w, cos_p, sum_re);
    sum_im = hn::NegMulAdd(w, sin_p, sum_im);
  }
  AddOut(d, sum_re, sum_im, re, im);
}

void Sum(const double* weight, const double* phase, const double* r, double loss, int n, double* re, double* im) {
  const hn::ScalableTag<double> d;
  const size_t N = hn::Lanes(d);
  const auto minus_loss = hn::Set(d, -loss);
  auto sum_re = hn::Zero(d), sum_im = hn::Zero(d);
  for (size_t e = 0; e < static_cast<size_t>(n); e += N) {
    auto w = hn::LoadU(d, weight + e);
    if (loss != 0.0) w = hn::Mul(w, hn::Exp(d, hn::Mul(minus_loss, hn::LoadU(d, r + e))));
    hn::Vec<decltype(d)> sin_p, cos_p;
    SinCos(d, hn::LoadU(d, phase + e), &sin_p, &cos_p);
    sum_re = hn::MulAdd(w, cos_p, sum_re);
    sum_im = hn::NegMulAdd(w, sin_p, sum_im);
  }
  AddOut(d, sum_re, sum_im, re, im);
}

// The whole CW pass of a chunk in two loops: weights and phases of every
// element, then their sines, cosines and sums. In one loop each element's
// long chain (root, Newton steps, reduction, polynomials) filled the
// scheduler and the vectors waited on each other; two shorter loops keep
// several elements in flight each.
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
void PassT(const double* t1, const ElementChunk* chunk, int n, const ElementTerms& t, double k, double omega,
           double loss, double* re, double* im) {
  const hn::ScalableTag<double> d;
  const size_t N = hn::Lanes(d), count = static_cast<size_t>(n);
  const auto c = SharedOf(d, t, k, omega, loss);
  HWY_ALIGN double weight[element_chunk], phase[element_chunk];
  size_t e = 0;
  for (; e + N <= count; e += N)
    WeighLanes<Distance, Amplitude, Extra, false>(d, c, hn::LoadU(d, t1 + e), chunk, e, N, weight, phase);
  if (e < count) {
    WeighLanes<Distance, Amplitude, Extra, true>(d, c, hn::LoadU(d, t1 + e), chunk, e, count - e, weight, phase);
    e += N;
  }
  SumStored(d, weight, phase, e, re, im);
}

template <ElementDistance Distance, ElementAmplitude Amplitude>
void PassExtraT(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
                double loss, double* re, double* im) {
  switch (t.extra_of) {
    case ElementExtraDelay::Shared:
      return PassT<Distance, Amplitude, ElementExtraDelay::Shared>(t1, c, n, t, k, omega, loss, re, im);
    case ElementExtraDelay::PerElement:
      return PassT<Distance, Amplitude, ElementExtraDelay::PerElement>(t1, c, n, t, k, omega, loss, re, im);
    default:
      return PassT<Distance, Amplitude, ElementExtraDelay::None>(t1, c, n, t, k, omega, loss, re, im);
  }
}

template <ElementDistance Distance>
void PassAmplitudeT(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
                    double loss, double* re, double* im) {
  if (t.amplitude_of == ElementAmplitude::PerElement)
    PassExtraT<Distance, ElementAmplitude::PerElement>(t1, c, n, t, k, omega, loss, re, im);
  else
    PassExtraT<Distance, ElementAmplitude::Shared>(t1, c, n, t, k, omega, loss, re, im);
}

void Pass(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
          double loss, double* re, double* im) {
  switch (t.distance) {
    case ElementDistance::RowLast:
      return PassAmplitudeT<ElementDistance::RowLast>(t1, c, n, t, k, omega, loss, re, im);
    case ElementDistance::PointThenRow:
      return PassAmplitudeT<ElementDistance::PointThenRow>(t1, c, n, t, k, omega, loss, re, im);
    case ElementDistance::ElementThird:
      return PassAmplitudeT<ElementDistance::ElementThird>(t1, c, n, t, k, omega, loss, re, im);
    case ElementDistance::Given:
      return PassAmplitudeT<ElementDistance::Given>(t1, c, n, t, k, omega, loss, re, im);
    default:
      return PassAmplitudeT<ElementDistance::RowThenPoint>(t1, c, n, t, k, omega, loss, re, im);
  }
}

inline uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The carried walk p += step a vector at a time. Inside one binade
// [2^E, 2^(E+1)) (of either sign), where the doubles are the multiples of
// u = 2^(E-52), p + step rounds to p + m u, m u the multiple of u nearest
// to step, the same for every p there unless step lies halfway between two
// (a tie, whose even neighbour depends on p). So while every position
// stays strictly inside the binade (2^E itself excluded: below it the
// spacing halves), p_j = p_0 + j (m u) exactly, each product and sum
// exact. Returns m u, taken from the walk's own first step in the binade
// (fl(p + step) - p, exact there), or 0 where that does not hold: a first
// step that leaves the binade, a tie, a position that is 0, subnormal, or
// not a number. The walk is monotonic, so a binade left is never seen
// again.
inline double binade_increment(double position, double step) {
  const uint64_t b = bits_of(position);
  const uint64_t exponent = (b >> 52) & 0x7ff;
  if (exponent <= 52 || exponent == 0x7ff) return 0.0;
  const double next = position + step;
  const uint64_t n = bits_of(next);
  if ((n >> 52) != (b >> 52) || (n & ((uint64_t{1} << 52) - 1)) == 0) return 0.0;
  const double increment = next - position;
  uint64_t ub = (exponent - 52) << 52;
  double u;
  std::memcpy(&u, &ub, sizeof u);
  if (!(increment > 0.0) || std::fabs(step - increment) == 0.5 * u) return 0.0;
  return increment;
}

// A flat row's chunk with its walk inside: the carried sums, one after
// the other exactly as walk_take forms them, run beside the roots of the
// lanes before them instead of in a loop of their own.
int PassWalking(CarriedWalk* walk, double x, double* squares, const ElementTerms& t, double k, double omega,
                double loss, double* re, double* im) {
  const hn::ScalableTag<double> d;
  const size_t N = hn::Lanes(d);
  const auto c = SharedOf(d, t, k, omega, loss);
  const auto last = hn::Set(d, walk->last), point_x = hn::Set(d, x);
  double position = walk->next;
  const double step = walk->step;
  HWY_ALIGN double walked[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double weight[element_chunk], phase[element_chunk];
  const auto lane = hn::Iota(d, 0.0);
  uint64_t binade = ~uint64_t{0};  // sign and exponent bits of the binade whose increment is known
  double increment = 0.0;          // the walk's exact increment there, or 0: not to be used
  double span = 0.0;               // (N - 1) increment, exact where it is used
  size_t e = 0, taken = 0;
  for (; e < static_cast<size_t>(element_chunk); e += N) {
    const uint64_t key = bits_of(position) & (~uint64_t{0} << 52);
    if (key != binade) {
      binade = key;
      increment = binade_increment(position, step);
      span = static_cast<double>(N - 1) * increment;
    }
    bool lanes_done = false;
    if (increment > 0.0) {
      // In the binade: position + j increment, exact, while the values
      // stay strictly inside it (see binade_increment). They increase with
      // j, so the last lane inside puts every lane between it and the
      // first (the position itself) inside too.
      const double final_lane = position + span;
      const uint64_t fb = bits_of(final_lane);
      if ((fb & (~uint64_t{0} << 52)) == key && (fb & ((uint64_t{1} << 52) - 1)) != 0) {
        hn::Store(hn::Add(hn::Set(d, position), hn::Mul(lane, hn::Set(d, increment))), d, walked);
        position = final_lane + step;  // the walk's own step
        lanes_done = true;
      }
    }
    if (!lanes_done) {
      for (size_t i = 0; i < N; ++i) {
        walked[i] = position;
        position += step;
      }
    }
    const auto p = hn::Load(d, walked);
    const auto offset = hn::Sub(point_x, p);
    const auto a = hn::Mul(offset, offset);
    hn::StoreU(a, d, squares + e);
    const auto inside = hn::Le(p, last);
    if (!hn::AllTrue(d, inside)) {
      // Positions increase: the first past the last ends the row (the
      // lanes from it on are computed and not used).
      const size_t lanes = static_cast<size_t>(hn::FindFirstTrue(d, hn::Not(inside)));
      position = walked[lanes];
      taken = e + lanes;
      if (lanes > 0) {
        WeighLanes<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, true>(
            d, c, a, nullptr, e, lanes, weight, phase);
        e += N;
      }
      break;
    }
    WeighLanes<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, false>(
        d, c, a, nullptr, e, N, weight, phase);
    taken = e + N;
  }
  walk->next = position;
  SumStored(d, weight, phase, e, re, im);
  return static_cast<int>(taken);
}

size_t LaneCount() { return hn::Lanes(hn::ScalableTag<double>()); }

}  // namespace HWY_NAMESPACE
}  // namespace vesk_phasor
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vesk_phasor {
HWY_EXPORT(Sum);
HWY_EXPORT(Pass);
HWY_EXPORT(PassWalking);
HWY_EXPORT(LaneCount);
void CallSum(const double* weight, const double* phase, const double* r, double loss, int n, double* re, double* im) {
  HWY_DYNAMIC_DISPATCH(Sum)(weight, phase, r, loss, n, re, im);
}
size_t CallLaneCount() { return HWY_DYNAMIC_DISPATCH(LaneCount)(); }
void CallPass(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
              double loss, double* re, double* im) {
  HWY_DYNAMIC_DISPATCH(Pass)(t1, c, n, t, k, omega, loss, re, im);
}
int CallPassWalking(CarriedWalk* walk, double x, double* squares, const ElementTerms& t, double k, double omega,
                    double loss, double* re, double* im) {
  return HWY_DYNAMIC_DISPATCH(PassWalking)(walk, x, squares, t, k, omega, loss, re, im);
}
}  // namespace vesk_phasor

void phasor_sum(const double* weight, const double* phase, const double* r, double loss, int n, double* re,
                double* im) {
  vesk_phasor::CallSum(weight, phase, r, loss, n, re, im);
}

int phasor_lanes() { return static_cast<int>(vesk_phasor::CallLaneCount()); }

void phasor_chunk(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
                  double loss, double* re, double* im) {
  vesk_phasor::CallPass(t1, c, n, t, k, omega, loss, re, im);
}

int phasor_walking_chunk(CarriedWalk* walk, double x, double* squares, const ElementTerms& t, double k, double omega,
                         double loss, double* re, double* im) {
  return vesk_phasor::CallPassWalking(walk, x, squares, t, k, omega, loss, re, im);
}
#endif  // HWY_ONCE
