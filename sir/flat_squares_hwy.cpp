// The flat row's squares on Highway: built once per target, the best the
// processor has chosen at run time (with the element pass's targets).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sir/flat_squares_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sir/flat_squares_hwy.h"

HWY_BEFORE_NAMESPACE();
namespace vesk_flat {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void Squares(const double* HWY_RESTRICT xs, double x, int n, double* HWY_RESTRICT t1) {
  const hn::ScalableTag<double> d;
  const int N = static_cast<int>(hn::Lanes(d));
  const auto px = hn::Set(d, x);
  int e = 0;
  for (; e + N <= n; e += N) {
    const auto offset = hn::Sub(px, hn::LoadU(d, xs + e));
    hn::StoreU(hn::Mul(offset, offset), d, t1 + e);
  }
  for (; e < n; ++e) t1[e] = (x - xs[e]) * (x - xs[e]);
}

// The squares and the delays in one loop (a separate copy of the delays
// cost more than the squares for rows this short).
void SquaresAndDelays(const double* HWY_RESTRICT xs, const double* HWY_RESTRICT delays, double x, int n,
                      double* HWY_RESTRICT t1, double* HWY_RESTRICT extra) {
  const hn::ScalableTag<double> d;
  const int N = static_cast<int>(hn::Lanes(d));
  const auto px = hn::Set(d, x);
  int e = 0;
  for (; e + N <= n; e += N) {
    const auto offset = hn::Sub(px, hn::LoadU(d, xs + e));
    hn::StoreU(hn::Mul(offset, offset), d, t1 + e);
    hn::StoreU(hn::LoadU(d, delays + e), d, extra + e);
  }
  for (; e < n; ++e) {
    t1[e] = (x - xs[e]) * (x - xs[e]);
    extra[e] = delays[e];
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace vesk_flat
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vesk_flat {
HWY_EXPORT(Squares);
HWY_EXPORT(SquaresAndDelays);
void CallSquares(const double* xs, double x, int n, double* t1) { HWY_DYNAMIC_DISPATCH(Squares)(xs, x, n, t1); }
void CallSquaresAndDelays(const double* xs, const double* delays, double x, int n, double* t1, double* extra) {
  HWY_DYNAMIC_DISPATCH(SquaresAndDelays)(xs, delays, x, n, t1, extra);
}
}  // namespace vesk_flat

void flat_squares(const double* xs, double x, int n, double* t1) { vesk_flat::CallSquares(xs, x, n, t1); }
void flat_squares_and_delays(const double* xs, const double* delays, double x, int n, double* t1, double* extra) {
  vesk_flat::CallSquaresAndDelays(xs, delays, x, n, t1, extra);
}
#endif  // HWY_ONCE
