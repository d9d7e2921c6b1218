// Spherical shells of radius of curvature Rc (mm) whose projection onto
// z = 0 is the disc of radius R (mm), vertex at the origin, axis along z;
// the element grid is the flat disc's, in carried sums:
//   ys = -R + dy/2, ys += dy while ys <= R                        (rows)
//   xs = -G + dx/2, xs += dx while xs <= G,  G = sqrt(R^2 - ys^2)
// Each element sits on the shell at height
//   zs = +/-(Rc - sqrt(Rc^2 - xs^2 - ys^2))   (+ concave, - convex)
// with r = sqrt(((x - xs)^2 + (y - ys)^2) + (z - zs)^2) and the area dA
// of the patch (xs .. xs + dx, ys .. ys + dy) lifted onto the shell as two
// right triangles on its corner heights Z0 .. Z3:
//   dA = 0.5 e01 e02 + 0.5 e23 e13,  e01 = sqrt(dx^2 + (Z1 - Z0)^2), ...
// It adds v dA / (2 pi r) / dt * 1000 at its travel-time sample, with
// dA = 0 when it faces away from the point:
//   concave c = -((xs (x - xs) + ys (y - ys)) + (zs - Rc)(z - zs)) / (Rc r)
//   convex  c =  ((xs (x - xs) + ys (y - ys)) + (zs + Rc)(z - zs)) / (Rc r)
// hidden when c < 0 (a c that is not a number hides nothing) and, for the
// concave shell with the point at z <= h = Rc - sqrt(Rc^2 - R^2), when the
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
// the carried sum's next value), and so is the edge e13 the next e02: a
// chunk takes each height and each y edge once, the same values bit for
// bit, six square roots per element instead of ten.
#include "bowl_sir.h"

#include <immintrin.h>

#include <cmath>

#include "disc_chord.h"
#include "element_core.h"
#include "walk_lanes.h"

namespace {

// Height of the concave shell at (X, Y), Y2 = Y * Y; the rim's height h
// where the root is not a number.
inline double shell_height(double X, double Y2, double Rc2, double Rc, double rim) {
  const double Z = Rc - std::sqrt((Rc2 - X * X) - Y2);
  return std::isnan(Z) ? rim : Z;
}

// What the fill of a row needs: the row, the grid, the shell and the point.
struct ShellRowTerms {
  double ys, dx, dy, Rc, rim;  // the row, the grid and the shell (mm)
  double x, y, z, v;           // the point (mm) and the normal velocity (m/s)
  bool depth_hidden;           // the point lies behind the concave shell: everything hidden
};

// The area of element e's patch from its corner heights and y edges.
__attribute__((always_inline)) inline double patch_area(const double* low, const double* high, const double* edge_y,
                                                        double dx2, int e) {
  const double e01 = std::sqrt(dx2 + (low[e + 1] - low[e]) * (low[e + 1] - low[e]));
  const double e23 = std::sqrt(dx2 + (high[e + 1] - high[e]) * (high[e + 1] - high[e]));
  return 0.5 * e01 * edge_y[e] + 0.5 * e23 * edge_y[e + 1];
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

// The corner heights and y edges of a chunk: low[k], high[k] at X = xs of
// element k, then at xs + dx of the last.
struct ShellCorners {
  double low[element_chunk + 1];   // Z at (X, ys)
  double high[element_chunk + 1];  // Z at (X, ys + dy)
  double edge_y[element_chunk + 1];
};

// The shell's constants of a row.
struct ShellRowConstants {
  double Rc2, y_low2, y_high2, dy2;
  explicit ShellRowConstants(const ShellRowTerms& t) {
    const double y_top = t.ys + t.dy;
    Rc2 = t.Rc * t.Rc;
    y_low2 = t.ys * t.ys;
    y_high2 = y_top * y_top;
    dy2 = t.dy * t.dy;
  }
};

// The corners at X, stored as corner k.
__attribute__((always_inline)) inline void shell_corner(const ShellRowTerms& t, const ShellRowConstants& k, double X,
                                                        ShellCorners* s, int at) {
  s->low[at] = shell_height(X, k.y_low2, k.Rc2, t.Rc, t.rim);
  s->high[at] = shell_height(X, k.y_high2, k.Rc2, t.Rc, t.rim);
  s->edge_y[at] = std::sqrt(k.dy2 + (s->high[at] - s->low[at]) * (s->high[at] - s->low[at]));
}

// The corners of the chunk's elements, from chunk->pos (xs).
__attribute__((always_inline)) inline void shell_corners(const ShellRowTerms& t, const ElementChunk* c, int n,
                                                         ShellCorners* s) {
  const ShellRowConstants k(t);
  const double Rc = t.Rc, rim = t.rim;
  for (int e = 0; e < n; ++e) {
    s->low[e] = shell_height(c->pos[e], k.y_low2, k.Rc2, Rc, rim);
    s->high[e] = shell_height(c->pos[e], k.y_high2, k.Rc2, Rc, rim);
    s->edge_y[e] = std::sqrt(k.dy2 + (s->high[e] - s->low[e]) * (s->high[e] - s->low[e]));
  }
  shell_corner(t, k, c->pos[n - 1] + t.dx, s, n);  // the far corners of the last element
}

// r and v dA of the chunk's elements from chunk->pos (xs) and their corners.
template <bool Convex>
__attribute__((always_inline)) inline void shell_areas(const ShellRowTerms& t, const ShellCorners& s, ElementChunk* c,
                                                       int n) {
  const double* low = s.low;
  const double* high = s.high;
  const double* edge_y = s.edge_y;
  // Locals: the chunk's stores cannot change them.
  const double px = t.x, py = t.y, pz = t.z, ys = t.ys, dx = t.dx, Rc = t.Rc;
  const double dx2 = dx * dx, ry2 = (py - ys) * (py - ys);
  const double v = t.depth_hidden ? 0.0 : t.v;  // behind the shell every element is hidden
  // The facing value's sign without its division: with Rc r between 2^-500
  // and 2^500 and the numerator 0, not a number, infinite or at least
  // 2^-500 in size, the quotient neither underflows to a zero nor turns
  // into a NaN, so it is negative exactly when the numerator is. A chunk
  // with an element outside these sizes takes the literal division.
  int plain = 1;
  for (int e = 0; e < n; ++e) {
    const double xs = c->pos[e];
    const double dA = patch_area(low, high, edge_y, dx2, e);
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
    c->amplitude[e] = v * (facing < 0 ? 0.0 : patch_area(low, high, edge_y, dx2, e));
  }
}

// The baseline: the carried walk, then corners, areas and distances.
template <bool Convex>
int shell_take_baseline(const ShellRowTerms& t, CarriedWalk* walk, ElementChunk* c) {
  const int n = walk_take(walk, c->pos, element_chunk);
  if (n == 0) return 0;
  ShellCorners s;
  shell_corners(t, c, n, &s);
  shell_areas<Convex>(t, s, c, n);
  return n;
}

// AVX2: the roots dominate, and the wider vectors take twice as many at a
// time. The carried walk runs inside the corners' loop (carried_lanes: one
// sum after the other exactly as walk_take forms them), so that its chain
// of additions goes on beside the roots instead of before them.
template <bool Convex>
__attribute__((target("avx2"))) int shell_take_avx2(const ShellRowTerms& t, CarriedWalk* walk, ElementChunk* c) {
  ShellCorners s;
  const ShellRowConstants k(t);
  const __m256d Rc2 = _mm256_set1_pd(k.Rc2), y_low2 = _mm256_set1_pd(k.y_low2), y_high2 = _mm256_set1_pd(k.y_high2);
  const __m256d dy2 = _mm256_set1_pd(k.dy2), Rc = _mm256_set1_pd(t.Rc), rim = _mm256_set1_pd(t.rim);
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
    _mm256_storeu_pd(s.edge_y + e, _mm256_sqrt_pd(_mm256_add_pd(dy2, _mm256_mul_pd(rise, rise))));
    if (taken < 4) {  // the row ends in these lanes
      n = e + taken;
      break;
    }
  }
  walk->next = position;
  if (n == 0) return 0;
  shell_corner(t, k, c->pos[n - 1] + t.dx, &s, n);  // the far corners of the last element
  shell_areas<Convex>(t, s, c, n);
  return n;
}

// A row's walking fill (add_walking_row): the carried walk, corners,
// areas and distances of its next chunk.
template <bool Convex>
struct ShellRow {
  const ShellRowTerms* terms;
  CarriedWalk* walk;
  bool avx2;  // element_pass_avx2()
  int operator()(ElementChunk* c) const {
    return avx2 ? shell_take_avx2<Convex>(*terms, walk, c) : shell_take_baseline<Convex>(*terms, walk, c);
  }
};

template <bool Convex>
int shell_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt, double delay,
              double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const ElementTerms terms{DistanceGiven, AmplitudePerElement, ExtraNone, 0.0, 0.0, 0.0, 0.0};
  const double h = Rc - std::sqrt(Rc * Rc - R * R);
  // Behind the concave shell: at or below its rim, outside the sphere at the
  // point's own height (not a number below the vertex: no such test there).
  const bool depth_hidden = !Convex && z <= h && std::sqrt(x * x + y * y) > std::sqrt(z * (2 * Rc - z));
  ShellRowTerms row{0.0, dx, dy, Rc, h, x, y, z, v, depth_hidden};
  const bool avx2 = element_pass_avx2();

  for (double ys = -R + dy / 2; ys <= R; ys += dy) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    double x_low, x_high;
    disc_chord_limits(ys, R, 0.0, 0.0, &x_low, &x_high);
    row.ys = ys;
    CarriedWalk walk = carried_walk(x_low + dx / 2, dx, x_high);
    add_walking_row(&sink, &chunk, terms, ShellRow<Convex>{&row, &walk, avx2});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}

}  // namespace

int bowl_in_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level) {
  return shell_sir<false>(x, y, z, R, Rc, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}

int bowl_out_sir(double x, double y, double z, double R, double Rc, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level) {
  return shell_sir<true>(x, y, z, R, Rc, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}
