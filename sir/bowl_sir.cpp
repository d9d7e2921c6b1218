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

#include <cmath>

#include "disc_chord.h"
#include "element_core.h"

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

// r and v dA of the chunk's elements, from chunk->pos (xs).
template <bool Convex>
__attribute__((always_inline)) inline void shell_fill(const ShellRowTerms& t, ElementChunk* c, int n) {
  double low[element_chunk + 1];   // Z at (X, ys), X = xs of element k, then xs + dx of the last
  double high[element_chunk + 1];  // Z at (X, ys + dy)
  double edge_y[element_chunk + 1];
  // Locals: the chunk's stores cannot change them.
  const double px = t.x, py = t.y, pz = t.z, ys = t.ys, dx = t.dx, Rc = t.Rc, rim = t.rim;
  const double Rc2 = Rc * Rc, y_low2 = ys * ys, y_top = ys + t.dy, y_high2 = y_top * y_top;
  const double dx2 = dx * dx, dy2 = t.dy * t.dy, ry2 = (py - ys) * (py - ys);
  const double v = t.depth_hidden ? 0.0 : t.v;  // behind the shell every element is hidden
  for (int k = 0; k < n; ++k) {
    low[k] = shell_height(c->pos[k], y_low2, Rc2, Rc, rim);
    high[k] = shell_height(c->pos[k], y_high2, Rc2, Rc, rim);
    edge_y[k] = std::sqrt(dy2 + (high[k] - low[k]) * (high[k] - low[k]));
  }
  const double X = c->pos[n - 1] + dx;  // the far corners of the last element
  low[n] = shell_height(X, y_low2, Rc2, Rc, rim);
  high[n] = shell_height(X, y_high2, Rc2, Rc, rim);
  edge_y[n] = std::sqrt(dy2 + (high[n] - low[n]) * (high[n] - low[n]));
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

// Built twice, as the element pass is: the roots dominate, and AVX2 takes
// twice as many at a time.
template <bool Convex>
__attribute__((target("avx2"))) void shell_fill_avx2(const ShellRowTerms& t, ElementChunk* c, int n) {
  shell_fill<Convex>(t, c, n);
}
template <bool Convex>
void shell_fill_baseline(const ShellRowTerms& t, ElementChunk* c, int n) {
  shell_fill<Convex>(t, c, n);
}

// The fill the element core calls for each chunk of a row.
template <bool Convex>
struct ShellRow {
  ShellRowTerms terms;
  bool avx2;  // element_pass_avx2()
  void operator()(ElementChunk* c, int n) const {
    if (avx2)
      shell_fill_avx2<Convex>(terms, c, n);
    else
      shell_fill_baseline<Convex>(terms, c, n);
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
  ShellRow<Convex> row{{0.0, dx, dy, Rc, h, x, y, z, v, depth_hidden}, element_pass_avx2()};

  for (double ys = -R + dy / 2; ys <= R; ys += dy) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    double x_low, x_high;
    disc_chord_limits(ys, R, 0.0, 0.0, &x_low, &x_high);
    row.terms.ys = ys;
    CarriedWalk walk = carried_walk(x_low + dx / 2, dx, x_high);
    add_element_row(&sink, &chunk, &walk, terms, row);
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
