// The flat disc's lossy path against the per-element filter.
#include <gtest/gtest.h>

#include <string>

#include "piston_reference.h"
#include "runtime/error_level.h"
#include "sir/disc_sir.h"
#include "sir/focus_method.h"
#include "test_host.h"

namespace {

using namespace piston_reference;
using column_check::expect_matches;
using column_check::Outcome;
using column_check::run;

// The flat disc's lossy path, which had no test of its own.
TEST(DiscSirLossy, MatchesThePerElementFilter) {
  for (const Point& p : points) {
    const Window w{0.05, 512, p.delay};
    const Grid g{0.4, 0.3};
    const Medium m{1, 1500, 0.7};
    const Outcome disc = run(
        [&](double* c) {
          return disc_sir(p.x, p.y, p.z, 5, g.dx, g.dy, w.dt, w.nt, w.delay, m.v, m.cp, m.alpha, c, Warn);
        },
        w.nt);
    expect_matches(disc, disc_reference(p.x, p.y, p.z, 5, g, w, m, focus_code(FocusMethod::Off), 0, Warn), Warn, 1e-12,
                   "z " + std::to_string(p.z));
  }
}

}  // namespace
