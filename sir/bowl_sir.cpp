// Bowls: spherical shells of radius of curvature Rc (mm) whose projection
// onto z = 0 is the disc of radius R (mm), vertex at the origin, axis along z;
// the element grid is the flat disc's, in carried sums:
//   ys = -R + dy/2, ys += dy while ys <= R                        (rows)
//   xs = -G + dx/2, xs += dx while xs <= G,  G = sqrt(R^2 - ys^2)
// Each element sits on the bowl at height
//   zs = +/-(Rc - sqrt(Rc^2 - xs^2 - ys^2))   (+ concave, - convex)
// with r = sqrt(((x - xs)^2 + (y - ys)^2) + (z - zs)^2) and the area dA
// of the patch (xs .. xs + dx, ys .. ys + dy) lifted onto the bowl as two
// triangles on its corners P0 = (xs, ys, Z0), P1 = (xs + dx, ys, Z1),
// P2 = (xs, ys + dy, Z2), P3 = (xs + dx, ys + dy, Z3): P0 P1 P2 and P3 P2 P1,
// each half the norm of the cross product of its two edges. On a sphere
// those edges are not at right angles (the product of their lengths
// overstates the area by a share that does not shrink with the grid), so
//   dA = 0.5 sqrt((dx^2 dy^2 + dy^2 (Z1 - Z0)^2) + dx^2 (Z2 - Z0)^2)
//      + 0.5 sqrt((dx^2 dy^2 + dy^2 (Z3 - Z2)^2) + dx^2 (Z3 - Z1)^2)
// It adds v dA / (2 pi r) / dt * 1000 at its travel-time sample, with
// dA = 0 when it faces away from the point:
//   concave c = -((xs (x - xs) + ys (y - ys)) + (zs - Rc)(z - zs)) / (Rc r)
//   convex  c =  ((xs (x - xs) + ys (y - ys)) + (zs + Rc)(z - zs)) / (Rc r)
// hidden when c < 0 (a c that is not a number hides nothing) and, for the
// concave bowl with the point at z <= h = Rc - sqrt(Rc^2 - R^2), when the
// point lies outside the sphere at its own height,
// sqrt(x^2 + y^2) > sqrt(z (2 Rc - z)).
//
// A corner of a rim element may lie beyond the sphere when R is at or near
// Rc; its height, a root of a negative number, would make the area and the
// samples not a number. Such a height takes the rim's, h: every sample stays
// finite, and every height that is a number is the formula's.
//
// The corners (xs + dx, ys) and (xs + dx, ys + dy) of an element are the
// corners (xs, ys) and (xs, ys + dy) of the next one in its row (xs + dx is
// the carried sum's next value), and so is the term dx^2 (Z3 - Z1)^2 the
// next dx^2 (Z2 - Z0)^2: a chunk takes each height and each such term once,
// the same values bit for bit, five square roots per element.
#include "bowl_sir.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <cmath>

#include "bowl_fill_hwy.h"
#include "disc_chord.h"
#include "element_core.h"
#include "walk_lanes.h"

namespace {

// Height of the concave bowl at (X, Y), Y2 = Y * Y; the rim's height h
// where the root is not a number.
inline double bowl_height(double X, double Y2, double Rc2, double Rc, double rim) {
  const double Z = Rc - std::sqrt((Rc2 - X * X) - Y2);
  return std::isnan(Z) ? rim : Z;
}

// What the fill of a row needs: the row, the grid, the bowl and the point.
struct BowlRowTerms {
  double ys, dx, dy, Rc, rim;  // the row, the grid and the bowl (mm)
  double x, y, z, v;           // the point (mm) and the normal velocity (m/s)
  bool depth_hidden;           // the point lies behind the concave bowl: everything hidden
};

// The area of element e's patch from its corner heights and the corners'
// across terms dx^2 (Z_high - Z_low)^2; dxdy2 = dx^2 dy^2.
__attribute__((always_inline)) inline double patch_area(const double* low, const double* high, const double* across,
                                                        double dxdy2, double dy2, int e) {
  const double rise_low = low[e + 1] - low[e], rise_high = high[e + 1] - high[e];
  return 0.5 * std::sqrt((dxdy2 + dy2 * (rise_low * rise_low)) + across[e]) +
         0.5 * std::sqrt((dxdy2 + dy2 * (rise_high * rise_high)) + across[e + 1]);
}

// The facing value's numerator, Rc r c, of the element at (xs, ys, zs)
// seen from the point (px, py, pz).
template <bool Convex>
__attribute__((always_inline)) inline double facing_numerator(double xs, double ys, double zs, double Rc, double px,
                                                              double py, double pz) {
  const double towards = Convex ? zs + Rc : zs - Rc;  // the normal's z, times Rc
  const double along = (xs * (px - xs) + ys * (py - ys)) + towards * (pz - zs);
  return Convex ? along : -along;
}

// The corner heights of a chunk and their across terms: low[k], high[k] at
// X = xs of element k, then at xs + dx of the last.
struct BowlCorners {
  double low[element_chunk + 1];     // Z at (X, ys)
  double high[element_chunk + 1];    // Z at (X, ys + dy)
  double across[element_chunk + 1];  // dx^2 (high - low)^2
};

// The bowl's constants of a row.
struct BowlRowConstants {
  double Rc2, y_low2, y_high2, dx2;
  explicit BowlRowConstants(const BowlRowTerms& t) {
    const double y_top = t.ys + t.dy;
    Rc2 = t.Rc * t.Rc;
    y_low2 = t.ys * t.ys;
    y_high2 = y_top * y_top;
    dx2 = t.dx * t.dx;
  }
};

// The corners at X, stored as corner k.
__attribute__((always_inline)) inline void bowl_corner(const BowlRowTerms& t, const BowlRowConstants& k, double X,
                                                       BowlCorners* s, int at) {
  s->low[at] = bowl_height(X, k.y_low2, k.Rc2, t.Rc, t.rim);
  s->high[at] = bowl_height(X, k.y_high2, k.Rc2, t.Rc, t.rim);
  const double rise = s->high[at] - s->low[at];
  s->across[at] = k.dx2 * (rise * rise);
}

// The corners of the chunk's elements, from chunk->pos (xs).
__attribute__((always_inline)) inline void bowl_corners(const BowlRowTerms& t, const ElementChunk* c, int n,
                                                        BowlCorners* s) {
  const BowlRowConstants k(t);
  const double Rc = t.Rc, rim = t.rim;
  for (int e = 0; e < n; ++e) {
    s->low[e] = bowl_height(c->pos[e], k.y_low2, k.Rc2, Rc, rim);
    s->high[e] = bowl_height(c->pos[e], k.y_high2, k.Rc2, Rc, rim);
    const double rise = s->high[e] - s->low[e];
    s->across[e] = k.dx2 * (rise * rise);
  }
  bowl_corner(t, k, c->pos[n - 1] + t.dx, s, n);  // the far corners of the last element
}

// r and v dA of the chunk's elements from chunk->pos (xs) and their corners.
template <bool Convex>
__attribute__((always_inline)) inline void bowl_areas(const BowlRowTerms& t, const BowlCorners& s, ElementChunk* c,
                                                      int n) {
  const double* low = s.low;
  const double* high = s.high;
  const double* across = s.across;
  // Locals: the chunk's stores cannot change them.
  const double px = t.x, py = t.y, pz = t.z, ys = t.ys, dx = t.dx, dy = t.dy, Rc = t.Rc;
  const double dy2 = dy * dy, dxdy2 = (dx * dx) * dy2, ry2 = (py - ys) * (py - ys);
  const double v = t.depth_hidden ? 0.0 : t.v;  // behind the bowl every element is hidden
  // The facing value's sign without its division: with Rc r between 2^-500
  // and 2^500 and the numerator 0, not a number, infinite or at least
  // 2^-500 in size, the quotient neither underflows to a zero nor turns
  // into a NaN, so it is negative exactly when the numerator is. A chunk
  // with an element outside these sizes takes the literal division.
  int plain = 1;
  for (int e = 0; e < n; ++e) {
    const double xs = c->pos[e];
    const double dA = patch_area(low, high, across, dxdy2, dy2, e);
    const double zs = Convex ? -low[e] : low[e];  // -(Rc - root) is the negated height exactly
    const double r = std::sqrt(((px - xs) * (px - xs) + ry2) + (pz - zs) * (pz - zs));
    const double numerator = facing_numerator<Convex>(xs, ys, zs, Rc, px, py, pz), size = std::fabs(numerator);
    const double denominator = Rc * r;
    plain &= (denominator >= 0x1p-500) & (denominator <= 0x1p500) & !((size < 0x1p-500) & (size > 0.0));
    c->t1[e] = r;
    c->amplitude[e] = v * (numerator < 0 ? 0.0 : dA);  // a NaN facing value hides nothing
  }
  if (plain) return;
  for (int e = 0; e < n; ++e) {
    const double xs = c->pos[e], r = c->t1[e], zs = Convex ? -low[e] : low[e];
    const double facing = facing_numerator<Convex>(xs, ys, zs, Rc, px, py, pz) / (Rc * r);
    c->amplitude[e] = v * (facing < 0 ? 0.0 : patch_area(low, high, across, dxdy2, dy2, e));
  }
}

// The baseline: the carried walk, then corners, areas and distances.
template <bool Convex>
int bowl_take_baseline(const BowlRowTerms& t, CarriedWalk* walk, ElementChunk* c) {
  const int n = walk_take(walk, c->pos, element_chunk);
  if (n == 0) return 0;
  BowlCorners s;
  bowl_corners(t, c, n, &s);
  bowl_areas<Convex>(t, s, c, n);
  return n;
}

#if defined(__x86_64__) || defined(__i386__)
// AVX2: the roots dominate, and the wider vectors take twice as many at a
// time. The carried walk runs inside the corners' loop (carried_lanes: one
// sum after the other exactly as walk_take forms them), so that its chain
// of additions goes on beside the roots instead of before them.
template <bool Convex>
__attribute__((target("avx2"))) int bowl_take_avx2(const BowlRowTerms& t, CarriedWalk* walk, ElementChunk* c) {
  BowlCorners s;
  const BowlRowConstants k(t);
  const __m256d Rc2 = _mm256_set1_pd(k.Rc2), y_low2 = _mm256_set1_pd(k.y_low2), y_high2 = _mm256_set1_pd(k.y_high2);
  const __m256d dx2 = _mm256_set1_pd(k.dx2), Rc = _mm256_set1_pd(t.Rc), rim = _mm256_set1_pd(t.rim);
  const __m256d last = _mm256_set1_pd(walk->last);
  const double step = walk->step;
  double position = walk->next;
  int n = element_chunk;
  // Whole vectors: the arrays hold element_chunk (a multiple of 4) values;
  // the lanes past n are computed and not used.
  for (int e = 0; e < element_chunk; e += 4) {
    int taken;
    const __m256d X = carried_lanes(&position, step, last, &taken);
    _mm256_storeu_pd(c->pos + e, X);
    const __m256d X2 = _mm256_mul_pd(X, X);
    __m256d low = _mm256_sub_pd(Rc, _mm256_sqrt_pd(_mm256_sub_pd(_mm256_sub_pd(Rc2, X2), y_low2)));
    __m256d high = _mm256_sub_pd(Rc, _mm256_sqrt_pd(_mm256_sub_pd(_mm256_sub_pd(Rc2, X2), y_high2)));
    low = _mm256_blendv_pd(low, rim, _mm256_cmp_pd(low, low, _CMP_UNORD_Q));  // not a number: the rim's height
    high = _mm256_blendv_pd(high, rim, _mm256_cmp_pd(high, high, _CMP_UNORD_Q));
    const __m256d rise = _mm256_sub_pd(high, low);
    _mm256_storeu_pd(s.low + e, low);
    _mm256_storeu_pd(s.high + e, high);
    _mm256_storeu_pd(s.across + e, _mm256_mul_pd(dx2, _mm256_mul_pd(rise, rise)));
    if (taken < 4) {  // the row ends in these lanes
      n = e + taken;
      break;
    }
  }
  walk->next = position;
  if (n == 0) return 0;
  bowl_corner(t, k, c->pos[n - 1] + t.dx, &s, n);  // the far corners of the last element
  bowl_areas<Convex>(t, s, c, n);
  return n;
}
#endif

// A row's walking fill (add_walking_row): the carried walk, corners,
// areas and distances of its next chunk.
template <bool Convex>
struct BowlRow {
  const BowlRowTerms* terms;
  CarriedWalk* walk;
  bool avx2;  // element_pass_avx2()
  int operator()(ElementChunk* c) const {
#if defined(__x86_64__) || defined(__i386__)
    return avx2 ? bowl_take_avx2<Convex>(*terms, walk, c) : bowl_take_baseline<Convex>(*terms, walk, c);
#else
    return bowl_take_baseline<Convex>(*terms, walk, c);
#endif
  }
};

template <bool Convex>
int bowl_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt, double delay,
             double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const ElementTerms terms{
      ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::None, 0.0, 0.0, 0.0, 0.0};
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  // Behind the concave bowl: at or below its rim, outside the sphere at the
  // point's own height (not a number below the vertex: no such test there).
  const bool depth_hidden = !Convex && z <= h && std::sqrt(x * x + y * y) > std::sqrt(z * (2 * Rc - z));
  BowlRowTerms row{0.0, dx, dy, Rc, h, x, y, z, v, depth_hidden};
  const bool avx2 = element_pass_avx2();

  for (double ys = -R + dy / 2; ys <= R; ys += dy) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    double x_low, x_high;
    disc_chord_limits(ys, R, 0.0, 0.0, &x_low, &x_high);
    row.ys = ys;
    CarriedWalk walk = carried_walk(x_low + dx / 2, dx, x_high);
    add_walking_row(&sink, &chunk, terms, BowlRow<Convex>{&row, &walk, avx2});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}

// ---- The surface built once per call ---------------------------------------

// The rows of the bowl in the kernels' order, each with its carried walk.
template <class Row>
void for_each_bowl_row(double R, double dx, double dy, const Row& row) {
  for (double ys = -R + dy / 2; ys <= R; ys += dy) {
    double x_low, x_high;
    disc_chord_limits(ys, R, 0.0, 0.0, &x_low, &x_high);
    if (!row(ys, carried_walk(x_low + dx / 2, dx, x_high))) return;
  }
}

// The chunk's terms and v dA from the surface's elements f .. f + n - 1:
// the loop of bowl_areas with the area read instead of formed, on every
// processor's vectors (bowl_fill_hwy), and r left to the pass in its own
// grouping, ((x - xs)^2 + (y - ys)^2) + (z - zs)^2
// (ElementDistance::ElementThird, the row's square its row2). The facing
// sign is the numerator's wherever the quotient by Rc r can neither
// underflow nor overflow: Rc and r (from s) between 2^-200 and 2^200, the
// numerator zero or above 2^-500. Elsewhere the literal quotient decides.
template <bool Convex>
void bowl_areas_on(const BowlSurface& b, long f, const BowlRowTerms& t, ElementChunk* c, int n) {
  const double* xs_of = b.xs + f;
  const double* z_of = b.zs + f;
  const double* dA_of = b.dA + f;
  const double px = t.x, py = t.y, pz = t.z, ys = t.ys, Rc = t.Rc;
  const double v = t.depth_hidden ? 0.0 : t.v;
  const BowlFillPoint point{px, py, pz, ys, Rc, v, Convex};
  const bool plain = bowl_fill_fast(xs_of, z_of, dA_of, point, c, n) && Rc >= 0x1p-200 && Rc <= 0x1p200;
  if (plain) return;
  const double ry2 = (py - ys) * (py - ys);
  for (int e = 0; e < n; ++e) {
    const double xs = xs_of[e], zs = Convex ? -z_of[e] : z_of[e];
    const double r = std::sqrt((c->t1[e] + ry2) + c->t3[e]);
    const double facing = facing_numerator<Convex>(xs, ys, zs, Rc, px, py, pz) / (Rc * r);
    c->amplitude[e] = v * (facing < 0 ? 0.0 : dA_of[e]);
  }
}

// A row's walking fill over the surface: its elements in chunks of
// element_chunk, as the walk takes them.
template <bool Convex>
struct BowlRowOn {
  const BowlSurface* surface;
  const BowlRowTerms* terms;
  long* next;  // the row's next element
  long end;    // one past its last
  int operator()(ElementChunk* c) const {
    const long left = end - *next;
    const int n = left < element_chunk ? static_cast<int>(left) : static_cast<int>(element_chunk);
    if (n <= 0) return 0;
    bowl_areas_on<Convex>(*surface, *next, *terms, c, n);
    *next += n;
    return n;
  }
};

// Whether every element of the bowl faces the point, so that no facing
// value need be formed. rho = |S - C| is the distance of element S from
// the sphere's centre C; every stored centre lies on the sphere to within
// a few roundings of Rc when R <= Rc (a centre whose height is not a
// number lies on the rim circle to within its roundings, and the rim's
// height puts it on the sphere there too). Rc between 2^-200 and 2^200
// keeps every term clear of overflow and of underflow; a point that is
// not a number fails the test.
//
// Concave, C = (0, 0, Rc): the numerator of S seen from P is
// (P - S).(C - S) = |S - M|^2 - d^2 / 4, M the middle of P and C and
// d = |P - C|, so it is at least rho (rho - d). A point with
// d <= Rc (1 - 2^-20) gives every numerator at least about 2^-20 Rc^2,
// while the rounding of its sum moves it by less than 2^-40 Rc^2 (its
// terms are below 9 Rc^2).
//
// Convex, C = (0, 0, -Rc): the numerator is (P - S).(S - C) =
// rho (w.u - rho), w = P - C and u the unit vector from C to S. Every u
// lies within the angle a of the axis, sin a = R / Rc (to within a few
// roundings of the angle when R <= Rc (1 - 2^-10)), so with w at the angle
// b < pi / 2 from the axis, w.u >= |w| cos(a + b) = cos(a) w_z -
// sin(a) |w_xy|. A point where that is at least
// Rc (1 + 2^-20) + 2^-40 (w_z + |w_xy|) gives every numerator at least
// about 2^-20 Rc^2 + 2^-41 Rc |w|, far above its rounding (below
// 2^-49 Rc (|w| + 2 Rc)).
//
// Each numerator is then above zero, its facing value (over Rc r > 0) is
// not below zero, and the element is seen, as the literal test finds.
template <bool Convex>
bool faces_every_element(const BowlSurface* b, double x, double y, double z) {
  const double R = b->R, Rc = b->Rc;
  if (!(R <= Rc && Rc >= 0x1p-200 && Rc <= 0x1p200)) return false;
  if (!Convex) {
    const double d = std::sqrt((x * x + y * y) + (z - Rc) * (z - Rc));
    return d <= Rc * (1 - 0x1p-20);
  }
  if (!(R <= Rc * (1 - 0x1p-10))) return false;
  const double sin_a = R / Rc, cos_a = std::sqrt((Rc - R) * (Rc + R)) / Rc;
  const double wz = z + Rc, wxy = std::sqrt(x * x + y * y);
  return wz > 0 && cos_a * wz - sin_a * wxy >= Rc * (1 + 0x1p-20) + 0x1p-40 * (wz + wxy);
}

template <bool Convex>
int bowl_sir_on(const BowlSurface* b, double x, double y, double z, double dt, int nt, double delay, double v,
                double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms{
      ElementDistance::ElementThird, ElementAmplitude::PerElement, ElementExtraDelay::None, 0.0, 0.0, 0.0, 0.0};
  const double R = b->R, Rc = b->Rc;
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  const bool depth_hidden = !Convex && z <= h && std::sqrt(x * x + y * y) > std::sqrt(z * (2 * Rc - z));
  BowlRowTerms row{0.0, b->dx, b->dy, Rc, h, x, y, z, v, depth_hidden};
  if (faces_every_element<Convex>(b, x, y, z)) {
    // No facing values: the pass reads the centres, heights Z and areas
    // itself, (z - zs)^2 the third term, v dA the numerator. The convex
    // bowl's zs = -Z enters as ((-z) - Z)^2, the same double.
    for (long j = 0; j < b->rows; ++j) {
      if (!element_sink_watch(&sink)) break;
      const double ys = b->ys[j];
      terms.row2 = (y - ys) * (y - ys);
      StoredElements row_elements{b->xs + b->first[j], b->zs + b->first[j], b->first[j + 1] - b->first[j]};
      row_elements.areas = b->dA + b->first[j];
      row_elements.v = depth_hidden ? 0.0 : v;
      add_stored_elements(&sink, &chunk, row_elements, x, Convex ? -z : z, terms);
      if (element_point_ends(&sink)) break;
    }
    return element_sink_end(&sink);
  }
  for (long j = 0; j < b->rows; ++j) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    row.ys = b->ys[j];
    terms.row2 = (y - row.ys) * (y - row.ys);
    long next = b->first[j];
    add_walking_row(&sink, &chunk, terms, BowlRowOn<Convex>{b, &row, &next, b->first[j + 1]});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}

size_t round_up(size_t bytes) { return (bytes + 63) / 64 * 64; }

}  // namespace

size_t bowl_surface_bytes(double R, double Rc, double dx, double dy, size_t cap) {
  (void)Rc;
  size_t rows = 0, elements = 0;
  bool over = false;
  for_each_bowl_row(R, dx, dy, [&](double, CarriedWalk walk) {
    ++rows;
    for (double p = walk.next; p <= walk.last; p += walk.step) ++elements;
    over = (rows + elements) * 3 * sizeof(double) > cap;  // a bound on what the layout below takes
    return !over;
  });
  if (over) return 0;
  const size_t bytes = round_up(sizeof(BowlSurface)) + round_up(rows * sizeof(double)) +
                       round_up((rows + 1) * sizeof(long)) + 3 * round_up(elements * sizeof(double));
  return bytes <= cap ? bytes : 0;
}

const BowlSurface* bowl_surface_build(void* memory, double R, double Rc, double dx, double dy) {
  size_t rows = 0, elements = 0;
  for_each_bowl_row(R, dx, dy, [&](double, CarriedWalk walk) {
    ++rows;
    for (double p = walk.next; p <= walk.last; p += walk.step) ++elements;
    return true;
  });
  char* at = static_cast<char*>(memory);
  BowlSurface* b = reinterpret_cast<BowlSurface*>(at);
  at += round_up(sizeof(BowlSurface));
  b->R = R;
  b->Rc = Rc;
  b->dx = dx;
  b->dy = dy;
  b->rows = static_cast<long>(rows);
  b->elements = static_cast<long>(elements);
  b->ys = reinterpret_cast<double*>(at);
  at += round_up(rows * sizeof(double));
  b->first = reinterpret_cast<long*>(at);
  at += round_up((rows + 1) * sizeof(long));
  b->xs = reinterpret_cast<double*>(at);
  at += round_up(elements * sizeof(double));
  b->zs = reinterpret_cast<double*>(at);
  at += round_up(elements * sizeof(double));
  b->dA = reinterpret_cast<double*>(at);
  // Row by row, chunk by chunk, with the per-point kernels' corners and
  // areas (bowl_corners, patch_area): the same values.
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  BowlRowTerms t{0.0, dx, dy, Rc, h, 0.0, 0.0, 0.0, 0.0, false};
  const double dy2 = dy * dy, dxdy2 = (dx * dx) * dy2;
  long j = 0, f = 0;
  ElementChunk chunk;
  BowlCorners corners;
  for_each_bowl_row(R, dx, dy, [&](double ys, CarriedWalk walk) {
    b->ys[j] = ys;
    b->first[j] = f;
    t.ys = ys;
    for (;;) {
      const int n = walk_take(&walk, chunk.pos, element_chunk);
      if (n == 0) break;
      bowl_corners(t, &chunk, n, &corners);
      for (int e = 0; e < n; ++e) {
        b->xs[f + e] = chunk.pos[e];
        b->zs[f + e] = corners.low[e];
        b->dA[f + e] = patch_area(corners.low, corners.high, corners.across, dxdy2, dy2, e);
      }
      f += n;
    }
    ++j;
    return true;
  });
  b->first[j] = f;
  return b;
}

int bowl_in_sir_on(const BowlSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                   double cp, double alpha, double* column, int level) {
  return bowl_sir_on<false>(s, x, y, z, dt, nt, delay, v, cp, alpha, column, level);
}

int bowl_out_sir_on(const BowlSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                    double cp, double alpha, double* column, int level) {
  return bowl_sir_on<true>(s, x, y, z, dt, nt, delay, v, cp, alpha, column, level);
}

int bowl_in_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level) {
  return bowl_sir<false>(x, y, z, R, Rc, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}

int bowl_out_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level) {
  return bowl_sir<true>(x, y, z, R, Rc, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}
