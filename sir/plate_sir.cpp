// Rectangular piston, sides a x b (mm) in the plane z = 0, centred on the
// origin; elements dx x dy (mm) whose centres run in carried sums:
//   yc = -b/2 + dy/2, yc += dy while yc <= b/2       (rows, outer)
//   xc = -a/2 + dx/2, xc += dx while xc <= a/2       (elements, inner)
// Each element adds v dx dy / (2 pi r) / dt * 1000 at its travel-time sample.
#include "plate_sir.h"

#include "element_row.h"

int plate_sir(double x, double y, double z, double a, double b, double dx, double dy, double dt, int nt,
              double delay, double v, double cp, double alpha, double* column, int level) {
  ElementRows rows;
  begin_element_rows(&rows, x, z, v * (dx * dy), dt, delay, cp, alpha, nt, level, column);

  int status = 0;
  const double xc_first = -a / 2 + dx / 2;
  if (xc_first <= a / 2) {  // a row without elements leaves every row empty
    for (double yc = -b / 2 + dy / 2; yc <= b / 2; yc += dy) {
      const double ry = y - yc;
      const int result = add_element_row(&rows, xc_first, dx, a / 2, ry * ry);
      if (row_ends_point(&rows, result, &status)) return status;
    }
  }
  end_element_rows(&rows);
  return status;
}
