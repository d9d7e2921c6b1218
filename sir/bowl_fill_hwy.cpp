// The bowl's fill on its surface, once per Highway target (see
// bowl_fill_hwy.h). Whole vectors while they fit in n; the elements past
// the last whole vector go one at a time, so that nothing is read past the
// row's end of the surface arrays.
#include <cmath>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sir/bowl_fill_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sir/bowl_fill_hwy.h"

HWY_BEFORE_NAMESPACE();
namespace vesk_bowl_fill {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <bool Convex>
bool FillRow(const double* xs_of, const double* z_of, const double* dA_of, const BowlFillPoint& p, ElementChunk* c,
             int n) {
  const hn::ScalableTag<double> d;
  const int N = static_cast<int>(hn::Lanes(d));
  const auto px = hn::Set(d, p.x), pz = hn::Set(d, p.z), Rc = hn::Set(d, p.Rc), v = hn::Set(d, p.v);
  const auto ys_term = hn::Set(d, p.ys * (p.y - p.ys));  // ys (y - ys), as the scalar fill forms it
  const auto ry2 = hn::Set(d, (p.y - p.ys) * (p.y - p.ys));
  // The ranges on the bits (a number without its sign orders as its bits
  // do, as unsigned integers): s - 2^-400 below 2^400 - 2^-400 for
  // 2^-400 <= s < 2^400, size - 1 below 2^-500 - 1 for 0 < size < 2^-500.
  const hn::RebindToUnsigned<decltype(d)> du;
  const auto square_low = hn::Set(du, 0x26f0000000000000ULL),
             square_span = hn::Set(du, 0x58f0000000000000ULL - 0x26f0000000000000ULL);
  const auto one = hn::Set(du, 1ULL), size_below = hn::Set(du, 0x20b0000000000000ULL - 1ULL);
  const auto zero = hn::Zero(d);
  auto plain = hn::Eq(zero, zero);
  int e = 0;
  for (; e + N <= n; e += N) {
    const auto xs = hn::LoadU(d, xs_of + e), dA = hn::LoadU(d, dA_of + e);
    const auto zs = Convex ? hn::Neg(hn::LoadU(d, z_of + e)) : hn::LoadU(d, z_of + e);
    const auto dx = hn::Sub(px, xs), dz = hn::Sub(pz, zs);
    const auto a = hn::Mul(dx, dx), third = hn::Mul(dz, dz);
    const auto square = hn::Add(hn::Add(a, ry2), third);
    const auto towards = Convex ? hn::Add(zs, Rc) : hn::Sub(zs, Rc);
    const auto along = hn::Add(hn::Add(hn::Mul(xs, dx), ys_term), hn::Mul(towards, dz));
    const auto numerator = Convex ? along : hn::Neg(along);
    const auto size = hn::Abs(numerator);
    const auto square_in = hn::Lt(hn::Sub(hn::BitCast(du, square), square_low), square_span);
    const auto size_tiny = hn::Lt(hn::Sub(hn::BitCast(du, size), one), size_below);
    plain = hn::And(plain, hn::RebindMask(d, hn::AndNot(size_tiny, square_in)));
    hn::StoreU(a, d, c->t1 + e);
    hn::StoreU(third, d, c->t3 + e);
    hn::StoreU(hn::Mul(v, hn::IfThenZeroElse(hn::Lt(numerator, zero), dA)), d, c->amplitude + e);
  }
  bool all = hn::AllTrue(d, plain);
  const double x = p.x, y = p.y, zp = p.z, ys = p.ys, R = p.Rc;
  for (; e < n; ++e) {
    const double xs = xs_of[e], zs = Convex ? -z_of[e] : z_of[e];
    const double a = (x - xs) * (x - xs), third = (zp - zs) * (zp - zs);
    const double square = (a + (y - ys) * (y - ys)) + third;
    const double towards = Convex ? zs + R : zs - R;
    const double along = (xs * (x - xs) + ys * (y - ys)) + towards * (zp - zs);
    const double numerator = Convex ? along : -along, size = std::fabs(numerator);
    all = all && square >= 0x1p-400 && square < 0x1p400 && !(size < 0x1p-500 && size > 0.0);
    c->t1[e] = a;
    c->t3[e] = third;
    c->amplitude[e] = p.v * (numerator < 0 ? 0.0 : dA_of[e]);
  }
  return all;
}

bool Fill(const double* xs, const double* z, const double* dA, const BowlFillPoint& p, ElementChunk* c, int n) {
  return p.convex ? FillRow<true>(xs, z, dA, p, c, n) : FillRow<false>(xs, z, dA, p, c, n);
}

}  // namespace HWY_NAMESPACE
}  // namespace vesk_bowl_fill
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vesk_bowl_fill {
HWY_EXPORT(Fill);
bool CallFill(const double* xs, const double* z, const double* dA, const BowlFillPoint& p, ElementChunk* c, int n) {
  return HWY_DYNAMIC_DISPATCH(Fill)(xs, z, dA, p, c, n);
}
}  // namespace vesk_bowl_fill

bool bowl_fill_fast(const double* xs, const double* z, const double* dA, const BowlFillPoint& p, ElementChunk* c,
                    int n) {
  return vesk_bowl_fill::CallFill(xs, z, dA, p, c, n);
}
#endif  // HWY_ONCE
