/*
 * Computes the response of flat circular elements at one observation point, in two forms over the
 * same grid. set_disc_sir gives array_sir the geometry and disc_element, which packs an element's
 * rows into chunks; disc_element_sir adds one element's impulses one by one. Both walks form rows
 * and centres by the same carried sums, so a change to the grid belongs in both.
 */
#include "set_disc_sir.h"

#include <algorithm>
#include <cmath>

#include "element_literal.h"
#include "element_rows.h"

namespace {
struct DiscArray {
  double R, dx, dy, v;
};

// As the rectangles' rows (set_plate_sir.cpp), in the plane z = 0.
void disc_element(const void* geometry, const Point3& p, const ArrayElement& e, ElementSink* sink,
                  ElementChunk* chunk) {
  const DiscArray& g = *static_cast<const DiscArray*>(geometry);
  const Point3& c = e.centre;
  const ElementTerms terms{
      ElementDistance::ElementThird,    ElementAmplitude::Shared, ElementExtraDelay::Shared, p.z * p.z, 0.0,
      (e.weight * g.v) * (g.dx * g.dy), element_delay(e)};
  PackedRows rows = packed_rows(sink, chunk, &terms);
  const double px = p.x;
  for (double y = (c.y - g.R) + g.dy / 2; y <= c.y + g.R; y += g.dy) {
    if (!element_sink_watch(sink)) return;
    // Rows shorten towards the rim: with R = 1 and dx = dy = 0.5, the row 0.75 from the centre has
    // half chord 0.661 and 3 centres, the one at 0.25 has 0.968 and 4. A row that rounding puts
    // past the rim gets a NaN chord and so no centres.
    const double half_chord = std::sqrt(g.R * g.R - (y - c.y) * (y - c.y));
    const double ry = p.y - y;
    const double ry2 = ry * ry;
    const double x_last = c.x + half_chord;
    if (!push_flat_row(&rows, px, (c.x - half_chord) + g.dx / 2, g.dx, x_last, ry2)) return;
  }
  // Elements short of a full chunk are still waiting here and would be lost without this pass.
  flush_rows(&rows);
}
}  // namespace

int set_disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                 double v, double cp, double alpha, const ArrayDrive* drive, double* column, int level) {
  const DiscArray g{R, dx, dy, v};
  return array_sir(*drive, &g, disc_element, Point3{x, y, z}, dt, nt, delay, cp, alpha, column, level);
}

int disc_element_sir(double x, double y, double z, double xc, double yc, double R, double dx, double dy, double dt,
                     int nt, double delay, double focus_delay, double steer_delay, double v, double cp, double alpha,
                     double w, double* scratch, int level) {
  std::fill(scratch, scratch + nt, 0.0);
  const double dA = dx * dy;
  const double td = steer_delay + focus_delay;
  const Point3 p{x, y, z};
  int status = 0;
  for (double ys = yc - R + dy / 2; ys <= yc + R; ys += dy) {
    const double wv = w * v;
    const double S = std::sqrt(R * R - (ys - yc) * (ys - yc));
    for (double xs = xc - S + dx / 2; xs <= xc + S; xs += dx) {
      const double r = point_distance(p, Point3{xs, ys, 0.0});
      // A report that lets the element go on leaves its level in status until a later report
      // replaces it.
      if (!literal_impulse(r, wv * dA, td, dt, nt, delay, cp, alpha, scratch, level, &status)) return status;
    }
  }
  return status;
}
