/*
 * Clears the column, then places one unit sample at the travel time from the origin or reports the
 * offset.
 */
#include "beamsum_point_response.h"

#include <cmath>
#include <cstddef>

#include "runtime/out_of_bounds.h"

int beamsum_point_response(double x, double y, double z, double dt, int nt, double delay, double cp, double* column,
                           int level) {
  for (int k = 0; k < nt; ++k) column[k] = 0.0;
  const double r = std::sqrt((x * x + y * y) + z * z);
  // mm over m/s gives ms, hence the 1000 for us: 15 mm at 1500 m/s takes 10 us.
  const double t = r * 1000.0 / cp;
  int n = 0, offset = 0;
  if (sample_in_window((t - delay) / dt, nt, &n, &offset)) {
    column[n] += 1.0;
    return 0;
  }
  return report_out_of_bounds("Delay out of bounds", offset, level);
}
