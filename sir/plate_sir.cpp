// Rectangular piston, sides a x b (mm) in the plane z = 0, centred on the
// origin; elements dx x dy (mm) whose centres run in carried sums:
//   yc = -b/2 + dy/2, yc += dy while yc <= b/2       (rows, outer)
//   xc = -a/2 + dx/2, xc += dx while xc <= a/2       (elements, inner)
// Each element adds v dx dy / (2 pi r) / dt * 1000 at its travel-time
// sample, r = sqrt(((x - xc)^2 + (y - yc)^2) + z^2).
#include "plate_sir.h"

#include "element_core.h"

int plate_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
              double delay, double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = flat_terms(v * (dx * dy), z * z);

  const double xc_first = -a / 2 + dx / 2;
  if (xc_first <= a / 2) {  // a row without elements leaves every row empty
    for (double yc = -b / 2 + dy / 2; yc <= b / 2; yc += dy) {
      if (!element_sink_watch(&sink)) break;
      const double ry = y - yc;
      terms.row2 = ry * ry;
      CarriedWalk walk = carried_walk(xc_first, dx, a / 2);
      add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
      if (element_point_ends(&sink)) break;
    }
  }
  return element_sink_end(&sink);
}
