// Focused circular piston, radius R (mm) in the plane z = 0, centred on the
// origin; the grid of the flat disc, centres in carried sums:
//   yc = -R + dy/2, yc += dy while yc <= R                        (rows)
//   xc = xlo + dx/2, xc += dx while xc <= xhi, xlo/xhi = -/+ sqrt(R^2 - yc^2)
// Each element adds v dx dy / (2 pi r) / dt * 1000, r = sqrt(((x - xc)^2 +
// (y - yc)^2) + z^2), at the sample nearest ((r 1000/cp - delay) + d)/dt,
// d = piston_focus_delay(method, F, xc, yc, R, R, R, cp) (us).
#include "disc_focus_sir.h"

#include "disc_chord.h"
#include "element_core.h"
#include "focus_offsets.h"

int disc_focus_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                   double v, double cp, double alpha, int method, double F, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = focus_piston_terms(&sink, v * (dx * dy), z * z, method);
  const bool focuses = focus_applies(method);
  const double reference = piston_focus_reference(method, F, R, R, R);

  for (double yc = -R + dy / 2; yc <= R; yc += dy) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    double x_low, x_high;
    disc_chord_limits(yc, R, 0.0, 0.0, &x_low, &x_high);
    const double ry = y - yc;
    terms.row2 = ry * ry;
    CarriedWalk walk = carried_walk(x_low + dx / 2, dx, x_high);
    if (focuses)
      add_walking_row(&sink, &chunk, terms, FocusCarriedRow{&walk, FocusOffsets{x, yc, method, F, reference, cp}});
    else
      add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}
