// Circular piston, radius R (mm) in the plane z = 0, centred on the origin;
// elements dx x dy (mm) whose centres run in carried sums:
//   yc = -R + dy/2, yc += dy while yc <= R                        (rows)
//   xc = xlo + dx/2, xc += dx while xc <= xhi, xlo/xhi = -/+ sqrt(R^2 - yc^2)
// Each element adds v dx dy / (2 pi r) / dt * 1000 at its travel-time sample.
#include "disc_sir.h"

#include "disc_chord.h"
#include "element_row.h"

int disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
             double v, double cp, double alpha, double* column, int level) {
  ElementRows rows;
  begin_element_rows(&rows, x, z, v * (dx * dy), dt, delay, cp, alpha, nt, level, column);

  int status = 0;
  for (double yc = -R + dy / 2; yc <= R; yc += dy) {
    double x_low, x_high;
    disc_chord_limits(yc, R, 0.0, 0.0, &x_low, &x_high);
    const double ry = y - yc;
    const int result = add_element_row(&rows, x_low + dx / 2, dx, x_high, ry * ry);
    if (row_ends_point(&rows, result, &status)) return status;
  }
  end_element_rows(&rows);
  return status;
}
