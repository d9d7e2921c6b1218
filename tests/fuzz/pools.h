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
  // The pulse-echo and CW plug-ins
  ReceiveAperture,  // an Aperture, now and then with the field each (true, false, 2 or a text)
  Frequency,        // f0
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
  // Apertures and fields
  Aperture,       // an aperture struct {kind, args, step}, well formed or gone wrong
  KindText,       // an aperture kind ("plate", ..., "set_tube_out")
  Step,           // [dx dy]
  KindArg,        // the next of the kind's args (vesk_aperture's inputs after the step)
  Velocity,       // v samples (m/s)
  FieldMaterial,  // [rho0 cp alpha]
  Window,         // [t_start nt]
  Any,
};

// What the arguments drawn so far set for the later ones.
struct Context {
  int No = 1;        // values per point (rows of the points, or A-scans)
  int elements = 1;  // array elements (rows of the centres, or radii)
  size_t M = 1, N = 1, P = 1, K = 1;  // columns, filters and pages
  double r1 = 1, r2 = 1, c1 = 1, c2 = 1;  // ranges of a block
  std::string kind;  // the aperture kind drawn (KindText)
  int kind_arg = 0;  // the kind's args drawn so far (KindArg)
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

// The pools of an aperture kind's args, in the SIR plug-in's order (empty
// for a text that names no kind).
std::vector<Pool> aperture_pools(const std::string& kind);

// An aperture for the field plug-ins: mostly well formed; otherwise gone
// wrong in one way: an unknown kind or one that is no text, a field
// missing, args that are no cell or hold one value too few or too many,
// cells left unset or an arg wrapped in a cell of its own, args the SIR
// plug-in refuses (bad numbers, another class or shape), a
// step that is not finite or not positive, a step of another class or
// shape, a struct array, or no struct at all.
vesk_host::Value aperture(const Context& context, Rng& rng);

// One argument for a position of the pool: mostly well formed, often
// with bad numbers, sometimes malformed.
vesk_host::Value draw(Pool pool, const Context& context, Rng& rng);

// A short description for the report of a finding.
std::string describe(const vesk_host::Value& v);

}  // namespace fuzz
