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
  Any,
};

// A value that fits the pool (No: the rows of the points already drawn).
vesk_host::Value well_formed(Pool pool, int No, Rng& rng);

// The well-formed value with one or two of its numbers replaced by values
// from the edges of the double range (NaN, +-Inf, -0, denormals, 2^31, ...).
vesk_host::Value with_bad_numbers(vesk_host::Value v, Rng& rng);

// The value in another class (sparse, complex, integer, logical, single,
// text, cell, struct, function handle) or another shape (empty, 0 x 3,
// transposed, one element short or long, three dimensions).
vesk_host::Value malformed(const vesk_host::Value& like, Rng& rng);

// One argument for a position of the pool: mostly well formed, often
// with bad numbers, sometimes malformed.
vesk_host::Value draw(Pool pool, int No, Rng& rng);

// A short description for the report of a finding.
std::string describe(const vesk_host::Value& v);

}  // namespace fuzz
