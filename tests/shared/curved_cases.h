// The cases on which the curved kernels (bowls, tubes) are held against
// their plain loops: concave and convex, each geometry, lossless and lossy,
// at every level, at each point.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/error_level.h"
#include "shared/column_check.h"

namespace curved_cases {

struct Case {
  bool convex;
  double alpha;  // dB/(cm MHz)
  // dx != dy; the lossy reference's transform per element wants fewer.
  double dx, dy;
  int level;
  column_check::Window w;
  column_check::Medium m;
  // What a failure names: "in" or "out", the geometry (as " R 5.000000"),
  // the loss, the level and the point.
  std::string what(const std::string& geometry, double x, double y, double z) const {
    return std::string(convex ? "out" : "in") + geometry + " alpha " + std::to_string(alpha) + " level " +
           std::to_string(level) + " point " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
  }
};

// body(geometry, point, case) for each of them, the point's delay the
// window's start.
template <class Geometry, std::size_t G, class Point, std::size_t P, class Body>
void for_each(const Geometry (&geometries)[G], const Point (&points)[P], Body body) {
  for (bool convex : {false, true}) {
    for (const Geometry& g : geometries) {
      for (double alpha : {0.0, 0.6}) {
        const double dx = alpha == 0 ? 0.21 : 0.53, dy = alpha == 0 ? 0.17 : 0.41;
        for (int level : {Warn, Ignore, Stop}) {
          for (const Point& p : points) {
            const Case k{convex, alpha, dx, dy, level, {alpha == 0 ? 0.02 : 0.05, alpha == 0 ? 1500 : 512, p.delay},
                         {1.5, 1480, alpha}};
            body(g, p, k);
          }
        }
      }
    }
  }
}

}  // namespace curved_cases
