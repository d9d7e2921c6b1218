// The element pass's fast road on every processor's vectors. Highway builds
// this file once per target (foreach_target.h includes it again for each)
// and picks the best the processor has on the first call.
//
// Per element one square root and one division. The sample index is held
// to the literal formula on every target; r and the weight are within a
// few units of their last place of the literal values, far inside the
// toolbox's tolerance (1e-13 of the column's largest value):
//
// * r is the literal square root (Sqrt is correctly rounded everywhere).
// * Weight: W / r, W = amp (1000 / (2 pi dt)) with its factor formed once
//   per call (and W once per chunk when the numerator is shared): four
//   roundings, as the literal ((amp / (2 pi r)) / dt) 1000 has, in another
//   order. Weights of 2^1000 and more (or not a number) take the literal
//   road, so that nothing overflows here that the literal chain keeps. A
//   weight below 2^-1022 loses digits in both chains alike: it differs from
//   the literal one by less than 2^-1060, which only a column whose every
//   value is that small would notice.
// * Position: p = r K - D (+ extra / dt), K = 1000 / cp / dt and D =
//   delay / dt per call, formed by a Mul and a Sub (and an Add), each
//   rounded once on every target: no fused operation is written there, and
//   the build has -ffp-contract=off, so the compiler fuses none either
//   (a fused r K - D would only tighten the bound). It differs from the
//   literal position by less than 13 roundings of the size of its terms
//   (see the bound below, taken at 32). Its nearest integer is accepted only
//   when p lies farther than that bound from a half-integer: then the
//   literal position rounds to the same integer, ties to even included.
//   Nearer ones go the literal road, which also gives them the literal
//   weight.
// * Window: the accepted integer is tested against 0 .. nt-1 in the same
//   vector; an element outside takes the literal road for its report.
//
// (A root and an inverse root from the estimates and Newton steps, with
// nothing on the divider, was tried: on AVX-512 its longer chains ran 35 %
// slower than the divider, on AVX2 twice as slow.)
//
// Sample indices are the literal ones on every target; the literal road is
// taken by about one element in 10^10 on ordinary grids, besides those
// outside the window.

#include <cmath>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sir/element_pass_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sir/element_pass_hwy.h"

HWY_BEFORE_NAMESPACE();
namespace vesk_pass {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

const double position_ulps_value = 0x1p-48;

// Where the flat rows' first terms come from: the chunk (t1), a walk
// taken inside the pass, or centres stored once per call.
enum class Source { Terms, Walk, Stored };

// Without a walk: elements 0 .. n-1 of t1 (or of the stored row). With
// one: up to n elements walked (t1 unused); returns the number taken.
template <ElementDistance Distance, ElementAmplitude Amplitude, ElementExtraDelay Extra, Source From>
HWY_INLINE int PassBody(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double, const FastConstants& f,
                        PassOut* out, const PassWalk* pw, const PassStored* ps = nullptr) {
  constexpr bool Walking = From == Source::Walk, Stored = From == Source::Stored;
  const hn::ScalableTag<double> d;
  const hn::Rebind<int32_t, decltype(d)> d32;
  using V = hn::Vec<decltype(d)>;
  const int N = static_cast<int>(hn::Lanes(d));
  const V row2 = hn::Set(d, t.row2), point2 = hn::Set(d, t.point2);
  const V shared_weight = hn::Set(d, t.amplitude * f.weight_factor), weight_factor = hn::Set(d, f.weight_factor);
  const V idt = hn::Set(d, f.idt);
  const V K = hn::Set(d, f.K), D = hn::Set(d, f.D), shared_extra = hn::Set(d, f.extra);
  const hn::RebindToSigned<decltype(d)> di;                    // int64 lanes
  const auto weight_bits = hn::Set(di, 0x7e70000000000000LL);  // the bits of 2^1000
  const V shift = hn::Set(d, 6755399441055744.0);              // 1.5 * 2^52: nearest integer, halves to even
  const V apart_limit = hn::Set(d, f.apart), ulps2 = hn::Set(d, 2.0 * position_ulps_value);
  const V zero = hn::Zero(d), minus_one = hn::Set(d, -1.0);
  const V middle = hn::Set(d, (f.nt - 1.0) / 2.0);  // 0 <= k <= nt - 1 as |k - middle| <= middle
  auto literal = hn::Lt(zero, zero);                // some element takes the literal road
  double position = 0, step = 0;
  V last = zero, point_x = zero;
  if constexpr (Walking) {
    position = pw->walk->next;
    step = pw->walk->step;
    last = hn::Set(d, pw->walk->last);
    point_x = hn::Set(d, pw->x);
  }
  // A stored row is read in whole vectors up to its last whole one; the
  // elements past it are copied into the chunk first (its arrays hold whole
  // vectors), so that nothing is read past the row's end.
  const int whole = n - n % N;
  const double* extra_of = c->extra;
  const double* areas_of = c->amplitude;
  V point_y = zero, area_factor = zero;
  if constexpr (Stored) {
    point_x = hn::Set(d, ps->x);
    for (int e = whole; e < n; ++e) c->pos[e] = ps->pos[e];
    if (Distance == ElementDistance::ElementThird) {  // the third term from the stored ys, its tail in t3
      point_y = hn::Set(d, ps->y);
      for (int e = whole; e < n; ++e) c->t3[e] = ps->ys[e];
    }
    if (Extra == ElementExtraDelay::PerElement) {
      for (int e = whole; e < n; ++e) c->extra[e] = ps->extra[e];
      extra_of = ps->extra;
    }
    if (Amplitude == ElementAmplitude::PerElement) {  // the areas, their tail in amplitude
      for (int e = whole; e < n; ++e) c->amplitude[e] = ps->areas[e];
      areas_of = ps->areas;
      area_factor = hn::Set(d, ps->v);
    }
  }
  // Whole vectors: a chunk holds element_chunk elements, a multiple of every
  // vector's lanes, so the lanes past n read and write inside its arrays;
  // they are masked out of the result. The square roots and divisions run
  // `lead` elements ahead of the rest (software pipelining): in one plain
  // loop, each element's long chain (root, quotient, position) filled the
  // scheduler and the divider waited; in two loops over a block, the
  // divider idled while the positions were checked. This way it is kept
  // busy while the positions of the elements it finished before are done.
  const int lead = 4 * N;
  HWY_ALIGN double walked[HWY_MAX_BYTES / sizeof(double)];
  for (int ahead = 0; ahead < n + lead; ahead += N) {
    if (ahead < n) {
      const int e = ahead;
      V r;
      if constexpr (Distance == ElementDistance::Given) {
        r = hn::LoadU(d, t1 + e);
      } else {
        V a;
        if constexpr (Walking) {
          // The carried sums, one after the other, exactly as the walk
          // forms them; the row ends at the first position past the last.
          for (int i = 0; i < N; ++i) {
            walked[i] = position;
            position += step;
          }
          const V p = hn::Load(d, walked);
          const auto inside = hn::Le(p, last);
          if (!hn::AllTrue(d, inside)) {
            const int taken = static_cast<int>(hn::FindFirstTrue(d, hn::Not(inside)));
            n = e + taken;             // positions increase: the first outside ends the row
            position = walked[taken];  // the lanes from `taken` on are computed and not used
          }
          const V offset = hn::Sub(point_x, p);
          a = hn::Mul(offset, offset);
          hn::StoreU(a, d, pw->squares + e);
        } else if constexpr (Stored) {
          const V offset = hn::Sub(point_x, hn::LoadU(d, (e < whole ? ps->pos : c->pos) + e));
          a = hn::Mul(offset, offset);
        } else {
          a = hn::LoadU(d, t1 + e);
        }
        V s;
        if constexpr (Stored && Distance == ElementDistance::ElementThird) {
          const V across = hn::Sub(point_y, hn::LoadU(d, (e < whole ? ps->ys : c->t3) + e));
          s = hn::Add(hn::Add(a, row2), hn::Mul(across, across));
        } else if constexpr (Distance == ElementDistance::RowThenPoint)
          s = hn::Add(hn::Add(a, row2), point2);
        else if constexpr (Distance == ElementDistance::RowLast)
          s = hn::Add(row2, hn::Add(a, point2));
        else if constexpr (Distance == ElementDistance::PointThenRow)
          s = hn::Add(hn::Add(a, point2), row2);
        else
          s = hn::Add(hn::Add(a, row2), hn::LoadU(d, c->t3 + e));  // ElementDistance::ElementThird
        r = hn::Sqrt(s);
      }
      hn::StoreU(r, d, c->r + e);
      V numerator = shared_weight;
      if constexpr (Amplitude == ElementAmplitude::PerElement) {
        if constexpr (Stored)  // v dA, as a fill forms it
          numerator = hn::Mul(hn::Mul(area_factor, hn::LoadU(d, (e < whole ? areas_of : c->amplitude) + e)),
                              weight_factor);
        else
          numerator = hn::Mul(hn::LoadU(d, c->amplitude + e), weight_factor);
      }
      hn::StoreU(hn::Div(numerator, r), d, c->weight + e);
    }
    const int e = ahead - lead;
    if (e < 0) continue;
    if (e >= n) break;
    const V r = hn::LoadU(d, c->r + e);
    const V w = hn::LoadU(d, c->weight + e);
    // |w| < 2^1000 (no NaN, no infinity) on the bits: of a number without
    // its sign they order as the number does.
    const auto weight_ok = hn::Lt(hn::BitCast(di, hn::Abs(w)), weight_bits);

    // Position, its rounding and the window.
    const V p1 = hn::Mul(r, K);
    V p = hn::Sub(p1, D), limit = apart_limit;
    if constexpr (Extra == ElementExtraDelay::Shared) {
      p = hn::Add(p, shared_extra);
    } else if constexpr (Extra == ElementExtraDelay::PerElement) {
      const V x = hn::Mul(hn::LoadU(d, (e < whole ? extra_of : c->extra) + e), idt);
      p = hn::Add(p, x);
      limit = hn::Sub(limit, hn::Mul(hn::Abs(x), ulps2));
    }
    const V k = hn::Sub(hn::Add(p, shift), shift);
    const auto position_ok =
        hn::And(hn::Le(hn::Abs(hn::Sub(p, k)), limit), hn::Le(hn::Abs(hn::Sub(k, middle)), middle));
    const auto ok = hn::And(hn::RebindMask(d, weight_ok), position_ok);
    hn::StoreU(hn::DemoteTo(d32, hn::IfThenElse(ok, k, minus_one)), d32, out->index + e);
    if (e + N <= n)
      literal = hn::Or(literal, hn::Not(ok));
    else  // the lanes past n do not count
      literal = hn::Or(literal, hn::AndNot(ok, hn::FirstN(d, static_cast<size_t>(n - e))));
  }
  if constexpr (Walking) pw->walk->next = position;
  out->any_literal = !hn::AllFalse(d, literal);
  return n;
}

template <ElementDistance Distance, ElementAmplitude Amplitude>
void PassExtra(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
               PassOut* out) {
  switch (t.extra_of) {
    case ElementExtraDelay::Shared:
      PassBody<Distance, Amplitude, ElementExtraDelay::Shared, Source::Terms>(t1, c, n, t, dt, f, out, nullptr);
      break;
    case ElementExtraDelay::PerElement:
      PassBody<Distance, Amplitude, ElementExtraDelay::PerElement, Source::Terms>(t1, c, n, t, dt, f, out, nullptr);
      break;
    default:
      PassBody<Distance, Amplitude, ElementExtraDelay::None, Source::Terms>(t1, c, n, t, dt, f, out, nullptr);
      break;
  }
}

template <ElementDistance Distance>
void PassAmplitude(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
                   PassOut* out) {
  if (t.amplitude_of == ElementAmplitude::PerElement)
    PassExtra<Distance, ElementAmplitude::PerElement>(t1, c, n, t, dt, f, out);
  else
    PassExtra<Distance, ElementAmplitude::Shared>(t1, c, n, t, dt, f, out);
}

void Pass(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
          PassOut* out) {
  switch (t.distance) {
    case ElementDistance::RowLast:
      PassAmplitude<ElementDistance::RowLast>(t1, c, n, t, dt, f, out);
      break;
    case ElementDistance::PointThenRow:
      PassAmplitude<ElementDistance::PointThenRow>(t1, c, n, t, dt, f, out);
      break;
    case ElementDistance::ElementThird:
      PassAmplitude<ElementDistance::ElementThird>(t1, c, n, t, dt, f, out);
      break;
    case ElementDistance::Given:
      PassAmplitude<ElementDistance::Given>(t1, c, n, t, dt, f, out);
      break;
    default:
      PassAmplitude<ElementDistance::RowThenPoint>(t1, c, n, t, dt, f, out);
      break;
  }
}

int PassWalking(ElementChunk* c, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                const PassWalk* pw) {
  return PassBody<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, Source::Walk>(
      nullptr, c, element_chunk, t, dt, f, out, pw);
}

void PassStoredRow(ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                   const PassStored* ps) {
  if (t.distance == ElementDistance::ElementThird && t.amplitude_of == ElementAmplitude::PerElement)
    PassBody<ElementDistance::ElementThird, ElementAmplitude::PerElement, ElementExtraDelay::None, Source::Stored>(
        nullptr, c, n, t, dt, f, out, nullptr, ps);
  else if (t.distance == ElementDistance::ElementThird && t.extra_of == ElementExtraDelay::Shared)
    PassBody<ElementDistance::ElementThird, ElementAmplitude::Shared, ElementExtraDelay::Shared, Source::Stored>(
        nullptr, c, n, t, dt, f, out, nullptr, ps);
  else if (t.distance == ElementDistance::ElementThird)
    PassBody<ElementDistance::ElementThird, ElementAmplitude::Shared, ElementExtraDelay::None, Source::Stored>(
        nullptr, c, n, t, dt, f, out, nullptr, ps);
  else if (t.extra_of == ElementExtraDelay::PerElement)
    PassBody<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::PerElement, Source::Stored>(
        nullptr, c, n, t, dt, f, out, nullptr, ps);
  else
    PassBody<ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, Source::Stored>(
        nullptr, c, n, t, dt, f, out, nullptr, ps);
}

// Element numbers below 2^52 are exact in i + lane as in i += 1, and each
// position is the scalar walk's expression (start + i step) + offset.
int NumberedTake(NumberedWalk* w, double* pos, int capacity) {
  const hn::ScalableTag<double> d;
  const int N = static_cast<int>(hn::Lanes(d));
  const auto start = hn::Set(d, w->start), step = hn::Set(d, w->step);
  const auto offset = hn::Set(d, w->offset), last = hn::Set(d, w->last);
  const auto lanes = hn::Iota(d, 0.0);
  double i = w->i;
  int n = 0;
  for (; n + N <= capacity; n += N, i += N) {
    const auto p = hn::Add(hn::Add(start, hn::Mul(hn::Add(hn::Set(d, i), lanes), step)), offset);
    hn::StoreU(p, d, pos + n);
    const auto inside = hn::Le(p, last);
    if (!hn::AllTrue(d, inside)) {
      const int taken = static_cast<int>(hn::FindFirstTrue(d, hn::Not(inside)));  // the first past the last ends it
      w->i = i + taken;
      w->done = true;
      return n + taken;
    }
  }
  w->i = i;
  return n;
}

int64_t Target() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace vesk_pass
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vesk_pass {
HWY_EXPORT(Pass);
HWY_EXPORT(PassWalking);
HWY_EXPORT(PassStoredRow);
HWY_EXPORT(NumberedTake);
HWY_EXPORT(Target);

// The calls through the dispatch, named from inside the namespace of the
// exports (without run-time dispatch the macro names N_TARGET::Pass).
void CallPass(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
              PassOut* out) {
  HWY_DYNAMIC_DISPATCH(Pass)(t1, c, n, t, dt, f, out);
}
int CallPassWalking(ElementChunk* c, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                    const PassWalk* pw) {
  return HWY_DYNAMIC_DISPATCH(PassWalking)(c, t, dt, f, out, pw);
}
void CallPassStoredRow(ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                       const PassStored* ps) {
  HWY_DYNAMIC_DISPATCH(PassStoredRow)(c, n, t, dt, f, out, ps);
}
int CallNumberedTake(NumberedWalk* w, double* pos, int capacity) {
  return HWY_DYNAMIC_DISPATCH(NumberedTake)(w, pos, capacity);
}
int64_t CallTarget() { return HWY_DYNAMIC_DISPATCH(Target)(); }
}  // namespace vesk_pass

// The error bound of the fast position. Measured in units of 2^-53 times
// the size |p1| + |D| + |extra| of its terms (p1 = r K), the literal
// position lies within 5 roundings of the exact value and the fast one
// within 8 (K, D and extra / dt are rounded too, and r K, - D, + extra one
// each), so the two lie within 13 of each other; the bound takes 32
// (2^-48). An accepted element lies in the window, so |p1| <= nt + 1/2 +
// |D| + |extra|: one bound serves the call. A per-element extra delay is
// bounded element by element.
namespace {
const double position_ulps = 0x1p-48, position_margin = 0x1p-20;
}

FastConstants fast_constants(const ElementTerms& t, double dt, double delay, double cp, int nt) {
  FastConstants f;
  f.K = 1000.0 / cp / dt;
  f.D = delay / dt;
  f.idt = 1.0 / dt;
  f.weight_factor = 1000.0 / (6.283185307179586 * dt);
  f.nt = nt;
  f.extra = t.extra_of == ElementExtraDelay::Shared ? t.extra * f.idt : 0.0;
  const double size = (f.nt + 1.0) + 2.0 * std::fabs(f.D) + 2.0 * std::fabs(f.extra);
  f.apart = (0.5 - position_margin) - size * position_ulps;
  const double adt = std::fabs(dt);
  f.usable = adt >= 0x1p-100 && adt <= 0x1p100 && std::isfinite(f.K) && std::isfinite(f.D) && std::isfinite(f.idt) &&
             std::isfinite(f.weight_factor) && std::isfinite(f.extra) && f.apart > 0.25;
  return f;
}

void element_pass_fast(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt,
                       const FastConstants& f, PassOut* out) {
  vesk_pass::CallPass(t1, c, n, t, dt, f, out);
}

int element_pass_fast_walking(ElementChunk* c, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                              const PassWalk* pw) {
  return vesk_pass::CallPassWalking(c, t, dt, f, out, pw);
}

void element_pass_fast_stored(ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
                              PassOut* out, const PassStored* ps) {
  vesk_pass::CallPassStoredRow(c, n, t, dt, f, out, ps);
}

int numbered_take_fast(NumberedWalk* w, double* pos, int capacity) {
  return vesk_pass::CallNumberedTake(w, pos, capacity);
}

int64_t element_pass_target() { return vesk_pass::CallTarget(); }
const char* element_pass_target_name() { return hwy::TargetName(element_pass_target()); }
int64_t element_pass_compiled_targets() { return HWY_TARGETS; }
#endif  // HWY_ONCE
