// The series walk of a LossyColumn: its pairs (sample, cell) in order of
// (k, q), each reached from the one before by a few per-bin multiplications
// (or anchored exactly now and then), their moments summed into the
// column's spectrum block by block of bins, the exact spectra of the direct
// pulses added, and one inverse real transform. See lossy_column.h for the
// series.
#pragma once

#include "lossy_column.h"

// Above this many terms, halving the cell is cheaper than more terms (the
// column's choice); the walk unrolls its sum over up to one term more.
const int lossy_max_order_before_split = 12;

// How the walk reaches a pair: from scratch (anchor) or from the previous
// pair by multiplications with the per-bin step factors.
struct LossyWalkStep {
  const double* moments;  // the pair's moments
  double centre;          // c_q (mm), for an anchor
  int k;                  // sample index
  bool anchor;            // computed exactly rather than walked to
  int diagonal;           // times z = exp(-cells_per_sample cell g) exp(-2 pi j i / nt): q += s, k += 1
  int delay;              // times omega = exp(-2 pi j i / nt): k += 1
  int cells;              // times exp(-cell g) (or its inverse when negative): q += 1
};

// The spectrum of every pulse the column gathered (its pairs and its direct
// pulses), one inverse real transform, added into column[0 .. nt-1]. The
// walk's storage and the transform are the calling thread's
// (lossy_thread_scratch.h). False when memory or a plan could not be had.
bool lossy_add_spectrum(const LossyColumn* c, double* column);
