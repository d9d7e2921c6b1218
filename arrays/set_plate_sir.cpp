#include "set_plate_sir.h"

#include <algorithm>

#include "attenuation/lossy_impulse.h"
#include "element_literal.h"
#include "element_rows.h"

namespace {
struct PlateArray {
  double a, b, dx, dy, v;
};

// The element's rows through the element core, packed into full chunks:
// t1 = (px - x)^2 and t3 = (py - y)^2 per surface element, (pz - zc)^2 per
// array element, summed as ((px - x)^2 + (pz - zc)^2) + (py - y)^2, which
// is point_distance's sum with its two terms swapped (the same double).
void plate_element(const void* geometry, const Point3& p, const ArrayElement& e, ElementSink* sink,
                   ElementChunk* chunk) {
  const PlateArray& g = *static_cast<const PlateArray*>(geometry);
  const Point3& c = e.centre;
  const double dz = p.z - c.z;
  const ElementTerms terms{
      ElementDistance::ElementThird,    ElementAmplitude::Shared, ElementExtraDelay::Shared, dz * dz, 0.0,
      (e.weight * g.v) * (g.dx * g.dy), element_delay(e)};
  PackedRows rows = packed_rows(sink, chunk, &terms);
  const double px = p.x, x_first = (c.x - g.a / 2) + g.dx / 2, x_last = c.x + g.a / 2;
  for (double y = (c.y - g.b / 2) + g.dy / 2; y <= c.y + g.b / 2; y += g.dy) {
    if (!element_sink_watch(sink)) return;
    const double ry = p.y - y;
    const double ry2 = ry * ry;
    if (!push_flat_row(&rows, px, x_first, g.dx, x_last, ry2)) return;
  }
  flush_rows(&rows);
}
}  // namespace

int set_plate_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
                  double delay, double v, double cp, double alpha, const ArrayDrive* drive, double* column,
                  int level) {
  const PlateArray g{a, b, dx, dy, v};
  return array_sir(*drive, &g, plate_element, Point3{x, y, z}, dt, nt, delay, cp, alpha, column, level);
}

int plate_element_sir(double x, double y, double z, double xc, double yc, double zc, double a, double b, double dx,
                      double dy, double dt, int nt, double delay, double focus_delay, double steer_delay, double v,
                      double cp, double alpha, double w, double* scratch, int level) {
  std::fill(scratch, scratch + nt, 0.0);
  const double dA = dx * dy;
  const double td = steer_delay + focus_delay;
  const Point3 p{x, y, z};
  int status = 0;
  for (double ys = yc - b / 2 + dy / 2; ys <= yc + b / 2; ys += dy) {
    const double wv = w * v;
    for (double xs = xc - a / 2 + dx / 2; xs <= xc + a / 2; xs += dx) {
      const double r = point_distance(p, Point3{xs, ys, zc});
      if (!literal_impulse(r, wv * dA, td, dt, nt, delay, cp, alpha, scratch, level, &status)) return status;
    }
  }
  return status;
}
