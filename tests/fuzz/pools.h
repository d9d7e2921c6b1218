// The values the fuzzer hands the plug-ins: for each kind of argument a
// few well-formed values, and the ways a value goes wrong (another class,
// another shape, a number that is out of range or not a number).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "vesk_host.h"

namespace fuzz {

using Rng = std::mt19937_64;

// What an argument position takes. Any is a generic pool for positions
// that a plug-in's line does not describe (or arguments past its last).
enum class Pool {
  Points,        // No x 3 observation points
  Sides,         // [a b]
  Radius,        // R
  Sampling,      // [dx dy dt nt]
  TimeSampling,  // [dt nt]
  Delays,        // 1 or No start times
  Material,      // [v cp alpha]
  SpeedPair,     // [v cp]
  Cpus,          // CPU count
  Intervals,     // number of trapezoids
  Level,         // error level text
  // The arrays
  Centres,        // Ne x 3 element centres
  Radii,          // Nr ring radii
  TubeSides,      // [a b R]
  FocusText,      // focusing method ("off", "x", "y", "xy", "x+y", "ud")
  RingFocusText,  // ring focusing ("off", "on", "ud")
  Focus,          // F, or one delay per element for "ud"
  SteerText,      // steering method
  Angles,         // [theta phi]
  ApodText,       // apodization method
  ApodWeights,    // one weight per element
  TaperText,      // apodization method of a taper (no "ud")
  Scalar,         // a plain number (window parameter, aperture, count)
  LossMaterial,   // [cp alpha]
  // The field plug-ins
  Aperture,       // an aperture struct {kind, args, step}, now and then with each, or gone wrong
  Velocity,       // v, a vector of samples
  Frequency,      // f0
  Window,         // [t_start nt]
  // Imaging
  Speed,          // cp
  TimeStep,       // dt
  Scans,          // M x N A-scans (N sets the per-scan count)
  Positions,      // N x 3 transducer positions
  // Column utilities
  Signal,          // M x N columns
  Filter,          // K samples, or K x N filters
  Target,          // (M + K - 1) x N in-place target
  TargetOrWisdom,  // the target, or a wisdom text
  ModeText,        // "=", "+=", "-="
  Wisdom,          // wisdom text
  Pages,           // M x N x P
  PageFilters,     // Kf x P
  BlockTarget,     // M x N target of a block
  RowRange,        // [r1 r2]
  ColumnRange,     // [c1 c2]
  Block,           // the block for the ranges
  Any,
};

// What the arguments drawn so far set for the later ones.
struct Context {
  int No = 1;        // values per point (rows of the points, or A-scans)
  int elements = 1;  // array elements (rows of the centres, or radii)
  size_t M = 1, N = 1, P = 1, K = 1;  // columns, filters and pages
  double r1 = 1, r2 = 1, c1 = 1, c2 = 1;  // ranges of a block
};

// What a drawn argument (at 0-based position k) sets in the context.
void note(Pool pool, int k, const vesk_host::Value& v, Context* context);

// A value that fits the pool and what was drawn before it.
vesk_host::Value well_formed(Pool pool, const Context& context, Rng& rng);

// The well-formed value with one or two of its numbers replaced by values
// from the edges of the double range (NaN, +-Inf, -0, denormals, 2^31, ...).
vesk_host::Value with_bad_numbers(vesk_host::Value v, Rng& rng);

// The value in another class (sparse, complex, integer, logical, single,
// text, cell, struct, function handle) or another shape (empty, 0 x 3,
// transposed, one element short or long, three dimensions).
vesk_host::Value malformed(const vesk_host::Value& like, Rng& rng);

// One argument for a position of the pool: mostly well formed, often
// with bad numbers, sometimes malformed.
vesk_host::Value draw(Pool pool, const Context& context, Rng& rng);

// A short description for the report of a finding.
std::string describe(const vesk_host::Value& v);

}  // namespace fuzz
