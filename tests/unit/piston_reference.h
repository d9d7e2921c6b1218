// Plainly written loops of the flat and focused pistons and the line
// source (element order, numbered or carried centres, the focusing law
// written out again), and the points, window and grid their tests share.
#pragma once

#include <cmath>
#include <vector>

#include "shared/column_check.h"

namespace piston_reference {

struct Grid {
  double dx, dy;
};
using column_check::expect_matches;
using column_check::Medium;
using column_check::Outcome;
using column_check::Reference;
using column_check::run;
using column_check::Window;

// The focusing delay written out once more, apart from the kernel's law.
inline double law(int method, double F, double xc, double yc, double Lx, double Ly, double Lxy, double cp) {
  if (method == 2) return (std::sqrt(F * F + Lx * Lx) - std::sqrt(F * F + xc * xc)) * 1000 / cp;
  if (method == 3) return (std::sqrt(F * F + Ly * Ly) - std::sqrt(F * F + yc * yc)) * 1000 / cp;
  if (method == 4) return (std::sqrt(F * F + Lxy * Lxy) - std::sqrt(F * F + xc * xc + yc * yc)) * 1000 / cp;
  if (method == 5)
    return (std::sqrt(F * F + Lxy * Lxy) - (std::sqrt(F * F + yc * yc) + std::sqrt(F * F + xc * xc))) * 1000 / cp;
  return 0;
}

// One element of the pistons' plane: r, w and n as their loops write them.
inline bool add_element(Reference* out, double x, double y, double z, double xc, double yc, double d, const Grid& g,
                        const Window& w, const Medium& m, int level) {
  return column_check::add_element(out, x, y, z, xc, yc, 0.0, g.dx * g.dy, d, w, m, level);
}

inline Reference plate_reference(double x, double y, double z, double a, double b, const Grid& g, const Window& w,
                                 const Medium& m, int method, double F, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (int j = 0;; ++j) {
    const double yc = (-b / 2 + j * g.dy) + g.dy / 2;
    if (yc > b / 2) break;
    for (int i = 0;; ++i) {
      const double xc = (-a / 2 + i * g.dx) + g.dx / 2;
      if (xc > a / 2) break;
      const double d = law(method, F, xc, yc, a, b, std::sqrt(a * a + b * b), m.cp);
      if (!add_element(&out, x, y, z, xc, yc, d, g, w, m, level)) return out;
    }
  }
  return out;
}

inline Reference disc_reference(double x, double y, double z, double R, const Grid& g, const Window& w, const Medium& m,
                                int method, double F, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (double yc = -R + g.dy / 2; yc <= R; yc += g.dy) {
    const double h = std::sqrt(R * R - yc * yc);
    for (double xc = -h + g.dx / 2; xc <= h; xc += g.dx) {
      const double d = law(method, F, xc, yc, R, R, R, m.cp);
      if (!add_element(&out, x, y, z, xc, yc, d, g, w, m, level)) return out;
    }
  }
  return out;
}

inline Reference strip_reference(double x, double y, double z, double a, const Grid& g, const Window& w,
                                 const Medium& m, int level) {
  Reference out{std::vector<double>(static_cast<size_t>(w.nt)), {}};
  for (double xc = -a / 2 + g.dx / 2; xc <= a / 2; xc += g.dx)
    if (!add_element(&out, x, y, z, xc, 0.0, 0.0, g, w, m, level)) return out;
  return out;
}

struct Point {
  double x, y, z, delay;
};

// Points on and off the axes, near and far, each with its own window start
// (some of them put elements before or past the window).
const Point points[] = {{0, 0, 40, 20}, {3.3, -1.2, 25, 12}, {-7, 4, 8, 3}, {1, 2, 60, 41}, {0.4, 0.2, 2, 0}};

const Window window{0.02, 900, 0};
const Grid grid{0.21, 0.17};  // dx != dy

}  // namespace piston_reference
