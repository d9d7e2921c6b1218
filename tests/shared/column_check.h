// Checking one kernel column against a plainly written loop of the test's
// own: the window and medium of a call, the reference column built element
// by element (with the report offset of every element outside the window),
// a kernel run into a column of garbage with its console captured, and the
// comparison of the two.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "attenuation/lossy_impulse.h"
#include "runtime/error_level.h"
#include "shared/brute_force.h"
#include "unit/test_host.h"  // take_console

namespace column_check {

struct Window {
  double dt;     // sampling period (us)
  int nt;        // samples
  double delay;  // start time (us)
};
struct Medium {
  double v, cp, alpha;
};
struct Reference {
  std::vector<double> column;
  std::vector<int> offsets;  // of every element outside the window, in order
};

// One element at (xs, ys, zs) of area dA (already zero when hidden) and
// extra delay d (us); lossy through one add_lossy_impulse per element.
// False when a Stop or ParallelStop report ends the point.
inline bool add_element(Reference* out, double x, double y, double z, double xs, double ys, double zs, double dA,
                        double d, const Window& w, const Medium& m, int level) {
  const double r = std::sqrt(((x - xs) * (x - xs) + (y - ys) * (y - ys)) + (z - zs) * (z - zs));
  const double weight = m.v * dA / (6.283185307179586 * r) / w.dt * 1000;
  const double n = std::nearbyint((r * 1000 / m.cp - w.delay + d) / w.dt);
  if (n >= 0 && n < w.nt) {
    if (m.alpha == 0)
      out->column[static_cast<size_t>(n)] += weight;
    else
      add_lossy_impulse(m.alpha, r, static_cast<int>(n), w.dt, m.cp, out->column.data(), w.nt, weight);
    return true;
  }
  out->offsets.push_back(brute_force::report_offset(n, w.nt));
  return !(level == Stop || level == ParallelStop);
}

struct Outcome {
  std::vector<double> column;
  int status = 0;
  std::string console;
};

// kernel(column) into nt samples of garbage: the kernel must clear them.
template <class Kernel>
Outcome run(Kernel kernel, int nt) {
  take_console();
  Outcome o;
  o.column.assign(static_cast<size_t>(nt), 5.0);
  o.status = kernel(o.column.data());
  o.console = take_console();
  return o;
}

// The reports, the status and a finite column within tolerance (max-norm,
// relative) of the reference (brute_force::order_tolerance for a lossless
// column: the order of adds and roundings is the kernel's own).
inline void expect_matches(const Outcome& got, const Reference& want, int level, double tolerance,
                           const std::string& what) {
  EXPECT_EQ(got.console, level == Ignore ? "" : brute_force::report_lines(want.offsets)) << what;
  EXPECT_EQ(got.status, want.offsets.empty() ? 0 : level) << what;
  for (double s : got.column) ASSERT_TRUE(std::isfinite(s)) << what;
  if (level == Stop && !want.offsets.empty()) return;  // the column of a stopped point is not returned
  EXPECT_LE(brute_force::relative_error(got.column.data(), want.column.data(), want.column.size()), tolerance) << what;
}

}  // namespace column_check
