// Brute-force discrete-representation sums for tests.
//
// Every surface element is evaluated on its own, from its centre and area:
//   r = sqrt((x - xc)^2 + (y - yc)^2 + (z - zc)^2)            (mm)
//   w = v * area / (2 pi r) / dt * 1000
//   n = nearest integer to (r * 1000 / cp - delay) / dt, halves to even
// with no hoisted row terms, no chunks and no shared rounding helper, so that
// a kernel's loops and index arithmetic are checked by separate code. A
// sample outside 0 .. nt-1 is recorded with its report offset instead.
// With alpha != 0 the in-window impulses go through the reference
// attenuation filter, one add_lossy_impulse per element.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "attenuation/lossy_impulse.h"

namespace brute_force {

struct Element {
  double x, y, z;  // centre (mm)
  double area;     // mm^2
};

// The elements of a rectangle of sides a (along x) by b (along y), centred on
// the origin in z = 0, cut into dx by dy: centres in carried sums, rows
// (y) outer, elements along x inner, each going on while the centre is at
// most half the side.
inline std::vector<Element> rectangle_elements(double a, double b, double dx, double dy) {
  std::vector<Element> elements;
  for (double yc = -b / 2 + dy / 2; yc <= b / 2; yc += dy)
    for (double xc = -a / 2 + dx / 2; xc <= a / 2; xc += dx) elements.push_back({xc, yc, 0.0, dx * dy});
  return elements;
}

struct Response {
  std::vector<double> column;  // nt samples
  std::vector<int> offsets;    // report offset of each element outside the window, in element order
};

// The report offset of sample n outside 0 .. nt-1, clamped to the int range
// (INT_MIN when n is not a number).
inline int report_offset(double n, int nt) {
  if (std::isnan(n)) return INT_MIN;
  const double offset = n < 0 ? n : n - nt + 1;
  if (offset <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (offset >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(offset);
}

// The response at (x, y, z) of the given surface elements.
inline Response sir(const std::vector<Element>& elements, double x, double y, double z, double dt, int nt, double delay,
                    double v, double cp, double alpha) {
  Response out;
  out.column.assign(static_cast<size_t>(nt), 0.0);
  for (const Element& e : elements) {
    const double ex = x - e.x, ey = y - e.y, ez = z - e.z;
    const double r = std::sqrt(ex * ex + ey * ey + ez * ez);
    const double w = v * e.area / (6.283185307179586 * r) / dt * 1000.0;
    const double n = std::nearbyint((r * 1000.0 / cp - delay) / dt);
    if (n >= 0 && n < nt) {
      if (alpha == 0.0)
        out.column[static_cast<size_t>(n)] += w;
      else
        add_lossy_impulse(alpha, r, static_cast<int>(n), dt, cp, out.column.data(), nt, w);
    } else {
      out.offsets.push_back(report_offset(n, nt));
    }
  }
  return out;
}

// The console lines that reports of these offsets print.
inline std::string report_lines(const std::vector<int>& offsets) {
  std::string text;
  for (int offset : offsets) {
    char line[64];
    std::snprintf(line, sizeof line, "SIR out of bounds (offset = %d samples)\n", offset);
    text += line;
  }
  return text;
}

// How near a kernel's column lies to one literal add per element: the
// kernels add in an order of their own and form weights in another order
// of roundings, while every sample index is the literal one (an element on
// the wrong sample would move far more than this).
const double order_tolerance = 1e-13;

// |got - want| <= order_tolerance |want|: one weight against its literal value.
inline bool near_literal(double got, double want) {
  return got == want || std::fabs(got - want) <= order_tolerance * std::fabs(want);
}

// max |got - want| / max |want| over all samples (the max-norm relative
// error); the absolute difference when want is all zeros. Samples that are
// equal (or both not a number) agree; any other non-finite difference makes
// the error infinite, so that a NaN cannot hide in a max.
inline double relative_error(const double* got, const double* want, size_t n) {
  double difference = 0.0, scale = 0.0;
  for (size_t i = 0; i < n; ++i) {
    if (got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]))) continue;
    const double d = std::fabs(got[i] - want[i]);
    if (!std::isfinite(d)) return INFINITY;
    difference = std::max(difference, d);
  }
  for (size_t i = 0; i < n; ++i)
    if (std::isfinite(want[i])) scale = std::max(scale, std::fabs(want[i]));
  return scale > 0 ? difference / scale : difference;
}

}  // namespace brute_force
