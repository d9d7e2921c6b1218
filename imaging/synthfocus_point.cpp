/*
 * Forms the value of a single image point by adding one linearly interpolated sample per A-scan,
 * skipping those outside the aperture or without a neighbour on both sides; synthfocus_run must
 * keep adding the same terms in the same order.
 */
#include "synthfocus_point.h"

#include <cmath>
#include <cstddef>

#include "runtime/out_of_bounds.h"

double synthfocus_point(double x, double y, double z, const double* positions, int N, const double* ascans, int M,
                        const double* delays, int delay_is_vector, double dt, double cp, double aperture) {
  const size_t n = static_cast<size_t>(N);
  double sum = 0.0;
  for (size_t j = 0; j < n; ++j) {
    const double xj = positions[j], yj = positions[j + n], zj = positions[j + 2 * n];
    const double dh = std::sqrt((xj - x) * (xj - x) + (yj - y) * (yj - y));
    if (!(aperture * 0.5 >= dh)) continue;
    const double r = std::sqrt(dh * dh + (z - zj) * (z - zj));
    const double delay = delay_is_vector ? delays[j] : delays[0];
    // For example r = 30 mm, cp = 1500 m/s, no delay and dt = 0.05 us give 40 us, so s = 800.
    const double s = (2.0 * r / cp * 1000.0 - 2.0 * delay) / dt;
    const double K = round_half_even(s);
    const double f = s - K;
    // 2 <= K <= M-2, and no NaN.
    if (!(K + 1.0 < static_cast<double>(M) && K - 1.0 > 0.0)) continue;
    const double* a = ascans + j * static_cast<size_t>(M);
    const size_t k = static_cast<size_t>(K);
    if (f >= 0.0) {
      // Two separate additions, as in synthfocus_run: adding the pair first could round
      // differently.
      sum += (1.0 - f) * a[k];
      sum += f * a[k + 1];
    } else {
      sum += (1.0 + f) * a[k];
      sum += (-f) * a[k - 1];
    }
  }
  return sum;
}
