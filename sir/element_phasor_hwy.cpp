// The CW pass on every processor's vectors (phasor_chunk: distances,
// weights, phases and the sum) and its sum alone (phasor_sum): for elements 0 .. n-1
//   re += w cos(phase), im -= w sin(phase),  w = weight exp(-loss r),
// the phase first brought to [-pi, pi] (phase - q 2 pi, q the nearest
// integer to phase / 2 pi, 2 pi in two parts so that q 2 pi loses nothing
// that matters below q = 2^40), where Highway's sine and cosine hold.
// Highway builds this file once per target (foreach_target.h includes it
// again for each) and picks the best the processor has on the first call.
// The lanes are summed in a fixed order: the same sums on every run of a
// processor, whatever the thread count.
#include <cmath>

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

void Sum(const double* weight, const double* phase, const double* r, double loss, int n, double* re, double* im) {
  const hn::ScalableTag<double> d;
  const size_t N = hn::Lanes(d);
  const auto inv_two_pi = hn::Set(d, 0.15915494309189535);
  const auto two_pi_hi = hn::Set(d, 6.28125);  // 9 bits: q * 6.28125 is exact
  const auto two_pi_lo = hn::Set(d, 0.0019353071795864769);
  const auto minus_loss = hn::Set(d, -loss);
  auto sum_re = hn::Zero(d), sum_im = hn::Zero(d);
  for (size_t e = 0; e < static_cast<size_t>(n); e += N) {
    const auto p = hn::LoadU(d, phase + e);
    const auto q = hn::Round(hn::Mul(p, inv_two_pi));
    const auto x = hn::Sub(hn::Sub(p, hn::Mul(q, two_pi_hi)), hn::Mul(q, two_pi_lo));
    auto w = hn::LoadU(d, weight + e);
    if (loss != 0.0) w = hn::Mul(w, hn::Exp(d, hn::Mul(minus_loss, hn::LoadU(d, r + e))));
    sum_re = hn::Add(sum_re, hn::Mul(w, hn::Cos(d, x)));
    sum_im = hn::Sub(sum_im, hn::Mul(w, hn::Sin(d, x)));
  }
  // The lanes in lane order.
  double lanes_re[32], lanes_im[32];
  hn::StoreU(sum_re, d, lanes_re);
  hn::StoreU(sum_im, d, lanes_im);
  double total_re = 0.0, total_im = 0.0;
  for (size_t k = 0; k < N; ++k) {
    total_re += lanes_re[k];
    total_im += lanes_im[k];
  }
  *re += total_re;
  *im += total_im;
}

// The whole CW pass of a chunk on the target's vectors: r by the form's
// grouping of terms (element_formulas.h), weight amp / (2 pi r), phase
// k r + omega extra, then the sum as above; the lanes past n are masked.
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra>
void PassT(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
           double loss, double* re, double* im) {
  const hn::ScalableTag<double> d;
  const size_t N = hn::Lanes(d);
  const auto inv_two_pi = hn::Set(d, 0.15915494309189535);
  const auto two_pi_hi = hn::Set(d, 6.28125);
  const auto two_pi_lo = hn::Set(d, 0.0019353071795864769);
  const auto two_pi = hn::Set(d, 6.283185307179586);
  const auto minus_loss = hn::Set(d, -loss);
  const auto row2 = hn::Set(d, t.row2), point2 = hn::Set(d, t.point2);
  const auto shared_amplitude = hn::Set(d, t.amplitude);
  const auto kv = hn::Set(d, k), omega_v = hn::Set(d, omega);
  const auto shared_extra = hn::Mul(omega_v, hn::Set(d, t.extra));
  auto sum_re = hn::Zero(d), sum_im = hn::Zero(d);
  for (size_t e = 0; e < static_cast<size_t>(n); e += N) {
    const auto a = hn::LoadU(d, t1 + e);
    hn::Vec<decltype(d)> r;
    if constexpr (Distance == ElementDistance::RowThenPoint) r = hn::Sqrt(hn::Add(hn::Add(a, row2), point2));
    else if constexpr (Distance == ElementDistance::RowLast) r = hn::Sqrt(hn::Add(row2, hn::Add(a, point2)));
    else if constexpr (Distance == ElementDistance::PointThenRow) r = hn::Sqrt(hn::Add(hn::Add(a, point2), row2));
    else if constexpr (Distance == ElementDistance::ElementThird)
      r = hn::Sqrt(hn::Add(hn::Add(a, row2), hn::LoadU(d, c->t3 + e)));
    else r = a;
    const auto amplitude = Amplitude == ElementAmplitude::Shared ? shared_amplitude : hn::LoadU(d, c->amplitude + e);
    auto w = hn::Div(amplitude, hn::Mul(two_pi, r));
    if (loss != 0.0) w = hn::Mul(w, hn::Exp(d, hn::Mul(minus_loss, r)));
    auto p = hn::Mul(kv, r);
    if constexpr (Extra == ElementExtraDelay::Shared) p = hn::Add(p, shared_extra);
    if constexpr (Extra == ElementExtraDelay::PerElement) p = hn::Add(p, hn::Mul(omega_v, hn::LoadU(d, c->extra + e)));
    const auto q = hn::Round(hn::Mul(p, inv_two_pi));
    const auto x = hn::Sub(hn::Sub(p, hn::Mul(q, two_pi_hi)), hn::Mul(q, two_pi_lo));
    const auto keep = hn::FirstN(d, static_cast<size_t>(n) - e);
    sum_re = hn::Add(sum_re, hn::IfThenElseZero(keep, hn::Mul(w, hn::Cos(d, x))));
    sum_im = hn::Sub(sum_im, hn::IfThenElseZero(keep, hn::Mul(w, hn::Sin(d, x))));
  }
  double lanes_re[32], lanes_im[32];
  hn::StoreU(sum_re, d, lanes_re);
  hn::StoreU(sum_im, d, lanes_im);
  double total_re = 0.0, total_im = 0.0;
  for (size_t j = 0; j < N; ++j) {
    total_re += lanes_re[j];
    total_im += lanes_im[j];
  }
  *re += total_re;
  *im += total_im;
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

size_t LaneCount() { return hn::Lanes(hn::ScalableTag<double>()); }

}  // namespace HWY_NAMESPACE
}  // namespace vesk_phasor
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vesk_phasor {
HWY_EXPORT(Sum);
HWY_EXPORT(Pass);
HWY_EXPORT(LaneCount);
void CallSum(const double* weight, const double* phase, const double* r, double loss, int n, double* re, double* im) {
  HWY_DYNAMIC_DISPATCH(Sum)(weight, phase, r, loss, n, re, im);
}
size_t CallLaneCount() { return HWY_DYNAMIC_DISPATCH(LaneCount)(); }
void CallPass(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
              double loss, double* re, double* im) {
  HWY_DYNAMIC_DISPATCH(Pass)(t1, c, n, t, k, omega, loss, re, im);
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
#endif  // HWY_ONCE
