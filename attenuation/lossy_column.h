// The lossy contributions of one output column, gathered and brought to the
// time domain together: the filter is linear, so the pulses of all surface
// elements of a column may be summed as spectra and transformed once.
// Gives the same column as one add_lossy_impulse per element, to rounding.
//
// Why it is fast. At bin i every element's spectrum is
//   w exp(-r g_i) exp(-2 pi j i k / nt),
//   g_i = (a / 1000) (f_i + j omega_i / pi^2 ln(nt / (1.9 i)))   (per mm),
// with the same g_i for every element. An element goes into the cell
// q = round((r - D) / h) of a grid of distances (D = delay cp / 1000 the
// distance at the window start, h the cell width, one sample's travel or a
// fraction of it), and exp(-r g) = exp(-c_q g) sum_m (-(r - c_q) g)^m / m!
// with |r - c_q| <= h/2, so a handful of terms reach double precision. Per
// (sample k, cell q) only the moments sum w ((r - c_q) / (h/2))^m are kept.
// The factor exp(-c_q g_i) exp(-2 pi j i k / nt) of consecutive pairs
// differs by a few per-bin multiplications, re-anchored exactly now and
// then, so a column costs about (bins x pairs x terms) multiply-adds and
// one inverse real FFT, instead of one spectrum and FFT per element.
//
// Inputs the series cannot serve (alpha not finite, a step or sound speed
// that gives no grid, a cell too far from the window) take exact
// per-element spectra, still summed before the one transform; an element
// whose r or weight is not finite goes through add_lossy_impulse itself,
// so that infinities spread as they would there.
#pragma once

#include "runtime/sir_job.h"

#include <cstdint>
#include <vector>

struct LossyPulse {
  double r;       // element-to-point distance (mm)
  double weight;  // impulse weight
  int k;          // sample index, 0 .. nt-1
};

struct LossyColumn {
  double alpha = 0, dt = 0, cp = 0, delay = 0;  // of the call (delay: the column's window start, us)
  int nt = 0;                                   // samples per column
  int mode = 0;                                 // how contributions are gathered (lossy_column.cpp)
  bool failed = false;                          // scratch could not be obtained: the column becomes NaN
  // The cell grid (mode "cells"): centres c_q = origin + q * cell.
  double origin = 0;          // D (mm)
  double cell = 0;            // cell width (mm, signed like cp * dt)
  double inv_cell = 0;        // 1 / cell
  double inv_half_cell = 0;   // 2 / cell: offsets are kept in units of half a cell
  int cells_per_sample = 1;   // cells per sample's travel; 1 unless the loss is very strong
  int order = 0;              // M: moments 0 .. M are kept per pair
  double weight_sum = 0;      // DC bin: the summed weights of the cell and direct pulses
  // Pairs (k, q), keyed by k << 32 | (q - cells_per_sample k + 2^31).
  std::vector<std::uint64_t> pair_keys;  // one per pair
  std::vector<double> moments;           // order + 1 per pair, padded to an even count
  std::vector<int> near_pairs;           // pair index or -1 of lanes -1, 0, 1 of each sample (3 nt)
  std::vector<int> table;                // other lanes, open-addressed: pair index or -1; size a power of two
  int table_shift = 64;                  // 64 - log2(table size)
  std::uint64_t last_key = ~std::uint64_t(0);  // far lanes: the previous element's pair, most often the next one's
  int last_pair = -1;                          // its index
  std::vector<LossyPulse> direct;     // exact per-element spectra, summed before the transform
  std::vector<LossyPulse> reference;  // r or weight not finite: add_lossy_impulse each
};

// None of these throws (kernels run in worker threads), and a LossyColumn
// shares nothing: each thread gathers into its own.
//
// delay is the window start of the column: the element sample positions are
// (r*1000/cp - delay)/dt, so the gathering can centre its groups on them.
void lossy_column_begin(LossyColumn* c, double alpha, double dt, double cp, double delay, int nt);

// For a column whose sample indices do not follow the distances (focusing
// delays, array delays): wider distance cells, so that the pairs of
// (sample, cell) stay few. Call it after lossy_column_begin and before the
// first element; the column is the same, to rounding.
void lossy_column_decouple(LossyColumn* c);

// One element: distance r (mm), sample index k (0 <= k < nt; any other k
// lands at k modulo nt, as the filter places it), weight.
void lossy_column_add(LossyColumn* c, double r, int k, double weight);

// Adds the sum of the lossy pulses into column[0 .. nt-1] and releases the
// gathered contributions (a second call adds nothing). When scratch memory
// cannot be obtained the column is set to NaN, so that the failure shows.
// The gathered contributions are released when the LossyColumn goes out of
// scope, whether or not this ran.
void lossy_column_end(LossyColumn* c, double* column);

// Whether some column since clear_lossy_failure() could not get its scratch
// (and was set to NaN); any thread may set it. The gateways clear it when a
// call begins and end a call that set it with a message, so that a NaN
// column is never handed back as a result.
void clear_lossy_failure();
bool lossy_failure();

// The calling thread keeps its inverse transform (the FFTW plan) and the
// capacity of its work arrays from column to column: planning per point
// would cost more than the transform, and FFTW plans one at a time in the
// whole process. This gives them all back. The point loops call it when a
// thread's points are done, so that no plan outlives the plug-in call
// (a plan kept in a loaded plug-in would outlive the call that made it). A thread that
// ends without calling it releases them as it exits.
void release_lossy_scratch();

// The three above as the SIR gateways hand them to their call.
extern const ScratchHooks lossy_scratch_hooks;
