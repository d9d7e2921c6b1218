// Circular piston, radius R (mm) in the plane z = 0, centred on the origin;
// elements dx x dy (mm) whose centres run in carried sums:
//   yc = -R + dy/2, yc += dy while yc <= R                        (rows)
//   xc = xlo + dx/2, xc += dx while xc <= xhi, xlo/xhi = -/+ sqrt(R^2 - yc^2)
// Each element adds v dx dy / (2 pi r) / dt * 1000 at its travel-time
// sample, r = sqrt(((x - xc)^2 + (y - yc)^2) + z^2).
#include "disc_sir.h"

#include "disc_chord.h"
#include "element_core.h"

int disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
             double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = flat_terms(v * (dx * dy), z * z);

  for (double yc = -R + dy / 2; yc <= R; yc += dy) {
    // Rows past the chord hold no element but still cost a square root
    // each: a tiny dy makes billions of them, so they are watched too.
    if (!element_sink_watch(&sink)) break;
    double x_low, x_high;
    disc_chord_limits(yc, R, 0.0, 0.0, &x_low, &x_high);
    const double ry = y - yc;
    terms.row2 = ry * ry;
    CarriedWalk walk = carried_walk(x_low + dx / 2, dx, x_high);
    add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}
