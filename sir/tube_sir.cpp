// Strips of a circular cylinder of radius R (mm), axis parallel to x: length
// a along x, width b across it (the chord in y), centre line on the x axis.
// Rows step in the angle phi around the axis, elements along x, both in
// carried sums:
//   h = R - sqrt(R^2 - (b/2)^2), theta = atan((b/2) / (R - h)), dphi = asin(dy / R)
//   phi = -theta + dphi/2, phi += dphi while phi <= theta         (rows)
//   ys = R sin(phi),  zs = +/-(R - sqrt(R^2 - ys^2))   (+ concave, - convex)
//   xs = -a/2 + dx/2, xs += dx while xs <= a/2
// Each element, of area dA = R dx dphi, adds v dA s / (2 pi r) / dt * 1000
// at its travel-time sample, r = sqrt(((y - ys)^2 + (x - xs)^2) + (z - zs)^2),
// s = 1 when it faces the point and 0 when it is hidden.
//
// Visibility is the cylinder's own (tube_facing.h, with zc = 0): the
// element's normal lies in the y-z plane, so the facing value has no x term,
//   concave c = -(ys (y - ys) + (zs - R)(z - zs)) / (R r)
//   convex  c =  (ys (y - ys) + (zs + R)(z - zs)) / (R r),
// hidden when c < 0 (a c that is not a number hides nothing); a concave
// strip also hides everything from a point at z <= h outside the cylinder,
// |y| > sqrt(z (2R - z)) (not a number below the vertex line: no such test
// there). A test on the distance from the z axis, sqrt(x^2 + y^2), and a
// facing value with the term xs (x - xs) would hide elements that face a
// point off the centre in x.
//
// Since r > 0 only scales c, an element faces the point exactly when its
// row's numerator does (r = 0 makes that numerator 0: c is then not a
// number, and the element is seen either way). The test is therefore made
// once per row, and the row is then a flat piston's row with its own
// height: r takes the flat grouping (the first two squares commute).
#include "tube_sir.h"

#include <cmath>

#include "tube_facing.h"
#include "element_core.h"

namespace {

// The rows of the strip in the kernels' order: row(ys) for each, false to
// end the walk.
template <class Row>
void for_each_tube_row(double b, double R, double dy, const Row& row) {
  double h, theta, dphi;
  tube_angles(b, R, dy, &h, &theta, &dphi);
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi)
    if (!row(R * std::sin(phi))) return;
}

// One row at ys, height zs, of the point (x, y, z): a flat piston's row
// with its own height, seen or hidden as a whole.
struct TubeRow {
  ElementSink* sink;
  ElementChunk* chunk;
  ElementTerms* terms;
  bool convex, depth_hidden;
  double a, R, dx, v_dA, x, y, z;
  bool operator()(double ys, double zs) const {
    if (!element_sink_watch(sink)) return false;  // empty rows too
    const double along = tube_facing(convex, 0.0, R, ys, zs, y, z);
    const bool hidden = along < 0 || depth_hidden;
    terms->row2 = (y - ys) * (y - ys);
    terms->point2 = (z - zs) * (z - zs);
    terms->amplitude = v_dA * (hidden ? 0.0 : 1.0);
    CarriedWalk walk = carried_walk(-a / 2 + dx / 2, dx, a / 2);
    add_element_row(sink, chunk, &walk, *terms, SquaredOffsets{x});
    return !element_point_ends(sink);
  }
};

// surface: the rows built once, or null: formed here.
int tube_sir(bool convex, const TubeSurface* surface, double x, double y, double z, double a, double b, double R,
             double dx, double dy, double dt, int nt, double delay, double v, double cp, double alpha, double* column,
             int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  double h, theta, dphi;
  tube_angles(b, R, dy, &h, &theta, &dphi);
  const double v_dA = v * (R * dx * dphi);
  const bool depth_hidden = !convex && outside_concave_tube(0.0, R, h, y, z);
  ElementTerms terms = flat_terms(v_dA, 0.0);
  const TubeRow row{&sink, &chunk, &terms, convex, depth_hidden, a, R, dx, v_dA, x, y, z};
  if (surface != nullptr) {
    for (long j = 0; j < surface->rows; ++j) {
      const double zs = convex ? -surface->zs[j] : surface->zs[j];
      if (!row(surface->ys[j], zs)) break;
    }
  } else {
    for_each_tube_row(b, R, dy, [&](double ys) { return row(ys, tube_surface_z(convex, 0.0, R, ys)); });
  }
  return element_sink_end(&sink);
}

size_t round_up(size_t bytes) { return (bytes + 63) / 64 * 64; }

}  // namespace

size_t tube_surface_bytes(double, double b, double R, double, double dy, size_t cap) {
  size_t rows = 0;
  bool over = false;
  for_each_tube_row(b, R, dy, [&](double) {
    over = ++rows * 2 * sizeof(double) > cap;
    return !over;
  });
  if (over) return 0;
  const size_t bytes = round_up(sizeof(TubeSurface)) + 2 * round_up(rows * sizeof(double));
  return bytes <= cap ? bytes : 0;
}

const TubeSurface* tube_surface_build(void* memory, double a, double b, double R, double dx, double dy) {
  long rows = 0;
  for_each_tube_row(b, R, dy, [&](double) { return ++rows > 0; });
  char* at = static_cast<char*>(memory);
  TubeSurface* s = reinterpret_cast<TubeSurface*>(at);
  at += round_up(sizeof(TubeSurface));
  *s = TubeSurface{a, b, R, dx, dy, rows, nullptr, nullptr};
  s->ys = reinterpret_cast<double*>(at);
  at += round_up(static_cast<size_t>(rows) * sizeof(double));
  s->zs = reinterpret_cast<double*>(at);
  long j = 0;
  for_each_tube_row(b, R, dy, [&](double ys) {
    s->ys[j] = ys;
    s->zs[j] = tube_surface_z(false, 0.0, R, ys);  // the convex height is its negative (tube_facing.h)
    ++j;
    return true;
  });
  return s;
}

int tube_in_sir_on(const TubeSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                   double cp, double alpha, double* column, int level) {
  return tube_sir(false, s, x, y, z, s->a, s->b, s->R, s->dx, s->dy, dt, nt, delay, v, cp, alpha, column, level);
}

int tube_out_sir_on(const TubeSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                    double cp, double alpha, double* column, int level) {
  return tube_sir(true, s, x, y, z, s->a, s->b, s->R, s->dx, s->dy, dt, nt, delay, v, cp, alpha, column, level);
}

void tube_angles(double b, double R, double dy, double* h, double* theta, double* dphi) {
  *h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  *theta = std::atan((b / 2) / (R - *h));
  *dphi = std::asin(dy / R);
}

int tube_in_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                double delay, double v, double cp, double alpha, double* column, int level) {
  return tube_sir(false, nullptr, x, y, z, a, b, R, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}

int tube_out_sir(double x, double y, double z, double a, double b, double R, double dx, double dy, double dt, int nt,
                 double delay, double v, double cp, double alpha, double* column, int level) {
  return tube_sir(true, nullptr, x, y, z, a, b, R, dx, dy, dt, nt, delay, v, cp, alpha, column, level);
}
