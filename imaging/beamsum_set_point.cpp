/*
 * Uses the output column twice: first as a histogram of element weights by arrival sample, then,
 * once its sums are taken, for the single sample at their centroid. Elements that miss the window
 * are reported and skipped, unless the report says to stop.
 */
#include "beamsum_set_point.h"

#include <cmath>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"

namespace {
bool stops(int status) { return status == Stop || status == ParallelStop; }
}  // namespace

int beamsum_set_point(double x, double y, double z, double dt, int nt, double delay, double cp, int Ne,
                      const double* centres, const BeamsumDrive* drive, double* s, int level) {
  for (int k = 0; k < nt; ++k) s[k] = 0.0;
  int status = 0;
  // The matrix is column-major, so the x values start at centres and the y values at centres + Ne.
  const ArrayExtent extent = array_extent(centres, centres + Ne, Ne);
  const Point3 point{x, y, z};
  for (int j = 0; j < Ne; ++j) {
    // A huge array stops within the point on an interrupt, during a call;
    // the call then ends with the interrupt message, so the column is never seen.
    if ((j & 0xffff) == 0xffff && computing.load() && !keep_running()) return status;
    const Point3 c = element_centre(centres, Ne, j);
    const double a = drive->focus == FocusMethod::UserDefined ? drive->focus_delays[j] : drive->F;
    const double focusing = focusing_delay(drive->focus, a, c.x, c.y, extent, cp);
    const double steering = steering_delay(drive->steer, drive->theta, drive->phi, c.x, c.y, extent, cp);
    const double w =
        apodization_weight(drive->apod_switch, drive->apod_method, j, drive->apod, c.x, c.y, extent.rmax, drive->p);
    const double r = point_distance(point, c);
    int n = 0, offset = 0;
    if (sample_in_window(((1000.0 * r) / cp - delay + (steering + focusing)) / dt, nt, &n, &offset)) {
      s[n] += w;
      continue;
    }
    const int result = report_out_of_bounds("Delay out of bounds", offset, level);
    // A later element that lands inside does not clear an earlier report's level.
    if (result != 0) status = result;
    if (stops(result)) return result;
  }

  double S = 0.0, T = 0.0;
  for (int k = 0; k < nt; ++k) {
    S += s[k];
    // Weights 1 at sample 10 and 3 at sample 14 give S = 4, T = 52 and centroid 13.
    T += k * s[k];
  }
  for (int k = 0; k < nt; ++k) s[k] = 0.0;
  const double centroid = T / S;
  int c = 0, offset = 0;
  // Tested before the window check, so a quotient from a zero S is never rounded to an index.
  if (S == 0.0 || std::isnan(centroid)) {
    offset = 0;  // no centroid at all
  } else if (sample_in_window(centroid, nt, &c, &offset)) {
    s[c] = 1.0;
    return status;
  }
  const int result = report_out_of_bounds("Centroid out of bounds", offset, level);
  if (result != 0) status = result;
  return status;
}
