// Line source of length a (mm) on the x axis, centred on the origin; one
// row of elements whose centres run in a carried sum:
//   xc = -a/2 + dx/2, xc += dx while xc <= a/2
// Each element adds v dx dy / (2 pi r) / dt * 1000 at its travel-time
// sample, r = sqrt(((x - xc)^2 + y^2) + z^2).
#include "strip_sir.h"

#include "element_core.h"

int strip_sir(double x, double y, double z, double a, double dx, double dy, double dt, int nt, double delay,
              double v, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = flat_terms(v * (dx * dy), z * z);
  terms.row2 = y * y;

  if (element_sink_watch(&sink)) {
    CarriedWalk walk = carried_walk(-a / 2 + dx / 2, dx, a / 2);
    add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
  }
  return element_sink_end(&sink);
}
