// Focused rectangular piston, sides a x b (mm) in the plane z = 0, centred
// on the origin; element centres from the row and element numbers (not
// carried):
//   yc = (-b/2 + j dy) + dy/2, j = 0, 1, ... while yc <= b/2     (rows)
//   xc = (-a/2 + i dx) + dx/2, i = 0, 1, ... while xc <= a/2     (elements)
// Each element adds v dx dy / (2 pi r) / dt * 1000, r = sqrt(((x - xc)^2 +
// (y - yc)^2) + z^2), at the sample nearest ((r 1000/cp - delay) + d)/dt,
// d its focusing delay (us).
#include "plate_focus_sir.h"

#include <cmath>

#include "element_core.h"
#include "focus_offsets.h"

int plate_focus_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
                    double delay, double v, double cp, double alpha, int method, double F, double* column,
                    int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = focus_piston_terms(&sink, v * (dx * dy), z * z, method);
  const bool focuses = focus_applies(method);
  const double reference = piston_focus_reference(method, F, a, b, std::sqrt(a * a + b * b));

  for (double j = 0;; j += 1) {  // a double: row numbers past 2^31 stay exact
    const double yc = (-b / 2 + j * dy) + dy / 2;
    if (!(yc <= b / 2)) break;
    if (!element_sink_watch(&sink)) break;
    const double ry = y - yc;
    terms.row2 = ry * ry;
    NumberedWalk walk = numbered_walk(-a / 2, dx, dx / 2, a / 2);
    if (focuses)
      add_element_row(&sink, &chunk, &walk, terms, FocusOffsets{x, yc, method, F, reference, cp});
    else
      add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}
